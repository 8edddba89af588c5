// The photo converter written the obvious way, as a yardstick for the fast
// one: every entry keeps its full list of distances to all other entries,
// sorted with ColorDiffComparer, and the map is a vector of slots with a
// stack of freed ones. Slow (cubic in the number of colors at worst) and
// meant for tests only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "model/palette_item.h"
#include "platform/core/color.h"

namespace tinto::plain {

using ItemPtr = std::shared_ptr<PaletteItem>;

struct Diff {
  float diff;
  const PaletteItem* item;
};

struct Entry {
  ItemPtr paletteItem;
  std::vector<Diff> diffs;
};

class Palette {
 public:
  int Count() const;
  // Slot of the entry with exactly this color, -1 when there is none.
  int FindSlot(Color color) const;
  ItemPtr ItemAt(int slot) const { return slots[size_t(slot)]->paletteItem; }

  void AddPaletteItem(PaletteItem item);
  void MergePaletteItems(ItemPtr paletteItem1, ItemPtr paletteItem2);
  // The items in map order.
  std::vector<PaletteItem> Items() const;

  ItemPtr closestPaletteItem1;
  ItemPtr closestPaletteItem2;
  float closestPaletteItemDiff = 0.0f;

 private:
  void ChoosePair();
  int FindSlotOf(const PaletteItem* item) const;
  void Remove(const ItemPtr& item);

  std::vector<std::optional<Entry>> slots;
  std::vector<int> freed;
  int count = 0;
};

Color Quantize(Color pixel);

// Scan and reduction of a size x size image, pixel (x, y) at x + y * size.
std::vector<PaletteItem> Convert(const std::vector<Color>& pixels, int size, int maxPaletteSize,
                                 float minPaletteDiff);

}  // namespace tinto::plain
