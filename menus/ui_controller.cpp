// The menu controller's start-up, the profile's and the library's entries,
// and the carousel's paging. What the lists' tiles lead to is in
// ui_controller_pictures.cpp, the daily feed's screen in
// ui_controller_daily.cpp.
#include "menus/ui_controller.h"

#include "game/game_controller.h"
#include "menus/header_carousel.h"
#include "menus/navigator.h"
#include "menus/screen_transition_controller.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/loop/time.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tinto {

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

Navigator* UIController::navigator() const { return Navigator::Instance(world()); }

// ---- start-up

void UIController::Awake() {
  BindParts();
  GameController* gc = game();
  DeviceInfo* info = host() && host()->device ? host()->device->deviceInfo : nullptr;
  const int memoryMb = info ? info->SystemMemoryMb() : 0;
  // A device that does not say how much memory it has gets the short rows.
  lists_.SetRowLength(info && memoryMb > 1024 ? 11 : 7);
  if (gc) daily_.SetFirstDailyDate(gc->State().FirstDailyDate());
  if (host()) daily_.StartAt(host()->clock().LocalNow());
}

void UIController::Start() {
  Validate();
  StartLists();
}

void UIController::StartLists() {
  lists_.Start(useCategories_);
  StartRoutine(InitializeLists());
}

void UIController::FixedUpdate() {
  daily_.Tick();
  shareFade_.Tick(Time::deltaTime());
}

std::vector<std::string> UIController::Validate() const {
  WiringCheck check("UIController");
  lists_.Check(check, useCategories_);
  check.Optional("carousel", carousel_);
  check.Optional("achievementsList", achievementsList_);
  check.Optional("categoryList", categoryList_);
  check.Optional("profileOpened", profileOpened_);
  // The daily feed and the create screen come with their own screens.
  daily_.Check(check);
  return check.missing();
}

// ---- entering screens

void UIController::OnProfileClick() {
  lists_.HideWorks();
  lists_.UpdateMyWorksPictureInfos();
  if (profileOpened_) profileOpened_();
  if (achievementsList_) {
    if (!achievementsListTopTaken_) {
      achievementsListTop_ = achievementsList_->rect.anchoredPosition.y;
      achievementsListTopTaken_ = true;
    }
    achievementsList_->rect.anchoredPosition.y = achievementsListTop_;
  }
}

void UIController::RestartPaging() {
  StopAllRoutines();
  if (carousel_) carousel_->RestartPaging();
}

void UIController::OnLibraryBackClick() {
  RestartPaging();
  lists_.SetupRows();
}

// The category list back at its top.
void UIController::ClearPositionCategoryContainer() {
  if (categoryList_) categoryList_->rect.anchoredPosition.y = 0.0f;
}

}  // namespace tinto
