// The menu controller: the menu screens behind the bottom bar, and the
// parts that fill them.
//
// Navigation: menuScreens is the bottom bar's set of screens in order; going
// to an earlier one slides backwards. ChangeScreen switches the screen
// objects on and off by id (the main frame always on, the daily feed never
// switched off). The bottom bar's tabs are painted here too.
//
// Parts: the picture lists (menus/picture_lists.h), the daily feed
// (menus/daily_feed.h) and the fade of the completion view's share buttons
// (menus/share_buttons_fade.h) each keep their own state; the controller
// runs their routines and ticks, and leads what they start (a tile tapped,
// a category opened) to the screens.
//
// The screen configuration sets the references and the grids, then the
// controller's Awake and Start do the start-up work; the create screen
// plugs in through createPicture.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/vec.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/routine.h"
#include "platform/scene/singleton_component.h"
#include "menus/daily_feed.h"
#include "menus/picture_lists.h"
#include "menus/share_buttons_fade.h"

namespace tinto {

class BottomButtonClick;
class Button;
class CategoryInfo;
class CategoryListItem;
class GameController;
class Graphic;
class HeaderCarousel;
class Image;
class MenuNavigationButton;
class ObjectPool;
class PictureInformation;
class PictureListItem;
class RawImage;
class ScreenTransitionController;
class ScrollView;
class Text;

class UIController : public SingletonComponent<UIController>, public Wired {
 public:
  static constexpr const char* CategoriesMenuScreenId = "categories";
  static constexpr const char* LibraryMenuScreenId = "library";
  static constexpr const char* PRofileMenuScreenId = "profile";
  static constexpr const char* CreateMenuScreenId = "create";
  static constexpr const char* SettingsMenuScreenId = "settings";
  static constexpr const char* DailyMenuScreenId = "daily";

  struct MenuScreen {
    std::string id;
    Node* screenRect = nullptr;
    MenuNavigationButton* menuNavButton = nullptr;
  };

  // The create screen's camera, once that screen exists; unset hooks are
  // skipped.
  struct CreatePicture {
    std::function<void()> StartCapturing;
    std::function<void()> StopCapturing;
    std::function<void()> DestroyDisplayTexture;
  };

  // ==== navigation

  std::vector<MenuScreen> menuScreens;
  int activeMenuScreen = -1;  // index into menuScreens, -1: none yet
  std::vector<Node*> allScreensObjects;
  Node* librScreen = nullptr;
  Node* dailScreen = nullptr;
  Node* createScreen = nullptr;
  Node* bottomNavi = nullptr;
  Node* bottomNaviFade = nullptr;
  BottomButtonClick* bottomButtons = nullptr;
  bool useCategories = true;
  HeaderCarousel* snap = nullptr;
  Button* wellDoneBackButton = nullptr;
  Button* createButton = nullptr;
  Button* libraryButton = nullptr;
  Node* AchievementsContainer = nullptr;
  float pozAchievementsContainer = 0.0f;
  bool oneTimeAchievements = true;
  // Where the category list starts, for ClearPositionCategoryContainer.
  Node* categoryScrollContent = nullptr;
  float startPositionCategoryContainer = 0.0f;
  // The profile header's avatar refresh (the create screen's TopBar).
  std::function<void()> Set_ava;
  CreatePicture createPicture;
  // Set when a picture was opened before the menus started (tinto --open):
  // the coloring screen is then the first screen shown.
  bool openedOnStart = false;

  void ShowMenuScreenById(std::string_view id);
  void ShowMenuScreenById(std::string_view id, bool animate);
  void ShowMenuScreen(int menuScreen, bool animate);
  // Switches the screen objects for id on and the others off; a screen the
  // player sees now stays drawn until the panel sliding in has covered it
  // (it goes once no slide moves it any more).
  void ChangeScreen(std::string_view id);
  void OnScreenShowing(const std::string& id);
  const MenuScreen* GetMenuScreen(std::string_view id) const;

  void ShowSelfie(const std::string& id);
  void OnProfileClick();
  void OnLibraryBackClick();
  void OnBackButton();
  void LibraryButtonOnHover();
  void ProfileButtonOnHover();
  // Lights the tab of the screen shown: Library for the categories, a
  // library and the daily feed, Profile for the profile and the settings,
  // Create for the create screen.
  void LightTabOfShownScreen();
  void ClearPositionCategoryContainer();
  bool OnCamerPermissionResponse(const std::string& message);
  // Leaving the create screen: back to where the place flags say the
  // player came from.
  void SelfieBackButton_pushed();
  // Leaving the coloring screen: back to the list the picture came from.
  void GameScreenBackButton();
  // ---- the other ways back (ui_controller_back.cpp)
  //
  // The level-complete popup's object, hidden half a second after more
  // pictures leaves it.
  Node* CurentPopup = nullptr;
  static constexpr double kMorePicturesHideSeconds = 0.5;
  static constexpr double kCreateRefreshSeconds = 0.15;
  // The completion's more pictures (and the back key under the
  // level-complete popup): back to the daily feed, the library or the
  // categories the picture came from.
  void MorePicrOrBack();
  // Bound to the close controls of popups that return to the menu: the
  // screen of the place flag set, the menus refreshed, an open picture
  // opened again.
  void GlobalFunctionHidePopup();
  // Shows or hides the bottom bar and its backdrop together.
  void ShowBottomBar(bool shown);

  // ==== the parts

  PictureLists& lists() { return lists_; }
  const PictureLists& lists() const { return lists_; }
  DailyFeed& dailyFeed() { return daily_; }
  const DailyFeed& dailyFeed() const { return daily_; }
  // The completion view's share buttons, fading in.
  ShareButtonsFade& shareFade() { return shareFade_; }

  // ==== what the lists and the feed lead to

  void OnCategoryListItemClicked(const CategoryInfo& categoryInfo);
  void OnPictureItemClicked(PictureInformation& pictureInfo);
  void OnPictureItemDeleted(PictureInformation& pictureInfo);
  void StartLevel(PictureInformation& pictureInfo);
  void restart();
  // The coloring screen's picture control: asks what to do with the open
  // picture (go on, start it over, delete its coloring), each erasing
  // choice behind its question. Delete leads back to the list.
  void OpenPictureChoice();
  void RefreshSecretImage();

  // ==== the daily feed's screen
  //
  // Opening the feed from the DAILY row or its library: the place flags say
  // the daily feed, and the feed is set up with its tiles.
  void changeDailyVisionOn();
  void changeDailyVisionOff();
  void IsDailyScreens();
  void DailyScreenObjectOnOff(bool shown);
  // Leaving the daily feed for another screen: its panel stays switched on
  // (ChangeScreen never switches it off) and is moved out of view, so it is
  // not drawn over the screens that follow.
  void PutDailyFeedAway();
  void ExitFromDailyCategory();

  std::vector<std::string> Validate() const override;

  UIController();

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override { SwitchOffLeftScreens(); }

 private:
  // What the lists and the feed ask of the menus.
  class PartsAnswers final : public PictureLists::Menus, public DailyFeed::Menus {
   public:
    explicit PartsAnswers(UIController& menus) : menus_(&menus) {}
    void Rebind(UIController& menus) { menus_ = &menus; }
    Component& ListsOwner() override { return *menus_; }
    const DailyCalendar& DailyReleaseCalendar() const override { return menus_->daily_.Calendar(); }
    const LocalDateTime& DailyToday() const override { return menus_->daily_.Today(); }
    void DailyRowShown() override { menus_->daily_.UpdateHeader(); }
    void RowsFoundFirstTime() override;
    void CategoryTapped(const CategoryInfo& category) override { menus_->OnCategoryListItemClicked(category); }
    void PictureTapped(PictureInformation& picture) override { menus_->OnPictureItemClicked(picture); }
    void PictureDeleteTapped(PictureInformation& picture) override { menus_->OnPictureItemDeleted(picture); }
    Component& FeedOwner() override { return *menus_; }
    PictureLists& FeedLists() override { return menus_->lists_; }
    void OpenFeedPicture(PictureInformation& picture) override { menus_->OnPictureItemClicked(picture); }

   private:
    UIController* menus_;
  };
  // Points the parts at this controller (a copy's parts still point at the
  // original until its Awake).
  void BindParts();

  // Screens ChangeScreen switched off while they were in view: each goes once
  // its slide out has ended (at once when none moves it).
  std::vector<NodeRef> leavingScreens_;
  void SwitchOffLeftScreens();

  GameController* game() const;
  ScreenTransitionController* screens() const;
  // Switches every screen object off but the coloring screen's.
  void ShowOnlyTheGameScreen();
  PartsAnswers answers_{*this};
  PictureLists lists_;
  DailyFeed daily_;
  ShareButtonsFade shareFade_;
  Routine InitializeLists();
  void StopAndRestartPaging();
  Routine MorePicrOrBackRoutine();
  Routine BackToCreate();
  void RefreshMenus();
  void ShowOpenedPicture();
};

}  // namespace tinto
