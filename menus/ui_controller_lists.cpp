// The menu controller's picture lists: the category rows, the category
// tiles, the library, the player's works, and opening a picture from a tile.
#include <algorithm>

#include "menus/category_list_item.h"
#include "platform/scene/object_pool.h"
#include "menus/picture_list_item.h"
#include "menus/screen.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "menus/navigator.h"
#include "model/category_info.h"
#include "model/texture_controller.h"
#include "popups/popup_controller.h"
#include "progression/tutorial.h"
#include "game/game_controller.h"
#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"

namespace tinto {

namespace {

// Fills the menu's picture lists with pooled tiles. A list is a grid of placeholders:
// SetupItemList hands the old tiles back to their pool and brings the placeholders to the number
// wanted, then FillPlaceholder puts a tile under one and the caller dresses it for its picture.
// StartLists has to come first, since it makes the pools; the first fills follow in routines, at
// the end of the frame or after a delay. The lists hold bare pointers to pictures from the game
// state.
constexpr const char* kRowNames[UIController::kRowCount] = {
    "DAILY", "FOOD", "ANIMALS", "FASHION", "EMOJI", "LOVE", "UNICORN",
    "FLOWERS", "ICE CREAM", "PEOPLE", "SPORT", "CAT", "PUPPY", "GAME"};

// The grayscale of a picture in a choice popup, as light as on its tile.
constexpr float kPreviewAlpha = 0.5f;

bool IsCompletedItem(const PictureInformation& p) { return p.Completed() && !p.HasProgress(); }

// The progress and percent sign show from 1 % up to a finished picture,
// which shows its completed mark instead.
void ShowProgress(PictureListItem& tile, PictureInformation& p) {
  // The progress is a fraction: 0.37 gives 37 and shows, 0.005 gives 0.5 and stays hidden. A full
  // 1.0 gives exactly 100, so the != test below is exact.
  const float percent = p.ProgressPercentage() * 100.0f;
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

// Skips destroyed children as ChildCount does, so the two agree on positions: with a destroyed
// child first, index 0 is the child after it. An index past the end gives null.
Node* ChildAt(Node* grid, int index) {
  for (const auto& child : grid->children()) {
    if (child->destroyed()) continue;
    if (index-- == 0) return child.get();
  }
  return nullptr;
}

}  // namespace

// ---- start-up

void UIController::StartLists() {
  Node* pools = node()->CreateChild("pools");
  Node* placeholder = pools->CreateChild("list_item");
  placeholder->SetActive(false);
  listItemPlaceholderPool =
      std::make_shared<ObjectPool>(placeholder, 1, ObjectPool::CreatePoolContainer(pools));
  if (pictureListItemTemplate) {
    // One pool per row. The library has none of its own and draws from the pool of row 1, so that
    // pool may have tiles in two grids at once.
    for (auto& pool : pictureListItemPools) {
      pool = std::make_shared<ObjectPool>(pictureListItemTemplate, 1,
                                          ObjectPool::CreatePoolContainer(pools));
    }
    progressedItemPool = std::make_shared<ObjectPool>(pictureListItemTemplate, 1,
                                                      ObjectPool::CreatePoolContainer(pools));
    doneItemPool = std::make_shared<ObjectPool>(pictureListItemTemplate, 1,
                                                ObjectPool::CreatePoolContainer(pools));
  } else {
    Log::Debug("menus: no picture tile template, the lists stay empty");
  }
  if (useCategories && categoryListItemTemplate) {
    categoryListItemPool = std::make_shared<ObjectPool>(categoryListItemTemplate, 1,
                                                        ObjectPool::CreatePoolContainer(pools));
  }
  if (useCategories) SetupCategoryItemList();
  GameController* gc = game();
  if (gc && !gc->State().CategoryInfos().empty()) {
    // A pointer into the state's own list: it holds only while that list keeps its elements in
    // place. As the starting choice it also gives UpdateActiveCategory its first row and the
    // library its first content.
    activeCategoryInfo = &gc->State().CategoryInfos().front();
  }
  StartRoutine(InitializeLists());
  StartRoutine(RememberFirstDailyTile());
}

Routine UIController::InitializeLists() {
  co_await EndOfFrame();
  SetupDailyItemList();
  SetupInCategoryItemList();
  UpdateMyWorksPictureInfos();
  // Set once the first set-up has run; library scrolls and RefreshRowsOf are ignored before it.
  // The rows themselves may still be empty at this point, since FillAllRows can wait longer.
  isInitialized = true;
}

Routine UIController::RememberFirstDailyTile() {
  co_await Seconds(3.0);
  if (Node* grid = itemsListInCategory[0]) {
    if (Node* first = ChildAt(grid, 0)) {
      const Vec3 p = first->worldPosition();
      firstPictureInCategories = {p.x, p.y};
    }
  }
}

void UIController::SetupCategoryItemList() {
  GameController* gc = game();
  if (!gc || !categoryListItemPool || !categoryListItemContainer) return;
  for (const CategoryInfo& category : gc->State().CategoryInfos()) {
    auto* tile = categoryListItemPool->GetObject<CategoryListItem>(categoryListItemContainer);
    if (!tile) continue;
    SetActive(tile->line1cat, true);
    std::string name = "category_" + category.displayName;
    std::replace(name.begin(), name.end(), ' ', '_');
    tile->node()->name = name;
    tile->Setup(category);
    tile->OnCategoryListItemClicked = [this](const CategoryInfo& c) { OnCategoryListItemClicked(c); };
    categoryListItems.push_back(tile);
  }
}

// ---- placeholders and tiles

void UIController::SetupItemList(Node* grid, std::vector<PictureListItem*>& tiles, int itemCount,
                                 ObjectPool& pool) {
  // Tiles go back before the placeholders are counted, so that no listed tile leaves inside a
  // placeholder returned below. A tile missing from the caller's list stays under its placeholder,
  // where FillPlaceholder finds it.
  for (PictureListItem* tile : tiles) pool.ReturnObjectToPool(tile->node());
  tiles.clear();
  if (!grid) return;
  while (ChildCount(grid) < itemCount) {
    if (!listItemPlaceholderPool->GetObject(grid)) break;
  }
  // Returned placeholders leave the grid at once, so the count falls with each turn. With 9
  // present and 7 wanted, the first two go and seven stay; a negative count is taken as 0.
  while (ChildCount(grid) > std::max(0, itemCount)) {
    listItemPlaceholderPool->ReturnObjectToPool(ChildAt(grid, 0));
  }
  grid->rect.anchoredPosition = {0.0f, 0.0f};
}

// Returns the tile the caller has to dress, or null when there is nothing to do: no placeholder at
// i, nothing from the pool, or a tile already there without forceUpdateAll. That lets a scroll
// repeat the library's fill at little cost. Under force the tile in place is reused.
PictureListItem* UIController::FillPlaceholder(Node* grid, int i, ObjectPool& pool,
                                               bool forceUpdateAll) {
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
    tile->node()->rect.Stretch();
    tile->node()->rect.anchoredPosition = {0.0f, 0.0f};
  } else if (!forceUpdateAll) {
    return nullptr;
  }
  // The daily row switches off spare placeholders and their children, so both are switched on
  // again here.
  tile->node()->SetActive(true);
  placeholder->SetActive(true);
  return tile;
}

void UIController::SetHandlers(PictureListItem& tile) {
  tile.OnItemClicked = [this](PictureInformation& p) { OnPictureItemClicked(p); };
  tile.OnItemDeleted = [this](PictureInformation& p) { OnPictureItemDeleted(p); };
}

void UIController::SetCellSize(Node* grid) {
  if (!grid) return;
  GridLayout* layout = grid->GetComponent<GridLayout>();
  if (!layout || layout->constraintCount <= 0) return;
  // Room for the tiles is the grid's width without its side padding and one gap. A width of 760
  // with 20 on either side, a gap of 20 and a constraintCount of 2 leaves 700, so a cell is 350
  // square.
  const float width = grid->rect.size().x - layout->padding.left - layout->padding.right -
                      layout->spacing.x;
  const float side = width / float(layout->constraintCount);
  layout->cellSize = {side, side};
}

void UIController::RefreshPictureListItems(std::vector<PictureListItem*>& tiles) {
  for (PictureListItem* tile : tiles) tile->RefreshTexture();
}

// ---- category rows

void UIController::SetupInCategoryItemList() {
  GameController* gc = game();
  if (!gc) return;
  if (firstTime) {
    // A picture opened at start stays on screen while the rows are found.
    Navigator* nav = navigator();
    if (nav && !nav->place().isPictureOpen()) nav->ShowScreenObjects(CategoriesMenuScreenId);
    // Grid n of this list serves row n, so the order in which the tagged nodes come back decides
    // which row is drawn where. A missing grid leaves null and a missing category an empty row.
    const std::vector<Node*> grids = host()->world().FindAllWithTag("picturecont");
    for (int row = 0; row < kRowCount; ++row) {
      itemsListInCategory[size_t(row)] = size_t(row) < grids.size() ? grids[size_t(row)] : nullptr;
      categoryPictureInfos[size_t(row)] =
          size_t(row) < gc->State().CategoryInfos().size() ? gc->State().CategoryInfos()[size_t(row)].PictureInfos
                                                   : std::vector<PictureInformation*>{};
    }
    StartRoutine(FillAllRows());
    firstTime = false;
  }
  // Waits for the end of the frame only, so the active category's row can fill ahead of the other
  // rows, which still wait out the first delay.
  StartRoutine(UpdateActiveCategory());
}

// The first run waits firstFillDelaySeconds, unless FillRowsNow asked for no wait. Later runs wait
// for the end of the frame and fill even if the rows were filled before.
Routine UIController::FillAllRows() {
  if (firstUpdateCategoryItemList) {
    firstUpdateCategoryItemList = false;
    if (!fillRowsAtOnce_) co_await Seconds(firstFillDelaySeconds);
    // The start panel went first and the rows were filled then.
    if (rowsFilled_) co_return;
  } else {
    co_await EndOfFrame();
  }
  FillRows();
}

void UIController::FillRows() {
  for (int row = 0; row < kRowCount; ++row) UpdateRow(row, true);
  rowsFilled_ = true;
}

// Two cases meet here. With the rows already tied to their grids they are filled now, and the
// waiting FillAllRows later sees rowsFilled_ and stops. Otherwise the grids are still unknown, and
// the flag only removes the wait.
void UIController::FillRowsNow() {
  if (rowsFilled_) return;
  // Before the rows are set up the first fill simply does not wait.
  fillRowsAtOnce_ = true;
  if (!firstTime) FillRows();
}

Routine UIController::UpdateActiveCategory() {
  co_await EndOfFrame();
  if (!activeCategoryInfo) co_return;
  for (int row = 0; row < kRowCount; ++row) {
    // This match is by name, while the rows take their categories by index, so kRowNames and the
    // state's category order have to agree. An active category whose name is not in the table
    // refreshes nothing.
    if (activeCategoryInfo->displayName == kRowNames[row]) {
      UpdateRow(row, true);
      co_return;
    }
  }
}

// The row must lie in 0 to kRowCount - 1, as the row arrays are indexed unchecked. Row 0 depends
// on the date and has its own fill.
void UIController::UpdateRow(int row, bool forceUpdateAll) {
  if (row == 0) {
    UpdateInCategory1ItemList(forceUpdateAll);
  } else {
    UpdateInCategoryRow(row, forceUpdateAll);
  }
}

// Positions count from 0, so position 8 in row 1 is the ninth tile. Rows 0 and 5 have no secret
// here. A position past the end of a row has no effect: row 3 needs at least 21 tiles.
bool UIController::IsSecretPosition(int row, int position) {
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

void UIController::UpdateInCategoryRow(int row, bool forceUpdateAll) {
  Node* grid = itemsListInCategory[size_t(row)];
  ObjectPool* pool = pictureListItemPools[size_t(row)].get();
  if (!grid || !pool) return;
  std::vector<PictureInformation*>& pictures = categoryPictureInfos[size_t(row)];
  std::vector<PictureListItem*>& tiles = itemsInCategory[size_t(row)];
  // A category shorter than a row shows what it has.
  const int count = std::min(countCategory, int(pictures.size()));
  SetupItemList(grid, tiles, count, *pool);
  GameController* gc = game();
  for (int i = 0; i < count; ++i) {
    PictureListItem* tile = FillPlaceholder(grid, i, *pool, forceUpdateAll);
    if (!tile) continue;
    PictureInformation& p = *pictures[size_t(i)];
    // Every tile drops the see-all first: a pooled tile may have carried it.
    tile->OffSeeAllPicture();
    if (i == count - 1 && gc) {
      // The index is valid: a row has pictures only where the state had a category at that index
      // when the rows were tied.
      tile->SetupCategory(&gc->State().CategoryInfos()[size_t(row)]);
      tile->OnSeeAllPicture();
    }
    // Stored on the picture, not the tile, so the flag follows the picture into other lists that
    // hold it. Reordering the category's pictures moves the secret.
    p.isSecret = IsSecretPosition(row, i);
    tile->Setup(p, IsCompletedItem(p));
    SetHandlers(*tile);
    ShowProgress(*tile, p);
    tiles.push_back(tile);
  }
}

int UIController::DailyDaysReleased() const {
  return int(dailyCalendar.WholeDaysSinceStart(today));
}

void UIController::UpdateInCategory1ItemList(bool forceUpdateAll) {
  Node* grid = itemsListInCategory[0];
  ObjectPool* pool = pictureListItemPools[0].get();
  GameController* gc = game();
  std::vector<PictureInformation*>& pictures = categoryPictureInfos[0];
  const int days = DailyDaysReleased();
  const int g = std::max(0, std::min(days, int(pictures.size())));
  pictureCountInDailyCategory = std::min(countCategory, g);
  categoryPictureDifference = countCategory < g ? g + 2 - countCategory : 0;
  if (grid && pool) {
    SetupItemList(grid, itemsInCategory[0], countCategory, *pool);
    // The newest released picture leads the row: the one of today's count,
    // or the last of the list once every picture is out.
    const int newest = std::min(days, int(pictures.size()) - 1);
    for (int i = 0; i < countCategory; ++i) {
      const int n = countCategory - 1 - i;
      // Walks back from the newest. With 100 pictures, 30 days give 30, 29, 28 and so on, while
      // 120 days start at 99. With 3 days the fourth tile shows picture 0 and the fifth gets -1,
      // which hides it.
      const int index = newest - i;
      Node* placeholder = ChildAt(grid, i);
      if (index < 0 || index >= int(pictures.size())) {
        // Fewer released pictures than tiles: the rest of the row stays empty.
        if (placeholder) {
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
      SetActive(tile->clothesPeg, true);
      if (tile->dayDaily) tile->dayDaily->node()->SetActive(true);
      // Each tile carries its own picture's date, as in the feed: a release
      // during the run or a catalog that has run out moves no label.
      if (tile->dayDaily) tile->dayDaily->text = std::to_string(dailyCalendar.PictureDate(index).day);
      ShowProgress(*tile, p);
      itemsInCategory[0].push_back(tile);
    }
  }
  UpdateDailyHeader();
}

// ---- the library

void UIController::OnCategoryListItemClicked(const CategoryInfo& categoryInfo) {
  // Keeps the address: the category has to live as long as it stays the active one.
  activeCategoryInfo = &categoryInfo;
  SetupLibraryItemList();
}

void UIController::SetupLibraryItemList() {
  GameController* gc = game();
  ObjectPool* pool = pictureListItemPools[1].get();
  if (!gc || !pool) return;
  if (useCategories) {
    if (!activeCategoryInfo) return;
    libraryPictureInfos = activeCategoryInfo->PictureInfos;
  } else {
    libraryPictureInfos = gc->State().PictureInfos;
  }
  counterAll = 0;
  // Reset here and counted up again in UpdateLibraryItemList as tiles are filled. SetupItemList
  // has to take the old tiles out in between, or those left in place would be missing from the
  // count.
  counterDone = 0;
  SetupItemList(libraryListContainer, libraryListItems, int(libraryPictureInfos.size()), *pool);
  StartRoutine(FillLibrary());
}

Routine UIController::FillLibrary() {
  co_await EndOfFrame();
  UpdateLibraryItemList(false);
  if (libHeaderText) {
    libHeaderText->text = std::to_string(counterDone) + "/" + std::to_string(counterAll);
  }
}

void UIController::UpdateLibraryItemList(bool forceUpdateAll) {
  GameController* gc = game();
  ObjectPool* pool = pictureListItemPools[1].get();
  if (!gc || !pool || !libraryListContainer) return;
  counterAll = int(libraryPictureInfos.size());
  for (int i = 0; i < counterAll; ++i) {
    PictureListItem* tile = FillPlaceholder(libraryListContainer, i, *pool, forceUpdateAll);
    if (!tile) continue;
    PictureInformation& p = *libraryPictureInfos[size_t(i)];
    SetActive(tile->secret, false);
    tile->OffSeeAllPicture();
    tile->PaintTexts(PictureListItem::kTileTextColor);
    gc->UnlockLevel(p);
    // Counts only tiles filled in this pass. A scroll passes false, gets null for the tiles
    // already there and so does not count them twice.
    if (p.IsLevelComplete()) ++counterDone;
    tile->Setup(p, IsCompletedItem(p));
    SetHandlers(*tile);
    SetActive(tile->clothesPeg, false);
    if (tile->dayDaily) tile->dayDaily->node()->SetActive(false);
    tile->RefreshSecret();
    ShowProgress(*tile, p);
    libraryListItems.push_back(tile);
  }
}

void UIController::OnLibraryScrolled() {
  if (isInitialized) UpdateLibraryItemList(false);
}

// ---- the player's works

void UIController::UpdateMyWorksPictureInfos() {
  GameController* gc = game();
  progressedPictureInfos.clear();
  completedPictureInfos.clear();
  if (!gc) return;
  for (PictureInformation* p : gc->State().PlayedPictureInfos) {
    gc->UnlockLevel(*p);
    // Completed is tested first, so a picture lands in one of the two lists at most. Both keep the
    // order of PlayedPictureInfos; the fills turn it round.
    if (p->Completed()) {
      completedPictureInfos.push_back(p);
      continue;
    }
    // A picture counts as in progress from one cell in a hundred. The share
    // is read from a waiting record's sizes, so the start-up parses no
    // picture file for it, yet still finds the records that do not fit.
    const bool started = p->ReplayPercent() > 0;
    if (started || p->IsCreated()) progressedPictureInfos.push_back(p);
  }
}

void UIController::SetupInProgressItemList() {
  if (!progressedItemPool) return;
  SetupItemList(inProgressContainer, ProgressedListItems, int(progressedPictureInfos.size()),
                *progressedItemPool);
  UpdateInProgressItemList();
  if (myWorksScrollRect) myWorksScrollRect->node()->SetActive(true);
  SetActive(inProgressContainer, true);
  SetActive(DoneContainer, false);
  SetActive(inProgressEmptyNote, progressedPictureInfos.empty());
  SetActive(doneEmptyNote, false);
  if (myWorksScrollRect) myWorksScrollRect->content = inProgressContainer;
}

void UIController::UpdateInProgressItemList() {
  GameController* gc = game();
  // This belongs right after SetupItemList has returned the old tiles. Run alone, the unforced
  // fill would get null for the filled placeholders and leave the list empty, and the tiles in the
  // grid could no longer be returned through it.
  ProgressedListItems.clear();
  if (!progressedItemPool || !inProgressContainer) return;
  const int count = int(progressedPictureInfos.size());
  for (int i = 0; i < count; ++i) {
    // The last picture of the list comes first: with a count of 3, places 0, 1 and 2 show entries
    // 2, 1 and 0.
    PictureInformation& p = *progressedPictureInfos[size_t(count - 1 - i)];
    PictureListItem* tile = FillPlaceholder(inProgressContainer, i, *progressedItemPool, false);
    if (!tile) continue;
    SetHandlers(*tile);
    tile->PaintTexts(PictureListItem::kTileTextColor);
    tile->Setup(p, false);
    SetActive(tile->clothesPeg, false);
    if (tile->dayDaily) tile->dayDaily->node()->SetActive(false);
    SetActive(tile->secret, false);
    tile->OffSeeAllPicture();
    if (gc) gc->UnlockLevel(p);
    ProgressedListItems.push_back(tile);
  }
  std::reverse(ProgressedListItems.begin(), ProgressedListItems.end());
}

void UIController::SetupDoneItemList() {
  if (!doneItemPool) return;
  SetupItemList(DoneContainer, DoneListItems, int(completedPictureInfos.size()), *doneItemPool);
  UpdateDoneItemList();
  if (myWorksScrollRect) myWorksScrollRect->node()->SetActive(true);
  SetActive(DoneContainer, true);
  SetActive(inProgressContainer, false);
  SetActive(doneEmptyNote, completedPictureInfos.empty());
  SetActive(inProgressEmptyNote, false);
  if (myWorksScrollRect) myWorksScrollRect->content = DoneContainer;
}

void UIController::UpdateDoneItemList() {
  DoneListItems.clear();
  if (!doneItemPool || !DoneContainer) return;
  const int count = int(completedPictureInfos.size());
  for (int i = 0; i < count; ++i) {
    PictureInformation& p = *completedPictureInfos[size_t(count - 1 - i)];
    PictureListItem* tile = FillPlaceholder(DoneContainer, i, *doneItemPool, false);
    if (!tile) continue;
    SetHandlers(*tile);
    tile->Setup(p, false);
    SetActive(tile->clothesPeg, false);
    if (tile->dayDaily) tile->dayDaily->node()->SetActive(false);
    SetActive(tile->secret, false);
    tile->OffSeeAllPicture();
    DoneListItems.push_back(tile);
  }
  // Puts the tiles in the order of completedPictureInfos, so when no tile was skipped the two
  // lists match index for index.
  std::reverse(DoneListItems.begin(), DoneListItems.end());
}

void UIController::OnInProgressClick() {
  SetCellSize(inProgressContainer);
  UpdateMyWorksPictureInfos();
  SetupInProgressItemList();
  RefreshPictureListItems(ProgressedListItems);
}

void UIController::OnDoneClick() {
  SetCellSize(DoneContainer);
  SetupDoneItemList();
  RefreshPictureListItems(DoneListItems);
}

// ---- opening and deleting

void UIController::OnPictureItemClicked(PictureInformation& pictureInfo) {
  if (GameController* gc = game()) {
    for (const CategoryInfo& category : gc->State().CategoryInfos()) {
      const auto& pictures = category.PictureInfos;
      // Compares addresses, so the argument has to be the state's own picture, not a copy. The
      // loop runs on after a match: a picture in two categories makes the later one active, and
      // one in none leaves the active category alone.
      if (std::find(pictures.begin(), pictures.end(), &pictureInfo) != pictures.end()) {
        activeCategoryInfo = &category;
      }
    }
  }
  StartLevel(pictureInfo);
}

void UIController::StartLevel(PictureInformation& pictureInfo) {
  GameController* gc = game();
  if (!gc) return;
  Navigator* nav = navigator();
  if (nav) {
    // The picture is captured by reference and the call is left to the navigator, so the picture
    // has to outlive this method.
    nav->SlideInPicture([gc, &pictureInfo] { gc->StartLevel(pictureInfo); }, Navigator::FromTheLists);
  } else {
    gc->StartLevel(pictureInfo);
  }
  // Forgets the tiles without returning them: they stay under their placeholders, and the next
  // forced fill finds and reuses them there.
  for (auto& tiles : itemsInCategory) tiles.clear();
}

void UIController::restart() {
  if (GameController* gc = game()) gc->RestartPicture();
  if (Navigator* nav = navigator()) nav->SlideTo(ScreenTransitionController::GameScreenId);
}

void UIController::OpenPictureChoice() {
  GameController* gc = game();
  PictureInformation* picture = gc ? gc->State().ActivePictureInfo : nullptr;
  PopupController* popups = PopupController::Instance(world());
  if (!picture || !popups) return;
  // The tutorial walks through its picture; it is not erased under it.
  if (const Tutorial* tutorial = Tutorial::Instance(world()); tutorial && tutorial->tutorialLevel) return;
  TexturePtr preview;
  if (TextureController* textures = TextureController::Instance(world())) {
    preview = picture->Completed() ? textures->LoadCompletedTexture(*picture)
                                   : textures->LoadGrayscale(*picture, kPreviewAlpha);
  }
  // The answer can come after this controller's node is gone. The callback tests self before it
  // calls a member such as game().
  NodeRef self(node());
  popups->Show(PictureListItem::kCompletedItemPopup, {preview},
               [this, self, picture](bool cancelled, const PopupData& outData) {
                 if (cancelled || !self.get() || outData.empty()) return;
                 const std::string* choice = std::any_cast<std::string>(&outData.front());
                 GameController* controller = game();
                 // An answer that comes after another picture was opened is dropped, so it cannot
                 // erase the wrong one.
                 if (!choice || !controller || controller->State().ActivePictureInfo != picture) return;
                 if (*choice == "restart") {
                   restart();
                 } else if (*choice == "delete") {
                   controller->DeleteLevelProgress(*picture);
                   // Back to the list, which then shows the picture without
                   // its coloring.
                   Navigator* nav = navigator();
                   if (!nav) return;
                   nav->Take(Way::PictureBack);
                   // The refresh is handed to the navigator after Take and tests self again, since
                   // it may run later still.
                   nav->Then([this, self, picture] {
                     if (!self.get()) return;
                     RefreshRowsOf(picture);
                     UpdateMyWorksPictureInfos();
                   });
                 }
               });
}

void UIController::RefreshRowsIfChanged(PictureInformation* picture) {
  if (!picture) return;
  const RowsShown now{picture, picture->ProgressPercentage(), picture->Completed()};
  // Skips the rebuild when the last refresh was for this picture in this state: after one at 0.40,
  // a return at 0.40 does nothing and one at 0.41 rebuilds. Just one picture is remembered.
  if (now.picture == rowsShown_.picture && now.progress == rowsShown_.progress &&
      now.completed == rowsShown_.completed) {
    return;
  }
  RefreshRowsOf(picture);
}

void UIController::RefreshRowsOf(PictureInformation* picture) {
  if (!picture || !isInitialized) return;
  // Recorded after the isInitialized test, so a call that came too early is not taken for a
  // refresh.
  rowsShown_ = {picture, picture->ProgressPercentage(), picture->Completed()};
  for (int row = 0; row < kRowCount; ++row) {
    const std::vector<PictureInformation*>& pictures = categoryPictureInfos[size_t(row)];
    if (std::find(pictures.begin(), pictures.end(), picture) != pictures.end()) UpdateRow(row, true);
  }
}

void UIController::OnPictureItemDeleted(PictureInformation& pictureInfo) {
  if (GameController* gc = game()) gc->DeleteLevelProgress(pictureInfo);
  // Forced because the library's tile is already in place and would otherwise be skipped.
  UpdateLibraryItemList(true);
  UpdateMyWorksPictureInfos();
  SetupInProgressItemList();
  SetupDoneItemList();
  SetupDailyItemList();
}

void UIController::RefreshSecretImage() {
  GameController* gc = game();
  Node* tile = gc ? gc->ActivePictureListItem() : nullptr;
  if (!tile) return;
  if (auto* item = tile->GetComponent<PictureListItem>()) item->RefreshSecret();
}

}  // namespace tinto
