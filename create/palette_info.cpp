// PaletteInfo: slot bookkeeping, nearest partners and the choice of the pair
// to merge next.
#include "create/palette_info.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "create/color_diff_comparer.h"

namespace tinto {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Squared, this overflows to infinity, so a free slot is never anyone's nearest.
constexpr float kFarAway = 1e30f;
// A free slot's nearest distance: it compares false with everything, so the
// tight loops need no test for free slots.
constexpr float kNoDiff = std::numeric_limits<float>::quiet_NaN();

// The smallest of n values that are never NaN (NaN values are skipped). Four
// running minima keep the loop from waiting on itself; without NaNs the
// minimum does not depend on the order it is taken in.
float Smallest(const float* values, size_t n) {
  float m0 = kInfinity, m1 = kInfinity, m2 = kInfinity, m3 = kInfinity;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    m0 = values[i] < m0 ? values[i] : m0;
    m1 = values[i + 1] < m1 ? values[i + 1] : m1;
    m2 = values[i + 2] < m2 ? values[i + 2] : m2;
    m3 = values[i + 3] < m3 ? values[i + 3] : m3;
  }
  for (; i < n; ++i) m0 = values[i] < m0 ? values[i] : m0;
  m0 = m1 < m0 ? m1 : m0;
  m2 = m3 < m2 ? m3 : m2;
  return m2 < m0 ? m2 : m0;
}

}  // namespace

size_t PaletteInfo::ColorKeyHash::operator()(const ColorKey& k) const {
  uint64_t h = k.r;
  h = h * 0x9E3779B97F4A7C15ull ^ k.g;
  h = h * 0x9E3779B97F4A7C15ull ^ k.b;
  return size_t(h ^ (h >> 29));
}

PaletteInfo::ColorKey PaletteInfo::KeyOf(Color color) {
  ColorKey key{};
  std::memcpy(&key.r, &color.r, sizeof key.r);
  std::memcpy(&key.g, &color.g, sizeof key.g);
  std::memcpy(&key.b, &color.b, sizeof key.b);
  return key;
}

PaletteInfo::PaletteInfo(int expectedEntries) {
  const size_t n = expectedEntries > 0 ? size_t(expectedEntries) : 0;
  entries.reserve(n);
  red.reserve(n);
  green.reserve(n);
  blue.reserve(n);
  nearest.reserve(n);
  nearestDiff.reserve(n);
  used.reserve(n);
  rowDiffs.reserve(n);
  slotByColor.reserve(n);
}

int PaletteInfo::FindSlot(Color color) const {
  auto it = slotByColor.find(KeyOf(color));
  return it == slotByColor.end() ? -1 : it->second;
}

int PaletteInfo::TakeSlot() {
  if (!freeSlots.empty()) {
    const int slot = freeSlots.back();
    freeSlots.pop_back();
    return slot;
  }
  entries.emplace_back();
  red.push_back(kFarAway);
  green.push_back(kFarAway);
  blue.push_back(kFarAway);
  nearest.push_back(-1);
  nearestDiff.push_back(kNoDiff);
  used.push_back(0);
  rowDiffs.push_back(kInfinity);
  return int(entries.size()) - 1;
}

void PaletteInfo::FreeSlot(int slot) {
  const size_t s = size_t(slot);
  slotByColor.erase(KeyOf(Color(red[s], green[s], blue[s])));
  entries[s] = PaletteItemInfo{};
  red[s] = green[s] = blue[s] = kFarAway;
  nearest[s] = -1;
  nearestDiff[s] = kNoDiff;
  used[s] = 0;
  --count;
  freeSlots.push_back(slot);
}

void PaletteInfo::ComputeRow(int slot) {
  const size_t n = entries.size();
  const float r = red[size_t(slot)], g = green[size_t(slot)], b = blue[size_t(slot)];
  const float* reds = red.data();
  const float* greens = green.data();
  const float* blues = blue.data();
  float* out = rowDiffs.data();
  // The same operations, in the same order, as TextureUtilities::GetColorDiff2.
  for (size_t f = 0; f < n; ++f) {
    const float dr = r - reds[f];
    const float dg = g - greens[f];
    const float db = b - blues[f];
    out[f] = std::sqrt(dr * dr + dg * dg + db * db);
  }
  out[size_t(slot)] = kInfinity;
}

void PaletteInfo::FindNearest(int slot) {
  const size_t n = entries.size();
  const float* diffs = rowDiffs.data();
  const float bestDiff = Smallest(diffs, n);
  int best = -1;
  if (bestDiff < kInfinity) {
    // Among the partners at that distance the head is the one that entered
    // the list last: partners that joined later entered when they joined,
    // earlier ones together, in slot order, when this entry joined.
    const uint32_t ownAdded = entries[size_t(slot)].added;
    uint64_t bestEntered = 0;
    for (size_t f = 0; f < n; ++f) {
      if (diffs[f] != bestDiff) continue;
      const uint32_t added = entries[f].added;
      const uint64_t entered = added > ownAdded ? uint64_t(added) << 32 : uint64_t(f);
      if (best < 0 || ColorDiffComparer::Before(bestDiff, entered, bestDiff, bestEntered)) {
        best = int(f);
        bestEntered = entered;
      }
    }
  }
  nearest[size_t(slot)] = best;
  nearestDiff[size_t(slot)] = bestDiff;
}

// Every entry in slot order whose nearest distance is strictly smaller than
// the chosen one takes over, so the winner is the first entry of smallest
// nearest distance, and only if that beats the pair already chosen.
void PaletteInfo::ChoosePair() {
  const size_t n = entries.size();
  const float* diffs = nearestDiff.data();
  const float smallest = Smallest(diffs, n);
  if (!(smallest < kInfinity)) return;
  size_t first = 0;
  while (diffs[first] != smallest) ++first;
  if (closestPaletteItem1 < 0 || smallest < closestPaletteItemDiff) {
    closestPaletteItem1 = int(first);
    closestPaletteItem2 = nearest[first];
    closestPaletteItemDiff = smallest;
  }
}

void PaletteInfo::RecomputeLostRows() {
  for (int slot : lostRows) {
    if (!used[size_t(slot)]) continue;
    ComputeRow(slot);
    FindNearest(slot);
  }
  lostRows.clear();
}

int PaletteInfo::AddPaletteItem(PaletteItem paletteItem) {
  const int slot = TakeSlot();
  const size_t s = size_t(slot);
  const Color color = paletteItem.color;
  entries[s].paletteItem = std::move(paletteItem);
  entries[s].added = ++joined;
  red[s] = color.r;
  green[s] = color.g;
  blue[s] = color.b;
  used[s] = 1;
  slotByColor[KeyOf(color)] = slot;
  ++count;

  ComputeRow(slot);
  // The newcomer entered every other list last, so it heads each list whose
  // head is not strictly nearer. Free slots hold no distance and never take
  // it; lists that lost their head are found again below anyway.
  const size_t n = entries.size();
  const float* diffs = rowDiffs.data();
  float* heads = nearestDiff.data();
  int* partners = nearest.data();
  for (size_t f = 0; f < n; ++f) {
    const bool take = diffs[f] <= heads[f];
    heads[f] = take ? diffs[f] : heads[f];
    partners[f] = take ? slot : partners[f];
  }
  FindNearest(slot);
  RecomputeLostRows();
  if (count > 1) ChoosePair();
  return slot;
}

void PaletteInfo::MergePaletteItems(int slot1, int slot2) {
  closestPaletteItem1 = -1;
  closestPaletteItem2 = -1;
  PaletteItem merged = std::move(entries[size_t(slot1)].paletteItem);
  merged.Merge(entries[size_t(slot2)].paletteItem);
  // Both keys go before the merged one is looked up: a heavy item merged with
  // a light, very near one can keep its color exactly.
  FreeSlot(slot1);
  FreeSlot(slot2);

  const size_t n = entries.size();
  for (size_t f = 0; f < n; ++f) {
    if (used[f] && (nearest[f] == slot1 || nearest[f] == slot2)) lostRows.push_back(int(f));
  }

  const int existing = FindSlot(merged.color);
  if (existing < 0) {
    AddPaletteItem(std::move(merged));
    return;
  }
  // A merge landed exactly on another entry's color: that entry takes the
  // cells, so the map keeps one entry per color.
  entries[size_t(existing)].paletteItem.AddCoords(merged.xCoords, merged.yCoords);
  RecomputeLostRows();
  if (count > 1) ChoosePair();
}

std::vector<PaletteItem> PaletteInfo::TakeItems() {
  std::vector<PaletteItem> items;
  items.reserve(size_t(count));
  for (size_t s = 0; s < entries.size(); ++s) {
    if (used[s]) items.push_back(std::move(entries[s].paletteItem));
  }
  *this = PaletteInfo();
  return items;
}

}  // namespace tinto
