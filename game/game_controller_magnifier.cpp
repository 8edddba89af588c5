// The cell numbers and the magnifying glass on GameController: the numbers
// element of the picture and its visible range, the fade of numbers and
// grid lines with the cell size, and the glass that follows a coloring drag
// with the picture at full cell size, its own numbers and grid lines.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/color_numbers_text.h"
#include "game/coloring_screen_parts.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "platform/scene/node.h"
#include "platform/scene/object_pool.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"

namespace tinto {

namespace {

// Numbers are fully opaque once cells reach this share of the way from the
// threshold to the full cell size.
constexpr float kFadeSpan = 1.0f / 1.25f;

// The coloring screen reaches the numbers and the magnifier through this
// component on the controller's node; its fixed tick also fades the top menu.
class NumbersAndMagnifierHooks final : public Component, public CellNumbers {
  TINTO_COMPONENT(NumbersAndMagnifierHooks)

  // Set by NumbersAndMagnifier() before the coloring screen calls any hook.
  GameController* controller = nullptr;

  // The layers must exist before ShowPicture runs, because that method fills in what it finds and
  // creates nothing. With enableMagnifyingGlass off, no glass layers are made here, so the later
  // hooks test their pointers and do nothing for the glass.
  void CreateLayers(Node* pictureContent) override {
    controller->colorNumbersText = controller->CreateColorNumbersText(pictureContent);
    // Nothing to number until a picture is fitted.
    controller->colorNumbersText->SetEnabled(false);
    if (controller->enableMagnifyingGlass) controller->CreateMagnifyingGlass();
  }

  void ShowPicture(PictureInformation& pictureInfo, float contentWidth,
                   float contentHeight) override {
    if (controller->colorNumbersText) {
      // The text keeps a plain pointer to the picture, so the picture must outlive its time on the
      // screen.
      controller->colorNumbersText->PictureInfo = &pictureInfo;
      controller->colorNumbersText->SetEnabled(true);
    }
    if (controller->enableMagnifyingGlass && controller->magnifyingColorNumbersText) {
      controller->magnifyingColorNumbersText->PictureInfo = &pictureInfo;
      controller->SetupMagnifyingGlass(contentWidth, contentHeight);
    }
  }

  void UpdateNumbers() override { controller->UpdateNumbers(); }

  // Once the list is empty, the next glass update asks the pool for each line again, starting at
  // index 0.
  void ClearMagnifier() override { controller->magnifyingGlassGridLines.clear(); }

  void ShowMagnifier(Vec2 screenPosition, Color frameColor) override {
    if (!controller->screenRefs.magnifyingGlass || !controller->magnifyingPictureContent) return;
    if (controller->screenRefs.magnifyingGlassFrame)
      controller->screenRefs.magnifyingGlassFrame->color = frameColor;
    controller->screenRefs.magnifyingGlass->SetActive(true);
    controller->UpdateMagnifyingGlass(screenPosition);
  }

  // Moving never opens the glass. If a drag finishes the picture and CheckCompleted hides the
  // glass, the drag's later moves leave it hidden.
  void MoveMagnifier(Vec2 screenPosition) override {
    if (controller->screenRefs.magnifyingGlass &&
        controller->screenRefs.magnifyingGlass->activeSelf()) {
      controller->UpdateMagnifyingGlass(screenPosition);
    }
  }

  void HideMagnifier() override {
    if (controller->screenRefs.magnifyingGlass)
      controller->screenRefs.magnifyingGlass->SetActive(false);
  }

  void ShowSelection(const TexturePtr& selectionTexture) override {
    if (controller->magnifyingSelectionImage) {
      controller->magnifyingSelectionImage->texture = selectionTexture;
    }
  }

  // The controller is held as a plain pointer, so a clone has to pass it through the map to reach
  // its own controller.
  void RemapReferences(const CloneMap& map) override { map.Remap(controller); }

 protected:
  void FixedUpdate() override {
    // The component is added before its controller is assigned, so this tick tests for null. The
    // hooks above use the pointer directly and rely on NumbersAndMagnifier() having set it.
    if (controller) controller->gameUpMenuBehavior();
  }
};

RawImage* AddRawImage(Node* node) {
  RawImage* image = node->AddComponent<RawImage>();
  // The glass layers are for display and must not take touches meant for the coloring drag.
  image->raycastTarget = false;
  return image;
}

}  // namespace

// Finds the component or adds it, so repeated calls share one set of hooks. The controller is
// assigned on each call, for a found component as well as a new one.
CellNumbers* GameController::NumbersAndMagnifier() {
  auto* hooks = GetComponent<NumbersAndMagnifierHooks>();
  if (!hooks) hooks = node()->AddComponent<NumbersAndMagnifierHooks>();
  hooks->controller = this;
  return hooks;
}

ColorNumbersText* GameController::CreateColorNumbersText(Node* parent) {
  Node* node = parent->CreateChild("numbers");
  node->SetParent(parent, /*keepWorld=*/false);
  RectLayout& r = node->rect;
  // Anchor and pivot sit at the parent's top-left corner, so positions count right and down from
  // there. UpdateNumbers depends on this when it sets a negative y.
  r.anchorMin = r.anchorMax = r.pivot = {0.0f, 1.0f};
  r.sizeDelta = {0.0f, 0.0f};
  r.anchoredPosition = {0.0f, 0.0f};
  ColorNumbersText* numbers = node->AddComponent<ColorNumbersText>();
  if (!numbersTextFont.empty()) numbers->fontName = numbersTextFont;
  numbers->fontSize = float(numbersTextFontSize);
  numbers->color = numbersTextColor;
  numbers->LetterSpacing = float(numbersTextLetterSpacing);
  return numbers;
}

// Works out how large a cell appears, then which cells are in view, and derives the fade from the
// cell size. A content width of 1000 at scale 0.5 and zoom 2 with 20 columns gives cells of 50.
// Just the width is measured, so cells are taken to be square.
void GameController::UpdateNumbers() {
  PictureInformation* picture = ActivePictureInfo;
  if (!colorNumbersText || !pictureContent || !screenRefs.pictureScrollArea || !picture) return;
  const int xCells = picture->XCells();
  const int yCells = picture->YCells();
  if (xCells <= 0 || yCells <= 0) return;
  const float cell = pictureContent->rect.size().x * pictureContent->localScale.x *
                     screenRefs.pictureScrollArea->CurrentZoom() / float(xCells);
  float alpha = 0.0f;
  if (cell >= minCellSizeForNumbers) {
    const std::array<Vec2, 4> picture4 = pictureContent->rect.WorldCorners();
    const std::array<Vec2, 4> area4 = screenRefs.pictureScrollArea->RectT().WorldCorners();
    // Corners: lower-left, upper-left, upper-right, lower-right.
    const float pictureLeft = picture4[0].x, pictureBottom = picture4[0].y;
    const float pictureRight = picture4[2].x, pictureTop = picture4[2].y;
    // Each hidden amount is how far the picture reaches past that side of the scroll area. It is 0
    // where the picture ends inside the area, so the range then runs to the picture's own edge.
    const float hiddenLeft = std::max(0.0f, area4[0].x - pictureLeft);
    const float hiddenRight = std::max(0.0f, pictureRight - area4[2].x);
    const float hiddenTop = std::max(0.0f, pictureTop - area4[2].y);
    const float hiddenBottom = std::max(0.0f, area4[0].y - pictureBottom);
    const float width = pictureRight - pictureLeft;
    const float height = pictureTop - pictureBottom;
    // Rounding down keeps partly hidden cells in the range. With 130 of 1000 hidden on the left
    // and 20 columns, 2.6 becomes 2, so the cut column 2 still gets its number.
    const int startX = int(std::floor(hiddenLeft / width * float(xCells)));
    const int startY = int(std::floor(hiddenBottom / height * float(yCells)));
    // The end indices are inclusive: 130 of 1000 hidden on the right gives 20 - 2 - 1 = 17. Row 0
    // is at the bottom, so endY comes from the part hidden at the top.
    const int endX = xCells - int(std::floor(hiddenRight / width * float(xCells))) - 1;
    const int endY = yCells - int(std::floor(hiddenTop / height * float(yCells))) - 1;
    UpdateNumbers(colorNumbersText, startX, startY, endX, endY);
    // With a threshold of 20 and a full size of 70, a cell of 40 gives 20 / (50 * 0.8) = 0.5, and
    // full opacity comes at 60.
    alpha = (cell - minCellSizeForNumbers) / ((maxCellSize - minCellSizeForNumbers) * kFadeSpan);
  } else {
    // An end below the start is an empty range, and alpha stays 0, so small cells show neither
    // numbers nor grid lines.
    UpdateNumbers(colorNumbersText, 0, 0, -1, -1);
  }
  // Above 1 the numbers are simply opaque.
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  numbersTextColor.a = alpha;
  if (gridLineContainer) gridLineContainer->alpha = alpha;
  colorNumbersText->color = numbersTextColor;
}

// Serves both the picture's text and the glass's text. Each uses its own PictureInfo for the row
// count and falls back to the open picture when it has none.
void GameController::UpdateNumbers(ColorNumbersText* numbersText, int startX, int startY, int endX,
                                   int endY) {
  if (!numbersText) return;
  PictureInformation* picture =
      numbersText->PictureInfo ? numbersText->PictureInfo : ActivePictureInfo;
  const int yCells = picture ? picture->YCells() : 0;
  numbersText->StartX = startX;
  numbersText->StartY = startY;
  numbersText->EndX = endX;
  numbersText->EndY = endY;
  numbersText->CellSize = maxCellSize;
  // Puts the element on the center of the range's top-left cell, so the parent must be laid out at
  // maxCellSize per cell, with zoom left to the transforms. For cells of 10, 20 rows, startX 2 and
  // endY 17, this is (25, -25): the third column and the third row from the top.
  numbersText->node()->rect.anchoredPosition = {
      maxCellSize * float(startX) + maxCellSize / 2.0f,
      -(maxCellSize / 2.0f + maxCellSize * float(yCells - 1 - endY))};
  numbersText->SetVerticesDirty();
}

void GameController::CreateMagnifyingGlass() {
  // A set magnifyingPictureContent means that all the layers below exist. SetupMagnifyingGlass
  // tests that one pointer and then uses the others unchecked, so they must be created together.
  if (!screenRefs.magnifyingGlassContainer || magnifyingPictureContent) return;
  magnifyingPictureContent = screenRefs.magnifyingGlassContainer->CreateChild("picture_content");
  magnifyingPictureContent->SetParent(screenRefs.magnifyingGlassContainer, /*keepWorld=*/false);
  magnifyingPictureMaskImage = AddRawImage(magnifyingPictureContent);
  magnifyingPictureMask = magnifyingPictureContent->AddComponent<Mask>();
  magnifyingPictureMask->showMaskGraphic = false;
  // The mask stays off until SetupMagnifyingGlass has a mask texture to give it.
  magnifyingPictureMask->SetEnabled(false);
  magnifyingSelectionImage =
      AddRawImage(CreateContainerObj("selection_texture", magnifyingPictureContent));
  magnifyingGlassGridLineContainer = CreateContainerObj("grid_lines", magnifyingPictureContent);
  magnifyingColoredImage =
      AddRawImage(CreateContainerObj("colored_texture", magnifyingPictureContent));
  magnifyingColorNumbersText = CreateColorNumbersText(magnifyingPictureContent);
}

// The size must match the main picture content, because UpdateMagnifyingGlass applies a point
// measured there directly to this copy. The scale stays 1 while the main picture zooms.
void GameController::SetupMagnifyingGlass(float contentWidth, float contentHeight) {
  if (!magnifyingPictureContent) return;
  magnifyingPictureContent->rect.anchoredPosition = {0.0f, 0.0f};
  magnifyingPictureContent->rect.sizeDelta = {contentWidth, contentHeight};
  magnifyingPictureContent->localScale = {1.0f, 1.0f, 1.0f};
  // The glass shows the same texture that ColorCell paints, so newly colored cells appear in it
  // without copying.
  magnifyingColoredImage->texture = ColoredTexture();
  const TexturePtr mask = MaskTexture();
  // Mask and mask image switch together; a picture without a mask texture is shown unclipped.
  magnifyingPictureMask->SetEnabled(mask != nullptr);
  magnifyingPictureMask->texture = mask;
  magnifyingPictureMaskImage->texture = mask;
  magnifyingPictureMaskImage->SetEnabled(mask != nullptr);
}

void GameController::UpdateMagnifyingGlass(Vec2 screenPosition) {
  if (!screenRefs.magnifyingGlass || !magnifyingPictureContent || !pictureContent ||
      !ActivePictureInfo) {
    return;
  }
  // The glass floats above the finger.
  screenRefs.magnifyingGlass->SetWorldPosition(
      {screenPosition, screenRefs.magnifyingGlass->worldPosition().z});
  // The offset is added after the world position is set, since that call places the glass afresh.
  // Each move therefore starts from the finger and the offset does not add up.
  screenRefs.magnifyingGlass->rect.anchoredPosition.y += magnifyingGlassYOffset;

  // The touched point of the full-size picture comes to the glass's anchor.
  const Vec2 local = pictureContent->rect.ScreenToLocal(screenPosition);
  // Local points count from the content's center, so a touch at (30, -20) shifts the copy to (-30,
  // 20).
  magnifyingPictureContent->rect.anchoredPosition = local * -1.0f;
  const Vec2 contentSize = magnifyingPictureContent->rect.sizeDelta;
  // CalculateCellFromPosition expects a point measured from the lower-left corner, hence the half
  // size added.
  const Vec2 p = local + contentSize * 0.5f;
  const Vec2 glass = screenRefs.magnifyingGlass->rect.size();
  int startX = 0, endX = 0, startY = 0, endY = 0, unused = 0;
  // Half a glass to each side of the touch gives the visible cells. With cells of 50, a glass 200
  // wide and p.x at 120, the edges 20 and 220 give columns 0 to 4. Past the picture's border the
  // helper clamps to the first or last cell, so the range shrinks there.
  CalculateCellFromPosition({p.x - glass.x / 2.0f, p.y}, contentSize, startX, unused);
  CalculateCellFromPosition({p.x + glass.x / 2.0f, p.y}, contentSize, endX, unused);
  CalculateCellFromPosition({p.x, p.y + glass.y / 2.0f}, contentSize, unused, endY);
  CalculateCellFromPosition({p.x, p.y - glass.y / 2.0f}, contentSize, unused, startY);
  UpdateNumbers(magnifyingColorNumbersText, startX, startY, endX, endY);
  UpdateMagnifyingGlassGridLines(startX, startY, endX, endY);
}

void GameController::UpdateMagnifyingGlassGridLines(int startX, int startY, int endX, int endY) {
  if (!magnifyingPictureContent || !ActivePictureInfo || ActivePictureInfo->XCells() <= 0) return;
  const float c = magnifyingPictureContent->rect.sizeDelta.x / float(ActivePictureInfo->XCells());
  int k = 0;
  for (int col = startX; col <= endX; ++col) {
    SetupMagnifyingGlassGridLine(c * float(col) - gridLineWidth / 2.0f, /*vertical=*/true, k++);
  }
  for (int row = startY; row <= endY; ++row) {
    SetupMagnifyingGlassGridLine(c * float(row) - gridLineWidth / 2.0f, /*vertical=*/false, k++);
  }
}

void GameController::SetupMagnifyingGlassGridLine(float pos, bool vertical, int gridLineIndex) {
  Node* line = nullptr;
  const bool reused =
      gridLineIndex >= 0 && size_t(gridLineIndex) < magnifyingGlassGridLines.size();
  if (reused) line = magnifyingGlassGridLines[size_t(gridLineIndex)].get();
  if (line && line->destroyed()) line = nullptr;
  if (!line) {
    // A pooled line can be destroyed under the glass (the pool's objects go
    // when it is cleared); its place is taken by a new one.
    if (!gridLinePool || !magnifyingGlassGridLineContainer) return;
    line = gridLinePool->GetObject(magnifyingGlassGridLineContainer);
    if (!line) return;
    if (reused) {
      // The replacement goes into the same slot, so the indices of the other lines do not shift.
      magnifyingGlassGridLines[size_t(gridLineIndex)] = line->Ref();
    } else {
      magnifyingGlassGridLines.push_back(line->Ref());
    }
  }
  // Reused lines are set up again as well, because an index can hold a vertical line in one update
  // and a horizontal one in the next.
  SetupGridLine(line, pos, vertical);
}

}  // namespace tinto
