// Unit tests of what the result tables show, computed from a hand-built store
// without writing a file: the listed pairs of each complex, the families' core
// and union proteins, the complexes of every vertex and the pairs inside each
// complex with their relations.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures.h"
#include "graph/alignment_graph.h"
#include "run/views.h"
#include "tables/result_tables.h"

namespace {

pg::SolutionRecord record(const std::vector<int>& members) {
  pg::SolutionRecord r{};
  for (std::size_t k = 0; k < members.size(); ++k) r[k] = members[k];
  r[pg::kCountSlot] = static_cast<int>(members.size());
  return r;
}

// One species, proteins a0..a7, vertex k holding ak. Listed: a0-a1 (twice,
// 0.5 first), a0-a2, a1-a2, a2-a3, a3-a4, a5-a6. Four complexes, stored out of
// rank order:
//   1: a0 a1 a2 a3 (40)   2: a1 a2 a3 a4 (30)   3: a2 a3 a4 a5 (20)
//   4: a3 a4 a5 a6 (10), and a discarded record that must not show.
// With a family ratio of 0.3: 2 shares 3 of 5 proteins with 1, 3 shares 2 of
// 6: both join family 1; 4 shares 1 of 7 with 1: it founds family 2.
struct FourComplexes : ::testing::Test {
  std::unique_ptr<pg::RunContext> ctx = pgtest::make_context(1);
  pg::ResultTables tables;

  void SetUp() override {
    pgtest::set_species(*ctx, 0, 8,
                        {{0, 1, 0.5}, {1, 0, 0.25}, {0, 2, 0.6}, {1, 2, 0.7}, {2, 3, 0.8}, {3, 4, 0.9}, {5, 6, 0.4}},
                        0.01, 0.002);
    pgtest::run_statistics(*ctx);
    for (int p = 0; p < 8; ++p) pgtest::add_vertex(*ctx, {p});
    pg::SolutionStore& store = ctx->store;
    store.append(record({2, 3, 4, 5}), 20.0);
    store.append(record({0, 1, 2, 3}), 40.0);
    store.append(record({3, 4, 5, 6}), 10.0);
    store.append(record({0, 5, 6, 7}), 50.0);
    store.discard(3);
    store.append(record({1, 2, 3, 4}), 30.0);
    const pg::TableOptions options{0.3, {}};
    tables = pg::compute_result_tables(pg::input_view(*ctx), ctx->thresholds, nullptr, store, options);
  }
};

TEST_F(FourComplexes, ListedPairsCountEachPairOfProteinsOnce) {
  ASSERT_EQ(tables.complexes.size(), 4u);
  const std::vector<double> scores{40.0, 30.0, 20.0, 10.0};
  const std::vector<int> listed{4, 3, 2, 2};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(tables.complexes[k].number, k + 1);
    EXPECT_EQ(tables.complexes[k].score, scores[k]);
    EXPECT_EQ(tables.complexes[k].threshold, ctx->thresholds.of_size(4));
    EXPECT_EQ(tables.complexes[k].listed_pairs[0], listed[k]) << k;
  }
  EXPECT_FALSE(tables.significance.known());
}

TEST_F(FourComplexes, FamiliesHoldTheirMembersCoreAndUnion) {
  EXPECT_EQ(tables.family, (std::vector<int>{0, 0, 0, 1}));
  ASSERT_EQ(tables.families.size(), 2u);
  EXPECT_EQ(tables.families[0].members, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(tables.families[0].core_proteins[0], (std::vector<int>{2, 3}));
  EXPECT_EQ(tables.families[0].union_proteins[0], (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(tables.families[1].members, (std::vector<int>{3}));
  EXPECT_EQ(tables.families[1].core_proteins[0], (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(tables.families[1].union_proteins[0], (std::vector<int>{3, 4, 5, 6}));
}

TEST_F(FourComplexes, VerticesListTheirComplexesAndLeaveOutTheRest) {
  const std::vector<std::vector<int>> expected{{1}, {1, 2}, {1, 2, 3}, {1, 2, 3, 4}, {2, 3, 4}, {3, 4}, {4}};
  ASSERT_EQ(tables.vertices.size(), expected.size());  // vertex 7 is in no complex
  for (std::size_t v = 0; v < expected.size(); ++v) {
    EXPECT_EQ(tables.vertices[v].vertex, static_cast<int>(v));
    EXPECT_EQ(tables.vertices[v].complex_numbers, expected[v]) << v;
  }
}

TEST_F(FourComplexes, PairsInsideEachComplexAreTheListedOnesWithTheirConfidence) {
  struct Expected {
    int complex_number, source, target;
    double confidence;
  };
  const std::vector<Expected> expected{
      {1, 0, 1, 0.5}, {1, 0, 2, 0.6}, {1, 1, 2, 0.7}, {1, 2, 3, 0.8},  // a0-a1: the first listing
      {2, 1, 2, 0.7}, {2, 2, 3, 0.8}, {2, 3, 4, 0.9},                  //
      {3, 2, 3, 0.8}, {3, 3, 4, 0.9},                                  //
      {4, 3, 4, 0.9}, {4, 5, 6, 0.4}};
  ASSERT_EQ(tables.pairs.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const pg::ComplexPair& pair = tables.pairs[k];
    EXPECT_EQ(pair.complex_number, expected[k].complex_number) << k;
    EXPECT_EQ(pair.source, expected[k].source) << k;
    EXPECT_EQ(pair.target, expected[k].target) << k;
    EXPECT_EQ(pair.relation[0], pg::kDirect) << k;
    EXPECT_EQ(pair.confidence[0], expected[k].confidence) << k;
  }
}

}  // namespace
