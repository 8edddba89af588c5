// The yardstick converter: each step as the conversion is described, with
// nothing cached and nothing skipped.
#include "tests/create/plain_conversion.h"

#include <algorithm>

#include "create/color_diff_comparer.h"
#include "model/texture_utilities.h"

namespace tinto::plain {
namespace {

// The list is sorted, so the new pair goes before the first distance it
// does not come after.
void Insert(std::vector<Diff>& diffs, float diff, const PaletteItem* item) {
  const ColorDiffComparer comparer;
  // An equal distance does not stop the search from landing in front of it, so among ties the item
  // added last heads the list.
  auto at = std::partition_point(diffs.begin(), diffs.end(), [&](const Diff& existing) {
    return comparer.Compare(diff, existing.diff) > 0;
  });
  diffs.insert(at, Diff{diff, item});
}

// Stops at the first match, since a list holds each other item once, and erasing keeps the rest
// sorted.
void EraseItem(std::vector<Diff>& diffs, const PaletteItem* item) {
  const Diff* data = diffs.data();
  for (size_t i = 0, n = diffs.size(); i < n; ++i) {
    if (data[i].item == item) {
      diffs.erase(diffs.begin() + long(i));
      return;
    }
  }
}

// Alpha takes no part, and the match is exact rather than within a tolerance.
bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

int Palette::Count() const { return count; }

int Palette::FindSlot(Color color) const {
  for (size_t s = 0; s < slots.size(); ++s) {
    if (slots[s] && SameColor(slots[s]->paletteItem->color, color)) return int(s);
  }
  return -1;
}

void Palette::AddPaletteItem(PaletteItem item) {
  // The item lives on the heap, so the raw pointers in the diff lists stay good when the vector
  // grows and moves its entries.
  Entry added{std::make_shared<PaletteItem>(std::move(item)), {}};
  for (auto& e : slots) {
    if (!e) continue;
    const float d = TextureUtilities::GetColorDiff2(added.paletteItem->color, e->paletteItem->color);
    Insert(added.diffs, d, e->paletteItem.get());
    Insert(e->diffs, d, added.paletteItem.get());
  }
  if (freed.empty()) {
    slots.push_back(std::move(added));
  } else {
    // The slot freed last is filled first: after a merge empties slots 2 and then 5, the merged
    // item lands in 5 and 2 stays open. This decides the map order.
    slots[size_t(freed.back())] = std::move(added);
    freed.pop_back();
  }
  ++count;
  // A lone entry has an empty list, and ChoosePair reads the front of each.
  if (Count() > 1) ChoosePair();
}

int Palette::FindSlotOf(const PaletteItem* item) const {
  for (size_t s = 0; s < slots.size(); ++s) {
    if (slots[s] && slots[s]->paletteItem.get() == item) return int(s);
  }
  return -1;
}

// A pair already held stays unless a strictly smaller distance turns up, so ties go to the lowest
// slot. After a removal the caller must have cleared the pair, or a merged item could remain
// chosen.
void Palette::ChoosePair() {
  for (auto& e : slots) {
    if (!e) continue;
    const float k = e->diffs.front().diff;
    if (!closestPaletteItem1 || k < closestPaletteItemDiff) {
      closestPaletteItem1 = e->paletteItem;
      closestPaletteItem2 = ItemAt(FindSlotOf(e->diffs.front().item));
      closestPaletteItemDiff = k;
    }
  }
}

void Palette::Remove(const ItemPtr& item) {
  for (size_t s = 0; s < slots.size(); ++s) {
    if (slots[s] && slots[s]->paletteItem == item) {
      slots[s].reset();
      freed.push_back(int(s));
      --count;
      return;
    }
  }
}

// The pointers come by value to keep both items alive once their slots are emptied. Their
// distances must leave the other lists before a new pair is chosen, because FindSlotOf would
// return -1 for a removed item.
void Palette::MergePaletteItems(ItemPtr paletteItem1, ItemPtr paletteItem2) {
  Remove(paletteItem1);
  Remove(paletteItem2);
  for (auto& e : slots) {
    if (!e) continue;
    EraseItem(e->diffs, paletteItem1.get());
    EraseItem(e->diffs, paletteItem2.get());
  }
  PaletteItem merged = PaletteItem::Merge(*paletteItem1, *paletteItem2);
  const int existing = FindSlot(merged.color);
  if (existing < 0) {
    AddPaletteItem(std::move(merged));
    return;
  }
  // The merged color is already present, so its cells join that entry and the count drops by two
  // instead of one.
  slots[size_t(existing)]->paletteItem->AddCoords(merged.xCoords, merged.yCoords);
  if (Count() > 1) ChoosePair();
}

std::vector<PaletteItem> Palette::Items() const {
  std::vector<PaletteItem> items;
  for (const auto& e : slots) {
    if (e) items.push_back(*e->paletteItem);
  }
  return items;
}

Color Quantize(Color pixel) {
  // Clears the low four bits: 0.5 becomes 127, then 112, and 1.0 becomes 240, leaving 16 levels a
  // channel.
  auto channel = [](float v) { return float(int(v * 255.0f) & ~15) / 255.0f; };
  return Color(channel(pixel.r), channel(pixel.g), channel(pixel.b), 1.0f);
}

std::vector<PaletteItem> Convert(const std::vector<Color>& pixels, int size, int maxPaletteSize,
                                 float minPaletteDiff) {
  Palette palette;
  for (int x = 0; x < size; ++x) {
    for (int y = 0; y < size; ++y) {
      const Color color = Quantize(pixels[size_t(x + y * size)]);
      const int slot = palette.FindSlot(color);
      if (slot >= 0) {
        palette.ItemAt(slot)->AddCoords(x, y);
      } else {
        palette.AddPaletteItem(PaletteItem(color, x, y));
      }
    }
  }
  for (;;) {
    const int count = palette.Count();
    // Below two entries the stored distance may be stale, so it is not consulted; a minimum of
    // zero turns the distance test off.
    if (count <= maxPaletteSize &&
        (minPaletteDiff == 0.0f || count < 2 || palette.closestPaletteItemDiff >= minPaletteDiff)) {
      break;
    }
    ItemPtr item1 = std::move(palette.closestPaletteItem1);
    ItemPtr item2 = std::move(palette.closestPaletteItem2);
    palette.closestPaletteItem1.reset();
    palette.closestPaletteItem2.reset();
    palette.MergePaletteItems(item1, item2);
  }
  return palette.Items();
}

}  // namespace tinto::plain
