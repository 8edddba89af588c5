// The menu controller: the picture lists inside the menu screens. Which
// screen shows, the bottom bar and where the player is belong to the
// navigator (menus/navigator.h); the ids of the menu screens are here.
//
// Lists: fourteen category rows (7 or 11 tiles by device memory, the last
// carrying the category's see-all), the category tiles, one category's
// library with its done/total header, and the profile's in-progress and
// done lists, newest first. Every list keeps one placeholder per picture in
// its grid and a pooled tile in each placeholder (ui_controller_lists.cpp).
//
// The screen configuration sets the references and the grids, then the
// controller's Awake and Start do the start-up work.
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
#include "progression/daily_calendar.h"
#include "progression/daily_controller.h"

namespace tinto {

class BottomButtonClick;
class Button;
class CategoryInfo;
class CategoryListItem;
class GameController;
class Graphic;
class HeaderCarousel;
class Image;
class Navigator;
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
  static constexpr const char* ProfileMenuScreenId = "profile";
  static constexpr const char* CreateMenuScreenId = "create";
  static constexpr const char* SettingsMenuScreenId = "settings";
  static constexpr const char* DailyMenuScreenId = "daily";
  static constexpr int kRowCount = 14;

  // The daily feed's header: the newest released picture twice (the large
  // header and the collapsed one), its day of month, its progress or tick,
  // and its secret markers.
  struct DailyHeader {
    RawImage* imageToDay = nullptr;
    RawImage* imageToDay1 = nullptr;
    Text* headerDate = nullptr;
    Text* headerDate1 = nullptr;
    Text* headerPercent = nullptr;
    Text* headerPercent1 = nullptr;
    Text* percentIcon = nullptr;
    Text* percentIcon1 = nullptr;
    Node* completedIcon = nullptr;
    Node* completedIcon1 = nullptr;
    Node* SecretImageInHeader = nullptr;
    Node* SecretImageInHeaderDaily = nullptr;
    // The month the header picture belongs to, above its day.
    Text* headerMonth = nullptr;
  };

  // The daily card of the categories screen's carousel: the header picture
  // with its own date, refreshed with the header.
  struct DailyCard {
    RawImage* preview = nullptr;
    Text* date = nullptr;   // "DAILY · JAN 4"
    Text* title = nullptr;  // "Today's picture", "Tomorrow's picture" after 18:00
    Node* countdown = nullptr;
  };

  // ==== what the menus keep beside the lists

  bool useCategories = true;
  HeaderCarousel* snap = nullptr;
  Node* AchievementsContainer = nullptr;
  float achievementsContainerPosition = 0.0f;
  bool oneTimeAchievements = true;
  ScrollView* myWorksScrollRect = nullptr;
  // Where the category list starts, for ClearPositionCategoryContainer.
  Node* categoryScrollContent = nullptr;
  float startPositionCategoryContainer = 0.0f;
  // The profile header's avatar refresh (the create screen's TopBar).
  std::function<void()> RefreshAvatar;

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

  // ==== lists

  int countCategory = 11;
  int memorySize = 0;
  // The row operations run this many seconds after the first frame the
  // first time (the screen is still coming up), at the end of the frame after.
  float firstFillDelaySeconds = 4.0f;
  // The start panel has gone: the rows' first fill, if it still waits,
  // happens now, so the player never meets empty rows.
  void FillRowsNow();
  Node* pictureListItemTemplate = nullptr;
  Node* categoryListItemTemplate = nullptr;
  std::shared_ptr<ObjectPool> listItemPlaceholderPool;
  // pictureListItemPool (the DAILY row), pictureListItemPool1 (FOOD and the
  // library) ... pictureListItemPool13, by row.
  std::array<std::shared_ptr<ObjectPool>, kRowCount> pictureListItemPools;
  std::shared_ptr<ObjectPool> progressedItemPool;
  std::shared_ptr<ObjectPool> doneItemPool;
  std::shared_ptr<ObjectPool> categoryListItemPool;

  // itemsListInCategory ... itemsListinCategory13: the row grids.
  std::array<Node*, kRowCount> itemsListInCategory{};
  Node* libraryListContainer = nullptr;
  ScrollView* libraryScroll = nullptr;
  Node* inProgressContainer = nullptr;
  Node* DoneContainer = nullptr;
  // What an empty In progress or Done list says goes there; each shows
  // with its own list only.
  Node* inProgressEmptyNote = nullptr;
  // The picture whose rows were last refreshed, as it was then.
  struct RowsShown {
    const PictureInformation* picture = nullptr;
    float progress = -1.0f;
    bool completed = false;
  } rowsShown_;
  Node* doneEmptyNote = nullptr;
  Node* categoryListItemContainer = nullptr;

  // The tiles placed in each list. Pools never destroy their items, so the
  // pointers stay good for the life of the world.
  std::array<std::vector<PictureListItem*>, kRowCount> itemsInCategory;
  std::vector<PictureListItem*> libraryListItems;
  std::vector<PictureListItem*> ProgressedListItems;
  std::vector<PictureListItem*> DoneListItems;
  std::vector<CategoryListItem*> categoryListItems;

  std::array<std::vector<PictureInformation*>, kRowCount> categoryPictureInfos;
  std::vector<PictureInformation*> libraryPictureInfos;
  std::vector<PictureInformation*> progressedPictureInfos;
  std::vector<PictureInformation*> completedPictureInfos;

  const CategoryInfo* activeCategoryInfo = nullptr;
  int counterAll = 0;
  int counterDone = 0;
  Text* libHeaderText = nullptr;
  Text* libraryTitle = nullptr;
  bool firstTime = true;
  bool firstUpdateCategoryItemList = true;
  bool isInitialized = false;
  Vec2 firstPictureInCategories;
  int pictureCountInDailyCategory = 0;
  int categoryPictureDifference = 0;
  // The daily pictures' calendar (from the catalog's first daily date), its
  // first release, and the moment the released pictures are counted from
  // (set at creation).
  DailyCalendar dailyCalendar;
  LocalDateTime startDaily = dailyCalendar.startDaily();
  LocalDateTime today;
  int integerTimeToAddPicture = 0;

  void SetupItemList(Node* listContainer, std::vector<PictureListItem*>& pictureListItems,
                     int itemCount, ObjectPool& pool);
  void SetCellSize(Node* listContainer);
  void RefreshPictureListItems(std::vector<PictureListItem*>& pictureListItems);
  void SetupCategoryItemList();
  void SetupInCategoryItemList();
  Routine UpdateActiveCategory();
  // One category row (1 to 13); the DAILY row is UpdateInCategory1ItemList.
  void UpdateInCategoryRow(int row, bool forceUpdateAll);
  void UpdateInCategory1ItemList(bool forceUpdateAll);
  void UpdateInCategory21ItemList(bool f) { UpdateInCategoryRow(1, f); }
  void UpdateInCategory3ItemList(bool f) { UpdateInCategoryRow(2, f); }
  void UpdateInCategory4ItemList(bool f) { UpdateInCategoryRow(3, f); }
  void UpdateInCategory5ItemList(bool f) { UpdateInCategoryRow(4, f); }
  void UpdateInCategory6ItemList(bool f) { UpdateInCategoryRow(5, f); }
  void UpdateInCategory7ItemList(bool f) { UpdateInCategoryRow(6, f); }
  void UpdateInCategory8ItemList(bool f) { UpdateInCategoryRow(7, f); }
  void UpdateInCategory9ItemList(bool f) { UpdateInCategoryRow(8, f); }
  void UpdateInCategory10ItemList(bool f) { UpdateInCategoryRow(9, f); }
  void UpdateInCategory11ItemList(bool f) { UpdateInCategoryRow(10, f); }
  void UpdateInCategory12ItemList(bool f) { UpdateInCategoryRow(11, f); }
  void UpdateInCategory13ItemList(bool f) { UpdateInCategoryRow(12, f); }
  void UpdateInCategory14ItemList(bool f) { UpdateInCategoryRow(13, f); }
  // Runs the operation of a row by its number (0 is DAILY).
  void UpdateRow(int row, bool forceUpdateAll);
  // The secret positions of a row's tiles.
  static bool IsSecretPosition(int row, int position);

  void SetupLibraryItemList();
  void UpdateLibraryItemList(bool forceUpdateAll);
  void OnLibraryScrolled();

  void UpdateMyWorksPictureInfos();
  void SetupInProgressItemList();
  void UpdateInProgressItemList();
  void SetupDoneItemList();
  void UpdateDoneItemList();
  void OnInProgressClick();
  void OnDoneClick();
  int GetProgressQuantity() const { return int(progressedPictureInfos.size()); }
  int GetDoneQuantity() const { return int(completedPictureInfos.size()); }
  Node* GetLibraryContainer() const { return libraryListContainer; }
  Node* GetProgressContainer() const { return inProgressContainer; }
  Node* GetDoneContainer() const { return DoneContainer; }
  std::vector<PictureListItem*>& GetListItemProgress() { return ProgressedListItems; }
  std::vector<PictureInformation*>& GetProgressedPictureInfos() { return progressedPictureInfos; }

  void OnCategoryListItemClicked(const CategoryInfo& categoryInfo);
  void OnPictureItemClicked(PictureInformation& pictureInfo);
  void OnPictureItemDeleted(PictureInformation& pictureInfo);
  void StartLevel(PictureInformation& pictureInfo);
  void restart();
  // The coloring screen's picture control: asks what to do with the open
  // picture (go on, start it over, delete its coloring), each erasing
  // choice behind its question. Delete leads back to the list.
  void OpenPictureChoice();
  // Lays out again the category rows that show this picture, so a picture
  // finished or changed elsewhere shows as it now is.
  void RefreshRowsOf(PictureInformation* picture);
  // The same, only when the picture changed since its rows were last laid
  // out here: coming back to the categories keeps the rows where the player
  // scrolled them otherwise.
  void RefreshRowsIfChanged(PictureInformation* picture);
  void RefreshSecretImage();

  // ==== the daily feed (ui_controller_daily.cpp)
  //
  // N (countPicturesForSetupDaily) is the newest released picture, shown in
  // the header; the feed below holds N-1 ... 0, newest first, with a day
  // label each, grouped by month under a sticky month panel. N is reckoned
  // from `today` and moves once, at the first release the run lives through.
  // The DAILY row of the categories screen counts from the same `today`.

  DailyRelease dailyRelease;
  int countPicturesForSetupDaily = -1;
  PictureInformation* dailyPictureInfo1 = nullptr;
  bool oneTimeSetupDaily = false;
  // The feed's tiles in slot order, and the ones that open an older month.
  std::vector<PictureListItem*> itemsInDailyFeed;
  std::vector<PictureListItem*> items;
  // Finished pictures per month of the feed, after a leading 0.
  std::vector<int> counterDoneMonthPicturesList;
  std::vector<DailyMonth> dailyMonths;
  DailyHeader dailyHeader;
  DailyCard dailyCard;
  // "NEW: hh:mm:ss" on the feed, in the library's DAILY row and on its month panel.
  Text* dailyCountdown = nullptr;
  Text* timerObjectInLibrary = nullptr;
  Text* timerObjectInLibraryOnPanelWithMonth = nullptr;
  Node* DailyContainer = nullptr;
  Node* dailyScrollContent = nullptr;
  ScrollView* dailyScroll = nullptr;
  Node* topTimerPanel = nullptr;
  Text* dailyUpPanelMonth = nullptr;
  StickyMonthPanel monthPanel;
  std::shared_ptr<ObjectPool> dailyItemPool;

  void SetupDailyItemList();
  void UpdateDailyItemList(bool forceUpdateAll);
  void UpdateDailyHeader();
  // Bound to the header's play control: opens the header picture when the
  // network answers, else shows the no-network panel.
  void PlayDaily();
  void changeDailyVisionOn();
  void ExitFromDailyCategory();
  // The countdowns, the release refresh and the sticky month panel; every tick.
  void DailyTick();

  std::vector<std::string> Validate() const override;

  // Days from the first daily release to today, in whole days (below 0
  // before it).
  int DailyDaysReleased() const;
  // The catalog's last daily picture is out: no release brings another, so
  // no countdown is shown.
  bool DailyReleasesEnded() const;
  // Whether the release at this moment brings a daily picture the catalog has.
  bool DailyReleaseBringsPicture(const LocalDateTime& release) const;
  // Refreshes the carousel's daily card from the header picture.
  void UpdateDailyCard();
  // The carousel's Play: opens the header picture (none: nothing).
  void PlayDailyCard();

  // ---- the completion view's share buttons (ui_controller_share_fade.cpp)
  //
  // A finished picture first shows itself: the share buttons stay clear for
  // 3 s, then fade in by 0.02 a tick, keeping their colors; the
  // more-pictures button does the same after 4 s. The fade starts over each
  // time the completion view appears.
  Node* wellDoneView = nullptr;
  std::vector<Graphic*> shareButtonImages;
  std::vector<Text*> shareButtonTexts;
  Graphic* morePicturesButton = nullptr;
  float timeToShowShareButtons = 0.0f;
  float alphaToShowShareButton = 0.0f;
  float alphaToShowShareButtonMorePicture = 0.0f;
  static constexpr float kShareButtonsDelay = 3.0f;
  static constexpr float kMorePicturesDelay = 4.0f;
  static constexpr float kShareFadeStep = 0.02f;
  void ShareButtonsTick();

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override {
    DailyTick();
    ShareButtonsTick();
  }

 private:
  // The rows have been filled once; the first fill is wanted at once.
  bool rowsFilled_ = false;
  bool fillRowsAtOnce_ = false;
  void FillRows();
  // The daily feed's tick works in these, sized when the feed is filled, so
  // a tick allocates nothing.
  // The placeholder that opens each month (pooled, so it lives as long as
  // the world), found once per filling instead of once per tick.
  std::vector<Node*> monthOpeners_;
  std::vector<float> monthTileY_;
  std::vector<float> monthTileHeight_;
  char shownCountdown_[9] = {};
  void ShowCountdown(const LocalDateTime& now);
  void TickMonthPanel();

  GameController* game() const;
  ScreenTransitionController* screens() const;
  Navigator* navigator() const;
  // Fills placeholder i of grid with a tile from pool: a new tile for an
  // empty placeholder, the one inside when forced, none otherwise.
  PictureListItem* FillPlaceholder(Node* grid, int i, ObjectPool& pool, bool forceUpdateAll);
  void SetHandlers(PictureListItem& tile);
  bool wellDoneShown_ = false;
  Routine FillAllRows();
  Routine InitializeLists();
  Routine RememberFirstDailyTile();
  Routine FillLibrary();
};

}  // namespace tinto
