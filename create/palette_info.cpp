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

// The tight loops below run four lanes at a time through the compiler's
// vector types (SSE on the desktop, NEON on a phone): the compiler does not
// vectorize loops that branch or stop early by itself. Every lane does the
// same float operation the plain loop would, so results are bit for bit the
// same.
using Floats = float __attribute__((vector_size(16)));
using Ints = int __attribute__((vector_size(16)));
constexpr size_t kLanes = 4;

Floats LoadFloats(const float* p) {
  Floats v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
Ints LoadInts(const int* p) {
  Ints v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
bool AnyLane(Ints mask) { return (mask[0] | mask[1] | mask[2] | mask[3]) != 0; }

// The smallest of n values, NaN values skipped (a NaN never compares
// smaller). Without NaNs the minimum does not depend on the order it is
// taken in.
float Smallest(const float* values, size_t n) {
  Floats m0 = {kInfinity, kInfinity, kInfinity, kInfinity};
  Floats m1 = m0;
  size_t i = 0;
  for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
    const Floats a = LoadFloats(values + i);
    const Floats b = LoadFloats(values + i + kLanes);
    m0 = a < m0 ? a : m0;
    m1 = b < m1 ? b : m1;
  }
  m0 = m1 < m0 ? m1 : m0;
  float m = kInfinity;
  for (size_t lane = 0; lane < kLanes; ++lane) m = m0[lane] < m ? m0[lane] : m;
  for (; i < n; ++i) m = values[i] < m ? values[i] : m;
  return m;
}

// The first index from `from` on whose value equals `value`, n when none
// does. Blocks are tested whole; only a block that holds a hit is walked.
// The nearest distance is almost always held once, so this is one pass at
// vector speed instead of a compare and a branch per entry.
size_t FirstEqual(const float* values, size_t n, float value, size_t from) {
  size_t i = from;
  for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
    const Ints hits = (LoadFloats(values + i) == value) | (LoadFloats(values + i + kLanes) == value);
    if (AnyLane(hits)) break;
  }
  for (; i < n; ++i) {
    if (values[i] == value) return i;
  }
  return n;
}

// The first index from `from` on whose value is at most `limit`, n when none is.
size_t FirstAtMost(const float* values, size_t n, float limit, size_t from) {
  size_t i = from;
  for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
    const Ints hits = (LoadFloats(values + i) <= limit) | (LoadFloats(values + i + kLanes) <= limit);
    if (AnyLane(hits)) break;
  }
  for (; i < n; ++i) {
    if (values[i] <= limit) return i;
  }
  return n;
}

// The largest square whose root is at most `distance`: sqrt(x) <= distance
// exactly when x <= SquareLimit(distance), because the root rounds but never
// decreases. Rows hold squares, so comparing them with a distance needs no
// root at all, and equal roots of different squares still count as ties.
float SquareLimit(float distance) {
  if (!(distance < kInfinity)) return distance;  // infinity and NaN stay
  float x = distance * distance;
  while (x > 0.0f && std::sqrt(x) > distance) x = std::nextafter(x, 0.0f);
  for (float up = std::nextafter(x, kInfinity); std::sqrt(up) <= distance;
       up = std::nextafter(x, kInfinity)) {
    x = up;
  }
  return x;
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
  headLimit.reserve(n);
  rowSquares.reserve(n);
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
  headLimit.push_back(kNoDiff);
  used.push_back(0);
  rowSquares.push_back(kInfinity);
  return int(entries.size()) - 1;
}

void PaletteInfo::FreeSlot(int slot) {
  const size_t s = size_t(slot);
  slotByColor.erase(KeyOf(Color(red[s], green[s], blue[s])));
  entries[s] = PaletteItemInfo{};
  red[s] = green[s] = blue[s] = kFarAway;
  nearest[s] = -1;
  nearestDiff[s] = kNoDiff;
  headLimit[s] = kNoDiff;
  used[s] = 0;
  --count;
  freeSlots.push_back(slot);
}

float PaletteInfo::ComputeRow(int slot) {
  const size_t n = entries.size();
  const size_t self = size_t(slot);
  const float r = red[self], g = green[self], b = blue[self];
  const float* reds = red.data();
  const float* greens = green.data();
  const float* blues = blue.data();
  float* out = rowSquares.data();
  // The same operations, in the same order, as TextureUtilities::GetColorDiff2
  // up to its root, which is taken only where a distance is kept. The
  // smallest square is found in the same pass; the entry's own square (0)
  // is left out of it.
  const float ownRed = reds[self];
  red[self] = kFarAway;
  Floats smallest = {kInfinity, kInfinity, kInfinity, kInfinity};
  size_t f = 0;
  for (; f + kLanes <= n; f += kLanes) {
    const Floats dr = r - LoadFloats(reds + f);
    const Floats dg = g - LoadFloats(greens + f);
    const Floats db = b - LoadFloats(blues + f);
    const Floats square = dr * dr + dg * dg + db * db;
    std::memcpy(out + f, &square, sizeof square);
    smallest = square < smallest ? square : smallest;
  }
  float m = kInfinity;
  for (size_t lane = 0; lane < kLanes; ++lane) m = smallest[lane] < m ? smallest[lane] : m;
  for (; f < n; ++f) {
    const float dr = r - reds[f];
    const float dg = g - greens[f];
    const float db = b - blues[f];
    out[f] = dr * dr + dg * dg + db * db;
    m = out[f] < m ? out[f] : m;
  }
  red[self] = ownRed;
  return m;
}

void PaletteInfo::FindNearest(int slot, float smallestSquare) {
  const size_t n = entries.size();
  const float* squares = rowSquares.data();
  // The root of the smallest square is the smallest root.
  const float bestDiff = std::sqrt(smallestSquare);
  const float limit = SquareLimit(bestDiff);
  int best = -1;
  if (bestDiff < kInfinity) {
    // Among the partners at that distance the head is the one that entered
    // the list last: partners that joined later entered when they joined,
    // earlier ones together, in slot order, when this entry joined.
    const uint32_t ownAdded = entries[size_t(slot)].added;
    uint64_t bestEntered = 0;
    for (size_t f = FirstAtMost(squares, n, limit, 0); f < n;
         f = FirstAtMost(squares, n, limit, f + 1)) {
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
  headLimit[size_t(slot)] = limit;
}

// Every entry in slot order whose nearest distance is strictly smaller than
// the chosen one takes over, so the winner is the first entry of smallest
// nearest distance, and only if that beats the pair already chosen.
void PaletteInfo::ChoosePair() {
  const size_t n = entries.size();
  const float* diffs = nearestDiff.data();
  const float smallest = Smallest(diffs, n);
  if (!(smallest < kInfinity)) return;
  const size_t first = FirstEqual(diffs, n, smallest, 0);
  if (closestPaletteItem1 < 0 || smallest < closestPaletteItemDiff) {
    closestPaletteItem1 = int(first);
    closestPaletteItem2 = nearest[first];
    closestPaletteItemDiff = smallest;
  }
}

void PaletteInfo::RecomputeLostRows() {
  for (int slot : lostRows) {
    if (!used[size_t(slot)]) continue;
    FindNearest(slot, ComputeRow(slot));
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

  const float smallestSquare = ComputeRow(slot);
  // The newcomer entered every other list last, so it heads each list whose
  // head is not strictly nearer. Free slots hold no distance and never take
  // it; lists that lost their head are found again below anyway.
  const size_t n = entries.size();
  const float* squares = rowSquares.data();
  const float* limits = headLimit.data();
  auto take = [&](size_t f) {
    nearestDiff[f] = std::sqrt(squares[f]);
    headLimit[f] = SquareLimit(nearestDiff[f]);
    nearest[f] = slot;
  };
  size_t f = 0;
  for (; f + kLanes <= n; f += kLanes) {
    if (!AnyLane(LoadFloats(squares + f) <= LoadFloats(limits + f))) continue;
    for (size_t lane = f; lane < f + kLanes; ++lane) {
      if (squares[lane] <= limits[lane]) take(lane);
    }
  }
  for (; f < n; ++f) {
    if (squares[f] <= limits[f]) take(f);
  }
  FindNearest(slot, smallestSquare);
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

  // Free slots and entries alone have no partner (-1), so the block test
  // needs no look at `used`.
  const size_t n = entries.size();
  const int* partners = nearest.data();
  size_t f = 0;
  for (; f + kLanes <= n; f += kLanes) {
    const Ints p = LoadInts(partners + f);
    if (!AnyLane((p == slot1) | (p == slot2))) continue;
    for (size_t lane = f; lane < f + kLanes; ++lane) {
      if (used[lane] && (partners[lane] == slot1 || partners[lane] == slot2)) {
        lostRows.push_back(int(lane));
      }
    }
  }
  for (; f < n; ++f) {
    if (used[f] && (partners[f] == slot1 || partners[f] == slot2)) lostRows.push_back(int(f));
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
