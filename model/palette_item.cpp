// PaletteItem: cell lists and the weighted color merge.
#include "model/palette_item.h"

#include <algorithm>

namespace tinto {

PaletteItem::PaletteItem(Color c) : color(c) {}

PaletteItem::PaletteItem(Color c, int xPixel, int yPixel) : color(c) {
  AddCoords(xPixel, yPixel);
}

void PaletteItem::AddCoords(int x, int y) {
  xCoords.push_back(x);
  yCoords.push_back(y);
}

void PaletteItem::AddCoords(const std::vector<int>& x, const std::vector<int>& y) {
  // Cells come in pairs; an unmatched tail of either list has no partner cell.
  const size_t n = std::min(x.size(), y.size());
  xCoords.insert(xCoords.end(), x.begin(), x.begin() + static_cast<long>(n));
  yCoords.insert(yCoords.end(), y.begin(), y.begin() + static_cast<long>(n));
}

void PaletteItem::Merge(const PaletteItem& paletteItem) {
  const float m = static_cast<float>(CellCount());
  const float k = static_cast<float>(paletteItem.CellCount());
  // Two items without cells have no weights; keep this color rather than 0/0.
  if (m + k > 0.0f) {
    const float wa = m / (m + k);
    const float wb = k / (m + k);
    color = Color(wa * color.r + wb * paletteItem.color.r, wa * color.g + wb * paletteItem.color.g,
                  wa * color.b + wb * paletteItem.color.b, 1.0f);
  }
  AddCoords(paletteItem.xCoords, paletteItem.yCoords);
}

PaletteItem PaletteItem::Merge(const PaletteItem& paletteItem1, const PaletteItem& paletteItem2) {
  PaletteItem merged = paletteItem1;
  merged.Merge(paletteItem2);
  return merged;
}

}  // namespace tinto
