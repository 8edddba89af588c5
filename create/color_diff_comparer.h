// ColorDiffComparer: the order of a palette entry's list of distances to the
// other entries. Distances ascend; a distance equal to ones already in the
// list goes in front of all of them, so the comparison never reports two
// distances as equal. The head of a list is therefore the nearest other
// entry and, among equally near ones, the one that entered the list last.
#pragma once

#include <cstdint>

namespace tinto {

struct ColorDiffComparer {
  // Negative when a new distance x goes before an existing distance y.
  int Compare(float x, float y) const { return x <= y ? -1 : 1; }

  // Whether partner 1 comes before partner 2 in one entry's list, given their
  // distances and the order in which they entered it (larger is later).
  static bool Before(float diff1, uint64_t entered1, float diff2, uint64_t entered2) {
    return diff1 < diff2 || (diff1 == diff2 && entered1 > entered2);
  }
};

}  // namespace tinto
