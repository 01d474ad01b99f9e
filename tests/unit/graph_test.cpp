// Unit tests of the scoring model and the alignment graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <random>

#include "fixtures.h"
#include "graph/alignment_graph.h"
#include "graph/pair_weights.h"
#include "graph/scoring.h"
#include "output/graph_file.h"
#include "run/views.h"
#include "significance/randomise.h"
#include "literal_graph.h"
#include "support.h"

namespace {

using pg::ListedInteraction;
using pgtest::add_vertex;
using pgtest::make_context;
using pgtest::set_species;

using pgtest::f32;

TEST(PairWeight, FormulaAgainstHandValues) {
  auto ctx = make_context(1);
  ctx->input.net.true_interaction_probability[0] = 0.01;
  ctx->stats.expected_interaction_total[0] = 100.4;  // E rounds to 100
  // M = 94, r = 1 / (1 + 188 / 12) = 0.06; complex 0.713, random 0.0544.
  EXPECT_NEAR(pg::calc_single_weight(pg::scoring_model(*ctx), 3, 4, 0.9, 0), 2.573117266552399, 1e-12);
  // d_a * d_b = 0: r = 0, random = (1 - x) pi.
  EXPECT_NEAR(pg::calc_single_weight(pg::scoring_model(*ctx), 0, 5, 0.5, 0), 4.374498368253089, 1e-12);
}

TEST(PairWeight, ExpectedDegreesRoundHalfUp) {
  auto ctx = make_context(1);
  set_species(*ctx, 0, 4, {{2, 3, 0.5}}, 0.01, 0.002);
  pgtest::run_statistics(*ctx);
  ctx->stats.expected_interaction_total[0] = 100.0;
  ctx->stats.expected_degrees[0][1] = 4.0;
  ctx->stats.expected_degrees[0][0] = 2.5;  // rounds to 3
  EXPECT_NEAR(pg::compute_vp_weight(pg::scoring_model(*ctx), 0, 1, 0), -0.9759289981938863, 1e-12);
  ctx->stats.expected_degrees[0][0] = 2.49;  // rounds to 2
  EXPECT_NEAR(pg::compute_vp_weight(pg::scoring_model(*ctx), 0, 1, 0), -0.9922961827874639, 1e-12);
}

TEST(PairWeight, SameProteinAbsentRecordsAndDuplicates) {
  auto ctx = make_context(1);
  // Pair 0-1 listed twice (0.5 first), protein 3 has no record.
  set_species(*ctx, 0, 4, {{0, 1, 0.5}, {1, 0, 0.25}, {1, 2, 0.9}}, 0.01, 0.002);
  pgtest::run_statistics(*ctx);
  ctx->stats.expected_interaction_total[0] = 100.0;
  ctx->stats.expected_degrees[0][0] = 2.0;
  ctx->stats.expected_degrees[0][1] = 2.0;
  ctx->stats.expected_degrees[0][3] = 0.0;
  EXPECT_EQ(pg::compute_vp_weight(pg::scoring_model(*ctx), 2, 2, 0), 0.0);
  EXPECT_EQ(pg::compute_vp_weight(pg::scoring_model(*ctx), 3, 3, 0), 0.0);
  // The first entry of the pair counts, in either argument order.
  EXPECT_NEAR(pg::compute_vp_weight(pg::scoring_model(*ctx), 0, 1, 0), 3.2826428620478603, 1e-12);
  EXPECT_EQ(pg::compute_vp_weight(pg::scoring_model(*ctx), 1, 0, 0), pg::compute_vp_weight(pg::scoring_model(*ctx), 0, 1, 0));
  // No record at all: x = unlisted_interaction_probability and d = 0, so r = 0 and random = (1 - x) pi.
  const double complex_model = 0.8 * 0.002 * 0.99 + 0.2 * 0.998 * 0.01;
  const double random_model = 0.998 * 0.01;
  EXPECT_NEAR(pg::compute_vp_weight(pg::scoring_model(*ctx), 3, 0, 0), std::log(complex_model / random_model), 1e-12);
  EXPECT_EQ(pg::compute_vp_weight(pg::scoring_model(*ctx), 0, 3, 0), pg::compute_vp_weight(pg::scoring_model(*ctx), 3, 0, 0));
}

TEST(Statistics, ExpectedDegreesAndTruncatedCount) {
  auto ctx = make_context(1);
  // unlisted_interaction_probability = 0: every expected degree is the sum of its weights, the expected
  // number of interactions 12.9 (as read), printed as 12.
  std::vector<ListedInteraction> records(12, ListedInteraction{0, 1, 1.0});
  records.push_back({1, 2, f32(0.9)});
  set_species(*ctx, 0, 3, records, 0.5, 0.0);
  EXPECT_EQ(pgtest::run_statistics(*ctx), "0: Expected number of interactions 12\n");
  EXPECT_EQ(ctx->stats.expected_degrees[0][1], 12.0 + f32(0.9));
  EXPECT_NEAR(ctx->stats.expected_interaction_total[0], 12.9, 1e-6);
  EXPECT_EQ(ctx->input.net.neighbour_rows[0][1].size(), 13u);
  EXPECT_EQ(ctx->input.net.neighbour_rows[0][1][12].gene, 2);

  // Unlisted pairs contribute (n - d - 1) unlisted_interaction_probability; a protein without records
  // keeps 0 and adds nothing.
  auto second = make_context(1);
  set_species(*second, 0, 5, {{0, 1, 0.5}, {0, 2, 0.25}}, 0.5, 0.1);
  EXPECT_EQ(pgtest::run_statistics(*second), "0: Expected number of interactions 1\n");
  EXPECT_DOUBLE_EQ(second->stats.expected_degrees[0][0], 0.95);
  EXPECT_DOUBLE_EQ(second->stats.expected_degrees[0][1], 0.8);
  EXPECT_EQ(second->stats.expected_degrees[0][3], 0.0);
  EXPECT_DOUBLE_EQ(second->stats.expected_interaction_total[0], 1.15);
  EXPECT_EQ(second->input.net.neighbour_rows[0][0][0].gene, 1);
  EXPECT_EQ(second->input.net.neighbour_rows[0][0][1].gene, 2);
}

struct EdgeCase {
  const char* name;
  int species;
  std::vector<ListedInteraction> net0;
  std::vector<ListedInteraction> net1;
  std::vector<int> u;
  std::vector<int> v;
  bool edge;
  const char* sif;
};

class EdgeRule : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeRule, EdgeAndGraphFileLine) {
  const EdgeCase& c = GetParam();
  auto ctx = make_context(c.species);
  set_species(*ctx, 0, 4, c.net0, 0.1, 0.01);
  if (c.species == 2) set_species(*ctx, 1, 4, c.net1, 0.1, 0.01);
  add_vertex(*ctx, c.u);
  add_vertex(*ctx, c.v);
  pgtest::TempDir dir;
  pgtest::build_graph(*ctx, dir.file("g"));
  EXPECT_EQ(pg::is_edge(pg::input_view(*ctx), 0, 1), c.edge) << c.name;
  EXPECT_EQ(ctx->graph.neighbour_counts[0], c.edge ? 1 : 0) << c.name;
  EXPECT_EQ(dir.read("g-graph.sif"), c.sif) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeRule,
    ::testing::Values(
        EdgeCase{"one species, weak", 1, {{0, 1, f32(0.005)}}, {}, {0}, {1}, false, "a0 1 a1\n"},
        EdgeCase{"one species, 0.01 as read is weak", 1, {{0, 1, f32(0.01)}}, {}, {0}, {1}, false,
                 "a0 1 a1\n"},
        EdgeCase{"one species, just above 0.01", 1, {{0, 1, f32(0.0100001)}}, {}, {0}, {1}, true,
                 "a0 1 a1\n"},
        EdgeCase{"strong and same protein", 2, {{0, 1, 0.5}}, {{0, 1, 0.5}}, {0, 0}, {1, 0}, true,
                 "a0|b0 10 a1|b0\n"},
        EdgeCase{"strong and nothing", 2, {{0, 1, 0.5}}, {{0, 2, 0.5}, {1, 3, 0.5}}, {0, 0}, {1, 1},
                 false, "a0|b0 13 a1|b1\n"},
        EdgeCase{"shared neighbours only", 2, {{0, 2, 0.9}, {1, 2, 0.9}}, {{0, 2, 0.9}, {1, 2, 0.9}},
                 {0, 0}, {1, 1}, false, ""},
        EdgeCase{"distance two just below 0.01", 2, {{0, 1, 0.5}},
                 {{0, 2, f32(0.1)}, {1, 2, f32(0.0999)}}, {0, 0}, {1, 1}, false, "a0|b0 12 a1|b1\n"},
        EdgeCase{"distance two at 0.01", 2, {{0, 1, 0.5}}, {{0, 2, f32(0.1)}, {1, 2, f32(0.1)}},
                 {0, 0}, {1, 1}, true, "a0|b0 12 a1|b1\n"},
        EdgeCase{"degree zero before same protein", 2, {{0, 1, 0.5}}, {{1, 2, 0.5}}, {0, 0}, {1, 0},
                 false, "a0|b0 10 a1|b0\n"},
        EdgeCase{"weak direct stops the species", 2, {{0, 1, f32(0.005)}, {0, 2, 0.9}, {1, 2, 0.9}},
                 {{0, 1, 0.9}}, {0, 0}, {1, 1}, false, "a0|b0 11 a1|b1\n"},
        EdgeCase{"strong in both", 2, {{1, 0, 0.02}}, {{0, 1, 1.0}}, {0, 0}, {1, 1}, true,
                 "a0|b0 11 a1|b1\n"}));

TEST(AlignmentGraph, EmptyGraphAndListGrowth) {
  auto ctx = make_context(1);
  std::vector<ListedInteraction> star;
  for (int p = 1; p <= 250; ++p) star.push_back({0, p, 0.5});
  set_species(*ctx, 0, 251, star, 0.1, 0.01);
  pgtest::TempDir dir;
  EXPECT_EQ(pgtest::build_graph(*ctx, ""),  // no graph file
            "0: Expected number of interactions 436\n"
            "Finished building graph on 0 edges, 0 vertices\n"
            "0: #distinct proteins in graph = 0\n");
  EXPECT_FALSE(dir.exists("g-graph.sif"));

  for (int p = 0; p <= 250; ++p) add_vertex(*ctx, {p});
  EXPECT_EQ(pgtest::build_graph(*ctx, dir.file("g")),
            "0: Expected number of interactions 436\n"
            "Finished building graph on 250 edges, 251 vertices\n"
            "0: #distinct proteins in graph = 251\n");
  EXPECT_EQ(ctx->graph.neighbour_counts[0], 250);
  EXPECT_EQ(ctx->graph.neighbour_capacities[0], 300);
  EXPECT_EQ(ctx->graph.neighbour_capacities[1], 100);
  EXPECT_EQ(ctx->graph.neighbour_lists[0][249], 250);
  EXPECT_EQ(ctx->graph.neighbour_lists[7][0], 0);
  // A second construction reuses the storage.
  pgtest::build_graph(*ctx, dir.file("g"));
  EXPECT_EQ(ctx->graph.neighbour_capacities[0], 300);
  EXPECT_EQ(ctx->graph.neighbour_counts[0], 250);
}

TEST(AlignmentGraph, SameAsLiteralLoopOnRandomStates) {
  std::mt19937 rng(12345);
  pgtest::TempDir dir;
  for (int round = 0; round < 400; ++round) {
    auto ctx = pgtest::random_state(rng);
    const std::string printed = pgtest::build_graph(*ctx, dir.file("r"), 1 + round % 3);
    const pgref::LiteralGraph expected = pgref::literal_graph(*ctx);
    ASSERT_EQ(dir.read("r-graph.sif"), expected.sif) << "round " << round;
    int real = 0;
    for (int v = 0; v < ctx->input.hom.vertex_count; ++v) {
      std::vector<int> got(ctx->graph.neighbour_lists[v].begin(), ctx->graph.neighbour_lists[v].begin() + ctx->graph.neighbour_counts[v]);
      ASSERT_EQ(got, expected.adjacency[v]) << "round " << round << " vertex " << v;
      real += got.empty() ? 0 : 1;
    }
    const std::string finished = "Finished building graph on " + std::to_string(expected.edges) + " edges, " +
                                 std::to_string(real) + " vertices\n";
    ASSERT_NE(printed.find(finished), std::string::npos) << printed;
    // build_alignment_graph gives the same lists.
    pgtest::rebuild_lists(*ctx);
    for (int v = 0; v < ctx->input.hom.vertex_count; ++v) {
      std::vector<int> got(ctx->graph.neighbour_lists[v].begin(), ctx->graph.neighbour_lists[v].begin() + ctx->graph.neighbour_counts[v]);
      ASSERT_EQ(got, expected.adjacency[v]);
    }
    // On randomised rows (swapped ends, weights that depend on the order of
    // a pair) build_alignment_graph still matches the literal loop.
    for (int l = 0; l < ctx->params.species_count; ++l) {
      for (int attempt = 0; attempt < 60; ++attempt) pgtest::swap_once(*ctx, l);
      pg::sort_neighbour_rows(ctx->input.net.neighbour_rows[l], ctx->input.net.protein_degrees[l].data(), ctx->input.names.protein_counts[l]);
    }
    pgtest::rebuild_lists(*ctx);
    const pgref::LiteralGraph shuffled = pgref::literal_graph(*ctx);
    for (int v = 0; v < ctx->input.hom.vertex_count; ++v) {
      std::vector<int> got(ctx->graph.neighbour_lists[v].begin(), ctx->graph.neighbour_lists[v].begin() + ctx->graph.neighbour_counts[v]);
      ASSERT_EQ(got, shuffled.adjacency[v]) << "round " << round << " vertex " << v;
    }
    // Binary search and linear scan give the same weights, bit for bit.
    for (int l = 0; l < ctx->params.species_count; ++l) {
      const int n = ctx->input.names.protein_counts[l];
      for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
          ASSERT_EQ(std::bit_cast<std::uint64_t>(pg::compute_vp_weight(pg::scoring_model(*ctx), a, b, l)),
                    std::bit_cast<std::uint64_t>(pgref::literal_vp_weight(*ctx, a, b, l)));
        }
      }
    }
  }
}

// The adjacency lists of the graph, vertex after vertex.
std::vector<std::vector<int>> lists_of(const pg::AlignmentGraph& g, int vertex_count) {
  std::vector<std::vector<int>> lists;
  for (int v = 0; v < vertex_count; ++v) lists.emplace_back(g.neighbour_lists[v].begin(), g.neighbour_lists[v].begin() + g.neighbour_counts[v]);
  return lists;
}

// What a construction records gives, replayed, its adjacency lists and graph
// file, which are the literal loop's: on random states, again after random
// swaps (mirror entries of unequal weight) and exchanges of proteins between
// vertices, on 1 to 3 threads each.
// A state of many vertices over few proteins: the pair loop's chunks of 64
// vertices and their batches come into play.
std::unique_ptr<pg::RunContext> many_vertices(std::mt19937& rng) {
  const double weights[] = {pgtest::f32(0.005), pgtest::f32(0.1), 0.5, pgtest::f32(0.9), 1.0};
  const int species_count = 1 + static_cast<int>(rng() % 2);
  auto ctx = make_context(species_count);
  for (int l = 0; l < species_count; ++l) {
    const int n = 20 + static_cast<int>(rng() % 30);
    std::vector<ListedInteraction> records;
    for (int k = 0; k < 2 * n; ++k) {
      const int a = static_cast<int>(rng() % n);
      records.push_back({a, (a + 1 + static_cast<int>(rng() % (n - 1))) % n, weights[rng() % 5]});
    }
    set_species(*ctx, l, n, records, 0.1, 0.01);
  }
  const int h = 300 + static_cast<int>(rng() % 500);
  for (int v = 0; v < h; ++v) {
    std::vector<int> proteins;
    for (int l = 0; l < species_count; ++l) proteins.push_back(static_cast<int>(rng() % ctx->input.names.protein_counts[l]));
    add_vertex(*ctx, proteins);
  }
  return ctx;
}

TEST(GraphReplay, SameListsAndFileAsTheConstructionAfterSwapsAndExchanges) {
  std::mt19937 rng(5150);
  pgtest::TempDir dir;
  long lines = 0;
  long edges = 0;
  for (int round = 0; round < 300; ++round) {
    auto ctx = round % 30 == 0 ? many_vertices(rng) : pgtest::random_state(rng);
    const int species_count = ctx->params.species_count;
    const int h = ctx->input.hom.vertex_count;
    pgtest::run_statistics(*ctx);
    for (int shuffled = 0; shuffled < 3; ++shuffled) {
      if (shuffled > 0) {
        for (int l = 0; l < species_count; ++l) {
          for (int attempt = 0; attempt < 60; ++attempt) pgtest::swap_once(*ctx, l);
          pg::sort_neighbour_rows(ctx->input.net.neighbour_rows[l], ctx->input.net.protein_degrees[l].data(),
                                  ctx->input.names.protein_counts[l]);
        }
        for (int exchange = 0; exchange < h && species_count == 2; ++exchange) {
          const auto s = rng() % 2;
          std::swap(ctx->input.hom.homologs[rng() % h].protein_index[s], ctx->input.hom.homologs[rng() % h].protein_index[s]);
        }
      }
      const pg::InputView in = pg::input_view(*ctx);
      const pgref::LiteralGraph expected = pgref::literal_graph(*ctx);
      {
        pg::GraphFile sif(dir.file("streamed"));
        ASSERT_EQ(pg::build_alignment_graph(in, ctx->graph, 1 + round % 3, &sif), expected.edges);
        sif.close();
      }
      ASSERT_EQ(lists_of(ctx->graph, h), expected.adjacency) << "round " << round;
      pg::RecordedPairs record;
      pg::AlignmentGraph recorded;
      ASSERT_EQ(pg::build_alignment_graph(in, recorded, 1 + (round + 1) % 3, nullptr, &record), expected.edges);
      ASSERT_EQ(lists_of(recorded, h), expected.adjacency) << "round " << round;
      pg::AlignmentGraph replayed;
      {
        pg::GraphFile sif(dir.file("replayed"));
        ASSERT_EQ(pg::replay_alignment_graph(in, record, replayed, &sif, 1 + (round + 2) % 3), expected.edges);
        sif.close();
      }
      ASSERT_EQ(lists_of(replayed, h), expected.adjacency) << "round " << round;
      ASSERT_EQ(dir.read("streamed"), expected.sif) << "round " << round;
      ASSERT_EQ(dir.read("replayed"), expected.sif) << "round " << round;
      // Without a graph file, the same lists.
      ASSERT_EQ(pg::replay_alignment_graph(in, record, replayed, nullptr, 1 + round % 3), expected.edges);
      ASSERT_EQ(lists_of(replayed, h), expected.adjacency) << "round " << round;
      lines += std::count(expected.sif.begin(), expected.sif.end(), '\n');
      edges += expected.edges;
    }
  }
  EXPECT_GT(lines, 3000);
  EXPECT_GT(edges, 1000);
}

// The relations of one protein with all others, from one pass over its
// two-hop paths, are the literal merge's, code and probability bit for bit:
// on random networks (duplicate interactions of unequal confidence, so that
// entries pair by occurrence), again after random swaps (mirror entries of
// unequal weight), and with a protein walked again or left out between
// queries.
TEST(TwoHopRelations, SameAsLiteralPairDistance) {
  std::mt19937 rng(9090);
  long distance_two = 0;
  for (int round = 0; round < 300; ++round) {
    auto ctx = pgtest::random_state(rng);
    const int species_count = ctx->params.species_count;
    // A vertex for every protein of every species.
    int most = 0;
    for (int l = 0; l < species_count; ++l) most = std::max(most, ctx->input.names.protein_counts[l]);
    for (int p = 0; p < most; ++p) {
      std::vector<int> proteins;
      for (int l = 0; l < species_count; ++l) proteins.push_back(p % ctx->input.names.protein_counts[l]);
      add_vertex(*ctx, proteins);
    }
    pgtest::run_statistics(*ctx);
    for (int shuffled = 0; shuffled < 2; ++shuffled) {
      if (shuffled == 1) {
        for (int l = 0; l < species_count; ++l) {
          for (int attempt = 0; attempt < 60; ++attempt) pgtest::swap_once(*ctx, l);
          pg::sort_neighbour_rows(ctx->input.net.neighbour_rows[l], ctx->input.net.protein_degrees[l].data(),
                                  ctx->input.names.protein_counts[l]);
        }
      }
      const pg::InputView in = pg::input_view(*ctx);
      const pg::MirrorWeights mirrors(in);
      pg::TwoHopRelations relations[pg::kSpeciesSlots];
      const int h = ctx->input.hom.vertex_count;
      for (int u = 0; u < h; ++u) {
        for (int v = 0; v < h; ++v) {
          const int w = static_cast<int>(rng() % static_cast<unsigned>(h));  // queries in a random order
          for (int l = 0; l < species_count; ++l) {
            relations[l].prepare(in, mirrors, ctx->input.hom.protein(u, l), l);
            double got = -1.0;
            double want = -1.0;
            const int code = relations[l].relation(ctx->input.hom.protein(w, l), &got);
            ASSERT_EQ(code, pgref::literal_pair_distance(*ctx, u, w, l, &want)) << "round " << round;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want)) << "round " << round;
            distance_two += code == pg::kDistanceTwo ? 1 : 0;
          }
          if (v % 3 == 0) {
            for (int l = 0; l < species_count; ++l) relations[l].prepare(in, mirrors, ctx->input.hom.protein(w, l), l);
          }
        }
      }
    }
  }
  EXPECT_GT(distance_two, 5000);
}

// The pass's weight table gives compute_vp_weight's weights bit for bit: on
// random networks, after random swaps (mirror entries of unequal weight, rows
// of equal length), with degenerate statistics, tabled or computed. Every
// pair that is not listed weighs the unlisted weight of its classes, and the
// proteins listed with p are each of p's neighbours once, with their weight's
// difference from that unlisted weight.
TEST(PairWeights, SameAsComputeVpWeightBitForBit) {
  std::mt19937 rng(4242);
  int compared = 0;
  for (int round = 0; round < 300; ++round) {
    auto ctx = pgtest::random_state(rng);
    pgtest::run_statistics(*ctx);
    if (round % 3 == 1) {
      for (int l = 0; l < ctx->params.species_count; ++l) {
        for (int attempt = 0; attempt < 60; ++attempt) pgtest::swap_once(*ctx, l);
        pg::sort_neighbour_rows(ctx->input.net.neighbour_rows[l], ctx->input.net.protein_degrees[l].data(), ctx->input.names.protein_counts[l]);
      }
    }
    if (round % 7 == 3) ctx->input.net.unlisted_interaction_probability[0] = std::nan("");
    if (round % 11 == 5) ctx->stats.expected_degrees[0][0] = HUGE_VAL;
    const pg::ScoringModel model = pg::scoring_model(*ctx);
    const pg::PairWeights tabled(model, ctx->params.species_count, ctx->input.names.protein_counts);
    const pg::PairWeights computed(model, ctx->params.species_count, ctx->input.names.protein_counts, 0);
    for (int l = 0; l < ctx->params.species_count; ++l) {
      const int n = ctx->input.names.protein_counts[l];
      EXPECT_TRUE(tabled.tabled(l));
      EXPECT_FALSE(computed.tabled(l));
      for (int b = 0; b < n; ++b) {
        const auto& row = ctx->input.net.neighbour_rows[l][b];
        for (int a = 0; a < n; ++a) {
          const auto expected = std::bit_cast<std::uint64_t>(pg::compute_vp_weight(model, a, b, l));
          ASSERT_EQ(std::bit_cast<std::uint64_t>(tabled.weight(a, b, l)), expected) << round;
          ASSERT_EQ(std::bit_cast<std::uint64_t>(computed.weight(a, b, l)), expected) << round;
          const bool listed = std::any_of(row.begin(), row.begin() + ctx->input.net.protein_degrees[l][b],
                                          [a](const pg::WeightedNeighbour& e) { return e.gene == a; });
          if (a != b && !listed) {
            for (const pg::PairWeights* weights : {&tabled, &computed}) {
              ASSERT_EQ(std::bit_cast<std::uint64_t>(weights->unlisted(weights->class_of(a, l), weights->class_of(b, l), l)),
                        expected)
                  << round;
            }
          }
          ++compared;
        }
        // Each neighbour of b once, in row order.
        std::vector<int> neighbours;
        for (int k = 0; k < ctx->input.net.protein_degrees[l][b]; ++k) {
          if (std::find(neighbours.begin(), neighbours.end(), row[k].gene) == neighbours.end()) {
            neighbours.push_back(row[k].gene);
          }
        }
        for (const pg::PairWeights* weights : {&tabled, &computed}) {
          const auto listed = weights->listed_with(b, l);
          ASSERT_EQ(listed.size(), neighbours.size()) << round;
          for (std::size_t k = 0; k < listed.size(); ++k) {
            const int q = listed[k].protein;
            ASSERT_EQ(q, neighbours[k]) << round;
            const double difference =
                pg::compute_vp_weight(model, q, b, l) - weights->unlisted(weights->class_of(q, l), weights->class_of(b, l), l);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(listed[k].difference), std::bit_cast<std::uint64_t>(difference)) << round;
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 5000);
}

}  // namespace
