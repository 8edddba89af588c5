// The menu controller's start-up, the profile's and the library's entries,
// and the carousel's paging. The lists are in ui_controller_lists.cpp, the
// daily feed in ui_controller_daily.cpp.
#include "menus/ui_controller.h"

#include "game/game_controller.h"
#include "menus/header_carousel.h"
#include "menus/navigator.h"
#include "menus/screen_transition_controller.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/scroll_view.h"

namespace tinto {

GameController* UIController::game() const { return GameController::Instance(world()); }

ScreenTransitionController* UIController::screens() const {
  return ScreenTransitionController::Instance(world());
}

Navigator* UIController::navigator() const { return Navigator::Instance(world()); }

// ---- start-up

void UIController::Awake() {
  GameController* gc = game();
  DeviceInfo* info = host() && host()->device ? host()->device->deviceInfo : nullptr;
  memorySize = info ? info->SystemMemoryMb() : 0;
  // A device that does not say how much memory it has gets the short rows.
  countCategory = info && memorySize > 1024 ? 11 : 7;
  if (gc) {
    dailyCalendar = DailyCalendar(gc->State().FirstDailyDate());
    startDaily = dailyCalendar.startDaily();
  }
  if (host()) {
    dailyRelease = DailyRelease(dailyCalendar);
    dailyRelease.Start(host()->clock().LocalNow());
    today = dailyRelease.today;
    integerTimeToAddPicture = dailyRelease.integerTimeToAddPicture;
  }
}

void UIController::Start() {
  Validate();
  StartLists();
}

std::vector<std::string> UIController::Validate() const {
  WiringCheck check("UIController");
  check.Required("pictureListItemTemplate", pictureListItemTemplate);
  check.Required("libraryListContainer", libraryListContainer);
  check.Required("libHeaderText", libHeaderText);
  check.Required("inProgressContainer", inProgressContainer);
  check.Required("DoneContainer", DoneContainer);
  check.Required("myWorksScrollRect", myWorksScrollRect);
  if (useCategories) {
    check.Required("categoryListItemTemplate", categoryListItemTemplate);
    check.Required("categoryListItemContainer", categoryListItemContainer);
  }
  check.Optional("libraryTitle", libraryTitle);
  check.Optional("snap", snap);
  check.Optional("AchievementsContainer", AchievementsContainer);
  check.Optional("categoryScrollContent", categoryScrollContent);
  check.Optional("RefreshAvatar", RefreshAvatar);
  // The daily feed and the create screen come with their own screens.
  check.Optional("DailyContainer", DailyContainer);
  check.Optional("dailyScrollContent", dailyScrollContent);
  check.Optional("dailyScroll", dailyScroll);
  check.Optional("topTimerPanel", topTimerPanel);
  check.Optional("dailyCountdown", dailyCountdown);
  check.Optional("dailyHeader.imageToDay", dailyHeader.imageToDay);
  check.Optional("dailyHeader.headerDate", dailyHeader.headerDate);
  return check.missing();
}

// ---- entering screens

void UIController::OnProfileClick() {
  if (myWorksScrollRect) myWorksScrollRect->node()->SetActive(false);
  UpdateMyWorksPictureInfos();
  if (RefreshAvatar) RefreshAvatar();
  if (AchievementsContainer) {
    if (oneTimeAchievements) {
      achievementsContainerPosition = AchievementsContainer->rect.anchoredPosition.y;
      oneTimeAchievements = false;
    }
    AchievementsContainer->rect.anchoredPosition.y = achievementsContainerPosition;
  }
}

void UIController::RestartPaging() {
  StopAllRoutines();
  if (snap) snap->RestartPaging();
}

void UIController::OnLibraryBackClick() {
  RestartPaging();
  SetupInCategoryItemList();
}

void UIController::ClearPositionCategoryContainer() {
  if (categoryScrollContent) {
    categoryScrollContent->rect.anchoredPosition.y = startPositionCategoryContainer;
  }
}

}  // namespace tinto
