// Unit tests of the greedy growth, scored from hand-made weight tables and
// from the run's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "fixtures.h"
#include "graph/alignment_graph.h"
#include "graph/scoring.h"
#include "literal_growth.h"
#include "search/growth.h"
#include "search/growth_state.h"
#include "search/max_tree.h"
#include "significance/randomise.h"
#include "significance/thresholds.h"

namespace {

using pg::SolutionRecord;

// Pair weights by protein pair and species; a pair set in one order only
// weighs the same in both orders; unset pairs weigh 0.
struct TableWeight {
  std::map<std::pair<int, int>, double> table[pg::kMaxSpecies];
  void set(int a, int b, double w, int l = 0) { table[l][{a, b}] = w; }
  double operator()(int a, int b, int l) const {
    if (a == b) return 0.0;
    auto it = table[l].find({a, b});
    if (it != table[l].end()) return it->second;
    it = table[l].find({b, a});
    return it != table[l].end() ? it->second : 0.0;
  }
};

// A weight function of two proteins as the growth's tables: every protein is
// a class of its own and no pair is listed, so that every pair weighs the
// function's value as the unlisted weight of its two classes.
template <class W>
pg::PairWeights by_protein(const pg::RunContext& ctx, const W& weight) {
  std::vector<pg::PairWeights::SpeciesTables> species(static_cast<std::size_t>(ctx.params.species_count));
  for (int l = 0; l < ctx.params.species_count; ++l) {
    pg::PairWeights::SpeciesTables& tables = species[l];
    const int n = ctx.input.names.protein_counts[l];
    tables.classes = n;
    for (int p = 0; p < n; ++p) tables.class_of.push_back(p);
    for (int c = 0; c < n; ++c) {
      for (int d = 0; d < n; ++d) tables.unlisted.push_back(c == d ? 0.0 : weight(c, d, l));
    }
    tables.listed.resize(static_cast<std::size_t>(n));
  }
  return pg::PairWeights(species);
}

// Hand-made tables read back: a listed pair weighs its own weight in each
// order, any other pair the unlisted weight of its classes in its order; a
// list entry holds the mirror's weight less that unlisted weight; lists that
// break the tables' rules are refused.
TEST(PairWeights, FromTablesListedPairsTheirOwnOthersByClassAndBadListsRefused) {
  using Species = pg::PairWeights::SpeciesTables;
  // Proteins 0..3 of classes 0, 1, 0, 1; 0 and 1 listed (10 one way, 13 the
  // other), 2 and 3 listed (-5, -6).
  const Species good{{0, 1, 0, 1}, 2, {1, 2, 3, 4}, {{{1, 10}}, {{0, 13}}, {{3, -5}}, {{2, -6}}}};
  const pg::PairWeights weights(std::span(&good, 1));
  const struct {
    int a, b;
    double weight;
  } pairs[] = {{0, 1, 10}, {1, 0, 13}, {2, 3, -5}, {3, 2, -6}, {0, 2, 1},
               {0, 3, 2},  {3, 0, 3},  {1, 3, 4},  {2, 2, 0}};
  for (const auto& pair : pairs) EXPECT_EQ(weights.weight(pair.a, pair.b, 0), pair.weight) << pair.a << "," << pair.b;
  ASSERT_EQ(weights.listed_with(1, 0).size(), 1u);
  EXPECT_EQ(weights.listed_with(1, 0)[0].protein, 0);
  EXPECT_EQ(weights.listed_with(1, 0)[0].difference, 10.0 - 2.0);  // weight(0, 1) - unlisted(0, 1)
  EXPECT_EQ(weights.listed_difference(0, 1, 0), 13.0 - 3.0);
  EXPECT_EQ(weights.listed_difference(2, 3, 0), -6.0 - 3.0);
  EXPECT_EQ(weights.listed_difference(0, 2, 0), 0.0);
  EXPECT_TRUE(weights.listed_with(0, 0).size() == 1 && weights.listed_with(3, 0)[0].protein == 2);

  std::vector<Species> bad(5, good);
  bad[0].listed[2] = {};                          // 3 lists 2, which does not list it
  bad[1].listed[0].push_back({0, 1.0});           // a protein listing itself
  bad[2].listed[0].push_back({1, 10});            // listed twice
  bad[3].class_of[2] = 2;                         // no such class
  bad[4].unlisted.pop_back();                     // a table too short
  for (const Species& tables : bad) EXPECT_THROW(pg::PairWeights(std::span(&tables, 1)), std::invalid_argument);
}

// Vertices 0..n-1 holding, in every species, the protein of their own index.
std::unique_ptr<pg::RunContext> graph_context(int species, int n, const std::vector<std::pair<int, int>>& edges) {
  auto ctx = pgtest::make_context(species);
  for (int l = 0; l < species; ++l) ctx->input.names.protein_counts[l] = n;
  for (int v = 0; v < n; ++v) pgtest::add_vertex(*ctx, std::vector<int>(species, v));
  pgtest::set_graph(*ctx, edges);
  for (double& th : ctx->thresholds.random_net_th) th = 0.0;
  return ctx;
}

struct Grown {
  pg::GrowthResult result;
  int n = 0;
  std::vector<int> members(int k) const {
    const SolutionRecord& r = result.complexes[k].record;
    return std::vector<int>(r.begin(), r.begin() + r[pg::kCountSlot]);
  }
  double weight(int k) const { return result.complexes[k].weight; }
};

Grown grow(pg::RunContext& ctx, const TableWeight& weight, int root = 0, bool simulation = false) {
  const pg::GrowthInput in = pg::growth_input(ctx, simulation);
  const pg::PassTables tables(in, by_protein(ctx, weight));
  pg::Growth growth(in, tables);
  Grown g;
  g.result = growth.from_root(root);
  g.n = g.result.count;
  return g;
}

TEST(Growth, PathSkipsANeighbourSharingAProteinAndTiesGoToTheLowerIndex) {
  // Vertex 4 holds vertex 1's protein; both gain 10 first, vertex 1 wins the
  // tie; then vertex 4 would gain 10 again but shares a protein with the path.
  auto ctx = graph_context(1, 6, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}});
  ctx->input.hom.homologs[4].protein_index[0] = 1;
  ctx->thresholds.random_net_th[4] = 20;
  TableWeight w;
  w.set(0, 1, 10);
  w.set(0, 2, 3);
  w.set(0, 3, 2);
  w.set(0, 5, 1);
  w.set(1, 2, 3);
  w.set(1, 3, 2);
  w.set(2, 3, 2);
  w.set(1, 5, -5);
  w.set(2, 5, -1);
  w.set(3, 5, -1);
  Grown g = grow(*ctx, w);
  ASSERT_EQ(g.n, 1);
  EXPECT_EQ(g.members(0), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(g.weight(0), 22.0);
  EXPECT_EQ(g.result.complexes[0].record[4], 0);  // slots past the count are 0

  ctx->thresholds.random_net_th[4] = 22.5;  // holds back the only state
  EXPECT_EQ(grow(*ctx, w).n, 0);
}

// Weights among vertices 0..3 that make the seed path 0, 1, 2, 3 (gains 3, 3,
// 3) and the seed score 9.
void set_seed_path_weights(TableWeight& w) {
  w.set(0, 1, 3);
  w.set(0, 2, 2);
  w.set(0, 3, 1);
  w.set(1, 2, 1);
  w.set(1, 3, 1);
  w.set(2, 3, 1);
}

// Seed path 0, 1, 2, 3. Vertex 4 joins, makes 5 a candidate, is dropped,
// and joins again after 6 and 8 (a tie, 6 first) have come; 9 lies three
// hops away and 7 only ever loses.
struct DropReAdd {
  std::unique_ptr<pg::RunContext> ctx = graph_context(
      1, 10, {{0, 1}, {0, 2}, {0, 3}, {0, 7}, {1, 4}, {4, 5}, {7, 5}, {7, 6}, {7, 8}, {5, 6}, {5, 8}, {4, 9}});
  TableWeight w;
  DropReAdd() {
    set_seed_path_weights(w);
    for (int s = 0; s < 4; ++s) {
      w.set(4, s, 1);
      w.set(5, s, 4);
      w.set(6, s, 0.5);
      w.set(8, s, 0.5);
    }
    w.set(4, 5, -14);
    w.set(6, 5, 1);
    w.set(8, 5, 1);
    w.set(6, 4, 6);
    w.set(8, 4, 6);
    for (int v = 0; v < 10; ++v) {
      if (v != 7) w.set(7, v, -1);
      if (v != 9) w.set(9, v, 5);
    }
  }
};

TEST(Growth, DropThenReAddWithTiesAndHopLimits) {
  DropReAdd f;
  // States: {0,1,2,3} 9, +4 13, +5 15, -4 25, +6 28, +8 31, +4 33.
  Grown g = grow(*f.ctx, f.w);
  ASSERT_EQ(g.n, 1);
  EXPECT_EQ(g.members(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8}));
  EXPECT_EQ(g.weight(0), 33.0);
}

TEST(Growth, ThresholdsGateEverySnapshotByItsSize) {
  DropReAdd f;
  for (double& th : f.ctx->thresholds.random_net_th) th = 100;
  EXPECT_EQ(grow(*f.ctx, f.w).n, 0);
  f.ctx->thresholds.random_net_th[7] = 31;  // only the seven-member state passes
  Grown g = grow(*f.ctx, f.w);
  ASSERT_EQ(g.n, 1);
  EXPECT_EQ(g.members(0), (std::vector<int>{0, 1, 2, 3, 5, 6, 8}));
  EXPECT_EQ(g.weight(0), 31.0);
}

TEST(Growth, SimulationSamplesTheBestScorePerSizeIntoThePassColumn) {
  DropReAdd f;
  for (double& th : f.ctx->thresholds.random_net_th) th = 1000;  // never consulted
  Grown g = grow(*f.ctx, f.w, 0, true);
  ASSERT_EQ(g.n, 1);
  EXPECT_EQ(g.weight(0), 33.0);
  // States: 4 members 9, 5 members 13 then 25, 6 members 28, 7 31, 8 33.
  const pg::ScoresBySize expected = {0, 0, 0, 0, 9, 25, 28, 31, 33, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(g.result.best, expected);

  // Recorded as the second pass's samples of root 0: a larger cell stays.
  pg::SampleTable samples;
  pg::clear_samples(samples, f.ctx->input.hom.vertex_count);
  const int column = 0 + f.ctx->input.hom.vertex_count;
  samples.cell(5, column) = 30;
  samples.cell(4, column) = 5;
  pg::record_samples(samples, 2, {pg::RootScores{0, g.result.best}});
  EXPECT_EQ(samples.cell(4, column), 9.0);
  EXPECT_EQ(samples.cell(5, column), 30.0);
  EXPECT_EQ(samples.cell(6, column), 28.0);
  EXPECT_EQ(samples.cell(7, column), 31.0);
  EXPECT_EQ(samples.cell(8, column), 33.0);
  EXPECT_EQ(samples.cell(9, column), 0.0);
  EXPECT_EQ(samples.cell(8, 0), 0.0);  // first pass's column untouched

  // In the real pass the thresholds hold every state back.
  EXPECT_EQ(grow(*f.ctx, f.w, 0, false).n, 0);
}

// Path 0, 1, 2, 3; subset {0,1,3} scores -1, {0,2,3} exactly 0, {0,1,2,3} 5.
TableWeight seed_weights() {
  TableWeight w;
  w.set(0, 1, 3);
  w.set(0, 2, 1);
  w.set(0, 3, -6);
  w.set(1, 2, 0);
  w.set(1, 3, 2);
  w.set(2, 3, 5);
  w.set(4, 2, 2);
  return w;
}

TEST(Growth, SeedSubsetsNegativeAbandonedZeroGrownThreeMembersOnlyWithTwoSpecies) {
  auto two = graph_context(2, 5, {{0, 1}, {0, 2}, {0, 3}, {2, 4}});
  Grown g = grow(*two, seed_weights());
  ASSERT_EQ(g.n, 2);
  EXPECT_EQ(g.members(0), (std::vector<int>{0, 1, 2, 3, 4}));  // from {0,2,3}: +1, +4
  EXPECT_EQ(g.weight(0), 7.0);
  EXPECT_EQ(g.members(1), (std::vector<int>{0, 1, 2, 3, 4}));  // from {0,1,2,3}: +4
  EXPECT_EQ(g.weight(1), 7.0);

  auto one = graph_context(1, 5, {{0, 1}, {0, 2}, {0, 3}, {2, 4}});
  g = grow(*one, seed_weights());
  ASSERT_EQ(g.n, 1);
  EXPECT_EQ(g.weight(0), 7.0);
}

TEST(Growth, RootWithoutThreePositiveNeighboursYieldsNothing) {
  auto ctx = graph_context(1, 4, {{0, 1}, {0, 2}, {0, 3}});
  TableWeight w;
  w.set(0, 1, 2);
  w.set(0, 2, 2);
  w.set(0, 3, -1);
  w.set(1, 3, 0.5);
  w.set(2, 3, 0.5);  // the third extension gains exactly 0
  EXPECT_EQ(grow(*ctx, w).n, 0);
}

TEST(Growth, NeverReturnsToAMemberSetItHeld) {
  // Order-dependent weights: from the seed, add 5, add 4, drop 5 and drop 4
  // would each gain, returning to the seed; the last move is not made.
  auto ctx = graph_context(1, 6, {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}});
  TableWeight w;
  set_seed_path_weights(w);
  for (int s = 0; s < 4; ++s) {
    w.set(4, s, -0.25);
    w.set(s, 4, -0.25);
    w.set(5, s, 0.25);
    w.set(s, 5, 0.25);
  }
  w.set(4, 5, 3);
  w.set(5, 4, -3);
  Grown g = grow(*ctx, w);
  ASSERT_EQ(g.n, 1);
  EXPECT_EQ(g.members(0), (std::vector<int>{0, 1, 2, 3, 4}));  // 9, +5 10, +4 12, -5 14
  EXPECT_EQ(g.weight(0), 14.0);
}

// Random weights, order-dependent for some pairs.
struct RandomWeight {
  std::vector<double> w;
  int n;
  double operator()(int a, int b, int l) const { return a == b ? 0.0 : w[(l * n + a) * n + b]; }
};

// The growth's tables of weights that are a function of two proteins, or
// that are already structured by classes.
template <class W>
pg::PairWeights tables_of(const pg::RunContext& ctx, const W& weight) {
  if constexpr (requires { weight.tables(); }) {
    return weight.tables();
  } else {
    return by_protein(ctx, weight);
  }
}

// Compares the growth with the literal one from every root; returns the
// number of complexes found. The literal growth reads the weight function;
// the growth reads the same weights as tables, or, with cached set, the
// run's own tables of the scoring model (the function is then
// compute_vp_weight).
int compare_on(pg::RunContext& ctx, const auto& weight, std::mt19937& rng, int round, bool cached = false,
               int max_classes = 1024) {
  int found = 0;
  const bool simulation = rng() % 2 == 1;
  for (int s = 0; s < 16; ++s) ctx.thresholds.random_net_th[s] = (rng() % 4 == 0) ? 100.0 : 0.1 * (rng() % 20);
  const pg::GrowthInput in = pg::growth_input(ctx, simulation);
  // Mostly a hub degree that the small graphs reach, so that growths defer
  // hubs (one at a time: often several vertices qualify).
  const int hub_degree = rng() % 4 == 0 ? pg::kHubDegree : 2 + static_cast<int>(rng() % 10);
  std::optional<pg::PassTables> tables;  // only the networks of the cached rounds have a scoring model
  if (cached) {
    tables.emplace(in, pg::scoring_model(ctx), max_classes, hub_degree);
  } else {
    tables.emplace(in, tables_of(ctx, weight), hub_degree);
  }
  pg::Growth growth(in, *tables);
  for (int root = 0; root < ctx.input.hom.vertex_count; ++root) {
    if (ctx.graph.neighbour_counts[root] <= 1) continue;
    const pg::GrowthResult got = growth.from_root(root);
    pgref::LiteralGrowth<std::decay_t<decltype(weight)>> literal{ctx, weight, simulation, {}, {}, {}, {}};
    const pgref::LiteralResult want = literal.run(root);
    EXPECT_EQ(got.count, static_cast<int>(want.complexes.size())) << "round " << round << " root " << root;
    if (got.count != static_cast<int>(want.complexes.size())) return found;
    found += got.count;
    for (int k = 0; k < got.count; ++k) {
      const pg::GrownComplex& c = got.complexes[k];
      EXPECT_EQ(std::vector<int>(c.record.begin(), c.record.begin() + c.record[15]), want.complexes[k].members);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(c.weight), std::bit_cast<std::uint64_t>(want.complexes[k].weight));
    }
    for (int size = 0; size <= 15; ++size) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got.best[size]), std::bit_cast<std::uint64_t>(want.best[size]))
          << "round " << round << " root " << root << " size " << size;
    }
  }
  return found;
}

TEST(Growth, SameAsLiteralGrowthOnRandomGraphsAndWeights) {
  std::mt19937 rng(2024);
  int found = 0;
  for (int round = 0; round < 150; ++round) {
    const int species_count = 1 + static_cast<int>(rng() % 2);
    const int h = 5 + static_cast<int>(rng() % 20);
    const int proteins = 3 + static_cast<int>(rng() % h);
    std::vector<std::pair<int, int>> edges;
    for (int u = 0; u < h; ++u) {
      for (int v = u + 1; v < h; ++v) {
        if (rng() % 100 < 30) edges.push_back({u, v});
      }
    }
    auto ctx = graph_context(species_count, h, edges);
    for (int l = 0; l < species_count; ++l) {
      ctx->input.names.protein_counts[l] = proteins;
      for (int v = 0; v < h; ++v) ctx->input.hom.homologs[v].protein_index[l] = static_cast<int>(rng() % proteins);
    }
    RandomWeight weight{std::vector<double>(2 * proteins * proteins), proteins};
    for (int l = 0; l < species_count; ++l) {
      for (int a = 0; a < proteins; ++a) {
        for (int b = a; b < proteins; ++b) {
          const double value = static_cast<double>(static_cast<int>(rng() % 200) - 60) / 16.0 + 1e-3 * (rng() % 7);
          weight.w[(l * proteins + a) * proteins + b] = value;
          weight.w[(l * proteins + b) * proteins + a] = rng() % 5 == 0 ? value - 0.5 : value;
        }
      }
    }
    found += compare_on(*ctx, weight, rng, round);
    if (HasFailure()) return;
  }
  EXPECT_GT(found, 100);
}

// Graphs built to stress the growth's incremental gains: a hub listed by
// most vertices (long candidate lists), few proteins shared by many vertices
// (paralog families: shares divided among holders, species closed), and
// weights whose sums depend on their order (0.1, 0.2, 0.3), that tie exactly
// (small integers), that differ by many orders of magnitude (cancellation in
// the sums), or that are not finite.
TEST(Growth, SameAsLiteralGrowthOnHubsParalogsAndHardWeights) {
  std::mt19937 rng(909);
  int found = 0;
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  const std::vector<std::vector<double>> palettes = {
      {0.1, 0.2, 0.3, 0.7, -0.1, -0.2},
      {1, 2, 3, -1, -2, 0},
      {1e15, -1e15, 0.1, 0.3, 1e-300, 5e-324},
      {0.1, 0.2, 0.3, -0.3, nan, inf},
  };
  for (int round = 0; round < 240; ++round) {
    const int species_count = 1 + static_cast<int>(rng() % 2);
    const int h = 8 + static_cast<int>(rng() % 40);
    const int proteins = 2 + static_cast<int>(rng() % 6);  // few proteins: many repeats
    std::vector<std::pair<int, int>> edges;
    const int hub = static_cast<int>(rng() % h);
    for (int u = 0; u < h; ++u) {
      if (u != hub && rng() % 100 < 85) edges.push_back({std::min(u, hub), std::max(u, hub)});
      for (int v = u + 1; v < h; ++v) {
        if (u != hub && v != hub && rng() % 100 < 12) edges.push_back({u, v});
      }
    }
    auto ctx = graph_context(species_count, h, edges);
    for (int l = 0; l < species_count; ++l) {
      ctx->input.names.protein_counts[l] = proteins;
      for (int v = 0; v < h; ++v) ctx->input.hom.homologs[v].protein_index[l] = static_cast<int>(rng() % proteins);
    }
    const std::vector<double>& palette = palettes[static_cast<std::size_t>(round) % palettes.size()];
    RandomWeight weight{std::vector<double>(2 * proteins * proteins), proteins};
    for (double& w : weight.w) w = palette[rng() % palette.size()];
    found += compare_on(*ctx, weight, rng, round);
    if (HasFailure()) return;
  }
  EXPECT_GT(found, 100);
}

TEST(Growth, SameAsLiteralGrowthWithPairWeightsOfRandomNetworks) {
  std::mt19937 rng(77);
  int found = 0;
  const double confidences[] = {0.3, 0.5, 0.9, 1.0, pgtest::f32(0.85)};
  for (int round = 0; round < 200; ++round) {
    // Dense random networks, so that roots have paths and complexes grow.
    const int species_count = 1 + static_cast<int>(rng() % 2);
    auto ctx = pgtest::make_context(species_count);
    for (int l = 0; l < species_count; ++l) {
      const int n = 6 + static_cast<int>(rng() % 6);
      std::vector<pg::ListedInteraction> records;
      for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
          if (rng() % 100 < 55) records.push_back({a, b, confidences[rng() % 5]});
        }
      }
      pgtest::set_species(*ctx, l, n, records, 0.02 + 0.01 * (rng() % 5), 0.002 * (1 + rng() % 5));
    }
    const int vertices = species_count == 1 ? ctx->input.names.protein_counts[0] : 8 + static_cast<int>(rng() % 10);
    for (int v = 0; v < vertices; ++v) {
      std::vector<int> proteins{species_count == 1 ? v : static_cast<int>(rng() % ctx->input.names.protein_counts[0])};
      if (species_count == 2) proteins.push_back(static_cast<int>(rng() % ctx->input.names.protein_counts[1]));
      pgtest::add_vertex(*ctx, proteins);
    }
    pgtest::run_statistics(*ctx);
    pgtest::rebuild_lists(*ctx);
    // Half the rounds on randomised networks, where a pair's weight can
    // depend on the order of its proteins.
    if (round % 2 == 1) {
      for (int l = 0; l < species_count; ++l) {
        for (int attempt = 0; attempt < 200; ++attempt) pgtest::swap_once(*ctx, l);
        pg::sort_neighbour_rows(ctx->input.net.neighbour_rows[l], ctx->input.net.protein_degrees[l].data(),
                                ctx->input.names.protein_counts[l]);
      }
    }
    struct Vp {
      pg::ScoringModel model;
      double operator()(int a, int b, int l) const { return pg::compute_vp_weight(model, a, b, l); }
    } weight{pg::scoring_model(*ctx)};
    found += compare_on(*ctx, weight, rng, round, true);
    if (HasFailure()) return;
  }
  EXPECT_GT(found, 20);
}

// The run's own growth (tabled weights, sums split by degree class, or not
// when the classes are not tabled) against the literal one, on networks with a
// hub protein, proteins held by many vertices, and randomised rows.
TEST(Growth, SameAsLiteralGrowthWithPairWeightsOnHubsAndParalogs) {
  std::mt19937 rng(5150);
  int found = 0;
  const double confidences[] = {0.3, 0.5, 0.9, 1.0, pgtest::f32(0.85), pgtest::f32(0.05)};
  for (int round = 0; round < 160; ++round) {
    const int species_count = 1 + static_cast<int>(rng() % 2);
    auto ctx = pgtest::make_context(species_count);
    for (int l = 0; l < species_count; ++l) {
      const int n = 8 + static_cast<int>(rng() % 8);
      std::vector<pg::ListedInteraction> records;
      for (int b = 1; b < n; ++b) {
        if (rng() % 10 < 8) records.push_back({0, b, confidences[rng() % 6]});  // protein 0: a hub
      }
      for (int a = 1; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
          if (rng() % 100 < 30) records.push_back({a, b, confidences[rng() % 6]});
        }
      }
      if (rng() % 3 == 0) records.push_back(records[rng() % records.size()]);  // a pair listed twice
      pgtest::set_species(*ctx, l, n, records, 0.02 + 0.01 * (rng() % 5), 0.002 * (1 + rng() % 5));
    }
    // Many vertices on few proteins: the hub's protein and a few others.
    const int vertices = 10 + static_cast<int>(rng() % 25);
    for (int v = 0; v < vertices; ++v) {
      std::vector<int> proteins;
      for (int l = 0; l < species_count; ++l) {
        const int n = ctx->input.names.protein_counts[l];
        proteins.push_back(rng() % 4 == 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(std::min(n, 5))));
      }
      if (species_count == 1) proteins[0] = v % ctx->input.names.protein_counts[0];
      pgtest::add_vertex(*ctx, proteins);
    }
    pgtest::run_statistics(*ctx);
    pgtest::rebuild_lists(*ctx);
    if (round % 2 == 1) {
      for (int l = 0; l < species_count; ++l) {
        for (int attempt = 0; attempt < 200; ++attempt) pgtest::swap_once(*ctx, l);
        pg::sort_neighbour_rows(ctx->input.net.neighbour_rows[l], ctx->input.net.protein_degrees[l].data(), ctx->input.names.protein_counts[l]);
      }
    }
    struct Vp {
      pg::ScoringModel model;
      double operator()(int a, int b, int l) const { return pg::compute_vp_weight(model, a, b, l); }
    } weight{pg::scoring_model(*ctx)};
    found += compare_on(*ctx, weight, rng, round, true, round % 4 == 3 ? 0 : 1024);
    if (HasFailure()) return;
  }
  EXPECT_GT(found, 50);
}

// Weights structured as the run's are, from random tables: each protein has
// one of a few classes, a pair that is not listed weighs a value of its two
// classes, and a listed pair a value of its own; both may depend on the order
// of the pair. With few classes and palettes of few values, many candidates
// share their class and their protein part, so that their bounds are equal
// and their gains tie.
struct ClassedWeight {
  int n = 0;  // proteins per species
  int class_count = 0;
  int species_count = 0;
  std::vector<int> degree_class[pg::kMaxSpecies];
  std::vector<double> by_class[pg::kMaxSpecies];       // class_count x class_count
  std::vector<char> listed[pg::kMaxSpecies];           // n x n: pair (a, b) listed
  std::vector<double> listed_weight[pg::kMaxSpecies];  // n x n

  double operator()(int a, int b, int l) const {
    if (a == b) return 0.0;
    const auto at = static_cast<std::size_t>(a * n + b);
    return listed[l][at] ? listed_weight[l][at] : by_class[l][degree_class[l][a] * class_count + degree_class[l][b]];
  }
  // The same weights as the growth's tables.
  pg::PairWeights tables() const {
    std::vector<pg::PairWeights::SpeciesTables> species(static_cast<std::size_t>(species_count));
    for (int l = 0; l < species_count; ++l) {
      species[l].class_of = degree_class[l];
      species[l].classes = class_count;
      species[l].unlisted = by_class[l];
      species[l].listed.resize(static_cast<std::size_t>(n));
      for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
          if (listed[l][a * n + b]) species[l].listed[a].push_back({b, listed_weight[l][a * n + b]});
        }
      }
    }
    return pg::PairWeights(species);
  }
};

TEST(Growth, SameAsLiteralGrowthWithClassedWeightsOnHubsTiesAndHardValues) {
  std::mt19937 rng(31337);
  int found = 0;
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  const std::vector<std::vector<double>> palettes = {
      {-1, -0.5, 0, 2, 3, 4},             // exact ties
      {0.1, 0.2, 0.3, -0.1, -0.3, 0.7},  // sums that depend on their order
      {1e15, -1e15, 0.1, 0.3, -0.2, 5e-324},
      {0.1, 0.2, -0.3, 1.5, nan, -inf},
  };
  for (int round = 0; round < 200; ++round) {
    const int species_count = 1 + static_cast<int>(rng() % 2);
    const int h = 10 + static_cast<int>(rng() % 40);
    const int proteins = 2 + static_cast<int>(rng() % 8);
    std::vector<std::pair<int, int>> edges;
    const int hub = static_cast<int>(rng() % h);
    for (int u = 0; u < h; ++u) {
      if (u != hub && rng() % 100 < 80) edges.push_back({std::min(u, hub), std::max(u, hub)});
      for (int v = u + 1; v < h; ++v) {
        if (u != hub && v != hub && rng() % 100 < 15) edges.push_back({u, v});
      }
    }
    auto ctx = graph_context(species_count, h, edges);
    ClassedWeight weight;
    weight.n = proteins;
    weight.species_count = species_count;
    weight.class_count = 1 + static_cast<int>(rng() % 3);
    const std::vector<double>& palette = palettes[static_cast<std::size_t>(round) % palettes.size()];
    auto draw = [&] { return palette[rng() % palette.size()]; };
    for (int l = 0; l < species_count; ++l) {
      ctx->input.names.protein_counts[l] = proteins;
      for (int v = 0; v < h; ++v) ctx->input.hom.homologs[v].protein_index[l] = static_cast<int>(rng() % proteins);
      for (int p = 0; p < proteins; ++p) weight.degree_class[l].push_back(static_cast<int>(rng() % weight.class_count));
      for (int k = 0; k < weight.class_count * weight.class_count; ++k) weight.by_class[l].push_back(draw());
      weight.listed[l].assign(static_cast<std::size_t>(proteins * proteins), 0);
      weight.listed_weight[l].assign(weight.listed[l].size(), 0.0);
      const int listed_percent = static_cast<int>(rng() % 70);
      for (int a = 0; a < proteins; ++a) {
        for (int b = a + 1; b < proteins; ++b) {
          if (static_cast<int>(rng() % 100) >= listed_percent) continue;
          const double w = draw();
          weight.listed[l][a * proteins + b] = 1;
          weight.listed[l][b * proteins + a] = 1;
          weight.listed_weight[l][a * proteins + b] = w;
          weight.listed_weight[l][b * proteins + a] = rng() % 4 == 0 ? draw() : w;
        }
      }
    }
    found += compare_on(*ctx, weight, rng, round);
    if (HasFailure()) return;
  }
  EXPECT_GT(found, 100);
}

// The tree against a plain list of values, through appends (one by one and
// in batches), changes, removals and clears, past several capacities: the
// positions it visits are exactly those whose value the threshold accepts,
// also when the threshold rises during the visit.
TEST(MaxTree, VisitsExactlyTheLargeValues) {
  std::mt19937 rng(99);
  pg::MaxTree tree;
  std::vector<double> values;
  const double palette[] = {-3, -1, 0, 0, 0.5, 2, 7, HUGE_VAL};
  int visits = 0;
  for (int op = 0; op < 4000; ++op) {
    const unsigned what = rng() % 100;
    if (what < 2) {
      tree.clear();
      values.clear();
    } else if (what < 40 || values.empty()) {
      const int first = tree.size();
      for (int k = static_cast<int>(rng() % 40); k >= 0; --k) {
        values.push_back(palette[rng() % 8] + 0.25 * (rng() % 4));
        tree.push_back(values.back());
      }
      tree.fix_from(first);
    } else if (what < 60) {
      const int at = static_cast<int>(rng() % values.size());
      values[at] = palette[rng() % 8] - 0.125 * (rng() % 3);
      tree.set(at, values[at]);
    } else if (what < 75) {
      // Many values at once, the ranges above them set in one sweep.
      int lowest = tree.size();
      for (int k = static_cast<int>(rng() % 20); k >= 0; --k) {
        const int at = static_cast<int>(rng() % values.size());
        values[at] = palette[rng() % 8] - 0.125 * (rng() % 3);
        tree.assign(at, values[at]);
        lowest = std::min(lowest, at);
      }
      tree.fix_from(lowest);
    } else {
      const int at = static_cast<int>(rng() % values.size());
      values[at] = values.back();
      values.pop_back();
      tree.remove(at);
    }
    ASSERT_EQ(tree.size(), static_cast<int>(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k) ASSERT_EQ(tree.at(static_cast<int>(k)), values[k]);
    double threshold = palette[rng() % 7];
    const bool rising = rng() % 2 == 0;
    std::vector<int> seen;
    tree.visit_large([&](double value) { return value != pg::MaxTree::kNone && value >= threshold; },
                     [&](int position) {
                       seen.push_back(position);
                       if (rising) threshold = std::max(threshold, values[position] - 1.0);
                     });
    // Every position visited was accepted when visited, and every position
    // left out is below the final threshold.
    std::sort(seen.begin(), seen.end());
    ASSERT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (!std::binary_search(seen.begin(), seen.end(), static_cast<int>(k))) {
        ASSERT_LT(values[k], threshold) << op;
      }
    }
    if (!rising) {
      for (int position : seen) ASSERT_GE(values[position], threshold);
    }
    visits += static_cast<int>(seen.size());
  }
  EXPECT_GT(visits, 10000);
}

// Hubs of a hundred to three hundred partners: hundreds of candidates at
// once, open and sharing proteins with members.
TEST(Growth, SameAsLiteralGrowthWithClassedWeightsOnLargeHubs) {
  std::mt19937 rng(4711);
  int found = 0;
  const std::vector<double> palette = {-1, -0.5, -0.25, 0.5, 1, 2, 3};
  for (int round = 0; round < 6; ++round) {
    const int species_count = 1 + round % 2;
    const int h = 100 + static_cast<int>(rng() % 200);
    const int proteins = 20 + static_cast<int>(rng() % 60);
    std::vector<std::pair<int, int>> edges;
    for (int hub : {0, 1}) {
      for (int u = 2; u < h; ++u) {
        if (rng() % 100 < 90) edges.push_back({hub, u});
      }
    }
    for (int u = 2; u < h; ++u) {
      for (int v = u + 1; v < h; ++v) {
        if (rng() % 1000 < 20) edges.push_back({u, v});
      }
    }
    auto ctx = graph_context(species_count, h, edges);
    ClassedWeight weight;
    weight.n = proteins;
    weight.species_count = species_count;
    weight.class_count = 1 + static_cast<int>(rng() % 4);
    auto draw = [&] { return palette[rng() % palette.size()]; };
    for (int l = 0; l < species_count; ++l) {
      ctx->input.names.protein_counts[l] = proteins;
      for (int v = 0; v < h; ++v) ctx->input.hom.homologs[v].protein_index[l] = static_cast<int>(rng() % proteins);
      for (int p = 0; p < proteins; ++p) weight.degree_class[l].push_back(static_cast<int>(rng() % weight.class_count));
      for (int k = 0; k < weight.class_count * weight.class_count; ++k) weight.by_class[l].push_back(draw() - 1.0);
      weight.listed[l].assign(static_cast<std::size_t>(proteins * proteins), 0);
      weight.listed_weight[l].assign(weight.listed[l].size(), 0.0);
      for (int a = 0; a < proteins; ++a) {
        for (int b = a + 1; b < proteins; ++b) {
          if (rng() % 100 >= (a < 2 ? 80u : 15u)) continue;
          const double w = draw() + 1.0;
          weight.listed[l][a * proteins + b] = 1;
          weight.listed[l][b * proteins + a] = 1;
          weight.listed_weight[l][a * proteins + b] = w;
          weight.listed_weight[l][b * proteins + a] = w;
        }
      }
    }
    found += compare_on(*ctx, weight, rng, round);
    if (HasFailure()) return;
  }
  EXPECT_GT(found, 100);
}

// The incremental parts against the gains' terms computed afresh, after every
// join and leave of a random sequence: every candidate's class part plus
// protein part per species (open or closed, member or not) stays within the
// bound a step uses. In half the rounds low-degree vertices are hubs: a
// deferred hub's lists stay out of the parts, its share is in the open keys,
// and each of its neighbours that is no candidate may wait in its table
// (open, its proteins untouched).
TEST(GrowthSums, StayWithinTheirBoundThroughJoinsAndLeaves) {
  using namespace pg::growth_detail;
  std::mt19937 rng(777);
  long checked = 0;
  long deferrals = 0;  // states checked with a deferred hub
  for (int round = 0; round < 120; ++round) {
    const int species_count = 1 + static_cast<int>(rng() % 2);
    auto ctx = pgtest::make_context(species_count);
    for (int l = 0; l < species_count; ++l) {
      const int n = 6 + static_cast<int>(rng() % 8);
      std::vector<pg::ListedInteraction> records;
      for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
          if (rng() % 100 < (a == 0 ? 80 : 35)) records.push_back({a, b, pgtest::f32(0.1 * (1 + rng() % 10))});
        }
      }
      pgtest::set_species(*ctx, l, n, records, 0.03, 0.004);
    }
    const int vertices = 12 + static_cast<int>(rng() % 20);
    for (int v = 0; v < vertices; ++v) {
      std::vector<int> proteins;
      for (int l = 0; l < species_count; ++l) proteins.push_back(static_cast<int>(rng() % static_cast<unsigned>(ctx->input.names.protein_counts[l])));
      pgtest::add_vertex(*ctx, proteins);
    }
    pgtest::run_statistics(*ctx);
    pgtest::rebuild_lists(*ctx);
    if (round % 2 == 1) {
      for (int l = 0; l < species_count; ++l) {
        for (int attempt = 0; attempt < 100; ++attempt) pgtest::swap_once(*ctx, l);
        pg::sort_neighbour_rows(ctx->input.net.neighbour_rows[l], ctx->input.net.protein_degrees[l].data(), ctx->input.names.protein_counts[l]);
      }
    }
    const pg::GrowthInput in = pg::growth_input(*ctx, true);
    const pg::ScoringModel model = pg::scoring_model(*ctx);
    const pg::PassTables tables(in, model, round % 3 == 2 ? 0 : 1024, round % 4 < 2 ? 3 : pg::kHubDegree);
    int root = -1;
    for (int v = 0; v < vertices && root < 0; ++v) {
      if (ctx->graph.neighbour_counts[v] > 1) root = v;
    }
    if (root < 0) continue;
    GrowthState s(in, tables);
    s.mark_neighbourhood(root);
    s.join(root, kSeed);
    auto candidates = [&s] {
      std::vector<GrowthState::Candidate> all(s.open);
      all.insert(all.end(), s.others.begin(), s.others.end());
      return all;
    };
    for (int op = 0; op < 40 && !candidates().empty(); ++op) {
      const auto before = candidates();
      const int j = before[rng() % before.size()].vertex;
      if (s.is_member(j)) {
        s.leave(j);
      } else if (s.size < 15) {
        s.join(j, kGrown);
      }
      ASSERT_EQ(s.open_bounds.size(), static_cast<int>(s.open.size()));
      s.set_stale_keys();  // as the next step sets them
      if (s.deferred >= 0) {
        ++deferrals;
        ASSERT_TRUE(s.is_member(s.deferred));
        for (int k = 0; k < ctx->graph.neighbour_counts[s.deferred]; ++k) {
          const int x = ctx->graph.neighbour_lists[s.deferred][k];
          if (s.is_member(x) || s.vertices[x].candidate_at != -1) continue;
          for (int l = 0; l < species_count; ++l) {
            ASSERT_EQ(s.protein_parts[l][in.hom.protein(x, l)].present, 0) << "round " << round << " op " << op;
            ASSERT_FALSE(s.protein_parts[l][in.hom.protein(x, l)].touched) << "round " << round << " op " << op;
          }
        }
      }
      // Every protein's counts of its open holders and of all its holders among the candidates.
      for (int l = 0; l < species_count; ++l) {
        std::vector<int> open_count(s.protein_parts[l].size(), 0);
        std::vector<int> candidate_count(s.protein_parts[l].size(), 0);
        for (const auto& candidate : s.open) ++open_count[candidate.record.protein[l]];
        for (const auto& candidate : candidates()) ++candidate_count[candidate.record.protein[l]];
        for (std::size_t q = 0; q < open_count.size(); ++q) {
          ASSERT_EQ(s.protein_parts[l][q].open_holders, open_count[q]);
          ASSERT_EQ(s.protein_parts[l][q].candidate_holders, candidate_count[q]);
          int linked = 0;  // the open holders' links, both ways
          for (int x = s.open_first[l][q], previous = -1; x >= 0; previous = x, x = s.open_links[l][x].next) {
            ASSERT_EQ(s.open_links[l][x].previous, previous);
            ASSERT_GE(s.vertices[x].candidate_at, 0);
            ASSERT_EQ(in.hom.protein(x, l), static_cast<int>(q));
            ++linked;
          }
          ASSERT_EQ(linked, open_count[q]);
        }
      }
      for (std::size_t k = 0; k < s.open.size(); ++k) {
        // An open candidate: no member, no member holds its proteins, its key bounds its protein parts.
        const pg::VertexRecord& record = s.open[k].record;
        ASSERT_FALSE(s.is_member(s.open[k].vertex));
        double key = 0.0;
        for (int l = 0; l < species_count; ++l) {
          ASSERT_EQ(s.protein_parts[l][record.protein[l]].present, 0);
          key += part_upper(s.protein_parts[l][record.protein[l]]);
        }
        // The deferred hub's share: at least the differences of its lists.
        double hub_share = 0.0;
        for (int l = 0; l < species_count && s.deferred >= 0; ++l) {
          const int p = record.protein[l];
          const int hub_protein = in.hom.protein(s.deferred, l);
          hub_share += pg::compute_vp_weight(model, p, hub_protein, l) -
                       tables.weights.unlisted(tables.weights.class_of(p, l), tables.weights.class_of(hub_protein, l), l);
        }
        if (std::isfinite(hub_share)) {
          ASSERT_GE(s.open_deferred[k], hub_share);
        }
        if (s.deferred < 0) {
          ASSERT_EQ(s.open_deferred[k], 0.0);
        }
        const double parts_key = std::isfinite(key) ? key : HUGE_VAL;
        const double full_key = parts_key + s.open_deferred[k];
        ASSERT_EQ(s.open_bounds.at(static_cast<int>(k)), std::isfinite(full_key) ? full_key : HUGE_VAL);
        ASSERT_EQ(s.vertices[s.open[k].vertex].candidate_at, static_cast<int>(k));
      }
      for (std::size_t k = 0; k < s.others.size(); ++k) {
        ASSERT_FALSE(s.is_open(s.others[k]));
        ASSERT_EQ(s.vertices[s.others[k].vertex].candidate_at, -2 - static_cast<int>(k));
      }
      for (const GrowthState::Candidate& candidate : candidates()) {
        const int c = candidate.vertex;
        for (int l = 0; l < species_count; ++l) {
          double exact = 0;
          double magnitude = 0;
          for (int i : s.members) {
            if (i == c) continue;
            const int pc = in.hom.protein(c, l);
            const int pi = in.hom.protein(i, l);
            double w = pg::compute_vp_weight(model, pc, pi, l);
            // The deferred hub's list stays out of the parts: its unlisted weight is in.
            if (i == s.deferred && pc != pi) w = tables.weights.unlisted(tables.weights.class_of(pc, l), tables.weights.class_of(pi, l), l);
            const double share = w / s.protein_parts[l][pi].present;
            exact += share;
            magnitude += std::fabs(share);
          }
          ASSERT_EQ(candidate.record.protein[l], in.hom.protein(c, l));
          const auto& own = s.protein_parts[l][candidate.record.protein[l]];
          const auto& shared = s.class_parts[l][candidate.record.degree_class[l]].part;
          if (own.exact_only || shared.exact_only) {  // a share was not finite: such a gain is always computed exactly
            ++checked;
            continue;
          }
          const double approx = own.sum + shared.sum;
          const double bound = 0x1p-40 * (own.abs + shared.abs + magnitude) + 2 * (own.drift + shared.drift) + 0x1p-1000;
          ASSERT_LE(std::fabs(approx - exact), bound) << "round " << round << " op " << op << " candidate " << c;
          ++checked;
        }
      }
    }
    s.leave_all();
    EXPECT_EQ(s.deferred, -1);
    EXPECT_TRUE(s.open_deferred.empty());
    for (int l = 0; l < species_count; ++l) {
      EXPECT_TRUE(s.active[l].empty());
      EXPECT_TRUE(s.touched[l].empty());
      EXPECT_TRUE(std::all_of(s.protein_parts[l].begin(), s.protein_parts[l].end(),
                              [](const GrowthState::ProteinPart& part) {
                                return part.present == 0 && !part.touched && !part.stale && part.open_holders == 0 &&
                                       part.candidate_holders == 0;
                              }));
      EXPECT_TRUE(s.stale[l].empty());
      EXPECT_TRUE(std::all_of(s.open_first[l].begin(), s.open_first[l].end(), [](int first) { return first == -1; }));
    }
    EXPECT_TRUE(candidates().empty());
    EXPECT_EQ(s.open_bounds.size(), 0);
  }
  EXPECT_GT(checked, 20000);
  EXPECT_GT(deferrals, 200);
}

}  // namespace
