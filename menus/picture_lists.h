// The menus' picture lists: the fourteen category rows of the categories
// screen (7 or 11 tiles by device memory, the last carrying its category's
// see-all; the DAILY row shows the released daily pictures, newest first),
// the category tiles, one category's library with its done/total header,
// and the profile's in-progress and done lists, newest first.
//
// Every list keeps one placeholder per picture in its grid and a pooled tile
// in each placeholder; the daily feed lays out its tiles the same way
// (SetupItemList, FillPlaceholder). Pools never destroy their items, so the
// tile pointers stay good for the life of the world.
//
// The lists belong to the menu controller, which runs their routines (they
// stop with the controller's) and answers what they ask of the menus.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/vec.h"
#include "platform/scene/routine.h"

namespace tinto {

class CategoryInfo;
class CategoryListItem;
class Component;
class DailyCalendar;
class GameController;
class Node;
class ObjectPool;
class PictureInformation;
class PictureListItem;
class ScrollView;
class Text;
class WiringCheck;

class PictureLists {
 public:
  static constexpr int kRowCount = 14;

  // What the lists ask of the menus they sit in.
  class Menus {
   public:
    // The component whose routines the lists run: they stop with its own.
    virtual Component& ListsOwner() = 0;
    // The daily releases the DAILY row counts from.
    virtual const DailyCalendar& DailyReleaseCalendar() const = 0;
    virtual const LocalDateTime& DailyToday() const = 0;
    // The DAILY row was laid out: the daily feed's header follows it.
    virtual void DailyRowShown() = 0;
    // The rows are set up for the first time: the categories screen comes
    // on, unless a picture is already open.
    virtual void RowsFoundFirstTime() = 0;
    // A category tile's tap, a picture tile's tap and its delete control.
    virtual void CategoryTapped(const CategoryInfo& category) = 0;
    virtual void PictureTapped(PictureInformation& picture) = 0;
    virtual void PictureDeleteTapped(PictureInformation& picture) = 0;

   protected:
    ~Menus() = default;
  };

  // The menus the lists answer to. Set before anything else (again on a
  // copy of the controller).
  void Bind(Menus& menus) { menus_ = &menus; }

  // ---- set-up by the screen configuration

  void SetTemplates(Node* pictureTile, Node* categoryTile);
  Node* PictureTileTemplate() const { return pictureTileTemplate_; }
  void SetCategoryTiles(Node* container) { categoryTiles_ = container; }
  void SetLibrary(Node* grid, Text* count, Text* title);
  Text* LibraryTitle() const { return libraryTitle_; }
  // The profile's scroll view and its two grids, and what each list says
  // when it is empty.
  void SetWorks(ScrollView* scroll, Node* inProgress, Node* done);
  void SetEmptyNotes(Node* inProgress, Node* done);
  // Tiles per category row.
  int RowLength() const { return rowLength_; }
  void SetRowLength(int tiles) { rowLength_ = tiles; }
  // The rows are first filled this many seconds after start (the screen is
  // still coming up), at the end of the frame after that.
  void SetFirstFillDelay(float seconds) { firstFillDelaySeconds_ = seconds; }
  void Check(WiringCheck& check, bool useCategories) const;

  // ---- start-up

  // Makes the pools and the category tiles; the rows are found at the end
  // of the first frame (FirstSetup).
  void Start(bool useCategories);
  void FirstSetup();
  // The rows and the players' works are set up: taps go to the lists.
  bool Initialized() const { return initialized_; }

  // ---- placing tiles (every list, the daily feed's too)

  // One placeholder per picture in grid, tiles returned to pool, the grid
  // back at its origin.
  void SetupItemList(Node* grid, std::vector<PictureListItem*>& tiles, int itemCount, ObjectPool& pool);
  // Fills placeholder i of grid with a tile from pool: a new tile for an
  // empty placeholder, the one inside when forced, none otherwise.
  PictureListItem* FillPlaceholder(Node* grid, int i, ObjectPool& pool, bool forceUpdateAll);
  // The tile's tap and delete go to the menus.
  void SetHandlers(PictureListItem& tile);
  // Square cells as wide as the grid's columns allow.
  static void SetCellSize(Node* grid);

  // ---- the category rows

  // Finds the rows the first time (again after FindRowsAgain) and fills
  // them once the first fill's wait is over; then lays out the row of the
  // active category again.
  void SetupRows();
  void FindRowsAgain() { rowsToFind_ = true; }
  // The start panel has gone: the rows' first fill, if it still waits,
  // happens now, so the player never meets empty rows.
  void FillRowsNow();
  // Lays out one row (0 is DAILY).
  void UpdateRow(int row, bool forceUpdateAll);
  const std::vector<PictureListItem*>& RowTiles(int row) const { return rowTiles_[size_t(row)]; }
  // The DAILY row's first tile comes on (the feed is opened from it).
  void ShowFirstDailyTile();
  // Where the first DAILY tile was three seconds after start (the tutorial
  // points at it).
  Vec2 FirstDailyTilePosition() const { return firstDailyTile_; }
  // Lays out again the rows that show this picture, so a picture finished
  // or changed elsewhere shows as it now is.
  void RefreshRowsOf(PictureInformation* picture);
  // The same, only when the picture changed since its rows were last laid
  // out here: coming back to the categories keeps the rows where the player
  // scrolled them otherwise.
  void RefreshRowsIfChanged(PictureInformation* picture);
  const std::vector<CategoryListItem*>& CategoryTiles() const { return categoryTileList_; }

  // ---- the library

  const CategoryInfo* ActiveCategory() const { return activeCategory_; }
  // The category a picture belongs to becomes the active one (the last
  // category listing it).
  void SetActiveCategoryOf(const PictureInformation& picture);
  // Shows one category's pictures (all pictures without categories).
  void OpenLibrary(const CategoryInfo& category);
  void SetupLibraryItemList();
  void UpdateLibraryItemList(bool forceUpdateAll);
  void OnLibraryScrolled();
  Node* LibraryGrid() const { return libraryGrid_; }
  const std::vector<PictureInformation*>& LibraryPictures() const { return libraryPictures_; }
  const std::vector<PictureListItem*>& LibraryTiles() const { return libraryTiles_; }

  // ---- the player's works

  // Sorts the played pictures into in progress (from one cell in a hundred,
  // or a created picture) and done.
  void UpdateMyWorksPictureInfos();
  void SetupInProgressItemList();
  void SetupDoneItemList();
  void OnInProgressClick();
  void OnDoneClick();
  // Hides the works' list until a tab shows one (with the notes an empty
  // list shows, for the achievements' tab).
  void HideWorks(bool withEmptyNotes = false);
  int GetProgressQuantity() const { return int(progressedPictures_.size()); }
  int GetDoneQuantity() const { return int(completedPictures_.size()); }
  const std::vector<PictureInformation*>& ProgressedPictures() const { return progressedPictures_; }
  const std::vector<PictureInformation*>& CompletedPictures() const { return completedPictures_; }
  const std::vector<PictureListItem*>& ProgressedTiles() const { return progressedTiles_; }
  const std::vector<PictureListItem*>& DoneTiles() const { return doneTiles_; }
  Node* GetProgressContainer() const { return inProgressGrid_; }
  Node* GetDoneContainer() const { return doneGrid_; }

  // ---- opening and deleting

  // A picture leaves the lists for the coloring screen: the rows drop their
  // tiles (they are laid out anew on the way back).
  void ForgetRowTiles();
  // Everything that lists the picture after its coloring was deleted.
  void RefreshAfterDelete();

 private:
  GameController* game() const;
  Routine FillAllRows();
  Routine UpdateActiveCategory();
  Routine RememberFirstDailyTile();
  Routine FillLibrary();
  void FillRows();
  void SetupCategoryItemList();
  void UpdateCategoryRow(int row, bool forceUpdateAll);
  void UpdateDailyRow(bool forceUpdateAll);
  void UpdateInProgressItemList();
  void UpdateDoneItemList();
  static bool IsSecretPosition(int row, int position);
  static void RefreshPictureListItems(std::vector<PictureListItem*>& tiles);

  Menus* menus_ = nullptr;
  bool useCategories_ = true;
  int rowLength_ = 11;
  float firstFillDelaySeconds_ = 4.0f;

  Node* pictureTileTemplate_ = nullptr;
  Node* categoryTileTemplate_ = nullptr;
  Node* categoryTiles_ = nullptr;
  Node* libraryGrid_ = nullptr;
  Text* libraryCount_ = nullptr;
  Text* libraryTitle_ = nullptr;
  ScrollView* worksScroll_ = nullptr;
  Node* inProgressGrid_ = nullptr;
  Node* doneGrid_ = nullptr;
  Node* inProgressEmptyNote_ = nullptr;
  Node* doneEmptyNote_ = nullptr;

  std::shared_ptr<ObjectPool> placeholderPool_;
  // By row: the DAILY row's, then FOOD's (which the library shares) and the rest.
  std::array<std::shared_ptr<ObjectPool>, kRowCount> rowPools_;
  std::shared_ptr<ObjectPool> progressedPool_;
  std::shared_ptr<ObjectPool> donePool_;
  std::shared_ptr<ObjectPool> categoryTilePool_;

  std::array<Node*, kRowCount> rowGrids_{};
  std::array<std::vector<PictureListItem*>, kRowCount> rowTiles_;
  std::array<std::vector<PictureInformation*>, kRowCount> rowPictures_;
  std::vector<PictureListItem*> libraryTiles_;
  std::vector<PictureListItem*> progressedTiles_;
  std::vector<PictureListItem*> doneTiles_;
  std::vector<CategoryListItem*> categoryTileList_;
  std::vector<PictureInformation*> libraryPictures_;
  std::vector<PictureInformation*> progressedPictures_;
  std::vector<PictureInformation*> completedPictures_;

  const CategoryInfo* activeCategory_ = nullptr;
  int libraryDone_ = 0;
  bool rowsToFind_ = true;
  bool firstRowFillWaits_ = true;
  bool rowsFilled_ = false;
  bool fillRowsAtOnce_ = false;
  bool initialized_ = false;
  Vec2 firstDailyTile_;
  // The picture whose rows were last refreshed, as it was then.
  struct RowsShown {
    const PictureInformation* picture = nullptr;
    float progress = -1.0f;
    bool completed = false;
  } rowsShown_;
};

}  // namespace tinto
