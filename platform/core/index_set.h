// IndexSet: a set of small non-negative integers that finds its lowest
// member in one step per 64-fold of its range (three steps cover 262 144
// members). It is a stack of bit levels: a bit of level k+1 says whether
// the 64-bit word below it holds any member, and the top level is one word.
// Inserting, erasing and finding the lowest member cost the same whatever
// the set holds; growing the range rebuilds the upper levels, and the range
// doubles each time, so that cost is spread thin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tinto {

class IndexSet {
 public:
  static constexpr size_t npos = size_t(-1);

  void Insert(size_t index);
  void Erase(size_t index);
  bool Contains(size_t index) const;
  // The smallest member, or npos when the set is empty.
  size_t Lowest() const;
  void Clear() { levels_.clear(); }

 private:
  void Grow(size_t index);

  // levels_[0] holds one bit per index; the last level is a single word.
  std::vector<std::vector<uint64_t>> levels_;
};

}  // namespace tinto
