// The menu controller: what fills the menu screens. Which screen shows, the
// bottom bar and where the player is belong to the navigator
// (menus/navigator.h); the ids of the menu screens are here.
//
// Parts: the picture lists (menus/picture_lists.h), the daily feed
// (menus/daily_feed.h) and the fade of the completion view's share buttons
// (menus/share_buttons_fade.h) each keep their own state; the controller
// runs their routines and ticks, and leads what they start (a tile tapped,
// a category opened) on. It keeps the profile's achievements list in place
// and the carousel's paging.
//
// The screen configuration hands the parts their pieces, then the
// controller's Awake and Start do the start-up work.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menus/daily_feed.h"
#include "menus/picture_lists.h"
#include "menus/share_buttons_fade.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/routine.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class CategoryInfo;
class GameController;
class HeaderCarousel;
class Navigator;
class PictureInformation;
class ScreenTransitionController;

class UIController : public SingletonComponent<UIController>, public Wired {
 public:
  static constexpr const char* CategoriesMenuScreenId = "categories";
  static constexpr const char* LibraryMenuScreenId = "library";
  static constexpr const char* ProfileMenuScreenId = "profile";
  static constexpr const char* CreateMenuScreenId = "create";
  static constexpr const char* SettingsMenuScreenId = "settings";
  static constexpr const char* DailyMenuScreenId = "daily";

  UIController();

  // ==== the parts

  PictureLists& lists() { return lists_; }
  const PictureLists& lists() const { return lists_; }
  DailyFeed& dailyFeed() { return daily_; }
  const DailyFeed& dailyFeed() const { return daily_; }
  // The completion view's share buttons, fading in.
  ShareButtonsFade& shareFade() { return shareFade_; }

  // ==== set-up by the screen configuration

  // Without categories the library lists every picture and there is no
  // category list (set before Start).
  bool UseCategories() const { return useCategories_; }
  void SetUseCategories(bool use) { useCategories_ = use; }
  void SetCarousel(HeaderCarousel* carousel) { carousel_ = carousel; }
  // The profile's achievements list, put back at its top on every visit.
  void SetAchievementsList(Node* list) { achievementsList_ = list; }
  // The categories screen's scrolled list.
  void SetCategoryList(Node* content) { categoryList_ = content; }
  // What opening the profile does to its header's avatar (and tabs).
  void SetProfileOpened(std::function<void()> opened) { profileOpened_ = std::move(opened); }
  const std::function<void()>& ProfileOpened() const { return profileOpened_; }

  // ==== what the menus do beside the lists

  // The profile's lists, its avatar and its achievements, once the profile
  // is the place (the navigator shows its screen).
  void OnProfileClick();
  // The library's back: the rows refreshed and the carousel paging again.
  void OnLibraryBackClick();
  void ClearPositionCategoryContainer();
  // Stops the menus' routines and starts the carousel's paging again.
  void RestartPaging();
  // The lists' start-up: the pools, the rows and the first fills.
  void StartLists();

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

  // Opening the daily feed: the navigator's place says so, and the feed is
  // set up with its tiles.
  void changeDailyVisionOn();
  void ExitFromDailyCategory();

  std::vector<std::string> Validate() const override;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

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
    bool FeedShown() const override;

   private:
    UIController* menus_;
  };
  // Points the parts at this controller (a copy's parts still point at the
  // original until its Awake).
  void BindParts();

  GameController* game() const;
  ScreenTransitionController* screens() const;
  Navigator* navigator() const;
  Routine InitializeLists();

  bool useCategories_ = true;
  HeaderCarousel* carousel_ = nullptr;
  Node* achievementsList_ = nullptr;
  // Where the achievements list starts, taken on the profile's first visit.
  float achievementsListTop_ = 0.0f;
  bool achievementsListTopTaken_ = false;
  Node* categoryList_ = nullptr;
  std::function<void()> profileOpened_;
  PartsAnswers answers_{*this};
  PictureLists lists_;
  DailyFeed daily_;
  ShareButtonsFade shareFade_;
};

}  // namespace tinto
