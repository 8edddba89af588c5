// The menu controller's navigation: menu screens, screen objects, the bottom
// bar, the create tab and the way back from the coloring screen. The lists
// are in ui_controller_lists.cpp.
#include "menus/ui_controller.h"

#include <algorithm>
#include <cmath>

#include "menus/bottom_button_click.h"
#include "menus/header_carousel.h"
#include "popups/popup_controller.h"
#include "menus/screen.h"
#include "menus/screen_transition_controller.h"
#include "platform/ui/tween.h"
#include "game/game_controller.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/loop/time.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

namespace tinto {

namespace {

constexpr const char* kCameraPopup = "permissions_popup_camera";

std::string ScreenIdOf(Node* object) {
  Screen* screen = object ? object->GetComponent<Screen>() : nullptr;
  return screen ? screen->id : std::string();
}

}  // namespace

UIController::UIController() { BindParts(); }

void UIController::BindParts() {
  answers_.Rebind(*this);
  lists_.Bind(answers_);
  daily_.Bind(answers_);
}

GameController* UIController::game() const { return GameController::Instance(world()); }

ScreenTransitionController* UIController::screens() const {
  return ScreenTransitionController::Instance(world());
}

const UIController::MenuScreen* UIController::GetMenuScreen(std::string_view id) const {
  for (const MenuScreen& m : menuScreens) {
    if (m.id == id) return &m;
  }
  return nullptr;
}

void UIController::ShowMenuScreenById(std::string_view id) {
  // An id no menu screen carries changes nothing, not even the objects.
  if (!GetMenuScreen(id)) {
    Log::Debug("no menu screen '", id, "' to show");
    return;
  }
  ChangeScreen(id);
  ShowMenuScreenById(id, true);
}

void UIController::ShowMenuScreenById(std::string_view id, bool animate) {
  for (size_t i = 0; i < menuScreens.size(); ++i) {
    if (menuScreens[i].id == id) {
      ShowMenuScreen(int(i), animate);
      return;
    }
  }
}

void UIController::ShowMenuScreen(int index, bool animate) {
  if (index < 0 || size_t(index) >= menuScreens.size() || index == activeMenuScreen) return;
  const MenuScreen& m = menuScreens[size_t(index)];
  if (m.id == CreateMenuScreenId) {
    Permissions* permissions = host() && host()->device ? host()->device->permissions : nullptr;
    if (!permissions || !permissions->Has(Permission::Camera)) {
      if (auto* popups = PopupController::Instance(world())) {
        popups->Show(kCameraPopup, {std::string("Camera")});
      }
      return;
    }
  }
  OnScreenShowing(m.id);
  const bool back = activeMenuScreen >= 0 && index < activeMenuScreen;
  Node* from = activeMenuScreen >= 0 ? menuScreens[size_t(activeMenuScreen)].screenRect : nullptr;
  if (ScreenTransitionController* switcher = screens()) {
    switcher->TransitionScreens(from, m.screenRect, back, animate);
  }
  activeMenuScreen = index;
}

void UIController::ChangeScreen(std::string_view id) {
  // The rows show the picture last played as it is now, wherever it was
  // finished (the daily feed, the tutorial, a list of the profile).
  if (id == CategoriesMenuScreenId && lists_.Initialized()) {
    if (GameController* gc = game()) lists_.RefreshRowsIfChanged(gc->ActivePictureInfo);
  }
  const float width = world() ? world()->root()->rect.size().x : 0.0f;
  for (Node* object : allScreensObjects) {
    if (!object) continue;
    const std::string objectId = ScreenIdOf(object);
    if (objectId == ScreenTransitionController::MainScreenId || objectId == id) {
      object->SetActive(true);
      std::erase_if(leavingScreens_, [object](const NodeRef& ref) { return ref.get() == object; });
    } else if (objectId != DailyMenuScreenId) {
      // A menu screen in view now stays while the next one slides over it,
      // so no empty frame shows behind the incoming panel. (The coloring
      // screen goes at once: the menus' own rules put it back when wanted.)
      const bool inView = objectId != ScreenTransitionController::GameScreenId && object->activeInHierarchy() &&
                          std::abs(object->rect.anchoredPosition.x) < width - 1.0f;
      if (!inView) {
        object->SetActive(false);
      } else if (std::none_of(leavingScreens_.begin(), leavingScreens_.end(),
                              [object](const NodeRef& ref) { return ref.get() == object; })) {
        leavingScreens_.push_back(object->Ref());
      }
    }
  }
}

void UIController::SwitchOffLeftScreens() {
  if (leavingScreens_.empty()) return;
  std::erase_if(leavingScreens_, [](const NodeRef& ref) {
    Node* screen = ref.get();
    if (!screen || screen->destroyed()) return true;
    if (Tween::GetTween(screen, Tween::TweenType::PositionX)) return false;  // still sliding
    screen->SetActive(false);
    return true;
  });
}

void UIController::OnScreenShowing(const std::string& id) {
  if (id.empty()) return;
  if (id == ScreenTransitionController::MainScreenId) {
    if (activeMenuScreen >= 0 && menuScreens[size_t(activeMenuScreen)].id == CreateMenuScreenId) {
      ShowMenuScreenById(PRofileMenuScreenId, false);
    }
  } else if (id == CreateMenuScreenId) {
    ShowBottomBar(false);
    if (createPicture.StartCapturing) createPicture.StartCapturing();
  }
}

void UIController::ShowBottomBar(bool shown) {
  if (bottomNavi) bottomNavi->SetActive(shown);
  if (bottomNaviFade) bottomNaviFade->SetActive(shown);
}

void UIController::FixedUpdate() {
  daily_.Tick();
  shareFade_.Tick(Time::deltaTime());
}

// ---- start-up

void UIController::Awake() {
  BindParts();
  GameController* gc = game();
  DeviceInfo* info = host() && host()->device ? host()->device->deviceInfo : nullptr;
  const int memoryMb = info ? info->SystemMemoryMb() : 0;
  // A device that does not say how much memory it has gets the short rows.
  lists_.SetRowLength(info && memoryMb > 1024 ? 11 : 7);
  if (gc) daily_.SetFirstDailyDate(gc->FirstDailyDate());
  if (host()) daily_.StartAt(host()->clock().LocalNow());
}

void UIController::Start() {
  Validate();
  ScreenTransitionController* switcher = screens();
  for (const MenuScreen& m : menuScreens) {
    if (switcher && m.screenRect) switcher->SetOffScreen(m.screenRect);
  }
  auto daily = std::find_if(allScreensObjects.begin(), allScreensObjects.end(),
                            [](Node* n) { return n && n->name == "DailyScreen"; });
  if (daily != allScreensObjects.end()) {
    dailScreen = *daily;
    allScreensObjects.erase(daily);
  }
  for (Node* object : allScreensObjects) {
    if (!object) continue;
    if (object->name == "LibraryScreen") librScreen = object;
    if (object->name == "CreateScreen") createScreen = object;
  }
  ShowMenuScreenById(useCategories ? CategoriesMenuScreenId : LibraryMenuScreenId);
  lists_.Start(useCategories);
  StartRoutine(InitializeLists());
  if (openedOnStart) ShowOpenedPicture();
  if (switcher) {
    switcher->OnShowingScreen.AddListener([this](const std::string& id) { OnScreenShowing(id); });
  }
}

// The picture is already open: only the screens change, without a slide.
void UIController::ShowOpenedPicture() {
  for (Node* object : allScreensObjects) {
    if (object) object->SetActive(ScreenIdOf(object) == ScreenTransitionController::GameScreenId);
  }
  if (ScreenTransitionController* switcher = screens()) {
    switcher->firstScreenId = ScreenTransitionController::GameScreenId;
    switcher->Show(ScreenTransitionController::GameScreenId, false, false);
  }
}

std::vector<std::string> UIController::Validate() const {
  WiringCheck check("UIController");
  check.Required("menuScreens", !menuScreens.empty());
  check.Required("allScreensObjects", !allScreensObjects.empty());
  check.Required("bottomNavi", bottomNavi);
  check.Required("bottomButtons", bottomButtons);
  lists_.Check(check, useCategories);
  check.Optional("bottomNaviFade", bottomNaviFade);
  check.Optional("snap", snap);
  check.Optional("AchievementsContainer", AchievementsContainer);
  check.Optional("categoryScrollContent", categoryScrollContent);
  check.Optional("wellDoneBackButton", wellDoneBackButton);
  check.Optional("createButton", createButton);
  check.Optional("libraryButton", libraryButton);
  check.Optional("Set_ava", Set_ava);
  // The daily feed and the create screen come with their own screens.
  daily_.Check(check);
  check.Optional("createPicture.StartCapturing", createPicture.StartCapturing);
  return check.missing();
}

// ---- entering screens

void UIController::OnProfileClick() {
  lists_.HideWorks();
  ShowMenuScreenById(PRofileMenuScreenId);
  lists_.UpdateMyWorksPictureInfos();
  if (Set_ava) Set_ava();
  if (AchievementsContainer) {
    if (oneTimeAchievements) {
      pozAchievementsContainer = AchievementsContainer->rect.anchoredPosition.y;
      oneTimeAchievements = false;
    }
    AchievementsContainer->rect.anchoredPosition.y = pozAchievementsContainer;
  }
}

void UIController::ShowSelfie(const std::string& id) {
  (void)id;
  Permissions* permissions = host() && host()->device ? host()->device->permissions : nullptr;
  if (!permissions) {
    Log::Debug("create tab: no permission service");
    return;
  }
  permissions->Request(Permission::Camera, [this](bool granted) {
    if (!granted) {
      if (auto* popups = PopupController::Instance(world())) {
        popups->Show(kCameraPopup, {std::string("Camera")});
      }
      return;
    }
    ScreenTransitionController* switcher = screens();
    // A world built without the create screen keeps the menus on screen
    // rather than switching them off in front of nothing.
    if (!switcher || !switcher->GetScreenInfo(CreateMenuScreenId)) {
      Log::Debug("create tab: no create screen to show");
      return;
    }
    switcher->Show(CreateMenuScreenId, false, true);
    if (createPicture.StartCapturing) createPicture.StartCapturing();
    ChangeScreen(CreateMenuScreenId);
    if (GameController* gc = game()) {
      gc->SetIsCreate(true);
      gc->SetTransited(true);
    }
  });
}

bool UIController::OnCamerPermissionResponse(const std::string& message) {
  if (message == "true") {
    if (ScreenTransitionController* switcher = screens()) switcher->Show(CreateMenuScreenId, false, true);
    if (createPicture.StartCapturing) createPicture.StartCapturing();
    return true;
  }
  if (auto* popups = PopupController::Instance(world())) {
    popups->Show(kCameraPopup, {std::string("Camera")});
  }
  return false;
}

void UIController::StopAndRestartPaging() {
  StopAllRoutines();
  if (snap) snap->RestartPaging();
}

void UIController::OnLibraryBackClick() {
  if (GameController* gc = game()) gc->isCategoryNow();
  StopAndRestartPaging();
  if (GameController* gc = game()) gc->SetLibraryscreen(false);
  lists_.SetupRows();
}

void UIController::OnBackButton() {
  if (wellDoneBackButton) wellDoneBackButton->node()->SetActive(true);
}

void UIController::LibraryButtonOnHover() {
  if (bottomButtons) bottomButtons->PaintSelected(0);
}

void UIController::ProfileButtonOnHover() {
  if (bottomButtons) bottomButtons->PaintSelected(2);
}

void UIController::LightTabOfShownScreen() {
  const ScreenTransitionController* switcher = screens();
  if (!bottomButtons || !switcher) return;
  const std::string shown = switcher->VisibleScreenId();
  if (shown == PRofileMenuScreenId || shown == SettingsMenuScreenId) {
    ProfileButtonOnHover();
  } else if (shown == CreateMenuScreenId) {
    bottomButtons->PaintSelected(1);
  } else if (shown == CategoriesMenuScreenId || shown == LibraryMenuScreenId ||
             shown == DailyMenuScreenId) {
    LibraryButtonOnHover();
  }
}

void UIController::ClearPositionCategoryContainer() {
  if (categoryScrollContent) {
    categoryScrollContent->rect.anchoredPosition.y = startPositionCategoryContainer;
  }
}

// ---- leaving the create screen

void UIController::SelfieBackButton_pushed() {
  if (createPicture.StopCapturing) createPicture.StopCapturing();
  GameController* gc = game();
  ScreenTransitionController* switcher = screens();
  auto show = [switcher](const char* id) {
    if (switcher) switcher->Show(id, false, true);
  };
  if (gc && gc->isCategory()) {
    Log::Debug("isCategory");
    ChangeScreen(CategoriesMenuScreenId);
    show(CategoriesMenuScreenId);
    LibraryButtonOnHover();
  } else if (gc && gc->isProfile()) {
    Log::Debug("isProfile");
    ChangeScreen(PRofileMenuScreenId);
    show(PRofileMenuScreenId);
    ProfileButtonOnHover();
  } else if (gc && gc->isSetting()) {
    // The settings, the daily feed and the library are panels of their own
    // here (not parts of the profile and categories panels): the panel
    // whose objects come on is the one that slides in.
    Log::Debug("isSetting");
    ChangeScreen(SettingsMenuScreenId);
    show(SettingsMenuScreenId);
    ProfileButtonOnHover();
  } else if (gc && gc->isDaily()) {
    Log::Debug("isdaily");
    // The feed's objects come on once the slide is over.
    if (switcher) {
      switcher->Show(DailyMenuScreenId, false, true, [this] { ChangeScreen(DailyMenuScreenId); });
    }
    LibraryButtonOnHover();
  } else if (gc && gc->isLibrary()) {
    Log::Debug("islibrary");
    ChangeScreen(LibraryMenuScreenId);
    show(LibraryMenuScreenId);
    LibraryButtonOnHover();
  }
  // The player has left the create screen: a later popup's menu refresh
  // must not take them back there.
  if (gc) gc->SetIsCreate(false);
  // Whichever way (and when no flag is set), the bar comes back.
  ShowBottomBar(true);
  StopAndRestartPaging();
}

// ---- leaving the coloring screen

void UIController::GameScreenBackButton() {
  GameController* gc = game();
  ScreenTransitionController* switcher = screens();
  if (!gc || !switcher) {
    Log::Debug("back from the coloring screen: the menus are not set up");
    return;
  }
  // The menus live in the main frame. A picture opened while the frame was
  // the switcher's current screen (the level-complete popup returns to the
  // profile through it) slid the frame away, and a frame switched off in
  // mid-slide finishes that slide when it is switched on again: put it in
  // place, its slide dropped, before a list is shown in it.
  if (Screen* mainScreen = switcher->GetScreenInfo(ScreenTransitionController::MainScreenId)) {
    switcher->ShowScreen(mainScreen->RectT(), false, false);
  }
  PictureInformation* open = gc->ActivePictureInfo;
  if (open && open->Id().find("custom") != std::string::npos) {
    switcher->Show(CreateMenuScreenId, false, true);
    ChangeScreen(CreateMenuScreenId);
    gc->isCategoryNow();
    gc->SetIsCreate(true);
  } else if (gc->isdailysccreen()) {
    ChangeScreen(DailyMenuScreenId);
    ShowBottomBar(true);
    if (createPicture.StopCapturing) createPicture.StopCapturing();
    daily_.Setup();
    switcher->Show(DailyMenuScreenId, false, true);
    gc->SetIsdailysccreen(true);
    gc->SetLibraryscreen(false);
    gc->isDailyNow();
  } else {
    // Not back to the daily feed: its panel must not stay drawn over the
    // list shown instead.
    PutDailyFeedAway();
    if (!gc->libraryscreen()) {
      ChangeScreen(CategoriesMenuScreenId);
      switcher->Show(CategoriesMenuScreenId, false, true);
      gc->SetLibraryscreen(false);
      if (bottomNavi) bottomNavi->SetActive(false);
      gc->isCategoryNow();
      StopAndRestartPaging();
    }
    if (createPicture.StopCapturing) createPicture.StopCapturing();
    if (gc->libraryscreen()) {
      ChangeScreen(LibraryMenuScreenId);
      // The list is rebuilt from its top; the player comes back to where
      // they were.
      Node* library = lists_.LibraryGrid();
      const float remembered = library ? library->rect.anchoredPosition.y : 0.0f;
      lists_.SetupLibraryItemList();
      if (library) library->rect.anchoredPosition.y = remembered;
      switcher->Show(LibraryMenuScreenId, false, true);
      gc->isLibraryNow();
    }
    lists_.SetupRows();
    ShowBottomBar(true);
  }
  // The lit tab is the one of the screen the player comes back to, wherever
  // the picture was opened from (the profile's lists included).
  if (!gc->isCreate()) LibraryButtonOnHover();
  gc->SetIsSound(false);
}

}  // namespace tinto
