// The numbers in the cells of a picture. One text element lays out the
// eleven characters " 0123456789" and then builds its own geometry by
// copying the digit quads to the center of every cell in its range, so
// tens of thousands of cells never need a text element or a text layout
// each. Only the range given (the visible cells) is built; a number of two
// or more digits is centered on the cell as a whole with LetterSpacing
// between its digits. Blank cells and correctly colored cells get nothing.
//
// The element sits at the center of the range's top-left cell (StartX,
// EndY); rows below it go down by CellSize. It rebuilds in the frame's
// layout pass after SetVerticesDirty, so many range changes in one frame
// cost one rebuild. When the font's layout does not give the ten digit
// quads, or no picture is set, the element shows its plain text.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/ui/text.h"

namespace tinto {

class PictureInformation;

class ColorNumbersText : public Text {
  TINTO_COMPONENT(ColorNumbersText)

  // The laid-out string: the space, then the digits 0 to 9.
  static constexpr const char* kCharacters = " 0123456789";
  // A number has at most this many digits (an int's).
  static constexpr int kMaxDigits = 10;
  using Digits = std::array<int, kMaxDigits>;

  ColorNumbersText();

  PictureInformation* PictureInfo = nullptr;
  // Inclusive range of columns and rows; end below start draws nothing.
  int StartX = 0;
  int StartY = 0;
  int EndX = -1;
  int EndY = -1;
  // Distance between cell centers in the element's units.
  float CellSize = 120.0f;
  // Gap between the digits of a multi-digit number.
  float LetterSpacing = 0.0f;

  // Asks for a rebuild before the next draw.
  void SetVerticesDirty() { dirty_ = true; }
  bool verticesDirty() const { return dirty_; }
  // Builds the geometry now (the layout pass calls it when dirty).
  void OnPopulateMesh();
  // 0 for a blank or colored cell, else the palette index + 1.
  int GetNumber(int x, int y) const;
  // The decimal digits of number, least significant first; 0 gives one 0.
  // Returns how many were written.
  static int GetDigits(int number, Digits& digits);
  // Appends the number's quads for cell (x, y); characterStream holds the
  // laid-out glyphs, six vertices each, digit d at glyph d.
  void AddVertices(int x, int y, std::span<const int> digits,
                    std::span<const TextVertex> characterStream, std::vector<TextVertex>& stream);

 protected:
  void OnLayout() override;

 private:
  bool dirty_ = true;
  // The fallback is logged once, not on every pan step.
  bool fallbackLogged_ = false;
  // The glyph layout of kCharacters and the geometry under construction;
  // both keep their storage from one rebuild to the next.
  TextGeometry glyphs_;
  std::vector<TextVertex> stream_;
};

}  // namespace tinto
