// Unit tests of the randomisation: the random stream, the weight bins, swaps
// drawn from scripted numbers, and the vertex exchange.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "common/fatal.h"
#include "fixtures.h"
#include "graph/alignment_graph.h"
#include "significance/randomise.h"

namespace {

using pg::SwapAttempt;
using pgtest::f32;

// Hands out the scripted numbers in order and counts the draws.
class ScriptedRandom : public pg::RandomSource {
 public:
  explicit ScriptedRandom(std::vector<double> draws) : draws_(std::move(draws)) {}
  double draw() override {
    const double r = used_ < draws_.size() ? draws_[used_] : 0.0;
    ++used_;
    return r;
  }
  std::size_t used() const { return used_; }

 private:
  std::vector<double> draws_;
  std::size_t used_ = 0;
};

// One swap attempt in species 0 of the context, drawing from the source.
SwapAttempt swap(pg::RandomSource& random, pg::RunContext& ctx) {
  return pg::try_species_swap(random, ctx.input.names.protein_counts[0], ctx.input.net, ctx.stats, 0);
}

pg::RandomisedTables tables(pg::RunContext& ctx) {
  return pg::RandomisedTables{ctx.params.species_count, ctx.input.names, ctx.input.hom, ctx.input.net, ctx.stats, ctx.graph};
}

TEST(RandomStream, SameDrawsAsTheCLibraryStream) {
  // The C library's srand48 / drand48 are the reference: the same seed gives
  // the same doubles, bit for bit, also for seeds with the top bit set.
  for (std::uint32_t seed : {0xe3d92ab5u, 0u, 1u, 0x80000000u, 0xffffffffu}) {
    ::srand48(static_cast<long>(seed));
    pg::Random48 stream(seed);
    for (int k = 0; k < 2000; ++k) ASSERT_EQ(stream.draw(), ::drand48()) << seed << " draw " << k;
  }
}

TEST(RandomStream, StandardRecurrenceFromTheSeed) {
  // X(n+1) = (0x5DEECE66D X(n) + 0xB) mod 2^48; seeding puts the seed's 32
  // bits above 0x330E; each draw is X / 2^48.
  std::uint64_t x = (static_cast<std::uint64_t>(0xe3d92ab5u) << 16) | 0x330Eu;
  pg::Random48 stream(0xe3d92ab5u);
  for (int k = 0; k < 1000; ++k) {
    x = (0x5DEECE66Dull * x + 0xBull) & ((1ull << 48) - 1);
    ASSERT_EQ(stream.draw(), static_cast<double>(x) / 281474976710656.0) << k;
  }
  // Seeding again restarts the stream; two streams are independent.
  pg::Random48 other(7);
  const double first = other.draw();
  stream.seed(7);
  EXPECT_EQ(stream.draw(), first);
}

TEST(WeightBins, TableOfConfidencesAsRead) {
  const std::pair<double, int> cases[] = {{0.19999, 0}, {0.2, 1},  {0.39999, 1}, {0.4, 2},  {0.59, 2}, {0.6, 3},
                                          {0.61, 3},    {0.79999, 3}, {0.8, 4},  {0.85, 4}, {1.0, 4}};
  for (auto [written, bin] : cases) {
    EXPECT_EQ(pg::weight_bin(f32(written)), bin) << written;
  }
  // Plain double division would put 1.0 into a bin of its own.
  EXPECT_EQ(static_cast<int>(1.0 / 0.2), 5);
  EXPECT_TRUE(pg::same_weight_bin(1.0, f32(0.85)));
  EXPECT_FALSE(pg::same_weight_bin(f32(0.59), f32(0.61)));
  const double nan = std::nan(""), inf = HUGE_VAL;
  EXPECT_FALSE(pg::same_weight_bin(nan, nan));
  EXPECT_TRUE(pg::same_weight_bin(inf, inf));
  EXPECT_FALSE(pg::same_weight_bin(inf, 1e300));
  EXPECT_FALSE(pg::same_weight_bin(1e30, 1e30 * 1.0000001));  // huge weights keep their own bins
  EXPECT_TRUE(pg::same_weight_bin(-0.1, 0.1));                // truncation toward zero
}

// Species 0: 0-1 (0.5), 2-3 (0.45), 0-3 (0.9); unlisted_interaction_probability 0, so each expected
// degree is the sum of the protein's weights.
std::unique_ptr<pg::RunContext> tiny_network() {
  auto ctx = pgtest::make_context(1);
  pgtest::set_species(*ctx, 0, 4, {{0, 1, 0.5}, {2, 3, f32(0.45)}, {0, 3, f32(0.9)}}, 0.1, 0.0);
  pgtest::run_statistics(*ctx);
  return ctx;
}

std::vector<std::pair<int, double>> row(const pg::RunContext& ctx, int p) {
  std::vector<std::pair<int, double>> entries;
  for (const auto& e : ctx.input.net.neighbour_rows[0][p]) entries.emplace_back(e.gene, e.weight);
  return entries;
}

TEST(SpeciesSwap, RejectionsTakeTwoOrFourDraws) {
  auto ctx = tiny_network();
  // i = j = 0: two draws.
  ScriptedRandom r({0.1, 0.2});
  EXPECT_EQ(swap(r, *ctx), SwapAttempt::kRejectedEarly);
  EXPECT_EQ(r.used(), 2u);
  // i = 0 (entry 0: 0.5 to 1), j = 1: va = j, after four draws.
  ScriptedRandom s({0.1, 0.3, 0.0, 0.5});
  EXPECT_EQ(swap(s, *ctx), SwapAttempt::kRejected);
  EXPECT_EQ(s.used(), 4u);
  // i = 1 (0.5 to 0), j = 3 (entry 0: 0.9 to 0): va = vb.
  ScriptedRandom t({0.3, 0.99, 0.0, 0.0});
  EXPECT_EQ(swap(t, *ctx), SwapAttempt::kRejected);
  EXPECT_EQ(t.used(), 4u);
  // i = 0 (entry 1: 0.9 to 3), j = 1 (0.5 to 0): vb = i.
  ScriptedRandom u({0.0, 0.3, 0.99, 0.0});
  EXPECT_EQ(swap(u, *ctx), SwapAttempt::kRejected);
  EXPECT_EQ(u.used(), 4u);
  // i = 2 (0.45 to 3), j = 1 (0.5 to 0): admissible ends, same bin 2: swapped.
  ScriptedRandom v({0.6, 0.3, 0.0, 0.0});
  EXPECT_EQ(swap(v, *ctx), SwapAttempt::kSwapped);
  EXPECT_EQ(v.used(), 4u);
  EXPECT_EQ(row(*ctx, 0), (std::vector<std::pair<int, double>>{{2, f32(0.45)}, {3, f32(0.9)}}));
  EXPECT_EQ(row(*ctx, 2), (std::vector<std::pair<int, double>>{{0, 0.5}}));

  // Weights in different bins: 0-1 (0.5, bin 2) and 2-3 (0.9, bin 4).
  auto bins = pgtest::make_context(1);
  pgtest::set_species(*bins, 0, 4, {{0, 1, 0.5}, {2, 3, f32(0.9)}}, 0.1, 0.0);
  pgtest::run_statistics(*bins);
  ScriptedRandom w({0.0, 0.5, 0.0, 0.0});
  EXPECT_EQ(swap(w, *bins), SwapAttempt::kRejected);
  EXPECT_EQ(w.used(), 4u);
  EXPECT_EQ(row(*bins, 0), (std::vector<std::pair<int, double>>{{1, 0.5}}));
}

TEST(SpeciesSwap, AcceptedSwapRewritesFourEntriesAndExpectedDegrees) {
  auto ctx = tiny_network();
  const std::vector<double> before = ctx->stats.expected_degrees[0];
  // i = 1: entry 0 (0.5, 0); j = 2: entry 0 (0.45, 3). Moves 1-0 to 1-3 and
  // 2-3 to 2-0.
  ScriptedRandom r({0.3, 0.6, 0.0, 0.0});
  ASSERT_EQ(swap(r, *ctx), SwapAttempt::kSwapped);
  const double pa = 0.5, pb = f32(0.45);
  EXPECT_EQ(ctx->stats.expected_degrees[0][1], (before[1] - pa) + pb);
  EXPECT_EQ(ctx->stats.expected_degrees[0][0], (before[0] - pa) + pb);
  EXPECT_EQ(ctx->stats.expected_degrees[0][2], (before[2] + pa) - pb);
  EXPECT_EQ(ctx->stats.expected_degrees[0][3], (before[3] + pa) - pb);
  EXPECT_EQ(row(*ctx, 1), (std::vector<std::pair<int, double>>{{3, pb}}));
  EXPECT_EQ(row(*ctx, 2), (std::vector<std::pair<int, double>>{{0, pa}}));
  // Row 0 takes what row 3 held for 2; row 3 what row 0 held for 1.
  EXPECT_EQ(row(*ctx, 0), (std::vector<std::pair<int, double>>{{2, pb}, {3, f32(0.9)}}));
  EXPECT_EQ(row(*ctx, 3), (std::vector<std::pair<int, double>>{{0, f32(0.9)}, {1, pa}}));
}

TEST(SpeciesSwap, MissingMirrorEntryStops) {
  auto ctx = tiny_network();
  ctx->input.net.neighbour_rows[0][0][0].gene = 2;  // row 0 no longer lists 1
  ScriptedRandom r({0.3, 0.6, 0.0, 0.0});
  try {
    swap(r, *ctx);
    ADD_FAILURE() << "the swap went on";
  } catch (const pg::RunStopped& stop) {
    EXPECT_EQ(stop.status, 246);
  }
}

// Counts of every (protein, neighbour) entry, for mirror checks.
std::map<std::pair<int, int>, int> entry_counts(const pg::RunContext& ctx, int l) {
  std::map<std::pair<int, int>, int> counts;
  for (int p = 0; p < ctx.input.names.protein_counts[l]; ++p) {
    for (int k = 0; k < ctx.input.net.protein_degrees[l][p]; ++k) ++counts[{p, ctx.input.net.neighbour_rows[l][p][k].gene}];
  }
  return counts;
}

TEST(SpeciesSwap, WholeShuffleKeepsDegreesOrderAndMirrors) {
  std::mt19937 rng(8);
  pg::Random48 random(17);
  int shuffled = 0;
  for (int round = 0; round < 60; ++round) {
    auto ctx = pgtest::make_context(1);
    const int n = 10 + static_cast<int>(rng() % 20);
    std::vector<pg::ListedInteraction> records;
    const double weights[] = {0.5, f32(0.55), f32(0.9), 1.0, f32(0.45)};
    for (int k = 0; k < 3 * n; ++k) {
      const int a = static_cast<int>(rng() % n);
      const int b = (a + 1 + static_cast<int>(rng() % (n - 1))) % n;
      records.push_back({a, b, weights[rng() % 5]});
    }
    pgtest::set_species(*ctx, 0, n, records, 0.1, 0.01);
    pgtest::run_statistics(*ctx);
    const auto degrees = ctx->input.net.protein_degrees[0];
    const auto before = entry_counts(*ctx, 0);
    pg::shuffle_species_graph(random, n, ctx->input.net, ctx->stats, 0);
    ASSERT_EQ(ctx->input.net.protein_degrees[0], degrees);
    const auto after = entry_counts(*ctx, 0);
    shuffled += after != before;
    for (int p = 0; p < n; ++p) {
      const auto& r = ctx->input.net.neighbour_rows[0][p];
      ASSERT_EQ(static_cast<int>(r.size()), degrees[p]);
      for (std::size_t k = 1; k < r.size(); ++k) ASSERT_LE(r[k - 1].gene, r[k].gene);
      for (const auto& e : r) ASSERT_NE(e.gene, p);
    }
    for (auto [pair, count] : after) {
      const auto mirror = after.find({pair.second, pair.first});
      ASSERT_TRUE(mirror != after.end() && mirror->second == count);
    }
  }
  EXPECT_GT(shuffled, 50);
}

// Two species; vertices 0 (0,0), 1 (1,0) share species-1 protein 0.
std::unique_ptr<pg::RunContext> exchange_network() {
  auto ctx = pgtest::make_context(2);
  pgtest::set_species(*ctx, 0, 4, {{0, 1, 0.5}, {2, 3, 0.5}}, 0.1, 0.01);
  pgtest::set_species(*ctx, 1, 4, {{0, 1, 0.5}, {2, 3, 0.5}}, 0.1, 0.01);
  for (auto p : std::vector<std::vector<int>>{{0, 0}, {1, 0}, {2, 2}, {3, 3}}) pgtest::add_vertex(*ctx, p);
  pgtest::run_statistics(*ctx);
  pgtest::rebuild_lists(*ctx);
  return ctx;
}

TEST(VertexExchange, SharedProteinsRejectedOthersExchangedThreeDrawsEach) {
  auto ctx = exchange_network();
  // Each species: two swaps of four draws (i = 0, j = 2, entries 0), the
  // second undoing the first.
  std::vector<double> draws;
  for (int k = 0; k < 4; ++k) draws.insert(draws.end(), {0.0, 0.5, 0.0, 0.0});
  // A later call makes vertex_count x 100 = 400 exchanges. First u = 0, w = 1: they
  // share protein 0 of species 1, rejected. Then 2 and 3 exchange species 1,
  // and 399 times species 0.
  draws.insert(draws.end(), {0.0, 0.3, 0.9, 0.5, 0.75, 0.9});
  for (int k = 1; k < 400; ++k) draws.insert(draws.end(), {0.5, 0.75, 0.0});
  ScriptedRandom r(draws);
  pg::shuffle_graphs(r, tables(*ctx), false);
  EXPECT_EQ(r.used(), draws.size());
  const auto& h = ctx->input.hom.homologs;
  EXPECT_EQ(h[0].protein_index[0], 0);
  EXPECT_EQ(h[0].protein_index[1], 0);
  EXPECT_EQ(h[1].protein_index[0], 1);
  EXPECT_EQ(h[1].protein_index[1], 0);
  EXPECT_EQ(h[2].protein_index[0], 3);
  EXPECT_EQ(h[2].protein_index[1], 3);
  EXPECT_EQ(h[3].protein_index[0], 2);
  EXPECT_EQ(h[3].protein_index[1], 2);
}

TEST(VertexExchange, OneSpeciesMakesNoExchangeDrawAndKeepsTheGraph) {
  auto ctx = pgtest::make_context(1);
  pgtest::set_species(*ctx, 0, 4, {{0, 1, 0.5}, {2, 3, 0.5}}, 0.1, 0.01);
  for (int v = 0; v < 4; ++v) pgtest::add_vertex(*ctx, {v});
  pgtest::run_statistics(*ctx);
  pgtest::rebuild_lists(*ctx);
  // 0-1, 2-3 becomes 0-3, 2-1, then 0-2, 1-3.
  ScriptedRandom r({0.0, 0.5, 0.0, 0.0, 0.0, 0.25, 0.0, 0.0});
  pg::shuffle_graphs(r, tables(*ctx), true);
  EXPECT_EQ(r.used(), 8u);
  EXPECT_EQ(ctx->input.net.neighbour_rows[0][0][0].gene, 2);
  EXPECT_EQ(ctx->graph.neighbour_counts[0], 1);
  EXPECT_EQ(ctx->graph.neighbour_lists[0][0], 1);  // still the graph of the real network
  EXPECT_EQ(ctx->input.hom.homologs[0].protein_index[0], 0);
}

// The randomised passes start from copies of the input tables once their
// graph is built, in place of a construction of their own on copies: through
// two shuffles (swaps, exchanges, the rebuilt graph) everything is the same
// as from the construction, bit for bit, with one species and with two.
TEST(RandomisedCopy, SameAsAConstructionOnCopiesThroughTwoShuffles) {
  std::mt19937 rng(31337);
  const double weights[] = {0.5, f32(0.55), f32(0.9), 1.0, f32(0.45), f32(0.3)};
  int exchanged = 0;
  for (int round = 0; round < 40; ++round) {
    const int species_count = 1 + round % 2;
    auto ctx = pgtest::make_context(species_count);
    for (int l = 0; l < species_count; ++l) {
      const int n = 6 + static_cast<int>(rng() % 10);
      std::vector<pg::ListedInteraction> records;
      for (int k = 0; k < 3 * n; ++k) {
        const int a = static_cast<int>(rng() % n);
        const int b = (a + 1 + static_cast<int>(rng() % (n - 1))) % n;
        records.push_back({a, b, weights[rng() % 6]});
      }
      pgtest::set_species(*ctx, l, n, records, 0.1, 0.01);
    }
    const int h = 8 + static_cast<int>(rng() % 12);
    for (int v = 0; v < h; ++v) {
      std::vector<int> proteins;
      for (int l = 0; l < species_count; ++l) proteins.push_back(static_cast<int>(rng() % ctx->input.names.protein_counts[l]));
      pgtest::add_vertex(*ctx, proteins);
    }
    // The construction on copies of the tables as read.
    pg::RandomisedData own;
    own.hom.homologs = ctx->input.hom.homologs;
    own.hom.vertex_count = h;
    own.net = ctx->input.net;
    pg::build_graph(species_count, ctx->input.names, own.hom, own.net, own.stats, own.graph, nullptr);
    // The copies of the built input tables.
    pg::build_graph(species_count, ctx->input.names, ctx->input.hom, ctx->input.net, ctx->stats, ctx->graph, nullptr);
    const auto copied = pg::randomised_copy(species_count, ctx->input.hom, ctx->input.net, ctx->stats, ctx->graph);

    pg::Random48 own_random(round);
    pg::Random48 copied_random(round);
    for (int pass = 1; pass <= 2; ++pass) {
      pg::shuffle_graphs(own_random, {species_count, ctx->input.names, own.hom, own.net, own.stats, own.graph}, pass == 1);
      pg::shuffle_graphs(copied_random, {species_count, ctx->input.names, copied->hom, copied->net, copied->stats, copied->graph, 2},
                         pass == 1);
      ASSERT_EQ(own_random.draw(), copied_random.draw()) << "round " << round;
      ASSERT_EQ(copied->graph.neighbour_counts.size(), own.graph.neighbour_counts.size()) << "round " << round;
      for (int v = 0; v < h; ++v) {
        for (int l = 0; l < species_count; ++l) ASSERT_EQ(own.hom.protein(v, l), copied->hom.protein(v, l));
        ASSERT_EQ(own.graph.degree(v), copied->graph.degree(v)) << "round " << round;
        for (int e = 0; e < own.graph.degree(v); ++e) ASSERT_EQ(own.graph.neighbours(v)[e], copied->graph.neighbours(v)[e]);
        exchanged += own.hom.protein(v, 0) != ctx->input.hom.protein(v, 0) ? 1 : 0;
      }
      for (int l = 0; l < species_count; ++l) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(own.stats.expected_interaction_total[l]), std::bit_cast<std::uint64_t>(copied->stats.expected_interaction_total[l]));
        for (int p = 0; p < ctx->input.names.protein_counts[l]; ++p) {
          ASSERT_EQ(std::bit_cast<std::uint64_t>(own.stats.expected_degrees[l][p]),
                    std::bit_cast<std::uint64_t>(copied->stats.expected_degrees[l][p]));
          const auto& own_row = own.net.row(p, l);
          const auto& copied_row = copied->net.row(p, l);
          ASSERT_EQ(own_row.size(), copied_row.size());
          for (std::size_t k = 0; k < own_row.size(); ++k) {
            ASSERT_EQ(own_row[k].gene, copied_row[k].gene);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(own_row[k].weight), std::bit_cast<std::uint64_t>(copied_row[k].weight));
          }
        }
      }
    }
  }
  EXPECT_GT(exchanged, 100);
}

}  // namespace
