// The menu controller's ways back besides the coloring screen's back
// button: more pictures from a finished picture, and the closing of a popup
// that returns to the menu. Both read the place flags of the game.
#include "game/game_controller.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"

namespace tinto {

void UIController::MorePicrOrBack() {
  GameController* gc = game();
  if (!gc) return;
  // The routine's first step runs now, on the flags as they are.
  StartRoutine(MorePicrOrBackRoutine());
  gc->SetIsSound(false);
  if (gc->isdailysccreen()) {
    gc->isDailyNow();
  } else if (gc->libraryscreen()) {
    gc->isLibraryNow();
  } else {
    gc->isCategoryNow();
  }
}

Routine UIController::MorePicrOrBackRoutine() {
  GameController* gc = game();
  ScreenTransitionController* switcher = screens();
  if (!gc || !switcher) co_return;
  if (gc->isdailysccreen()) {
    ChangeScreen(ScreenTransitionController::MainScreenId);
    daily_.Setup();
    switcher->Show(DailyMenuScreenId, false, true);
    gc->isDailyNow();
    gc->SetLibraryscreen(false);
  } else if (gc->libraryscreen()) {
    ChangeScreen(LibraryMenuScreenId);
    switcher->Show(LibraryMenuScreenId, false, true);
    gc->isLibraryNow();
    lists_.SetupLibraryItemList();
  } else {
    ChangeScreen(CategoriesMenuScreenId);
    lists_.SetupRows();
    switcher->Show(CategoriesMenuScreenId, false, true);
    ShowBottomBar(true);
    gc->SetLibraryscreen(false);
    gc->isCategoryNow();
  }
  co_await Seconds(kMorePicturesHideSeconds);
  if (CurentPopup) CurentPopup->SetActive(false);
  // Stops this routine too, once it returns here.
  StopAndRestartPaging();
}

void UIController::GlobalFunctionHidePopup() {
  GameController* gc = game();
  if (!gc) return;
  if (gc->isCategory()) {
    Log::Debug("isCategory");
    ChangeScreen(CategoriesMenuScreenId);
    RefreshMenus();
    LibraryButtonOnHover();
  } else if (gc->isProfile()) {
    Log::Debug("isProfile");
    ChangeScreen(PRofileMenuScreenId);
    ProfileButtonOnHover();
  } else if (gc->isSetting()) {
    Log::Debug("isSetting");
    ChangeScreen(SettingsMenuScreenId);
    ProfileButtonOnHover();
  } else if (gc->isDaily()) {
    ChangeScreen(DailyMenuScreenId);
    LibraryButtonOnHover();
  } else if (gc->isLibrary()) {
    ChangeScreen(LibraryMenuScreenId);
    LibraryButtonOnHover();
  }
}

// Back to the create screen through the categories, or to the categories;
// then the picture that was open opens again and the rows are built anew.
void UIController::RefreshMenus() {
  GameController* gc = game();
  // The library tab's press puts the player on the overview, which clears
  // the open picture's flag: whether one was open is read first.
  const bool pictureOpen = gc->isSound();
  if (gc->isCreate()) {
    StartRoutine(BackToCreate());
  } else if (libraryButton) {
    libraryButton->Press();
  }
  if (pictureOpen && gc->ActivePictureInfo) StartLevel(*gc->ActivePictureInfo);
  lists_.FindRowsAgain();
  lists_.SetupRows();
}

Routine UIController::BackToCreate() {
  lists_.SetupRows();
  ChangeScreen(CategoriesMenuScreenId);
  if (ScreenTransitionController* switcher = screens()) {
    switcher->Show(CategoriesMenuScreenId, false, true);
  }
  co_await Seconds(kCreateRefreshSeconds);
  if (createButton) createButton->Press();
}

}  // namespace tinto
