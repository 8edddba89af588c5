// The navigator; see navigator.h.
#include "menus/navigator.h"

#include <algorithm>
#include <cmath>

#include "game/game_controller.h"
#include "menus/bottom_button_click.h"
#include "menus/screen.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/tween.h"
#include "popups/popup_controller.h"

namespace tinto {

namespace {

constexpr const char* kCameraPopup = "permissions_popup_camera";

std::string ScreenIdOf(Node* object) {
  Screen* screen = object ? object->GetComponent<Screen>() : nullptr;
  return screen ? screen->id : std::string();
}

bool Showing(const Node* node) { return node && node->activeInHierarchy(); }

void PressIfSet(Button* button, const char* name) {
  if (button) {
    button->Press();
  } else {
    Log::Debug("back key: ", name, " is not set");
  }
}

const char* MenuScreenOf(Place place) {
  switch (place) {
    case Place::Categories: return UIController::CategoriesMenuScreenId;
    case Place::Library: return UIController::LibraryMenuScreenId;
    case Place::Daily: return UIController::DailyMenuScreenId;
    case Place::Profile: return UIController::ProfileMenuScreenId;
    case Place::Settings: return UIController::SettingsMenuScreenId;
    case Place::Create: return UIController::CreateMenuScreenId;
    case Place::Picture: return nullptr;
  }
  return nullptr;
}

// Where the player is, as the rows of the table ask it. Each is read from
// the place flags; the rows are tried in order, so an earlier row can take
// a case a later, wider one would take too.
enum From {
  kAnywhere,
  kOnCategories,
  kOnLibrary,
  kOnDailyFeed,
  kOnProfile,
  kOnSettings,
  kOnPrivacyPage,
  kOnTermsPage,
  kOnCreate,
  kOnCreatePreview,
  kOnPicture,
  kUnderLevelCompleteFromDailyFeed,
  kUnderLevelCompleteFromLibrary,
  kUnderLevelComplete,
  kOnCreatedPicture,
  kFromDailyFeed,
  kFromLibrary,
};

}  // namespace

// One way: where it starts, where it leads (entered before the steps when
// `moves`; a row that presses a button leaves the move to that button's
// own action), and what else it does.
struct Navigator::Row {
  Way way;
  int from;
  Place to;
  bool moves;
  void (Navigator::*steps)();
};

const Navigator::Row Navigator::kWays[] = {
    // The back key. The create screen lies over a menu place: it comes first.
    {Way::BackKey, kOnCreatePreview, Place::Create, false, &Navigator::RestartCamera},
    {Way::BackKey, kOnCreate, Place::Categories, false, &Navigator::CreateBack},
    {Way::BackKey, kOnCategories, Place::Categories, false, &Navigator::Nothing},  // the root
    {Way::BackKey, kOnProfile, Place::Profile, false, &Navigator::Nothing},        // a root too
    {Way::BackKey, kOnPrivacyPage, Place::Settings, false, &Navigator::PressPrivacyPageBack},
    {Way::BackKey, kOnTermsPage, Place::Settings, false, &Navigator::PressTermsPageBack},
    {Way::BackKey, kOnSettings, Place::Profile, false, &Navigator::PressSettingsBack},
    {Way::BackKey, kOnDailyFeed, Place::Categories, false, &Navigator::PressDailyBack},
    {Way::BackKey, kOnLibrary, Place::Categories, false, &Navigator::PressLibraryBack},
    // An open picture is left by the back key only from its level-complete
    // popup: more pictures, to the list it came from.
    {Way::BackKey, kUnderLevelCompleteFromDailyFeed, Place::Daily, true, &Navigator::MoreToDailyFeed},
    {Way::BackKey, kUnderLevelCompleteFromLibrary, Place::Library, true, &Navigator::MoreToLibrary},
    {Way::BackKey, kUnderLevelComplete, Place::Categories, true, &Navigator::MoreToCategories},
    {Way::BackKey, kOnPicture, Place::Picture, false, &Navigator::Nothing},

    // The coloring screen's back button: to the list the picture came from.
    {Way::PictureBack, kOnCreatedPicture, Place::Create, true, &Navigator::BackToCreateScreen},
    {Way::PictureBack, kFromDailyFeed, Place::Daily, true, &Navigator::BackToDailyFeed},
    {Way::PictureBack, kFromLibrary, Place::Library, true, &Navigator::BackToLibrary},
    {Way::PictureBack, kAnywhere, Place::Categories, true, &Navigator::BackToCategories},

    // The completion view's more pictures: the back button's way, the
    // level-complete popup hidden half a second later.
    {Way::MorePictures, kAnywhere, Place::Categories, false, &Navigator::MorePictures},

    // The create screen's way back: to the menu place under it, the bar back.
    {Way::CreateBack, kOnCategories, Place::Categories, true, &Navigator::CreateToCategories},
    {Way::CreateBack, kOnProfile, Place::Profile, true, &Navigator::CreateToProfile},
    {Way::CreateBack, kOnSettings, Place::Settings, true, &Navigator::CreateToSettings},
    {Way::CreateBack, kOnDailyFeed, Place::Daily, true, &Navigator::CreateToDailyFeed},
    {Way::CreateBack, kOnLibrary, Place::Library, true, &Navigator::CreateToLibrary},
    {Way::CreateBack, kAnywhere, Place::Categories, false, &Navigator::CreateToNowhere},

    // A popup that returns to the menu closed: the screen of the place
    // comes on again with its tab; the overview refreshes the menus (and
    // goes back to the create screen when it lay over them).
    {Way::PopupClosed, kOnCategories, Place::Categories, false, &Navigator::ClosedOnCategories},
    {Way::PopupClosed, kOnProfile, Place::Profile, false, &Navigator::ClosedOnProfile},
    {Way::PopupClosed, kOnSettings, Place::Settings, false, &Navigator::ClosedOnSettings},
    {Way::PopupClosed, kOnDailyFeed, Place::Daily, false, &Navigator::ClosedOnDailyFeed},
    {Way::PopupClosed, kOnLibrary, Place::Library, false, &Navigator::ClosedOnLibrary},
    {Way::PopupClosed, kAnywhere, Place::Picture, false, &Navigator::Nothing},

    // The camera popup closed with the camera still refused: the same,
    // without the overview's refresh.
    {Way::CameraPopupClosed, kOnCategories, Place::Categories, false, &Navigator::CameraClosedOnCategories},
    {Way::CameraPopupClosed, kOnProfile, Place::Profile, false, &Navigator::ClosedOnProfile},
    {Way::CameraPopupClosed, kOnSettings, Place::Settings, false, &Navigator::ClosedOnSettings},
    {Way::CameraPopupClosed, kOnDailyFeed, Place::Daily, false, &Navigator::ClosedOnDailyFeed},
    {Way::CameraPopupClosed, kOnLibrary, Place::Library, false, &Navigator::ClosedOnLibrary},

    // The level-complete popup's Continue and close: the profile, where the
    // finished picture now is among the done ones; the list the picture
    // came from is left behind.
    {Way::LevelCompleteClosed, kAnywhere, Place::Profile, true, &Navigator::LevelCompleteToProfile},
};

UIController* Navigator::lists() const { return UIController::Instance(world()); }

ScreenTransitionController* Navigator::screens() const {
  return ScreenTransitionController::Instance(world());
}

// ---- the queue

void Navigator::Ask(std::function<void()> move) {
  queue_.push_back(std::move(move));
  if (!flushing_ && !(host() && host()->inFrame())) Flush();
}

void Navigator::Flush() {
  if (flushing_) return;
  flushing_ = true;
  // A move may ask for more (a row presses a button that moves): they follow
  // in the same pass.
  for (size_t i = 0; i < queue_.size(); ++i) {
    std::function<void()> move = std::move(queue_[i]);
    move();
  }
  queue_.clear();
  flushing_ = false;
}

Routine Navigator::FlushAtFrameEnd() {
  for (;;) {
    co_await EndOfFrame();
    Flush();
  }
}

void Navigator::Go(Place to, std::function<void()> then) {
  const char* screen = MenuScreenOf(to);
  Go(to, screen ? screen : "", std::move(then));
}

void Navigator::Go(Place to, std::string_view menuScreen, std::function<void()> then) {
  Ask([this, to, screen = std::string(menuScreen), then = std::move(then)] {
    Apply(to, screen);
    if (then) then();
  });
}

void Navigator::SlideTo(std::string_view id) {
  Ask([this, id = std::string(id)] { Show(id); });
}

void Navigator::Take(Way way) {
  Ask([this, way] { RunRow(way); });
}

// The first row of the way that matches where the player is.
void Navigator::RunRow(Way way) {
  for (const Row& row : kWays) {
    if (row.way != way || !Matches(row.from)) continue;
    if (row.moves) Enter(row.to);
    (this->*row.steps)();
    return;
  }
}

void Navigator::ShowScreenObjects(std::string_view id) {
  Ask([this, id = std::string(id)] { ChangeScreen(id); });
}

void Navigator::ShowMenuScreen(std::string_view id) {
  Ask([this, id = std::string(id)] { ShowMenuScreenNow(id, true); });
}

void Navigator::DailyFeedShown(bool shown) {
  Ask([this, shown] {
    place_.cameFromDailyFeed_ = shown;
    place_.dailyFeedShowing_ = shown;
  });
}

// ---- the place

void Navigator::Enter(Place to) {
  Places& p = place_;
  if (to == Place::Picture) {
    SetPictureOpen();
    return;
  }
  if (to == Place::Create) {
    // The create screen lies over a menu place; from an open picture that
    // is the overview.
    if (p.isPictureOpen_ || !(p.isCategory_ || p.isLibrary_ || p.isDaily_ || p.isProfile_ || p.isSetting_)) {
      Enter(Place::Categories);
    }
    p.isCreate_ = true;
    return;
  }
  p.isCategory_ = p.isLibrary_ = p.isDaily_ = p.isProfile_ = p.isSetting_ = p.isCreate_ = false;
  p.isPictureOpen_ = false;
  p.isCategory_ = to == Place::Categories;
  p.isLibrary_ = to == Place::Library;
  p.isDaily_ = to == Place::Daily;
  p.isProfile_ = to == Place::Profile;
  p.isSetting_ = to == Place::Settings;
  p.inLibraryScreen_ = to == Place::Library;
}

// No menu place is set while a picture is open; the list it came from is
// kept, the way back reads it.
void Navigator::SetPictureOpen() {
  Places& p = place_;
  p.isCategory_ = p.isLibrary_ = p.isDaily_ = p.isProfile_ = p.isSetting_ = p.isCreate_ = false;
  p.isPictureOpen_ = true;
}

bool Navigator::Matches(int from) const {
  const Places& p = place_;
  const GameController* gc = GameController::Instance(world());
  const PictureInformation* open = gc ? gc->State().ActivePictureInfo : nullptr;
  const bool underPopup = p.isPictureOpen() && Showing(backControls.levelCompletePopup);
  switch (from) {
    case kAnywhere: return true;
    case kOnCategories: return p.isCategory();
    case kOnLibrary: return p.isLibrary() && !p.isPictureOpen();
    case kOnDailyFeed: return p.isDaily() && !p.isPictureOpen();
    case kOnProfile: return p.isProfile();
    case kOnSettings: return p.isSetting();
    case kOnPrivacyPage: return p.isSetting() && Showing(backControls.privacyPage);
    case kOnTermsPage: return p.isSetting() && Showing(backControls.termsPage);
    case kOnCreate: return p.isCreate();
    case kOnCreatePreview: return p.isCreate() && Showing(backControls.createPreview);
    case kOnPicture: return p.isPictureOpen();
    case kUnderLevelCompleteFromDailyFeed: return underPopup && p.cameFromDailyFeed();
    case kUnderLevelCompleteFromLibrary: return underPopup && p.inLibraryScreen();
    case kUnderLevelComplete: return underPopup;
    case kOnCreatedPicture: return open && open->IsCreated();
    case kFromDailyFeed: return p.cameFromDailyFeed();
    case kFromLibrary: return p.inLibraryScreen();
  }
  return false;
}

// A plain move: the place, the menu screen sliding in with its objects, its
// tab and the bar. An open picture's screens are the opener's (the lists,
// the create screen): only the place changes.
void Navigator::Apply(Place to, std::string_view menuScreen) {
  if (to == Place::Picture) {
    SetPictureOpen();
    return;
  }
  Enter(to);
  ShowMenuScreenNow(menuScreen, true);
  if (to == Place::Profile || to == Place::Settings) {
    LightTab(2);
  } else if (to == Place::Create) {
    LightTab(1);
  } else {
    LightTab(0);
  }
  ShowBottomBar(to != Place::Create);
}

// ---- start-up

void Navigator::AddScreenObject(Node* object) {
  if (!object) return;
  // The daily feed is never switched off by the screen objects: it is kept
  // apart (and moved out of view when left).
  if (object->name == "DailyScreen") {
    dailyScreen_ = object;
    return;
  }
  if (object->name == "LibraryScreen") libraryScreen_ = object;
  screenObjects_.push_back(object);
}

void Navigator::Start() {
  Validate();
  ScreenTransitionController* switcher = screens();
  for (const MenuScreen& m : menuScreens) {
    if (switcher && m.screenRect) switcher->SetOffScreen(m.screenRect);
  }
  // The first screen is laid out now, before the first frame is drawn.
  const UIController* menus = lists();
  const bool categories = !menus || menus->UseCategories();
  ShowMenuScreenNow(categories ? UIController::CategoriesMenuScreenId : UIController::LibraryMenuScreenId, true);
  if (openedOnStart) ShowOpenedPicture();
  if (switcher) {
    switcher->OnShowingScreen.AddListener([this](const std::string& id) { OnScreenShowing(id); });
  }
  // The device back key reaches the game as the key "Escape".
  if (Host* h = host()) {
    h->input().AddKeyListener(this, [this](const KeyEvent& key) {
      if (key.key == "Escape") Take(Way::BackKey);
    });
  }
  StartRoutine(FlushAtFrameEnd());
}

// The picture is already open: only the screens change, without a slide.
void Navigator::ShowOpenedPicture() {
  for (Node* object : screenObjects_) {
    object->SetActive(ScreenIdOf(object) == ScreenTransitionController::GameScreenId);
  }
  if (ScreenTransitionController* switcher = screens()) {
    switcher->firstScreenId = ScreenTransitionController::GameScreenId;
    switcher->Show(ScreenTransitionController::GameScreenId, false, false);
  }
}

std::vector<std::string> Navigator::Validate() const {
  WiringCheck check("Navigator");
  check.Required("menuScreens", !menuScreens.empty());
  check.Required("screen objects", !screenObjects_.empty());
  check.Required("bottomBar.bar", bottomBar.bar);
  check.Required("bottomBar.tabs", bottomBar.tabs);
  check.Optional("bottomBar.fade", bottomBar.fade);
  check.Optional("bottomBar.libraryButton", bottomBar.libraryButton);
  check.Optional("bottomBar.createButton", bottomBar.createButton);
  check.Required("backControls.settingsBack", backControls.settingsBack);
  check.Required("backControls.privacyPageBack", backControls.privacyPageBack);
  check.Required("backControls.termsPageBack", backControls.termsPageBack);
  check.Required("backControls.privacyPage", backControls.privacyPage);
  check.Required("backControls.termsPage", backControls.termsPage);
  check.Required("backControls.dailyBack", backControls.dailyBack);
  check.Required("backControls.libraryBack", backControls.libraryBack);
  check.Required("backControls.levelCompletePopup", backControls.levelCompletePopup);
  // The create screen comes with its own screen.
  check.Optional("backControls.createPreview", backControls.createPreview);
  check.Optional("backControls.restartCamera", backControls.restartCamera);
  check.Optional("camera.StartCapturing", camera.StartCapturing);
  return check.missing();
}

// ---- the switcher

const Navigator::MenuScreen* Navigator::GetMenuScreen(std::string_view id) const {
  for (const MenuScreen& m : menuScreens) {
    if (m.id == id) return &m;
  }
  return nullptr;
}

void Navigator::ShowMenuScreenNow(std::string_view id, bool animate) {
  // An id no menu screen carries changes nothing, not even the objects.
  if (!GetMenuScreen(id)) {
    Log::Debug("no menu screen '", id, "' to show");
    return;
  }
  ChangeScreen(id);
  for (size_t i = 0; i < menuScreens.size(); ++i) {
    if (menuScreens[i].id == id) {
      ShowMenuScreen(int(i), animate);
      return;
    }
  }
}

void Navigator::ShowMenuScreen(int index, bool animate) {
  if (index < 0 || size_t(index) >= menuScreens.size() || index == activeMenuScreen_) return;
  const MenuScreen& m = menuScreens[size_t(index)];
  if (m.id == UIController::CreateMenuScreenId) {
    Permissions* permissions = host() && host()->device ? host()->device->permissions : nullptr;
    if (!permissions || !permissions->Has(Permission::Camera)) {
      if (auto* popups = PopupController::Instance(world())) {
        popups->Show(kCameraPopup, {std::string("Camera")});
      }
      return;
    }
  }
  OnScreenShowing(m.id);
  const bool back = activeMenuScreen_ >= 0 && index < activeMenuScreen_;
  Node* from = activeMenuScreen_ >= 0 ? menuScreens[size_t(activeMenuScreen_)].screenRect : nullptr;
  if (ScreenTransitionController* switcher = screens()) {
    switcher->TransitionScreens(from, m.screenRect, back, animate);
  }
  activeMenuScreen_ = index;
}

void Navigator::ChangeScreen(std::string_view id) {
  // The rows show the picture last played as it is now, wherever it was
  // finished (the daily feed, the tutorial, a list of the profile).
  UIController* menus = lists();
  if (id == UIController::CategoriesMenuScreenId && menus && menus->lists().Initialized()) {
    if (GameController* gc = GameController::Instance(world())) menus->lists().RefreshRowsIfChanged(gc->State().ActivePictureInfo);
  }
  const float width = world() ? world()->root()->rect.size().x : 0.0f;
  for (Node* object : screenObjects_) {
    const std::string objectId = ScreenIdOf(object);
    if (objectId == ScreenTransitionController::MainScreenId || objectId == id) {
      object->SetActive(true);
      std::erase_if(leavingScreens_, [object](const NodeRef& ref) { return ref.get() == object; });
    } else {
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

void Navigator::SwitchOffLeftScreens() {
  if (leavingScreens_.empty()) return;
  std::erase_if(leavingScreens_, [](const NodeRef& ref) {
    Node* screen = ref.get();
    if (!screen || screen->destroyed()) return true;
    if (Tween::GetTween(screen, Tween::TweenType::PositionX)) return false;  // still sliding
    screen->SetActive(false);
    return true;
  });
}

void Navigator::OnScreenShowing(const std::string& id) {
  if (id.empty()) return;
  if (id == ScreenTransitionController::MainScreenId) {
    if (activeMenuScreen_ >= 0 && menuScreens[size_t(activeMenuScreen_)].id == UIController::CreateMenuScreenId) {
      ShowMenuScreenNow(UIController::ProfileMenuScreenId, false);
    }
  } else if (id == UIController::CreateMenuScreenId) {
    ShowBottomBar(false);
    if (camera.StartCapturing) camera.StartCapturing();
  }
}

void Navigator::Show(std::string_view id, std::function<void()> arrived) {
  if (ScreenTransitionController* switcher = screens()) switcher->Show(id, false, true, std::move(arrived));
}

void Navigator::ShowOnlyTheGameScreen() {
  for (Node* object : screenObjects_) {
    object->SetActive(ScreenIdOf(object) == ScreenTransitionController::GameScreenId);
  }
}

void Navigator::SlideInPicture(const std::function<void()>& open, PictureOpener opener) {
  ScreenTransitionController* switcher = screens();
  Screen* gameScreen = switcher ? switcher->GetScreenInfo(ScreenTransitionController::GameScreenId) : nullptr;
  if (opener == FromTheCreateScreen) {
    if (gameScreen) gameScreen->node()->SetActive(true);
    open();
    if (!switcher) return;
    NodeRef self(node());
    switcher->Show(ScreenTransitionController::GameScreenId, false, true, [this, self] {
      if (self.get()) ShowScreenObjects(ScreenTransitionController::GameScreenId);
    });
    return;
  }
  const bool slides = gameScreen && !switcher->isAnimating &&
                      switcher->CurrentScreenId() != ScreenTransitionController::GameScreenId;
  if (slides) {
    gameScreen->node()->SetActive(true);
  } else {
    ShowOnlyTheGameScreen();
  }
  open();
  if (!switcher) return;
  ScreenTransitionController::Finished arrived;
  if (slides) {
    NodeRef self(node());
    arrived = [this, self] {
      if (self.get()) ShowOnlyTheGameScreen();
    };
  }
  switcher->Show(ScreenTransitionController::GameScreenId, false, true, std::move(arrived));
}

void Navigator::PutDailyFeedAway() {
  if (!dailyScreen_) return;
  if (ScreenTransitionController* switcher = screens()) switcher->HideScreen(dailyScreen_, false, false);
}

// ---- the bottom bar

void Navigator::ShowBottomBar(bool shown) {
  if (bottomBar.bar) bottomBar.bar->SetActive(shown);
  if (bottomBar.fade) bottomBar.fade->SetActive(shown);
}

void Navigator::LightTab(int tab) {
  if (bottomBar.tabs) bottomBar.tabs->Select(tab);
}

// Library for the categories, a library and the daily feed, Profile for the
// profile and the settings, Create for the create screen.
void Navigator::LightTabOfShownScreen() {
  Ask([this] {
    const ScreenTransitionController* switcher = screens();
    if (!bottomBar.tabs || !switcher) return;
    const std::string shown = switcher->VisibleScreenId();
    if (shown == UIController::ProfileMenuScreenId || shown == UIController::SettingsMenuScreenId) {
      LightTab(2);
    } else if (shown == UIController::CreateMenuScreenId) {
      LightTab(1);
    } else if (shown == UIController::CategoriesMenuScreenId || shown == UIController::LibraryMenuScreenId ||
               shown == UIController::DailyMenuScreenId) {
      LightTab(0);
    }
  });
}

// ---- the create screen

void Navigator::OpenCreateScreen() {
  Permissions* permissions = host() && host()->device ? host()->device->permissions : nullptr;
  if (!permissions) {
    Log::Debug("create tab: no permission service");
    return;
  }
  NodeRef self(node());
  permissions->Request(Permission::Camera, [this, self](bool granted) {
    if (!self.get()) return;
    Ask([this, granted] {
      if (!granted) {
        if (auto* popups = PopupController::Instance(world())) {
          popups->Show(kCameraPopup, {std::string("Camera")});
        }
        return;
      }
      ScreenTransitionController* switcher = screens();
      // A world built without the create screen keeps the menus on screen
      // rather than switching them off in front of nothing.
      if (!switcher || !switcher->GetScreenInfo(UIController::CreateMenuScreenId)) {
        Log::Debug("create tab: no create screen to show");
        return;
      }
      switcher->Show(UIController::CreateMenuScreenId, false, true);
      if (camera.StartCapturing) camera.StartCapturing();
      ChangeScreen(UIController::CreateMenuScreenId);
      // Over the menu place the tab was pressed on, which stays set under it.
      place_.isCreate_ = true;
      place_.transited_ = true;
    });
  });
}

void Navigator::RestartCamera() {
  if (backControls.restartCamera) backControls.restartCamera();
}

// Back to where the place flags say the player came from; whichever way (and
// when no flag is set), the bar comes back.
void Navigator::LeaveCreateScreen() {
  place_.isCreate_ = false;
  ShowBottomBar(true);
  if (UIController* menus = lists()) menus->RestartPaging();
}

void Navigator::CreateBack() { RunRow(Way::CreateBack); }

void Navigator::CreateToNowhere() {
  if (camera.StopCapturing) camera.StopCapturing();
  LeaveCreateScreen();
}

void Navigator::CreateToCategories() {
  if (camera.StopCapturing) camera.StopCapturing();
  Log::Debug("isCategory");
  ChangeScreen(UIController::CategoriesMenuScreenId);
  Show(UIController::CategoriesMenuScreenId);
  LightTab(0);
  LeaveCreateScreen();
}

void Navigator::CreateToProfile() {
  if (camera.StopCapturing) camera.StopCapturing();
  Log::Debug("isProfile");
  ChangeScreen(UIController::ProfileMenuScreenId);
  Show(UIController::ProfileMenuScreenId);
  LightTab(2);
  LeaveCreateScreen();
}

// The settings, the daily feed and the library are panels of their own here
// (not parts of the profile and categories panels): the panel whose objects
// come on is the one that slides in.
void Navigator::CreateToSettings() {
  if (camera.StopCapturing) camera.StopCapturing();
  Log::Debug("isSetting");
  ChangeScreen(UIController::SettingsMenuScreenId);
  Show(UIController::SettingsMenuScreenId);
  LightTab(2);
  LeaveCreateScreen();
}

void Navigator::CreateToDailyFeed() {
  if (camera.StopCapturing) camera.StopCapturing();
  Log::Debug("isdaily");
  // The feed's objects come on once the slide is over.
  NodeRef self(node());
  Show(UIController::DailyMenuScreenId, [this, self] {
    if (self.get()) ChangeScreen(UIController::DailyMenuScreenId);
  });
  LightTab(0);
  LeaveCreateScreen();
}

void Navigator::CreateToLibrary() {
  if (camera.StopCapturing) camera.StopCapturing();
  Log::Debug("islibrary");
  ChangeScreen(UIController::LibraryMenuScreenId);
  Show(UIController::LibraryMenuScreenId);
  LightTab(0);
  LeaveCreateScreen();
}

// ---- the back key's buttons

void Navigator::PressPrivacyPageBack() { PressIfSet(backControls.privacyPageBack, "privacyPageBack"); }
void Navigator::PressTermsPageBack() { PressIfSet(backControls.termsPageBack, "termsPageBack"); }
void Navigator::PressSettingsBack() { PressIfSet(backControls.settingsBack, "settingsBack"); }
void Navigator::PressDailyBack() { PressIfSet(backControls.dailyBack, "dailyBack"); }
void Navigator::PressLibraryBack() { PressIfSet(backControls.libraryBack, "libraryBack"); }

// ---- leaving the coloring screen

// The menus live in the main frame. A picture opened while the frame was the
// switcher's current screen (the level-complete popup returns to the profile
// through it) slid the frame away, and a frame switched off in mid-slide
// finishes that slide when it is switched on again: it is put in place, its
// slide dropped, before a list is shown in it.
void Navigator::PutMainFrameInPlace() {
  ScreenTransitionController* switcher = screens();
  if (!switcher) return;
  if (Screen* mainScreen = switcher->GetScreenInfo(ScreenTransitionController::MainScreenId)) {
    switcher->ShowScreen(mainScreen->RectT(), false, false);
  }
}

void Navigator::BackToCreateScreen() {
  PutMainFrameInPlace();
  Show(UIController::CreateMenuScreenId);
  ChangeScreen(UIController::CreateMenuScreenId);
}

void Navigator::BackToDailyFeed() {
  PutMainFrameInPlace();
  UIController* menus = lists();
  ChangeScreen(UIController::DailyMenuScreenId);
  ShowBottomBar(true);
  if (camera.StopCapturing) camera.StopCapturing();
  if (menus) menus->dailyFeed().Setup();
  Show(UIController::DailyMenuScreenId);
  place_.cameFromDailyFeed_ = true;
  LightTab(0);
}

void Navigator::BackToLibrary() {
  PutMainFrameInPlace();
  UIController* menus = lists();
  // Not back to the daily feed: its panel must not stay drawn over the list
  // shown instead.
  PutDailyFeedAway();
  if (camera.StopCapturing) camera.StopCapturing();
  ChangeScreen(UIController::LibraryMenuScreenId);
  if (menus) {
    // The list is rebuilt from its top; the player comes back to where they were.
    Node* grid = menus->lists().LibraryGrid();
    const float remembered = grid ? grid->rect.anchoredPosition.y : 0.0f;
    menus->lists().SetupLibraryItemList();
    if (grid) grid->rect.anchoredPosition.y = remembered;
  }
  Show(UIController::LibraryMenuScreenId);
  if (menus) menus->lists().SetupRows();
  ShowBottomBar(true);
  // The lit tab is the one of the screen the player comes back to, wherever
  // the picture was opened from (the profile's lists included).
  LightTab(0);
}

void Navigator::BackToCategories() {
  PutMainFrameInPlace();
  UIController* menus = lists();
  PutDailyFeedAway();
  ChangeScreen(UIController::CategoriesMenuScreenId);
  Show(UIController::CategoriesMenuScreenId);
  if (bottomBar.bar) bottomBar.bar->SetActive(false);
  if (menus) menus->RestartPaging();
  if (camera.StopCapturing) camera.StopCapturing();
  if (menus) menus->lists().SetupRows();
  ShowBottomBar(true);
  LightTab(0);
}

void Navigator::MorePictures() {
  RunRow(Way::PictureBack);
  HidePopupLater(/*restartPaging=*/false);
}

// ---- more pictures from under the level-complete popup (the back key)

void Navigator::MoreToDailyFeed() {
  UIController* menus = lists();
  ChangeScreen(ScreenTransitionController::MainScreenId);
  if (menus) menus->dailyFeed().Setup();
  Show(UIController::DailyMenuScreenId);
  HidePopupLater(/*restartPaging=*/true);
}

void Navigator::MoreToLibrary() {
  UIController* menus = lists();
  ChangeScreen(UIController::LibraryMenuScreenId);
  Show(UIController::LibraryMenuScreenId);
  if (menus) menus->lists().SetupLibraryItemList();
  HidePopupLater(/*restartPaging=*/true);
}

void Navigator::MoreToCategories() {
  UIController* menus = lists();
  ChangeScreen(UIController::CategoriesMenuScreenId);
  if (menus) menus->lists().SetupRows();
  Show(UIController::CategoriesMenuScreenId);
  ShowBottomBar(true);
  HidePopupLater(/*restartPaging=*/true);
}

void Navigator::HidePopupLater(bool restartPaging) {
  StopRoutine(hidePopupLater_);
  hidePopupLater_ = StartRoutine(HidePopupAfter(kMorePicturesHideSeconds, restartPaging));
}

Routine Navigator::HidePopupAfter(double seconds, bool restartPaging) {
  co_await Seconds(seconds);
  if (Node* popup = backControls.levelCompletePopup) popup->SetActive(false);
  if (restartPaging) {
    if (UIController* menus = lists()) menus->RestartPaging();
  }
}

// ---- a popup closed

void Navigator::ClosedOnCategories() {
  Log::Debug("isCategory");
  ChangeScreen(UIController::CategoriesMenuScreenId);
  UIController* menus = lists();
  // The library tab's press puts the player on the overview, which clears
  // the open picture's flag: whether one was open is read first.
  const bool pictureOpen = place_.isPictureOpen();
  if (place_.isCreate()) {
    // Back to the create screen through the categories.
    if (menus) menus->lists().SetupRows();
    ChangeScreen(UIController::CategoriesMenuScreenId);
    Show(UIController::CategoriesMenuScreenId);
    StartRoutine(PressCreateTabAfter(kCreateRefreshSeconds));
  } else if (bottomBar.libraryButton) {
    bottomBar.libraryButton->Press();
  }
  GameController* gc = GameController::Instance(world());
  if (menus && pictureOpen && gc && gc->State().ActivePictureInfo) menus->StartLevel(*gc->State().ActivePictureInfo);
  if (menus) {
    // The rows are built anew.
    menus->lists().FindRowsAgain();
    menus->lists().SetupRows();
  }
  LightTab(0);
}

Routine Navigator::PressCreateTabAfter(double seconds) {
  co_await Seconds(seconds);
  if (bottomBar.createButton) bottomBar.createButton->Press();
}

void Navigator::CameraClosedOnCategories() {
  Log::Debug("isCategory");
  ChangeScreen(UIController::CategoriesMenuScreenId);
  LightTab(0);
}

void Navigator::ClosedOnProfile() {
  Log::Debug("isProfile");
  ChangeScreen(UIController::ProfileMenuScreenId);
  LightTab(2);
}

void Navigator::ClosedOnSettings() {
  Log::Debug("isSetting");
  ChangeScreen(UIController::SettingsMenuScreenId);
  LightTab(2);
}

void Navigator::ClosedOnDailyFeed() {
  ChangeScreen(UIController::DailyMenuScreenId);
  LightTab(0);
}

void Navigator::ClosedOnLibrary() {
  ChangeScreen(UIController::LibraryMenuScreenId);
  LightTab(0);
}

// ---- the level-complete popup

// The profile's object, its place, its tab and its lists come along, so the
// player is on the profile in every way, and the menus slide back in over
// the coloring screen. The daily feed is left behind with its flags, and its
// panel out of view, or it would stay drawn over the screens that follow.
void Navigator::LevelCompleteToProfile() {
  place_.cameFromDailyFeed_ = false;
  place_.dailyFeedShowing_ = false;
  PutDailyFeedAway();
  ChangeScreen(UIController::ProfileMenuScreenId);
  ShowMenuScreenNow(UIController::ProfileMenuScreenId, false);
  LightTab(2);
  ShowBottomBar(true);
  if (UIController* menus = lists()) menus->lists().UpdateMyWorksPictureInfos();
  if (ScreenTransitionController* switcher = screens()) {
    switcher->Show(ScreenTransitionController::MainScreenId, true, true);
  }
}

}  // namespace tinto
