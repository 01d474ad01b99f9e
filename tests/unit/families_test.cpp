// Unit tests of the grouping of complexes into families.
#include <gtest/gtest.h>

#include "tables/families.h"

namespace {

TEST(Jaccard, SharedOverAll) {
  EXPECT_EQ(pg::jaccard({1, 2, 3, 4}, {3, 4, 5, 6}), 2.0 / 6.0);
  EXPECT_EQ(pg::jaccard({1, 2}, {1, 2}), 1.0);
  EXPECT_EQ(pg::jaccard({1}, {2}), 0.0);
  EXPECT_EQ(pg::jaccard({}, {}), 0.0);
}

TEST(Families, EachSetJoinsTheFirstQualifyingFounderOnly) {
  const std::vector<std::vector<int>> sets = {
      {1, 2, 3, 4},  // founds family 0
      {3, 4, 5, 6},  // 2/6 with founder 0: joins it
      {5, 6, 7, 8},  // 0 with founder 0; like set 1, but set 1 founds nothing: family 1
      {1, 2, 5, 6},  // 2/6 with both founders: the first, family 0
      {9, 10},       // family 2
      {1, 2, 3, 4},  // identical to founder 0
  };
  EXPECT_EQ(pg::group_families(sets, 0.3), (std::vector<int>{0, 0, 1, 0, 2, 0}));
  // A ratio of 2/6 falls short of 0.34; 1 takes identical sets only.
  EXPECT_EQ(pg::group_families(sets, 0.34), (std::vector<int>{0, 1, 2, 3, 4, 0}));
  EXPECT_EQ(pg::group_families(sets, 1.0), (std::vector<int>{0, 1, 2, 3, 4, 0}));
  // At 0 every set qualifies for the first founder, disjoint ones included.
  EXPECT_EQ(pg::group_families(sets, 0.0), (std::vector<int>(6, 0)));
  EXPECT_TRUE(pg::group_families({}, 0.3).empty());
}

}  // namespace
