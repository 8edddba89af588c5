// The palette strip's swatches: built from the picture, rebuilt after every
// coloring action, selected by list position.
#include "game/color_palette_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/color_list_item.h"
#include "game/game_controller.h"
#include "game/palette_behavior.h"
#include "model/picture_information.h"
#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/scene/object_pool.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tinto {

namespace {

// Percentages are shown whole; this keeps a share such as 0.29 from
// printing as 28 through float rounding, while 99.9 still prints 99.
constexpr double kPercentSlack = 1e-4;

}  // namespace

// Called from both Start and SetupPaletteList, so the pool exists whichever runs first; later
// calls return at once. Without a template the pool stays null and SetupPaletteList stops early.
void ColorPaletteList::EnsurePool() {
  if (colorListItemPool) return;
  if (!colorListItemTemplate) {
    Log::Error("ColorPaletteList: no swatch template; the strip stays empty");
    return;
  }
  // Must happen before the pool is made, so that the copies carry the component too.
  if (!colorListItemTemplate->GetComponent<ColorListItem>()) {
    colorListItemTemplate->AddComponent<ColorListItem>();
  }
  colorListItemPool = std::make_shared<ObjectPool>(colorListItemTemplate, kSwatchesInAdvance,
                                                   ObjectPool::CreatePoolContainer(node()));
}

void ColorPaletteList::SetupPaletteList(PictureInformation& picture) {
  // Kept as a plain pointer that Clear does not reset, so the picture must stay alive while this
  // strip may still refresh from it.
  pictureInfo = &picture;
  Clear();
  EnsurePool();
  if (!colorListItemPool || !colorListItemContainer) return;
  const std::vector<Color>& colors = picture.Colors();
  for (size_t i = 0; i < colors.size(); ++i) {
    const int colorIndex = int(i);
    // Skipping finished colors makes list positions differ from color indexes: with colors 0, 1
    // and 2 and color 1 finished, position 1 holds color 2.
    if (picture.IsColorComplete(colorIndex)) continue;
    Node* swatch = colorListItemPool->GetObject(colorListItemContainer);
    ColorListItem* item = swatch ? swatch->GetComponent<ColorListItem>() : nullptr;
    if (!item) continue;
    // Keeps the order of the container's children equal to that of colorListItems, whatever order
    // the pool hands swatches out in.
    swatch->SetAsLastSibling();
    item->OnColorClicked = [this](int clickedColor) {
      // The position is looked up at the tap, not stored, because every rebuild can shift it.
      OnItemClicked(PositionOfColor(clickedColor));
    };
    item->Setup(colors[i], colorIndex);
    if (item->progress) item->progress->fillAmount = picture.ColorPercentage(colorIndex);
    colorListItems.push_back(item);
  }
  if (GridLayout* grid = colorListItemContainer->GetComponent<GridLayout>()) grid->LayoutNow();
  GetChildPositions();
  if (centerNotch) centerNotch->SetActive(!colorListItems.empty());
  // The strip's ticks refresh the percentage only while it holds swatches:
  // a picture that opens finished, or whose last swatch just left, shows its
  // own progress rather than the last one shown.
  Progressing();
}

// The snap's positions are refreshed with every change of the strip, so it
// never eases toward a swatch that went back to the pool.
void ColorPaletteList::Clear() {
  // Emptied before the swatches go back, so nothing here still refers to one that the pool may
  // hand out again.
  colorListItems.clear();
  if (colorListItemPool) colorListItemPool->ReturnAllObjectsToPool();
  GetChildPositions();
  if (centerNotch) centerNotch->SetActive(false);
}

// Visits every swatch, so selecting one also deselects the rest. The game receives the color
// index, not the position; an index outside the list, such as -1, leaves the game's color as it
// was.
void ColorPaletteList::SetColorSelected(int index) {
  GameController* game = GameController::Instance(world());
  for (size_t p = 0; p < colorListItems.size(); ++p) {
    ColorListItem* item = colorListItems[p];
    if (int(p) == index) {
      item->SetSelected(true);
      if (game) game->SelectColor(item->colorIndex);
    } else {
      item->SetSelected(false);
    }
  }
}

void ColorPaletteList::OnItemClicked(int index) {
  // Also catches the -1 that PositionOfColor gives for a color no longer in the strip.
  if (index < 0 || size_t(index) >= colorListItems.size()) return;
  SetColorSelected(index);
  if (GameController* game = GameController::Instance(world())) {
    game->SelectColor(colorListItems[size_t(index)]->colorIndex);
  }
}

void ColorPaletteList::SelectNeighbor(int step) {
  const int count = int(colorListItems.size());
  if (count == 0) return;
  Host* h = host();
  if (!h || !h->input().TapReaches(colorListItemContainer)) return;
  // With nothing selected the step counts from position 0, so a step of 1 goes to position 1.
  const int from = std::max(SelectedPosition(), 0);
  // Wraps at both ends; the added count is needed because % keeps a negative sign. With 5
  // swatches, -1 from position 0 gives -1, then 4, and +1 from position 4 gives 0.
  const int to = ((from + step) % count + count) % count;
  colorListItems[size_t(to)]->OnClick();
}

void ColorPaletteList::UpdateCompleted() {
  GameController* game = GameController::Instance(world());
  if (!game || !game->State().ActivePictureInfo) return;
  // Read before the rebuild, which empties the list that SelectedPosition searches.
  const int remembered = std::max(SelectedPosition(), 0);
  SetupPaletteList(*game->State().ActivePictureInfo);
  // If position 1 of 3 finishes, the next color moves there and is selected; if position 2
  // finishes, only 2 swatches remain and the choice falls back to 0. The call also clears old
  // selected flags on reused swatches.
  SetColorSelected(size_t(remembered) < colorListItems.size() ? remembered : 0);
  GetChildPositions();
}

void ColorPaletteList::GetChildPositions() {
  if (PaletteBehavior* strip = PaletteBehavior::Instance(world())) strip->GetChildPositions();
}

void ColorPaletteList::FixedUpdate() {
  if (!colorListItems.empty()) Progressing();
}

void ColorPaletteList::Progressing() {
  if (!pictureInfo) return;
  const float share = pictureInfo->ProgressPercentage();
  if (text) {
    // Rounds down so that unfinished pictures do not read 100%: a share of 0.9999 gives 99.9901
    // with the slack and prints 99.
    const int percent = int(std::floor(double(share) * 100.0 + kPercentSlack));
    text->text = std::to_string(percent) + "%";
  }
  if (img) img->fillAmount = share;
  for (ColorListItem* item : colorListItems) {
    if (item->progress) item->progress->fillAmount = pictureInfo->ColorPercentage(item->colorIndex);
  }
}

int ColorPaletteList::PositionOfColor(int colorIndex) const {
  for (size_t p = 0; p < colorListItems.size(); ++p) {
    if (colorListItems[p]->colorIndex == colorIndex) return int(p);
  }
  return -1;
}

// The selection lives only in the swatches' own flags, so the answer is lost once the list is
// cleared.
int ColorPaletteList::SelectedPosition() const {
  for (size_t p = 0; p < colorListItems.size(); ++p) {
    if (colorListItems[p]->selected) return int(p);
  }
  return -1;
}

void ColorPaletteList::Start() {
  Validate();
  EnsurePool();
}

std::vector<std::string> ColorPaletteList::Validate() const {
  WiringCheck check("ColorPaletteList");
  // centerNotch is not checked here: a strip may go without one, and its uses test for null.
  check.Required("colorListItemTemplate", colorListItemTemplate);
  check.Required("colorListItemContainer", colorListItemContainer);
  check.Required("text", text);
  check.Required("img", img);
  return check.missing();
}

}  // namespace tinto
