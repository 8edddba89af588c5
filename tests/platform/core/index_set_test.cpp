// IndexSet against std::set: random inserts and erases over ranges that need
// one, two and four bit levels, and the lowest member after each step.
#include "platform/core/index_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace tinto {
namespace {

TEST(IndexSet, AgreesWithAnOrderedSetAtEverySize) {
  for (size_t range : {size_t(50), size_t(4'000), size_t(300'000)}) {
    IndexSet set;
    std::set<size_t> expected;
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, range - 1);
    for (int step = 0; step < 20'000; ++step) {
      const size_t index = pick(random);
      if (random() % 3 == 0) {
        set.Erase(index);
        expected.erase(index);
      } else {
        set.Insert(index);
        expected.insert(index);
      }
      const size_t lowest = expected.empty() ? IndexSet::npos : *expected.begin();
      ASSERT_EQ(set.Lowest(), lowest) << "range " << range << ", step " << step;
      ASSERT_EQ(set.Contains(index), expected.count(index) == 1);
    }
    while (!expected.empty()) {
      ASSERT_EQ(set.Lowest(), *expected.begin());
      set.Erase(*expected.begin());
      expected.erase(expected.begin());
    }
    EXPECT_EQ(set.Lowest(), IndexSet::npos) << "range " << range;
  }
}

TEST(IndexSet, GrowingKeepsTheMembersAndErasingOutsideTheRangeIsHarmless) {
  IndexSet set;
  EXPECT_EQ(set.Lowest(), IndexSet::npos);
  set.Erase(5);
  set.Insert(70);
  set.Insert(1'000'000);  // four levels at once
  EXPECT_EQ(set.Lowest(), 70u);
  set.Erase(70);
  EXPECT_EQ(set.Lowest(), 1'000'000u);
  set.Erase(5'000'000);
  EXPECT_TRUE(set.Contains(1'000'000));
  set.Clear();
  EXPECT_EQ(set.Lowest(), IndexSet::npos);
}

}  // namespace
}  // namespace tinto
