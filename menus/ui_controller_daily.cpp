// The menu controller's side of the daily feed: the place flags of the
// feed, and its panel on the way in and out.
#include "game/game_controller.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "platform/scene/node.h"

namespace tinto {

void UIController::changeDailyVisionOn() {
  if (GameController* gc = game()) {
    gc->SetIsdailysccreen(true);
    gc->SetDailyscreenforvision(true);
  }
  daily_.Setup();
  lists_.ShowFirstDailyTile();
}

void UIController::changeDailyVisionOff() {
  if (GameController* gc = game()) {
    gc->SetIsdailysccreen(false);
    gc->SetDailyscreenforvision(false);
  }
}

void UIController::IsDailyScreens() {
  if (GameController* gc = game()) gc->SetIsdailysccreen(true);
}

void UIController::DailyScreenObjectOnOff(bool shown) {
  if (dailScreen) dailScreen->SetActive(shown);
}

void UIController::PutDailyFeedAway() {
  if (!dailScreen) return;
  if (ScreenTransitionController* switcher = screens()) switcher->HideScreen(dailScreen, false, false);
}

void UIController::ExitFromDailyCategory() {
  if (librScreen && librScreen->activeInHierarchy()) {
    if (ScreenTransitionController* switcher = screens()) switcher->HideScreen(librScreen, true, true);
  }
  GameController* gc = game();
  if (gc) {
    gc->SetDailyscreenforvision(false);
    gc->SetIsdailysccreen(false);
    gc->SetLibraryscreen(false);
  }
  lists_.UpdateRow(0, true);
  if (gc) gc->isCategoryNow();
}

}  // namespace tinto
