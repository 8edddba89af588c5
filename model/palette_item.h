// One palette color together with the cells that carry it. The photo
// converter grows and merges these while it reduces a photo's colors, and
// the picture file writer turns a list of them into a grid and a palette.
#pragma once

#include <vector>

#include "platform/core/color.h"

namespace tinto {

class PaletteItem {
 public:
  PaletteItem() = default;
  explicit PaletteItem(Color c);
  PaletteItem(Color c, int xPixel, int yPixel);

  void AddCoords(int x, int y);
  void AddCoords(const std::vector<int>& x, const std::vector<int>& y);

  // Absorbs the other item: the color becomes the cell-weighted mean of both
  // (alpha 1) and the other's cells are appended.
  void Merge(const PaletteItem& paletteItem);
  // A new item holding paletteItem1 merged with paletteItem2; neither input changes.
  static PaletteItem Merge(const PaletteItem& paletteItem1, const PaletteItem& paletteItem2);

  int CellCount() const { return static_cast<int>(xCoords.size()); }

  Color color;
  std::vector<int> xCoords;
  std::vector<int> yCoords;
};

}  // namespace tinto
