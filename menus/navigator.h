// The navigator: where the player is, and the one thing that moves them.
//
// It owns the place (model/places.h, read by anyone through place()), the
// menu switcher (the bottom bar's screens in order, the screen objects
// switched on and off by id) and the bottom bar (shown or hidden, its lit
// tab). Go(place) sets the place, switches the screen objects, starts the
// slide, lights the tab and shows or hides the bar together. The ways back
// (the back key, the coloring screen's back button, more pictures, the
// popups' closes, the create screen's way back) are rows of one table:
// from where the player is and what they did, to where they go and what
// else happens on the way (navigator.cpp, kWays).
//
// Every move is queued and applied once per frame, at the frame's end, in
// the order asked: two moves in one frame both happen, the second from the
// place the first left, so the last one decides where the player ends (a
// second slide while the first still runs is dropped by the switcher, as
// it always was). A move asked outside any frame (before the first one, or
// by a test driving the controllers directly) is applied at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/navigation.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class BottomButtonClick;
class Button;
class MenuNavigationButton;
class ScreenTransitionController;
class UIController;

class Navigator : public SingletonComponent<Navigator>, public Navigation, public Wired {
 public:
  struct MenuScreen {
    std::string id;
    Node* screenRect = nullptr;
    MenuNavigationButton* menuNavButton = nullptr;
  };

  // The bottom bar: its node, the shadow above it, its three tabs and the
  // buttons of the library and create tabs (pressed by the popups' closes).
  struct BottomBar {
    Node* bar = nullptr;
    Node* fade = nullptr;
    BottomButtonClick* tabs = nullptr;
    Button* libraryButton = nullptr;
    Button* createButton = nullptr;
  };

  // What the back key presses or calls where it has a button of its own to
  // press: the settings with their two pages, the daily feed, a library,
  // and the create screen (its photo preview goes back to the live camera).
  struct BackControls {
    Button* settingsBack = nullptr;
    Button* privacyPageBack = nullptr;
    Button* termsPageBack = nullptr;
    Node* privacyPage = nullptr;
    Node* termsPage = nullptr;
    Button* dailyBack = nullptr;
    Button* libraryBack = nullptr;
    Node* createPreview = nullptr;
    std::function<void()> restartCamera;
    // The level-complete popup: an open picture is left by the back key
    // only from it, and more pictures hides it half a second later.
    Node* levelCompletePopup = nullptr;
  };

  // The create screen's camera; unset hooks are skipped.
  struct Camera {
    std::function<void()> StartCapturing;
    std::function<void()> StopCapturing;
  };

  // ==== wiring, set by the screen configuration before the first frame

  std::vector<MenuScreen> menuScreens;
  BottomBar bottomBar;
  BackControls backControls;
  Camera camera;
  // The menu's screen objects: each full-size panel with a Screen, switched
  // on for its id and off otherwise (the main frame always on, the daily
  // feed never switched off).
  void AddScreenObject(Node* object);
  // Set when a picture was opened before the menus started (tinto --open):
  // the coloring screen is then the first screen shown.
  bool openedOnStart = false;
  static constexpr double kMorePicturesHideSeconds = 0.5;
  static constexpr double kCreateRefreshSeconds = 0.15;

  // ==== Navigation

  const Places& place() const override { return place_; }
  void Go(Place to) override { Go(to, std::function<void()>()); }
  // The same, with work that follows the move once it is applied.
  void Go(Place to, std::function<void()> then);
  // The same, showing another menu screen than the place's own.
  void Go(Place to, std::string_view menuScreen, std::function<void()> then = nullptr);
  void Take(Way way) override;
  // Work that must follow the moves asked before it, in the same order.
  void Then(std::function<void()> work) { Ask(std::move(work)); }

  // ==== moves of the screens alone (the place stays)

  // Slides the menu screen id in (from the left when it comes earlier in
  // the bar's order) and switches the screen objects to it.
  void ShowMenuScreen(std::string_view id);
  // Slides the switcher's screen id in.
  void SlideTo(std::string_view id);
  // Switches the screen objects to id, without a slide.
  void ShowScreenObjects(std::string_view id);
  // The create tab: asks for the camera and opens the create screen over
  // the menu place, or shows the camera popup.
  void OpenCreateScreen();
  // The camera popup closed: the tab of the screen shown is lit again.
  void LightTabOfShownScreen();
  // The daily feed is the list shown and the one pictures come back to
  // (on) or no longer (off).
  void DailyFeedShown(bool shown);

  const MenuScreen* GetMenuScreen(std::string_view id) const;
  // Leaving the daily feed for another screen: its panel stays switched on
  // (the screen objects never switch it off) and is moved out of view, so
  // it is not drawn over the screens that follow.
  void PutDailyFeedAway();
  // Switches every screen object off but the coloring screen's.
  void ShowOnlyTheGameScreen();
  // A picture opens: the coloring screen is switched on, `open` opens the
  // picture (which makes the move to the picture's place), and the screen
  // slides in. From the lists the list tapped stays under it while it
  // slides and only the coloring screen stays on once it is there (at once
  // when no slide can start: it shows already, or another slide runs); from
  // the create screen the screen objects switch to it once it is there.
  enum PictureOpener { FromTheLists, FromTheCreateScreen };
  void SlideInPicture(const std::function<void()>& open, PictureOpener opener);
  const std::vector<Node*>& ScreenObjects() const { return screenObjects_; }
  Node* LibraryScreen() const { return libraryScreen_; }
  Node* DailyScreen() const { return dailyScreen_; }
  // The bottom bar's lit tab: 0 library, 1 create, 2 profile. A press on a
  // tab that ends without a tap gives way to it again.
  void LightTab(int tab);
  void ShowBottomBar(bool shown);

  std::vector<std::string> Validate() const override;

 protected:
  void Start() override;
  void Update() override { SwitchOffLeftScreens(); }

 private:
  struct Row;
  static const Row kWays[];

  Places place_;
  std::vector<std::function<void()>> queue_;
  bool flushing_ = false;
  std::vector<Node*> screenObjects_;
  Node* libraryScreen_ = nullptr;
  Node* dailyScreen_ = nullptr;
  int activeMenuScreen_ = -1;  // index into menuScreens, -1: none yet
  // Screens switched off while they were in view: each goes once its slide
  // out has ended (at once when none moves it).
  std::vector<NodeRef> leavingScreens_;
  RoutineHandle hidePopupLater_;

  void Ask(std::function<void()> move);
  void Flush();
  Routine FlushAtFrameEnd();

  // ---- the place
  void Enter(Place to);
  void SetPictureOpen();
  bool Matches(int from) const;
  void Apply(Place to, std::string_view menuScreen);
  void RunRow(Way way);

  // ---- the switcher
  void ShowMenuScreenNow(std::string_view id, bool animate);
  void ShowMenuScreen(int index, bool animate);
  void ChangeScreen(std::string_view id);
  void OnScreenShowing(const std::string& id);
  void SwitchOffLeftScreens();
  void ShowOpenedPicture();
  void Show(std::string_view id, std::function<void()> arrived = nullptr);

  // ---- the steps of the ways (navigator.cpp)
  void Nothing() {}
  void PressPrivacyPageBack();
  void PressTermsPageBack();
  void PressSettingsBack();
  void PressDailyBack();
  void PressLibraryBack();
  void RestartCamera();
  void BackToCreateScreen();
  void BackToDailyFeed();
  void BackToLibrary();
  void BackToCategories();
  void MoreToDailyFeed();
  void MoreToLibrary();
  void MoreToCategories();
  void MorePictures();
  void CreateBack();
  void CreateToNowhere();
  void CreateToCategories();
  void CreateToProfile();
  void CreateToSettings();
  void CreateToDailyFeed();
  void CreateToLibrary();
  void ClosedOnCategories();
  void ClosedOnProfile();
  void ClosedOnSettings();
  void ClosedOnDailyFeed();
  void ClosedOnLibrary();
  void CameraClosedOnCategories();
  void LevelCompleteToProfile();

  // The main frame put in place, its slide dropped, before a list is shown
  // in it (a picture opened after the level-complete popup slid it away).
  void PutMainFrameInPlace();
  void LeaveCreateScreen();
  void HidePopupLater(bool restartPaging);
  Routine HidePopupAfter(double seconds, bool restartPaging);
  Routine PressCreateTabAfter(double seconds);

  UIController* lists() const;
  ScreenTransitionController* screens() const;
};

}  // namespace tinto
