// The numbers in the cells of the open picture and the magnifying glass that
// follows a coloring drag. The numbers are one element on top of the
// picture's layers that draws only the visible cells, and fades in (with the
// picture's grid lines) as the cells grow past a size. The glass shows the
// picture around the finger at full cell size, with its own selection
// overlay, colored layer, numbers and grid lines (taken from the picture
// area's pool and reused by index).
//
// The coloring screen holds this part, builds its layers once, shows each
// picture it opens and tells it when the view or the cells change.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/gfx/texture.h"
#include "platform/scene/node.h"

namespace tinto {

class AlphaGroup;
class ColorNumbersText;
class Font;
class Image;
class Mask;
class PictureInformation;
class PictureScrollArea;
class RawImage;
class WiringCheck;

class NumbersAndMagnifier {
 public:
  // What the numbers and the glass ask of the coloring screen.
  class Screen {
   public:
    // The open picture; null when none is.
    virtual PictureInformation* OpenPicture() = 0;
    virtual PictureScrollArea* ScrollArea() = 0;
    // A cell's side in the picture's content at full size, and a grid
    // line's width.
    virtual float CellSize() const = 0;
    virtual float GridLineWidth() const = 0;
    // A grid line from the picture area's pool, placed under parent; null
    // when there is no pool.
    virtual Node* TakeGridLine(Node* parent) = 0;
    // Places a line at pos along the content, vertical or horizontal.
    virtual void PlaceGridLine(Node* line, float pos, bool vertical) = 0;

   protected:
    ~Screen() = default;
  };

  explicit NumbersAndMagnifier(Screen& screen) : screen_(screen) {}
  NumbersAndMagnifier(const NumbersAndMagnifier&) = delete;
  NumbersAndMagnifier& operator=(const NumbersAndMagnifier&) = delete;

  // ---- set-up by the screen configuration

  // The glass, the container its layers go in, its frame (tinted with the
  // look), and the two images that show the selected color.
  void SetMagnifier(Node* glass, Node* container, Image* frame, Image* center, Image* ring);
  // The numbers' font and color, used when the layers are built.
  void SetTextFont(std::string fontName) { fontName_ = std::move(fontName); }
  void SetTextColor(Color color) { textColor_ = color; }
  Color TextColor() const { return textColor_; }
  void SetMagnifierEnabled(bool enabled) { magnifierEnabled_ = enabled; }
  bool MagnifierEnabled() const { return magnifierEnabled_; }
  // How far above the finger the glass floats.
  float MagnifierOffset() const { return magnifierOffset_; }
  // Logs the references left unset.
  void Check(WiringCheck& check) const;
  // Builds the numbers element as the top layer of the picture content, and
  // the glass's own layers when the screen has one. gridLines is the
  // picture's grid-line layer, which fades with the numbers.
  void CreateLayers(Node* pictureContent, AlphaGroup* gridLines);
  // Both numbers elements draw with this font (tests and benchmarks).
  void UseFont(Font* font);

  // ---- the open picture

  // The picture area was fitted: number this picture, and size the glass's
  // content to the full-size picture with its colored and mask textures.
  void ShowPicture(PictureInformation& picture, float contentWidth, float contentHeight,
                   const TexturePtr& colored, const TexturePtr& mask);
  // The numbers of the visible cells and the fade of numbers and grid lines.
  void UpdateNumbers();
  // While held (a fill colors many cells), updates wait; the last release
  // updates once.
  void HoldUpdates() { ++holds_; }
  void ReleaseUpdates();
  // The picture is finished: no numbers until the next picture is shown.
  void HideNumbers();
  // The picture is being cleared: the glass's grid lines go back.
  void Clear() { magnifierGridLines_.clear(); }

  // ---- the glass

  void ShowMagnifier(Vec2 screenPosition, Color frameColor);
  void MoveMagnifier(Vec2 screenPosition);
  void HideMagnifier();
  bool MagnifierShown() const;
  // The selected color changed: the glass shows its overlay and its color.
  void ShowSelection(const TexturePtr& selectionTexture);
  void ShowSelectedColor(Color color);

  // ---- what the tests look at

  ColorNumbersText* numbersText() const { return numbers_; }
  ColorNumbersText* magnifierNumbersText() const { return magnifierNumbers_; }
  Node* magnifierContent() const { return magnifierContent_; }
  Node* magnifierGridLineLayer() const { return magnifierGridLayer_; }
  std::span<const NodeRef> magnifierGridLines() const { return magnifierGridLines_; }

 private:
  ColorNumbersText* CreateNumbersText(Node* parent) const;
  void CreateMagnifierLayers();
  void PlaceMagnifier(Vec2 screenPosition);
  // Points numbersText at the cells from (startX, startY) to (endX, endY).
  void ShowRange(ColorNumbersText* numbersText, int startX, int startY, int endX, int endY);
  void PlaceMagnifierGridLines(int startX, int startY, int endX, int endY);
  void PlaceMagnifierGridLine(float pos, bool vertical, size_t index);
  // The cell under a point of the content (origin at its lower-left corner).
  void CellAt(Vec2 localPosition, Vec2 contentSize, int& xCell, int& yCell);

  Screen& screen_;
  // The references.
  Node* glass_ = nullptr;
  Node* glassContainer_ = nullptr;
  Image* glassFrame_ = nullptr;
  Image* glassCenter_ = nullptr;
  Image* glassRing_ = nullptr;
  // The tuning.
  std::string fontName_;
  int fontSize_ = 65;
  int letterSpacing_ = 0;
  Color textColor_ = Color::Black();
  // Numbers show once a cell is at least this big on the screen.
  float minCellSizeForNumbers_ = 40.0f;
  bool magnifierEnabled_ = true;
  float magnifierOffset_ = 100.0f;
  // The picture's layers this part draws on or fades.
  Node* pictureContent_ = nullptr;
  AlphaGroup* pictureGridLines_ = nullptr;
  ColorNumbersText* numbers_ = nullptr;
  // The glass's own layers.
  Node* magnifierContent_ = nullptr;
  Mask* magnifierMask_ = nullptr;
  RawImage* magnifierMaskImage_ = nullptr;
  RawImage* magnifierSelection_ = nullptr;
  RawImage* magnifierColored_ = nullptr;
  ColorNumbersText* magnifierNumbers_ = nullptr;
  Node* magnifierGridLayer_ = nullptr;
  // The grid lines the glass took from the pool, reused by index.
  std::vector<NodeRef> magnifierGridLines_;
  int holds_ = 0;
};

}  // namespace tinto
