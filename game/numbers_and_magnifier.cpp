// The cell numbers and the magnifying glass: the numbers element of the
// picture and its visible range, the fade of numbers and grid lines with the
// cell size, and the glass that follows a coloring drag with the picture at
// full cell size, its own numbers and grid lines.
#include "game/numbers_and_magnifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "game/color_numbers_text.h"
#include "game/picture_scroll_area.h"
#include "model/picture_information.h"
#include "platform/core/wiring_check.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"

namespace tinto {

namespace {

// Numbers are fully opaque once cells reach this share of the way from the
// threshold to the full cell size.
constexpr float kFadeSpan = 1.0f / 1.25f;

// A layer that fills its parent.
Node* CreateLayer(const std::string& name, Node* parent) {
  Node* layer = parent->CreateChild(name);
  layer->SetParent(parent, /*keepWorld=*/false);
  layer->rect.anchoredPosition = {0.0f, 0.0f};
  layer->rect.Stretch();
  return layer;
}

RawImage* AddRawImage(Node* node) {
  RawImage* image = node->AddComponent<RawImage>();
  image->raycastTarget = false;
  return image;
}

}  // namespace

// ---- set-up

void NumbersAndMagnifier::SetMagnifier(Node* glass, Node* container, Image* frame, Image* center,
                                       Image* ring) {
  // These must be set before CreateLayers runs: without glassContainer_, CreateMagnifierLayers
  // returns and the glass gets no layers.
  glass_ = glass;
  glassContainer_ = container;
  glassFrame_ = frame;
  glassCenter_ = center;
  glassRing_ = ring;
}

void NumbersAndMagnifier::Check(WiringCheck& check) const {
  check.Required("magnifier", glass_);
  check.Required("magnifierContainer", glassContainer_);
  check.Required("magnifierCenter", glassCenter_);
  check.Required("magnifierRing", glassRing_);
  check.Required("magnifierFrame", glassFrame_);
}

void NumbersAndMagnifier::CreateLayers(Node* pictureContent, AlphaGroup* gridLines) {
  pictureContent_ = pictureContent;
  pictureGridLines_ = gridLines;
  numbers_ = CreateNumbersText(pictureContent);
  // Nothing to number until a picture is fitted.
  numbers_->SetEnabled(false);
  if (magnifierEnabled_) CreateMagnifierLayers();
}

// This reaches only text elements that already exist, so it has no effect before CreateLayers;
// elements made later start from fontName_.
void NumbersAndMagnifier::UseFont(Font* font) {
  for (ColorNumbersText* text : {numbers_, magnifierNumbers_}) {
    if (text) text->font = font;
  }
}

ColorNumbersText* NumbersAndMagnifier::CreateNumbersText(Node* parent) const {
  Node* node = parent->CreateChild("numbers");
  node->SetParent(parent, /*keepWorld=*/false);
  RectLayout& r = node->rect;
  // Anchors and pivot at the top left with zero size make the position a plain offset from that
  // corner, which is why ShowRange works with a negative y.
  r.anchorMin = r.anchorMax = r.pivot = {0.0f, 1.0f};
  r.sizeDelta = {0.0f, 0.0f};
  r.anchoredPosition = {0.0f, 0.0f};
  ColorNumbersText* numbers = node->AddComponent<ColorNumbersText>();
  if (!fontName_.empty()) numbers->fontName = fontName_;
  numbers->fontSize = float(fontSize_);
  numbers->color = textColor_;
  numbers->LetterSpacing = float(letterSpacing_);
  return numbers;
}

// magnifierContent_ marks the layers as built, so a repeated call adds no second set.
void NumbersAndMagnifier::CreateMagnifierLayers() {
  if (!glassContainer_ || magnifierContent_) return;
  magnifierContent_ = glassContainer_->CreateChild("picture_content");
  magnifierContent_->SetParent(glassContainer_, /*keepWorld=*/false);
  magnifierMaskImage_ = AddRawImage(magnifierContent_);
  magnifierMask_ = magnifierContent_->AddComponent<Mask>();
  magnifierMask_->showMaskGraphic = false;
  magnifierMask_->SetEnabled(false);
  magnifierSelection_ = AddRawImage(CreateLayer("selection_texture", magnifierContent_));
  magnifierGridLayer_ = CreateLayer("grid_lines", magnifierContent_);
  magnifierColored_ = AddRawImage(CreateLayer("colored_texture", magnifierContent_));
  magnifierNumbers_ = CreateNumbersText(magnifierContent_);
}

// ---- the open picture

void NumbersAndMagnifier::ShowPicture(PictureInformation& picture, float contentWidth,
                                      float contentHeight, const TexturePtr& colored,
                                      const TexturePtr& mask) {
  if (numbers_) {
    numbers_->PictureInfo = &picture;
    numbers_->SetEnabled(true);
  }
  if (!magnifierEnabled_ || !magnifierNumbers_) return;
  magnifierNumbers_->PictureInfo = &picture;
  // CreateMagnifierLayers makes the glass's layers in one go, so this one check covers the mask
  // and image pointers used below.
  if (!magnifierContent_) return;
  magnifierContent_->rect.anchoredPosition = {0.0f, 0.0f};
  magnifierContent_->rect.sizeDelta = {contentWidth, contentHeight};
  // At scale 1 the glass shows cells at full size, while pictureContent_ is shrunk to fit the
  // screen.
  magnifierContent_->localScale = {1.0f, 1.0f, 1.0f};
  magnifierColored_->texture = colored;
  magnifierMask_->SetEnabled(mask != nullptr);
  magnifierMask_->texture = mask;
  magnifierMaskImage_->texture = mask;
  magnifierMaskImage_->SetEnabled(mask != nullptr);
}

void NumbersAndMagnifier::UpdateNumbers() {
  // While updates are held nothing is recalculated; the last ReleaseUpdates catches up.
  if (holds_ > 0) return;
  PictureInformation* picture = screen_.OpenPicture();
  PictureScrollArea* area = screen_.ScrollArea();
  if (!numbers_ || !pictureContent_ || !area || !picture) return;
  const int xCells = picture->XCells();
  const int yCells = picture->YCells();
  if (xCells <= 0 || yCells <= 0) return;
  const float maxCellSize = screen_.CellSize();
  // This is the cell's width as currently zoomed: a content width of 2000 at scale 0.4 and zoom
  // 1.5 with 20 columns gives 60.
  const float cell = pictureContent_->rect.size().x * pictureContent_->localScale.x *
                     area->CurrentZoom() / float(xCells);
  float alpha = 0.0f;
  if (cell >= minCellSizeForNumbers_) {
    const std::array<Vec2, 4> picture4 = pictureContent_->rect.WorldCorners();
    const std::array<Vec2, 4> area4 = area->RectT().WorldCorners();
    // Corners: lower-left, upper-left, upper-right, lower-right.
    const float pictureLeft = picture4[0].x, pictureBottom = picture4[0].y;
    const float pictureRight = picture4[2].x, pictureTop = picture4[2].y;
    // Each value is how much of the picture lies beyond that side of the area. A side that lies
    // inside the area would come out negative, so it counts as 0.
    const float hiddenLeft = std::max(0.0f, area4[0].x - pictureLeft);
    const float hiddenRight = std::max(0.0f, pictureRight - area4[2].x);
    const float hiddenTop = std::max(0.0f, pictureTop - area4[2].y);
    const float hiddenBottom = std::max(0.0f, area4[0].y - pictureBottom);
    const float width = pictureRight - pictureLeft;
    const float height = pictureTop - pictureBottom;
    // Rounding the hidden cells down keeps partly visible ones in the range. With 20 columns over
    // a width of 1000, 120 hidden on the left is 2.4 cells, so startX is 2; 270 hidden on the
    // right is 5.4 cells, so endX is 20 - 5 - 1 = 14.
    const int startX = int(std::floor(hiddenLeft / width * float(xCells)));
    const int startY = int(std::floor(hiddenBottom / height * float(yCells)));
    const int endX = xCells - int(std::floor(hiddenRight / width * float(xCells))) - 1;
    const int endY = yCells - int(std::floor(hiddenTop / height * float(yCells))) - 1;
    ShowRange(numbers_, startX, startY, endX, endY);
    // Alpha is 0 at the threshold and reaches 1 at 80 % of the way to full size. With a threshold
    // of 20 and a full size of 100, a cell of 60 gives 40 / 64 = 0.625 and one of 84 gives 1.
    alpha = (cell - minCellSizeForNumbers_) / ((maxCellSize - minCellSizeForNumbers_) * kFadeSpan);
  } else {
    // An end before the start is an empty range, so no cell is numbered.
    ShowRange(numbers_, 0, 0, -1, -1);
  }
  // Above 1 the numbers are simply opaque.
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  textColor_.a = alpha;
  // Numbers and grid lines share one alpha, so they appear and vanish together.
  if (pictureGridLines_) pictureGridLines_->alpha = alpha;
  numbers_->color = textColor_;
}

void NumbersAndMagnifier::ReleaseUpdates() {
  // Holds nest: after two of them the first release only counts down and the second refreshes. A
  // release with no hold open does nothing.
  if (holds_ > 0 && --holds_ == 0) UpdateNumbers();
}

// The element stays off until the next ShowPicture enables it again.
void NumbersAndMagnifier::HideNumbers() {
  if (numbers_) numbers_->SetEnabled(false);
}

// Rows count from the bottom but the text hangs from the top left, so it is placed at the center
// of the cell in column startX and row endY. With cells of 100, 30 rows, startX 2 and endY 24,
// that is x = 250 and y = -(50 + 100 * 5) = -550. The open picture stands in when the element has
// none of its own.
void NumbersAndMagnifier::ShowRange(ColorNumbersText* numbersText, int startX, int startY,
                                    int endX, int endY) {
  if (!numbersText) return;
  PictureInformation* picture =
      numbersText->PictureInfo ? numbersText->PictureInfo : screen_.OpenPicture();
  const int yCells = picture ? picture->YCells() : 0;
  const float cellSize = screen_.CellSize();
  numbersText->StartX = startX;
  numbersText->StartY = startY;
  numbersText->EndX = endX;
  numbersText->EndY = endY;
  numbersText->CellSize = cellSize;
  numbersText->node()->rect.anchoredPosition = {
      cellSize * float(startX) + cellSize / 2.0f,
      -(cellSize / 2.0f + cellSize * float(yCells - 1 - endY))};
  numbersText->SetVerticesDirty();
}

// ---- the glass

void NumbersAndMagnifier::ShowMagnifier(Vec2 screenPosition, Color frameColor) {
  if (!magnifierEnabled_ || !glass_ || !magnifierContent_) return;
  if (glassFrame_) glassFrame_->color = frameColor;
  glass_->SetActive(true);
  PlaceMagnifier(screenPosition);
}

// Moves are ignored while the glass is hidden, so ShowMagnifier has to come first in a drag.
void NumbersAndMagnifier::MoveMagnifier(Vec2 screenPosition) {
  if (magnifierEnabled_ && MagnifierShown()) PlaceMagnifier(screenPosition);
}

void NumbersAndMagnifier::HideMagnifier() {
  if (glass_) glass_->SetActive(false);
}

bool NumbersAndMagnifier::MagnifierShown() const { return glass_ && glass_->activeSelf(); }

void NumbersAndMagnifier::ShowSelection(const TexturePtr& selectionTexture) {
  if (magnifierEnabled_ && magnifierSelection_) magnifierSelection_->texture = selectionTexture;
}

void NumbersAndMagnifier::ShowSelectedColor(Color color) {
  if (glassCenter_) glassCenter_->color = color;
  if (glassRing_) glassRing_->color = color;
}

void NumbersAndMagnifier::PlaceMagnifier(Vec2 screenPosition) {
  if (!glass_ || !magnifierContent_ || !pictureContent_ || !screen_.OpenPicture()) return;
  // The glass floats above the finger.
  glass_->SetWorldPosition({screenPosition, glass_->worldPosition().z});
  // The offset is added to a position just taken from the finger, so it does not build up from one
  // move to the next.
  glass_->rect.anchoredPosition.y += magnifierOffset_;

  // The touched point of the full-size picture comes to the glass's anchor.
  const Vec2 local = pictureContent_->rect.ScreenToLocal(screenPosition);
  magnifierContent_->rect.anchoredPosition = local * -1.0f;
  const Vec2 contentSize = magnifierContent_->rect.sizeDelta;
  // local is measured from the picture's center, while CellAt counts from the lower left corner,
  // hence the half size. For content of 2000 by 3000, a local point of (300, -200) becomes (1300,
  // 1300).
  const Vec2 p = local + contentSize * 0.5f;
  const Vec2 glass = glass_->rect.size();
  int startX = 0, endX = 0, startY = 0, endY = 0, unused = 0;
  // The range is found by probing the glass's four sides through the touched point. With cells of
  // 100, a glass 400 wide around x = 1300 reaches from 1100 to 1500, that is columns 11 to 15.
  // Sides beyond the picture are clamped to its border cells.
  CellAt({p.x - glass.x / 2.0f, p.y}, contentSize, startX, unused);
  CellAt({p.x + glass.x / 2.0f, p.y}, contentSize, endX, unused);
  CellAt({p.x, p.y + glass.y / 2.0f}, contentSize, unused, endY);
  CellAt({p.x, p.y - glass.y / 2.0f}, contentSize, unused, startY);
  ShowRange(magnifierNumbers_, startX, startY, endX, endY);
  PlaceMagnifierGridLines(startX, startY, endX, endY);
}

void NumbersAndMagnifier::PlaceMagnifierGridLines(int startX, int startY, int endX, int endY) {
  PictureInformation* picture = screen_.OpenPicture();
  if (!magnifierContent_ || !picture || picture->XCells() <= 0) return;
  const float c = magnifierContent_->rect.sizeDelta.x / float(picture->XCells());
  const float halfWidth = screen_.GridLineWidth() / 2.0f;
  // The index runs on from the columns into the rows, so no two lines of one pass share a slot in
  // magnifierGridLines_.
  size_t k = 0;
  for (int col = startX; col <= endX; ++col) {
    PlaceMagnifierGridLine(c * float(col) - halfWidth, /*vertical=*/true, k++);
  }
  for (int row = startY; row <= endY; ++row) {
    PlaceMagnifierGridLine(c * float(row) - halfWidth, /*vertical=*/false, k++);
  }
}

// Lines are kept by index and reused on the next move, so the pool is asked only for an index not
// yet filled or whose line was destroyed. A new line is appended at the end, so indices must be
// requested in rising order from 0.
void NumbersAndMagnifier::PlaceMagnifierGridLine(float pos, bool vertical, size_t index) {
  const bool reused = index < magnifierGridLines_.size();
  Node* line = reused ? magnifierGridLines_[index].get() : nullptr;
  if (line && line->destroyed()) line = nullptr;
  if (!line) {
    // A pooled line can be destroyed under the glass (the pool's objects go
    // when it is cleared); its place is taken by a new one.
    if (!magnifierGridLayer_) return;
    line = screen_.TakeGridLine(magnifierGridLayer_);
    if (!line) return;
    if (reused) {
      magnifierGridLines_[index] = line->Ref();
    } else {
      magnifierGridLines_.push_back(line->Ref());
    }
  }
  // Reused lines are placed again too, because a slot that held a column line may now hold a row
  // line as the range changes.
  screen_.PlaceGridLine(line, pos, vertical);
}

// The position is measured from the content's lower left corner, and contentSize must not be zero.
// With 20 columns over 2000, x = 2000 gives 20 and is clamped to 19, while x = -50 gives -1 and
// becomes 0. Without an open picture both results are 0.
void NumbersAndMagnifier::CellAt(Vec2 localPosition, Vec2 contentSize, int& xCell, int& yCell) {
  PictureInformation* picture = screen_.OpenPicture();
  const int xCells = picture ? picture->XCells() : 0;
  const int yCells = picture ? picture->YCells() : 0;
  xCell = int(std::floor(localPosition.x / contentSize.x * float(xCells)));
  yCell = int(std::floor(localPosition.y / contentSize.y * float(yCells)));
  // A point on the right or top border belongs to the last column or row.
  xCell = std::clamp(xCell, 0, std::max(xCells - 1, 0));
  yCell = std::clamp(yCell, 0, std::max(yCells - 1, 0));
}

}  // namespace tinto
