// IndexSet: bit levels over bit levels.
#include "platform/core/index_set.h"

#include <algorithm>
#include <bit>

namespace tinto {

namespace {

constexpr uint64_t Bit(size_t index) { return uint64_t(1) << (index & 63); }

}  // namespace

// Level 0 keeps its bits and the levels above are rebuilt from it until one is a single word.
// Index 64 in a one-word set gives a range of max(65, 128) = 128: two words below, one above.
void IndexSet::Grow(size_t index) {
  const size_t had = levels_.empty() ? 0 : levels_[0].size() * 64;
  if (index < had) return;
  std::vector<uint64_t> bits = levels_.empty() ? std::vector<uint64_t>{} : std::move(levels_[0]);
  const size_t range = std::max(index + 1, had * 2);
  bits.resize((range + 63) / 64, 0);
  levels_.clear();
  levels_.push_back(std::move(bits));
  while (levels_.back().size() > 1) {
    // A reference into levels_, so it must not be used after the push_back below, which can move
    // the storage.
    const std::vector<uint64_t>& below = levels_.back();
    std::vector<uint64_t> above((below.size() + 63) / 64, 0);
    for (size_t word = 0; word < below.size(); ++word) {
      if (below[word]) above[word / 64] |= Bit(word);
    }
    levels_.push_back(std::move(above));
  }
}

void IndexSet::Insert(size_t index) {
  Grow(index);
  for (std::vector<uint64_t>& level : levels_) {
    uint64_t& word = level[index / 64];
    const bool hadMembers = word != 0;
    word |= Bit(index);
    if (hadMembers) return;  // the levels above already mark this word
    index /= 64;
  }
}

void IndexSet::Erase(size_t index) {
  // Also keeps the indexing below in range, since Erase never grows the levels.
  if (!Contains(index)) return;
  for (std::vector<uint64_t>& level : levels_) {
    uint64_t& word = level[index / 64];
    word &= ~Bit(index);
    if (word != 0) return;  // the word still holds members, so its mark stays
    index /= 64;
  }
}

bool IndexSet::Contains(size_t index) const {
  if (levels_.empty() || index / 64 >= levels_[0].size()) return false;
  return (levels_[0][index / 64] & Bit(index)) != 0;
}

// Walks from the top word down, each lowest set bit choosing the word to read next. With 130 as
// the only member, level 1 gives 2, then level 0 gives 2 * 64 + 2 = 130.
size_t IndexSet::Lowest() const {
  if (levels_.empty() || levels_.back()[0] == 0) return npos;
  size_t index = 0;
  for (size_t level = levels_.size(); level-- > 0;) {
    index = index * 64 + size_t(std::countr_zero(levels_[level][index]));
  }
  return index;
}

}  // namespace tinto
