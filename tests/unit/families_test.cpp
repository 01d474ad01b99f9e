// Unit tests of the grouping of complexes into families.
#include <gtest/gtest.h>

#include <random>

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

// The rule read literally: every founder in order, the Jaccard ratio of the
// two sets each time.
std::vector<int> literal_families(const std::vector<std::vector<int>>& sets, double min_jaccard) {
  std::vector<int> family;
  std::vector<std::size_t> founders;
  for (std::size_t s = 0; s < sets.size(); ++s) {
    int joined = -1;
    for (std::size_t f = 0; f < founders.size() && joined < 0; ++f) {
      if (pg::jaccard(sets[founders[f]], sets[s]) >= min_jaccard) joined = static_cast<int>(f);
    }
    if (joined < 0) {
      joined = static_cast<int>(founders.size());
      founders.push_back(s);
    }
    family.push_back(joined);
  }
  return family;
}

TEST(Families, SameAsTheLiteralRuleOnRandomSets) {
  std::mt19937 rng(42);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::vector<int>> sets(rng() % 80);
    const int universe = 5 + static_cast<int>(rng() % 40);
    for (auto& set : sets) {
      for (int e = 0; e < universe; ++e) {
        if (rng() % 5 == 0) set.push_back(e);
      }
    }
    const double min_jaccard = (rng() % 11) / 10.0;
    ASSERT_EQ(pg::group_families(sets, min_jaccard), literal_families(sets, min_jaccard)) << round;
  }
}

}  // namespace
