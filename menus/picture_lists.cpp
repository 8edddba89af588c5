// PictureLists: the category rows, the category tiles, the library and the
// player's works.
#include "menus/picture_lists.h"

#include <algorithm>

#include "game/game_controller.h"
#include "menus/category_list_item.h"
#include "menus/picture_list_item.h"
#include "model/category_info.h"
#include "platform/core/log.h"
#include "platform/core/wiring_check.h"
#include "platform/loop/host.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object_pool.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "progression/daily_calendar.h"

namespace tinto {

namespace {

// Fills the menu's picture lists from the game's state, using pooled tiles inside pooled
// placeholders. Start builds the pools and FirstSetup then finds the row grids and gathers the
// played pictures; the rows themselves are filled later by a routine. A list is built in two
// steps: SetupItemList returns the old tiles and matches the number of placeholders to the
// pictures, then an update method puts a tile in each through FillPlaceholder and sets it up. Taps
// go back to the owner through menus_. Rows are tied to categories by index, and these names must
// follow the same order, because UpdateActiveCategory finds a row by name.
constexpr const char* kRowNames[PictureLists::kRowCount] = {
    "DAILY", "FOOD", "ANIMALS", "FASHION", "EMOJI", "LOVE", "UNICORN",
    "FLOWERS", "ICE CREAM", "PEOPLE", "SPORT", "CAT", "PUPPY", "GAME"};

// A finished picture that is being colored again has progress, so it counts as an ordinary tile
// and opens without the popup's question.
bool IsCompletedItem(const PictureInformation& p) { return p.Completed() && !p.HasProgress(); }

// The progress and percent sign show from 1 % up to a finished picture,
// which shows its completed mark instead.
void ShowProgress(PictureListItem& tile, PictureInformation& p) {
  const float percent = p.ProgressPercentage() * 100.0f;
  // At 0.6 percent the texts are hidden, at 1.0 they show "1", and at 99.5 they still show "99".
  tile.ShowProgress(percent >= 1.0f && percent != 100.0f);
}

void SetActive(Node* node, bool active) {
  if (node) node->SetActive(active);
}

// Live children: a placeholder returned this frame is already elsewhere,
// one being destroyed is skipped.
int ChildCount(Node* grid) {
  int count = 0;
  for (const auto& child : grid->children()) {
    if (!child->destroyed()) ++count;
  }
  return count;
}

// The index counts live children, in step with ChildCount: with the first of three being
// destroyed, index 0 gives the second. A negative index or one past the end gives null.
Node* ChildAt(Node* grid, int index) {
  for (const auto& child : grid->children()) {
    if (child->destroyed()) continue;
    if (index-- == 0) return child.get();
  }
  return nullptr;
}

}  // namespace

// Null until the lists have an owner, and null while no game controller exists, so callers test
// the result before reading the state.
GameController* PictureLists::game() const {
  return menus_ ? GameController::Instance(menus_->ListsOwner().world()) : nullptr;
}

// ---- set-up

void PictureLists::SetTemplates(Node* pictureTile, Node* categoryTile) {
  pictureTileTemplate_ = pictureTile;
  categoryTileTemplate_ = categoryTile;
}

void PictureLists::SetLibrary(Node* grid, Text* count, Text* title) {
  libraryGrid_ = grid;
  libraryCount_ = count;
  libraryTitle_ = title;
}

void PictureLists::SetWorks(ScrollView* scroll, Node* inProgress, Node* done) {
  worksScroll_ = scroll;
  inProgressGrid_ = inProgress;
  doneGrid_ = done;
}

void PictureLists::SetEmptyNotes(Node* inProgress, Node* done) {
  inProgressEmptyNote_ = inProgress;
  doneEmptyNote_ = done;
}

void PictureLists::Check(WiringCheck& check, bool useCategories) const {
  check.Required("pictureTileTemplate", pictureTileTemplate_);
  check.Required("libraryGrid", libraryGrid_);
  check.Required("libraryCount", libraryCount_);
  check.Required("inProgressGrid", inProgressGrid_);
  check.Required("doneGrid", doneGrid_);
  check.Required("worksScroll", worksScroll_);
  if (useCategories) {
    check.Required("categoryTileTemplate", categoryTileTemplate_);
    check.Required("categoryTiles", categoryTiles_);
  }
  check.Optional("libraryTitle", libraryTitle_);
}

// ---- start-up

void PictureLists::Start(bool useCategories) {
  useCategories_ = useCategories;
  Component& owner = menus_->ListsOwner();
  // Each pool gets its own container under one node, and placeholders have a pool apart from the
  // tiles. A tile must go back to the pool it came from, which is why the list methods are handed
  // their pool.
  Node* pools = owner.node()->CreateChild("pools");
  Node* placeholder = pools->CreateChild("list_item");
  placeholder->SetActive(false);
  placeholderPool_ = std::make_shared<ObjectPool>(placeholder, 1, ObjectPool::CreatePoolContainer(pools));
  if (pictureTileTemplate_) {
    for (auto& pool : rowPools_) {
      pool = std::make_shared<ObjectPool>(pictureTileTemplate_, 1, ObjectPool::CreatePoolContainer(pools));
    }
    progressedPool_ = std::make_shared<ObjectPool>(pictureTileTemplate_, 1, ObjectPool::CreatePoolContainer(pools));
    donePool_ = std::make_shared<ObjectPool>(pictureTileTemplate_, 1, ObjectPool::CreatePoolContainer(pools));
  } else {
    // Without the template the tile pools stay null, and the methods that fill lists test for that
    // and return early.
    Log::Debug("menus: no picture tile template, the lists stay empty");
  }
  if (useCategories_ && categoryTileTemplate_) {
    categoryTilePool_ = std::make_shared<ObjectPool>(categoryTileTemplate_, 1, ObjectPool::CreatePoolContainer(pools));
  }
  // The category tiles come from the pool made just above, so this call cannot move before it.
  if (useCategories_) SetupCategoryItemList();
  GameController* gc = game();
  if (gc && !gc->State().CategoryInfos().empty()) {
    // This points into the state's own list of categories, so that list must not be rebuilt or
    // grow while the pointer is in use.
    activeCategory_ = &gc->State().CategoryInfos().front();
  }
  owner.StartRoutine(RememberFirstDailyTile());
}

void PictureLists::FirstSetup() {
  SetupRows();
  UpdateMyWorksPictureInfos();
  // Set last: until then RefreshRowsOf and OnLibraryScrolled do nothing, so neither touches lists
  // that are not set up yet.
  initialized_ = true;
}

Routine PictureLists::RememberFirstDailyTile() {
  // The position is read three seconds after the start, long after the routines that fill the rows
  // have begun. If the daily row has no child by then, firstDailyTile_ keeps its earlier value.
  co_await Seconds(3.0);
  if (Node* grid = rowGrids_[0]) {
    if (Node* first = ChildAt(grid, 0)) {
      const Vec3 p = first->worldPosition();
      firstDailyTile_ = {p.x, p.y};
    }
  }
}

void PictureLists::SetupCategoryItemList() {
  GameController* gc = game();
  if (!gc || !categoryTilePool_ || !categoryTiles_) return;
  for (const CategoryInfo& category : gc->State().CategoryInfos()) {
    auto* tile = categoryTilePool_->GetObject<CategoryListItem>(categoryTiles_);
    if (!tile) continue;
    SetActive(tile->line1cat, true);
    std::string name = "category_" + category.displayName;
    // Spaces become underscores so that the node's name is one word: "ICE CREAM" gives
    // "category_ICE_CREAM".
    std::replace(name.begin(), name.end(), ' ', '_');
    tile->node()->name = name;
    tile->Setup(category);
    tile->OnCategoryListItemClicked = [this](const CategoryInfo& c) { menus_->CategoryTapped(c); };
    categoryTileList_.push_back(tile);
  }
}

// ---- placeholders and tiles

void PictureLists::SetupItemList(Node* grid, std::vector<PictureListItem*>& tiles, int itemCount,
                                 ObjectPool& pool) {
  // Tiles go back to the pool before any placeholder does, so that a placeholder handed back below
  // does not carry off a tile the list still tracks.
  for (PictureListItem* tile : tiles) pool.ReturnObjectToPool(tile->node());
  tiles.clear();
  if (!grid) return;
  while (ChildCount(grid) < itemCount) {
    // Stops when the pool hands out nothing; the count would not grow and the loop would never
    // end.
    if (!placeholderPool_->GetObject(grid)) break;
  }
  while (ChildCount(grid) > std::max(0, itemCount)) {
    // Surplus placeholders leave from the front: with five in the grid and three wanted, the first
    // two go. The loop ends because a returned placeholder is no longer among the grid's children.
    placeholderPool_->ReturnObjectToPool(ChildAt(grid, 0));
  }
  // A list that was scrolled starts from its beginning again after a rebuild.
  grid->rect.anchoredPosition = {0.0f, 0.0f};
}

// Gives the tile to set up at position i, or null when there is nothing to do there. An empty
// placeholder gets a tile from the pool; a filled one yields its tile only with forceUpdateAll, so
// an unforced pass fills gaps and leaves the rest alone. Callers skip a null and go on with the
// next position.
PictureListItem* PictureLists::FillPlaceholder(Node* grid, int i, ObjectPool& pool, bool forceUpdateAll) {
  Node* placeholder = ChildAt(grid, i);
  if (!placeholder) return nullptr;
  PictureListItem* tile = nullptr;
  for (const auto& child : placeholder->children()) {
    if (child->destroyed()) continue;
    tile = child->GetComponent<PictureListItem>();
    if (tile) break;
  }
  if (!tile) {
    tile = pool.GetObject<PictureListItem>(placeholder);
    if (!tile) return nullptr;
    // The placeholder is what the grid lays out, so the tile inside is stretched to take over its
    // size.
    tile->node()->rect.Stretch();
    tile->node()->rect.anchoredPosition = {0.0f, 0.0f};
  } else if (!forceUpdateAll) {
    return nullptr;
  }
  // Both may have been switched off by the daily row, which empties the positions it has no
  // picture for.
  tile->node()->SetActive(true);
  placeholder->SetActive(true);
  return tile;
}

// Handlers are set each time a tile is placed, since a pooled tile may come without any. They call
// the owner, so the lists must outlive their tiles.
void PictureLists::SetHandlers(PictureListItem& tile) {
  tile.OnItemClicked = [this](PictureInformation& p) { menus_->PictureTapped(p); };
  tile.OnItemDeleted = [this](PictureInformation& p) { menus_->PictureDeleteTapped(p); };
}

void PictureLists::SetCellSize(Node* grid) {
  if (!grid) return;
  GridLayout* layout = grid->GetComponent<GridLayout>();
  if (!layout || layout->constraintCount <= 0) return;
  // Square cells from the width left after the padding and one gap. With a grid 1000 wide, padding
  // of 20 on each side, spacing 20 and two columns, 940 is left and a cell is 470 by 470.
  const float width = grid->rect.size().x - layout->padding.left - layout->padding.right -
                      layout->spacing.x;
  const float side = width / float(layout->constraintCount);
  layout->cellSize = {side, side};
}

void PictureLists::RefreshPictureListItems(std::vector<PictureListItem*>& tiles) {
  for (PictureListItem* tile : tiles) tile->RefreshTexture();
}

// ---- category rows

void PictureLists::SetupRows() {
  GameController* gc = game();
  if (!gc) return;
  Component& owner = menus_->ListsOwner();
  // Grids are looked up and pictures copied once. Later calls skip this and refresh just the
  // active category's row.
  if (rowsToFind_) {
    menus_->RowsFoundFirstTime();
    // Grids are matched to rows by the order in which the tag search returns them, so their order
    // in the scene decides which category each one shows. A row without a grid gets null and is
    // skipped when filled.
    const std::vector<Node*> grids = owner.host()->world().FindAllWithTag("picturecont");
    for (int row = 0; row < kRowCount; ++row) {
      rowGrids_[size_t(row)] = size_t(row) < grids.size() ? grids[size_t(row)] : nullptr;
      rowPictures_[size_t(row)] = size_t(row) < gc->State().CategoryInfos().size()
                                      ? gc->State().CategoryInfos()[size_t(row)].PictureInfos
                                      : std::vector<PictureInformation*>{};
    }
    owner.StartRoutine(FillAllRows());
    rowsToFind_ = false;
  }
  owner.StartRoutine(UpdateActiveCategory());
}

Routine PictureLists::FillAllRows() {
  if (firstRowFillWaits_) {
    firstRowFillWaits_ = false;
    if (!fillRowsAtOnce_) co_await Seconds(firstFillDelaySeconds_);
    // The start panel went first and the rows were filled then.
    if (rowsFilled_) co_return;
  } else {
    co_await EndOfFrame();
  }
  FillRows();
}

// Also marks the rows as filled, which ends a first fill that is still waiting and makes a later
// FillRowsNow return at once.
void PictureLists::FillRows() {
  for (int row = 0; row < kRowCount; ++row) UpdateRow(row, true);
  rowsFilled_ = true;
}

void PictureLists::FillRowsNow() {
  if (rowsFilled_) return;
  // Before the rows are set up the first fill simply does not wait.
  fillRowsAtOnce_ = true;
  // Once the rows are found they can be filled right here. Before that there are no grids, so the
  // flag set above makes FillAllRows skip its delay.
  if (!rowsToFind_) FillRows();
}

Routine PictureLists::UpdateActiveCategory() {
  co_await EndOfFrame();
  if (!activeCategory_) co_return;
  for (int row = 0; row < kRowCount; ++row) {
    // The name has to equal one in kRowNames exactly. A category with another name refreshes no
    // row.
    if (activeCategory_->displayName == kRowNames[row]) {
      UpdateRow(row, true);
      co_return;
    }
  }
}

void PictureLists::UpdateRow(int row, bool forceUpdateAll) {
  if (row < 0 || row >= kRowCount) return;
  if (row == 0) {
    UpdateDailyRow(forceUpdateAll);
  } else {
    UpdateCategoryRow(row, forceUpdateAll);
  }
}

// Positions count from zero along the row as shown: in row 1 the ninth tile is secret, in row 2
// the sixth and the tenth. Rows 0 and 5 have none. A position past the row's length has no effect,
// as no tile is placed there.
bool PictureLists::IsSecretPosition(int row, int position) {
  switch (row) {
    case 1: return position == 8;
    case 2: return position == 5 || position == 9;
    case 3: return position == 20;
    case 4: return position == 3;
    case 6: return position == 3 || position == 7;
    case 7: return position == 7;
    case 8: return position == 5;
    case 9: return position == 3;
    case 10: return position == 3;
    case 11: return position == 10;
    case 12: return position == 5;
    case 13: return position == 7;
    default: return false;
  }
}

void PictureLists::UpdateCategoryRow(int row, bool forceUpdateAll) {
  Node* grid = rowGrids_[size_t(row)];
  ObjectPool* pool = rowPools_[size_t(row)].get();
  if (!grid || !pool) return;
  std::vector<PictureInformation*>& pictures = rowPictures_[size_t(row)];
  // These are references, so the tiles placed below are recorded in the row itself, and the next
  // SetupItemList can return them to this row's pool.
  std::vector<PictureListItem*>& tiles = rowTiles_[size_t(row)];
  // A category shorter than a row shows what it has.
  const int count = std::min(rowLength_, int(pictures.size()));
  SetupItemList(grid, tiles, count, *pool);
  GameController* gc = game();
  for (int i = 0; i < count; ++i) {
    PictureListItem* tile = FillPlaceholder(grid, i, *pool, forceUpdateAll);
    if (!tile) continue;
    PictureInformation& p = *pictures[size_t(i)];
    // Every tile drops the see-all first: a pooled tile may have carried it.
    tile->OffSeeAllPicture();
    // The see-all control sits on the last tile placed, which in a short category is its last
    // picture. The category is handed over first, because a see-all click without one does
    // nothing.
    if (i == count - 1 && gc) {
      tile->SetupCategory(&gc->State().CategoryInfos()[size_t(row)]);
      tile->OnSeeAllPicture();
    }
    // The mark is written to the picture, not just the tile, so the library shows the same picture
    // as secret once its row has been filled.
    p.isSecret = IsSecretPosition(row, i);
    tile->Setup(p, IsCompletedItem(p));
    SetHandlers(*tile);
    // Follows Setup, which shows the progress texts for an unfinished picture even at 0 percent.
    ShowProgress(*tile, p);
    tiles.push_back(tile);
  }
}

void PictureLists::UpdateDailyRow(bool forceUpdateAll) {
  Node* grid = rowGrids_[0];
  ObjectPool* pool = rowPools_[0].get();
  GameController* gc = game();
  std::vector<PictureInformation*>& pictures = rowPictures_[0];
  const DailyCalendar& calendar = menus_->DailyReleaseCalendar();
  // Whole days since the calendar's start serve directly as the index of the newest picture: after
  // 10 days that is the picture at index 10.
  const int days = int(calendar.WholeDaysSinceStart(menus_->DailyToday()));
  if (grid && pool) {
    SetupItemList(grid, rowTiles_[0], rowLength_, *pool);
    // The newest released picture leads the row: the one of today's count,
    // or the last of the list once every picture is out.
    const int newest = std::min(days, int(pictures.size()) - 1);
    for (int i = 0; i < rowLength_; ++i) {
      const int n = rowLength_ - 1 - i;
      // The row runs from the newest picture back. With newest at 10 and five tiles, positions 0
      // to 4 show pictures 10, 9, 8, 7 and 6, and n falls from 4 to 0, so the last one carries the
      // see-all. With newest at 2, positions 3 and 4 get negative indexes and stay empty.
      const int index = newest - i;
      Node* placeholder = ChildAt(grid, i);
      if (index < 0 || index >= int(pictures.size())) {
        // Fewer released pictures than tiles: the rest of the row stays empty.
        if (placeholder) {
          // Tiles in an unused position are switched off, not returned to the pool;
          // FillPlaceholder switches them on again when the position gets a picture.
          for (const auto& child : placeholder->children()) child->SetActive(false);
          placeholder->SetActive(false);
        }
        continue;
      }
      PictureListItem* tile = FillPlaceholder(grid, i, *pool, forceUpdateAll);
      if (!tile) continue;
      PictureInformation& p = *pictures[size_t(index)];
      tile->RefreshSecret();
      tile->OffSeeAllPicture();
      if (n == 0 && gc) {
        tile->SetupCategory(&gc->State().CategoryInfos()[0]);
        tile->OnSeeAllPicture();
        tile->CheckInDaily();
      }
      if (!p.isSecret) tile->PaintTexts(PictureListItem::kTileTextColor);
      tile->Setup(p, IsCompletedItem(p));
      SetHandlers(*tile);
      // The peg and the day label belong to the daily row; the library and the player's works
      // switch them off on their own tiles.
      SetActive(tile->clothesPeg, true);
      if (tile->dayDaily) tile->dayDaily->node()->SetActive(true);
      // Each tile carries its own picture's date, as in the feed: a release
      // during the run or a catalog that has run out moves no label.
      if (tile->dayDaily) tile->dayDaily->text = std::to_string(calendar.PictureDate(index).day);
      ShowProgress(*tile, p);
      rowTiles_[0].push_back(tile);
    }
  }
  // The owner is told even when the row has no grid or pool and nothing was placed.
  menus_->DailyRowShown();
}

void PictureLists::ShowFirstDailyTile() {
  if (Node* row = rowGrids_[0]) {
    if (Node* first = ChildAt(row, 0)) first->SetActive(true);
  }
}

// Skips the work when the picture, its progress and its completed state equal what the last
// refresh recorded. A single picture is remembered, so refreshing A, then B, then A again does the
// rows each time.
void PictureLists::RefreshRowsIfChanged(PictureInformation* picture) {
  if (!picture) return;
  const RowsShown now{picture, picture->ProgressPercentage(), picture->Completed()};
  if (now.picture == rowsShown_.picture && now.progress == rowsShown_.progress &&
      now.completed == rowsShown_.completed) {
    return;
  }
  RefreshRowsOf(picture);
}

void PictureLists::RefreshRowsOf(PictureInformation* picture) {
  if (!picture || !initialized_) return;
  rowsShown_ = {picture, picture->ProgressPercentage(), picture->Completed()};
  for (int row = 0; row < kRowCount; ++row) {
    const std::vector<PictureInformation*>& pictures = rowPictures_[size_t(row)];
    // No stop at the first match: a picture listed in several categories has a tile to refresh in
    // each of their rows.
    if (std::find(pictures.begin(), pictures.end(), picture) != pictures.end()) UpdateRow(row, true);
  }
}

// ---- the library

void PictureLists::SetActiveCategoryOf(const PictureInformation& picture) {
  GameController* gc = game();
  if (!gc) return;
  for (const CategoryInfo& category : gc->State().CategoryInfos()) {
    const auto& pictures = category.PictureInfos;
    if (std::find(pictures.begin(), pictures.end(), &picture) != pictures.end()) {
      // The search goes on after a match, so for a picture in several categories the last one
      // becomes active.
      activeCategory_ = &category;
    }
  }
}

void PictureLists::OpenLibrary(const CategoryInfo& category) {
  activeCategory_ = &category;
  SetupLibraryItemList();
}

void PictureLists::SetupLibraryItemList() {
  GameController* gc = game();
  // The library takes its tiles from row 1's pool. UpdateLibraryItemList uses the same one, and
  // the two must stay alike, or tiles would be returned to a pool they did not come from.
  ObjectPool* pool = rowPools_[1].get();
  if (!gc || !pool) return;
  if (useCategories_) {
    if (!activeCategory_) return;
    libraryPictures_ = activeCategory_->PictureInfos;
  } else {
    libraryPictures_ = gc->State().PictureInfos;
  }
  // The count starts over here and grows as FillLibrary's pass places tiles.
  libraryDone_ = 0;
  SetupItemList(libraryGrid_, libraryTiles_, int(libraryPictures_.size()), *pool);
  menus_->ListsOwner().StartRoutine(FillLibrary());
}

Routine PictureLists::FillLibrary() {
  // The tiles are placed at the frame's end, after the placeholders were made. The count is
  // written after them, because libraryDone_ is complete only then: 3 finished out of 20 reads
  // "3/20".
  co_await EndOfFrame();
  UpdateLibraryItemList(false);
  if (libraryCount_) {
    libraryCount_->text = std::to_string(libraryDone_) + "/" + std::to_string(libraryPictures_.size());
  }
}

void PictureLists::UpdateLibraryItemList(bool forceUpdateAll) {
  GameController* gc = game();
  ObjectPool* pool = rowPools_[1].get();
  if (!gc || !pool || !libraryGrid_) return;
  const int count = int(libraryPictures_.size());
  for (int i = 0; i < count; ++i) {
    PictureListItem* tile = FillPlaceholder(libraryGrid_, i, *pool, forceUpdateAll);
    if (!tile) continue;
    PictureInformation& p = *libraryPictures_[size_t(i)];
    // The badge and colors go back to plain first. RefreshSecret below changes the colors for a
    // secret picture alone, so a reused tile could otherwise keep the secret color.
    SetActive(tile->secret, false);
    tile->OffSeeAllPicture();
    tile->PaintTexts(PictureListItem::kTileTextColor);
    gc->UnlockLevel(p);
    if (p.IsLevelComplete()) ++libraryDone_;
    tile->Setup(p, IsCompletedItem(p));
    SetHandlers(*tile);
    SetActive(tile->clothesPeg, false);
    if (tile->dayDaily) tile->dayDaily->node()->SetActive(false);
    // Must follow Setup, since it reads the picture stored in the tile; called earlier, it would
    // judge the picture the tile had before.
    tile->RefreshSecret();
    ShowProgress(*tile, p);
    libraryTiles_.push_back(tile);
  }
}

void PictureLists::OnLibraryScrolled() {
  // Unforced, so scrolling fills positions that are still empty and does not set up or count tiles
  // already there.
  if (initialized_) UpdateLibraryItemList(false);
}

// ---- the player's works

void PictureLists::UpdateMyWorksPictureInfos() {
  // Sorts the played pictures into finished and in progress, keeping their order. Both lists are
  // emptied first, so without a game they end up empty and not stale.
  GameController* gc = game();
  progressedPictures_.clear();
  completedPictures_.clear();
  if (!gc) return;
  for (PictureInformation* p : gc->State().PlayedPictureInfos) {
    gc->UnlockLevel(*p);
    if (p->Completed()) {
      // A completed picture goes to the finished list alone, even when it has new progress from
      // being colored again.
      completedPictures_.push_back(p);
      continue;
    }
    // A picture counts as in progress from one cell in a hundred. The share
    // is read from a waiting record's sizes, so the start-up parses no
    // picture file for it, yet still finds the records that do not fit.
    const bool started = p->ReplayPercent() > 0;
    // The player's own created pictures are listed from 0 percent on, before any cell is colored.
    if (started || p->IsCreated()) progressedPictures_.push_back(p);
  }
}

void PictureLists::HideWorks(bool withEmptyNotes) {
  if (worksScroll_) worksScroll_->node()->SetActive(false);
  if (!withEmptyNotes) return;
  SetActive(inProgressEmptyNote_, false);
  SetActive(doneEmptyNote_, false);
}

void PictureLists::SetupInProgressItemList() {
  if (!progressedPool_) return;
  // Both grids share one scroll view. The steps below leave just this grid switched on, make it
  // the scrolled content and show its empty note when there are no pictures. SetupDoneItemList
  // does the same the other way round.
  SetupItemList(inProgressGrid_, progressedTiles_, int(progressedPictures_.size()), *progressedPool_);
  UpdateInProgressItemList();
  if (worksScroll_) worksScroll_->node()->SetActive(true);
  SetActive(inProgressGrid_, true);
  SetActive(doneGrid_, false);
  SetActive(inProgressEmptyNote_, progressedPictures_.empty());
  SetActive(doneEmptyNote_, false);
  if (worksScroll_) worksScroll_->content = inProgressGrid_;
}

void PictureLists::UpdateInProgressItemList() {
  GameController* gc = game();
  progressedTiles_.clear();
  if (!progressedPool_ || !inProgressGrid_) return;
  const int count = int(progressedPictures_.size());
  for (int i = 0; i < count; ++i) {
    // The list is read from its end, so the picture played last in its order comes first: of three
    // pictures, position 0 shows index 2 and position 2 shows index 0.
    PictureInformation& p = *progressedPictures_[size_t(count - 1 - i)];
    PictureListItem* tile = FillPlaceholder(inProgressGrid_, i, *progressedPool_, false);
    if (!tile) continue;
    SetHandlers(*tile);
    tile->PaintTexts(PictureListItem::kTileTextColor);
    // Passed as not completed, so a tap opens the picture without the popup and the tile shows the
    // grayscale preview with its progress.
    tile->Setup(p, false);
    SetActive(tile->clothesPeg, false);
    if (tile->dayDaily) tile->dayDaily->node()->SetActive(false);
    SetActive(tile->secret, false);
    tile->OffSeeAllPicture();
    if (gc) gc->UnlockLevel(p);
    progressedTiles_.push_back(tile);
  }
  // Tiles were added in the order shown; reversing them brings them back to the order of
  // progressedPictures_.
  std::reverse(progressedTiles_.begin(), progressedTiles_.end());
}

void PictureLists::SetupDoneItemList() {
  if (!donePool_) return;
  SetupItemList(doneGrid_, doneTiles_, int(completedPictures_.size()), *donePool_);
  UpdateDoneItemList();
  if (worksScroll_) worksScroll_->node()->SetActive(true);
  SetActive(doneGrid_, true);
  SetActive(inProgressGrid_, false);
  SetActive(doneEmptyNote_, completedPictures_.empty());
  SetActive(inProgressEmptyNote_, false);
  if (worksScroll_) worksScroll_->content = doneGrid_;
}

void PictureLists::UpdateDoneItemList() {
  doneTiles_.clear();
  if (!donePool_ || !doneGrid_) return;
  const int count = int(completedPictures_.size());
  for (int i = 0; i < count; ++i) {
    // Read from the end like the pictures in progress, and the tiles are turned back afterwards to
    // follow completedPictures_.
    PictureInformation& p = *completedPictures_[size_t(count - 1 - i)];
    PictureListItem* tile = FillPlaceholder(doneGrid_, i, *donePool_, false);
    if (!tile) continue;
    SetHandlers(*tile);
    tile->Setup(p, false);
    SetActive(tile->clothesPeg, false);
    if (tile->dayDaily) tile->dayDaily->node()->SetActive(false);
    SetActive(tile->secret, false);
    tile->OffSeeAllPicture();
    doneTiles_.push_back(tile);
  }
  std::reverse(doneTiles_.begin(), doneTiles_.end());
}

void PictureLists::OnInProgressClick() {
  // Cells are sized before the list is rebuilt, so new placeholders are laid out at the right
  // size.
  SetCellSize(inProgressGrid_);
  UpdateMyWorksPictureInfos();
  SetupInProgressItemList();
  RefreshPictureListItems(progressedTiles_);
}

void PictureLists::OnDoneClick() {
  SetCellSize(doneGrid_);
  // Shows the finished pictures as last gathered by UpdateMyWorksPictureInfos, which this click
  // does not run itself.
  SetupDoneItemList();
  RefreshPictureListItems(doneTiles_);
}

// ---- opening and deleting

void PictureLists::ForgetRowTiles() {
  // The tiles are dropped from the lists but stay in their placeholders. The next SetupItemList
  // therefore returns none of them, and a forced row update finds them in place and sets them up
  // again.
  for (auto& tiles : rowTiles_) tiles.clear();
}

void PictureLists::RefreshAfterDelete() {
  // Forced, because the deleted picture's tile is already in place and an unforced pass would
  // leave its old look.
  UpdateLibraryItemList(true);
  // The played pictures are gathered again before the two lists are built from them. The finished
  // list is set up last, so its grid is the one left showing.
  UpdateMyWorksPictureInfos();
  SetupInProgressItemList();
  SetupDoneItemList();
}

}  // namespace tinto
