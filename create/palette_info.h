// PaletteInfo: the working palette of the photo converter, a map from exact
// color to entry that is enumerated in slot order. A new entry takes the
// most recently freed slot, else a new one at the end, so the order of the
// finished palette (and every tie-break) depends on the history of merges.
//
// Each entry's list of distances to all other entries, kept sorted by
// ColorDiffComparer, is represented by its head alone: the nearest other
// entry, and among equal distances the one that entered the list last. A
// partner that joined the map after the entry entered its list when it joined;
// partners that were there before entered, in slot order, when the entry
// joined. Heads are updated when an entry joins and recomputed only for
// entries whose head left the map; in color space a color is the nearest of
// only a handful of others, so a merge recomputes few heads, and a 4096-color
// reduction takes milliseconds instead of the billions of steps of the sorted
// lists. Distances are computed again from the colors rather than stored.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "create/palette_item_info.h"
#include "model/palette_item.h"

namespace tinto {

class PaletteInfo {
 public:
  // Room for this many entries without growing (the distinct colors of the input).
  explicit PaletteInfo(int expectedEntries = 0);

  int Count() const { return count; }
  // Slot of the entry with exactly this color, -1 when there is none.
  int FindSlot(Color color) const;
  PaletteItem& ItemAt(int slot) { return entries[size_t(slot)].paletteItem; }

  // Adds an entry for a color the map does not hold yet, updates the nearest
  // partners, and then, with more than one entry, the chosen pair: every entry
  // in slot order whose nearest distance is strictly smaller than the chosen
  // one (or the first entry when no pair is chosen) takes over. Returns its slot.
  int AddPaletteItem(PaletteItem paletteItem);

  // Clears the chosen pair and replaces the entries in slot1 and slot2 by the
  // cell-weighted merge of both, which takes slot2's place and chooses the
  // pair afresh. When the merged color is already the key of another entry,
  // that entry absorbs the merged cells instead (appended after its own): it
  // keeps its color, its slot and its distances, both slots stay free (slot2
  // is handed out next), and the pair is chosen afresh over the map.
  void MergePaletteItems(int slot1, int slot2);

  // Moves the items out in slot order; the map is empty afterwards.
  std::vector<PaletteItem> TakeItems();

  // The pair chosen for the next merge (slots, -1 when cleared) and its distance.
  int closestPaletteItem1 = -1;
  int closestPaletteItem2 = -1;
  float closestPaletteItemDiff = 0.0f;

 private:
  int TakeSlot();
  void FreeSlot(int slot);
  // Squared distances from slot's color to every slot, written to rowSquares
  // (free slots and slot itself read as infinity); returns the smallest.
  float ComputeRow(int slot);
  // Finds the head of slot's list from rowSquares and their smallest.
  void FindNearest(int slot, float smallestSquare);
  void ChoosePair();
  // Finds the heads again of the lists whose head left the map.
  void RecomputeLostRows();

  std::vector<PaletteItemInfo> entries;
  // Columns per slot, read by the tight loops. A free slot holds a color so
  // far away that every distance to it is infinite.
  std::vector<float> red, green, blue;
  // The head of each slot's list: partner slot and distance (-1 and NaN for
  // a free slot, -1 and infinity for an entry alone in the map).
  std::vector<int> nearest;
  std::vector<float> nearestDiff;
  // The largest square whose root is at most the head's distance: a square
  // at or below it is at least as near as the head.
  std::vector<float> headLimit;
  std::vector<uint8_t> used;
  std::vector<int> lostRows;
  std::vector<float> rowSquares;
  std::vector<int> freeSlots;
  struct ColorKey {
    uint32_t r, g, b;
    bool operator==(const ColorKey&) const = default;
  };
  struct ColorKeyHash {
    size_t operator()(const ColorKey& k) const;
  };
  static ColorKey KeyOf(Color color);
  std::unordered_map<ColorKey, int, ColorKeyHash> slotByColor;
  int count = 0;
  uint32_t joined = 0;
};

}  // namespace tinto
