// Unit tests of the scoring model and the alignment graph.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <random>

#include "fixtures.h"
#include "graph/alignment_graph.h"
#include "graph/scoring.h"
#include "input/interactions.h"
#include "significance/randomise.h"
#include "support.h"

namespace {

using pg::interaction_s;
using pgtest::add_vertex;
using pgtest::make_context;
using pgtest::set_species;

using pgtest::f32;

// The weight is the natural log of complex over random. Complex is 0.8 x (1 - pi) + 0.2 (1 - x)
// pi, with 0.8 the default alpha and pi the p_true set here: 0.8 * 0.9 * 0.99 + 0.2 * 0.1 * 0.01 =
// 0.713. The second case comes to 0.397 / 0.005 = 79.4, whose log is 4.374.
TEST(PairWeight, FormulaAgainstHandValues) {
  auto ctx = make_context(1);
  ctx->input.net.p_true[0] = 0.01;
  ctx->graph.e_total_weight[0] = 100.4;  // E rounds to 100
  // M = 94, r = 1 / (1 + 188 / 12) = 0.06; complex 0.713, random 0.0544.
  EXPECT_NEAR(pg::calc_single_weight(*ctx, 3, 4, 0.9, 0), 2.573117266552399, 1e-12);
  // d_a * d_b = 0: r = 0, random = (1 - x) pi.
  EXPECT_NEAR(pg::calc_single_weight(*ctx, 0, 5, 0.5, 0), 4.374498368253089, 1e-12);
}

TEST(PairWeight, ExpectedDegreesRoundHalfUp) {
  auto ctx = make_context(1);
  // Only pair 2-3 has a record, so pair 0-1 is scored with x = p_te = 0.002 and its weight moves
  // only with the rounded degrees.
  set_species(*ctx, 0, 4, {{2, 3, 0.5}}, 0.01, 0.002);
  pgtest::run_statistics(*ctx);
  // These overrides have to follow the statistics pass, which fills both fields itself. With
  // degrees 3 and 4, r is 0.06 and the ratio 0.00358 / 0.0095; degree 2 gives r = 8 / 198.
  ctx->graph.e_total_weight[0] = 100.0;
  ctx->graph.edegS[0][1] = 4.0;
  ctx->graph.edegS[0][0] = 2.5;  // rounds to 3
  EXPECT_NEAR(pg::compute_vp_weight(*ctx, 0, 1, 0), -0.9759289981938863, 1e-12);
  ctx->graph.edegS[0][0] = 2.49;  // rounds to 2
  EXPECT_NEAR(pg::compute_vp_weight(*ctx, 0, 1, 0), -0.9922961827874639, 1e-12);
}

TEST(PairWeight, SameProteinAbsentRecordsAndDuplicates) {
  auto ctx = make_context(1);
  // Pair 0-1 listed twice (0.5 first), protein 3 has no record.
  set_species(*ctx, 0, 4, {{0, 1, 0.5}, {1, 0, 0.25}, {1, 2, 0.9}}, 0.01, 0.002);
  pgtest::run_statistics(*ctx);
  // With both degrees 2, M = 97 and r = 4 / 198; x = 0.5 then gives 3.28, which the 0.25 of the
  // second entry would miss.
  ctx->graph.e_total_weight[0] = 100.0;
  ctx->graph.edegS[0][0] = 2.0;
  ctx->graph.edegS[0][1] = 2.0;
  ctx->graph.edegS[0][3] = 0.0;
  // A protein against itself weighs exactly 0, whether it has records (2) or none (3).
  EXPECT_EQ(pg::compute_vp_weight(*ctx, 2, 2, 0), 0.0);
  EXPECT_EQ(pg::compute_vp_weight(*ctx, 3, 3, 0), 0.0);
  // The first entry of the pair counts, in either argument order.
  EXPECT_NEAR(pg::compute_vp_weight(*ctx, 0, 1, 0), 3.2826428620478603, 1e-12);
  EXPECT_EQ(pg::compute_vp_weight(*ctx, 1, 0, 0), pg::compute_vp_weight(*ctx, 0, 1, 0));
  // No record at all: x = p_te and d = 0, so r = 0 and random = (1 - x) pi.
  const double complex_model = 0.8 * 0.002 * 0.99 + 0.2 * 0.998 * 0.01;
  const double random_model = 0.998 * 0.01;
  EXPECT_NEAR(pg::compute_vp_weight(*ctx, 3, 0, 0), std::log(complex_model / random_model), 1e-12);
  EXPECT_EQ(pg::compute_vp_weight(*ctx, 0, 3, 0), pg::compute_vp_weight(*ctx, 3, 0, 0));
}

TEST(Statistics, ExpectedDegreesAndTruncatedCount) {
  auto ctx = make_context(1);
  // p_te = 0: every expected degree is the sum of its weights, the expected
  // number of interactions 12.9 (as read), printed as 12.
  std::vector<interaction_s> records(12, interaction_s{0, 1, 1.0});
  // The total is half the sum of the expected degrees, (12 + 12.9 + 0.9) / 2 = 12.9, with each
  // duplicate record counted.
  records.push_back({1, 2, f32(0.9)});
  set_species(*ctx, 0, 3, records, 0.5, 0.0);
  EXPECT_EQ(pgtest::run_statistics(*ctx), "0: Expected number of interactions 12\n");
  EXPECT_EQ(ctx->graph.edegS[0][1], 12.0 + f32(0.9));
  EXPECT_NEAR(ctx->graph.e_total_weight[0], 12.9, 1e-6);
  EXPECT_EQ(ctx->input.net.s_graph[0][1].size(), 13u);
  // Duplicates keep their own entries and the row is ordered by neighbour: twelve entries for 0,
  // then 2 at index 12.
  EXPECT_EQ(ctx->input.net.s_graph[0][1][12].gene, 2);

  // Unlisted pairs contribute (n - d - 1) p_te; a protein without records
  // keeps 0 and adds nothing.
  auto second = make_context(1);
  set_species(*second, 0, 5, {{0, 1, 0.5}, {0, 2, 0.25}}, 0.5, 0.1);
  EXPECT_EQ(pgtest::run_statistics(*second), "0: Expected number of interactions 1\n");
  // Protein 0 has two records among five proteins: 0.75 + (5 - 2 - 1) * 0.1 = 0.95. Protein 1 gets
  // 0.5 + 3 * 0.1 = 0.8.
  EXPECT_DOUBLE_EQ(second->graph.edegS[0][0], 0.95);
  EXPECT_DOUBLE_EQ(second->graph.edegS[0][1], 0.8);
  EXPECT_EQ(second->graph.edegS[0][3], 0.0);
  // Half of 0.95 + 0.8 + 0.55; proteins 3 and 4 add nothing.
  EXPECT_DOUBLE_EQ(second->graph.e_total_weight[0], 1.15);
  EXPECT_EQ(second->input.net.s_graph[0][0][0].gene, 1);
  EXPECT_EQ(second->input.net.s_graph[0][0][1].gene, 2);
}

struct EdgeCase {
  const char* name;
  int species;
  std::vector<interaction_s> net0;
  std::vector<interaction_s> net1;
  // One protein index per species; u becomes vertex 0 and v vertex 1.
  std::vector<int> u;
  std::vector<int> v;
  bool edge;
  // The whole expected file text. Each species adds a digit: 0 same protein, 1 direct record, 2
  // shared neighbour, 3 none of these; with one species the digit is 1. A line needs a direct
  // record in some species, not an edge.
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
  testing::internal::CaptureStdout();
  pg::build_graph(*ctx, dir.file("g"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(pg::is_edge(*ctx, 0, 1), c.edge) << c.name;
  EXPECT_EQ(ctx->graph.degG[0], c.edge ? 1 : 0) << c.name;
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
  std::vector<interaction_s> star;
  for (int p = 1; p <= 250; ++p) star.push_back({0, p, 0.5});
  // Protein 0 expects 250 * 0.5 = 125 and each leaf 0.5 + 249 * 0.01 = 2.99, so the total is (125
  // + 747.5) / 2 = 436.25, printed as 436.
  set_species(*ctx, 0, 251, star, 0.1, 0.01);
  pgtest::TempDir dir;
  ctx->run.simulation = 1;  // no graph file
  testing::internal::CaptureStdout();
  pg::build_graph(*ctx, dir.file("g"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "0: Expected number of interactions 436\n"
            "Finished building graph on 0 edges, 0 vertices\n"
            "0: #distinct proteins in graph = 0\n");
  EXPECT_FALSE(dir.exists("g-graph.sif"));

  for (int p = 0; p <= 250; ++p) add_vertex(*ctx, {p});
  testing::internal::CaptureStdout();
  pg::build_graph(*ctx, dir.file("g"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "0: Expected number of interactions 436\n"
            "Finished building graph on 250 edges, 251 vertices\n"
            "0: #distinct proteins in graph = 251\n");
  EXPECT_EQ(ctx->graph.degG[0], 250);
  // Capacity comes in steps of 100 here: 250 neighbours take 300, a single one 100.
  EXPECT_EQ(ctx->graph.Gmem[0], 300);
  EXPECT_EQ(ctx->graph.Gmem[1], 100);
  EXPECT_EQ(ctx->graph.G[0][249], 250);
  EXPECT_EQ(ctx->graph.G[7][0], 0);
  // A second construction reuses the storage.
  testing::internal::CaptureStdout();
  // Degrees have to restart from 0; appending to the old lists would give vertex 0 a degree of
  // 500.
  pg::build_graph(*ctx, dir.file("g"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ctx->graph.Gmem[0], 300);
  EXPECT_EQ(ctx->graph.degG[0], 250);
}

// ---- The literal versions: linear scans and the loop over all pairs. ----

int literal_first_match(const pg::RunContext& ctx, int l, int owner, int other) {
  // The scan runs from the front over as many entries as the degree says, so the first of several
  // duplicates wins.
  const auto& row = ctx.input.net.s_graph[l][owner];
  for (int k = 0; k < ctx.input.net.degS[l][owner]; ++k) {
    if (row[k].gene == other) return k;
  }
  return -1;
}

double literal_vp_weight(const pg::RunContext& ctx, int a, int b, int l) {
  if (a == b) return 0.0;
  const auto& deg = ctx.input.net.degS[l];
  // The row of the protein with fewer records is searched, that of a on a tie. After randomisation
  // the two rows of a pair may hold different weights, so the tie rule can decide the result and
  // must match the tested code.
  const int owner = deg[a] <= deg[b] ? a : b;
  const int other = owner == a ? b : a;
  const int at = literal_first_match(ctx, l, owner, other);
  const double x = at >= 0 ? ctx.input.net.s_graph[l][owner][at].weight : ctx.input.net.p_te[l];
  auto round = [](double value) { return static_cast<int>(value + 0.5); };
  return pg::calc_single_weight(ctx, round(ctx.graph.edegS[l][a]), round(ctx.graph.edegS[l][b]), x, l);
}

// Returns the digit used in the graph file. For codes 1 and 2 the probability is the strength of
// the link; for 0 and 3 it stays 0.
int literal_pair_distance(const pg::RunContext& ctx, int u, int v, int l, double* probability) {
  const int a = ctx.input.hom.homologs[u].ind[l];
  const int b = ctx.input.hom.homologs[v].ind[l];
  *probability = 0;
  if (a == b) return 0;
  const auto& deg = ctx.input.net.degS[l];
  const int owner = deg[a] <= deg[b] ? a : b;
  const int other = owner == a ? b : a;
  const int at = literal_first_match(ctx, l, owner, other);
  // A direct record ends the search however weak it is, so a stronger shared neighbour is not
  // looked at.
  if (at >= 0) {
    *probability = ctx.input.net.s_graph[l][owner][at].weight;
    return 1;
  }
  const auto& ra = ctx.input.net.s_graph[l][a];
  const auto& rb = ctx.input.net.s_graph[l][b];
  double product = 1;
  bool shared = false;
  // Merges the two rows, which must be sorted by gene. Two shared neighbours with all weights 0.5
  // give 1 - 0.75 * 0.75 = 0.4375.
  for (int i = 0, j = 0; i < deg[a] && j < deg[b];) {
    if (ra[i].gene < rb[j].gene) {
      ++i;
    } else if (rb[j].gene < ra[i].gene) {
      ++j;
    } else {
      product *= 1 - ra[i].weight * rb[j].weight;
      shared = true;
      ++i;
      ++j;
    }
  }
  if (!shared) return 3;
  *probability = 1 - product;
  return 2;
}

bool literal_is_edge(const pg::RunContext& ctx, int u, int v) {
  if (u == v) return false;
  int same = 0, direct = 0, two = 0;
  const int ks = ctx.params.KS;
  for (int l = 0; l < ks; ++l) {
    const int a = ctx.input.hom.homologs[u].ind[l];
    const int b = ctx.input.hom.homologs[v].ind[l];
    // Tested before the distance, so a shared protein without records rules the edge out instead
    // of counting as the same.
    if (ctx.input.net.degS[l][a] == 0 || ctx.input.net.degS[l][b] == 0) return false;
    double p;
    const int code = literal_pair_distance(ctx, u, v, l, &p);
    if (code == 0) ++same;
    if (code == 1 && p >= 0.01) ++direct;
    if (code == 2 && ks != 1 && p >= 0.01) ++two;
  }
  // A species adds at most one to the three counts, so reaching ks means that every species
  // qualified, and at least one of them by a direct record.
  return direct >= 1 && direct + two + same >= ks;
}

// Decides whether the pair gets a line in the graph file: any direct record will do, with no lower
// limit on its weight, and a species without one is passed over.
bool literal_is_interaction(const pg::RunContext& ctx, int u, int v) {
  for (int l = 0; l < ctx.params.KS; ++l) {
    const int a = ctx.input.hom.homologs[u].ind[l];
    const int b = ctx.input.hom.homologs[v].ind[l];
    const auto& deg = ctx.input.net.degS[l];
    if (a == b || deg[a] == 0 || deg[b] == 0) continue;
    const int owner = deg[a] <= deg[b] ? a : b;
    if (literal_first_match(ctx, l, owner, owner == a ? b : a) >= 0) return true;
  }
  return false;
}

struct LiteralGraph {
  std::vector<std::vector<int>> adjacency;
  std::string sif;
  int edges = 0;
};

// Visiting u < v in rising order leaves every adjacency list ascending and fixes the order of the
// lines, so both can be compared without sorting.
LiteralGraph literal_graph(const pg::RunContext& ctx) {
  LiteralGraph g;
  const int h = ctx.input.hom.h_num;
  g.adjacency.resize(h);
  for (int u = 0; u < h; ++u) {
    for (int v = u + 1; v < h; ++v) {
      if (literal_is_edge(ctx, u, v)) {
        g.adjacency[u].push_back(v);
        g.adjacency[v].push_back(u);
        ++g.edges;
      }
      if (literal_is_interaction(ctx, u, v)) {
        const auto& hu = ctx.input.hom.homologs[u];
        const auto& hv = ctx.input.hom.homologs[v];
        const int ks = ctx.params.KS;
        for (int l = 0; l < ks - 1; ++l) g.sif += hu.names[l] + "|";
        g.sif += hu.names[ks - 1] + " ";
        if (ks == 1) {
          g.sif += "1";
        } else {
          for (int l = 0; l < ks; ++l) {
            double p;
            g.sif += std::to_string(literal_pair_distance(ctx, u, v, l, &p));
          }
        }
        g.sif += " " + hv.names[0];
        for (int l = 1; l < ks; ++l) g.sif += "|" + hv.names[l];
        g.sif += "\n";
      }
    }
  }
  return g;
}

TEST(AlignmentGraph, SameAsLiteralLoopOnRandomStates) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(12345);
  pgtest::TempDir dir;
  for (int round = 0; round < 400; ++round) {
    auto ctx = pgtest::random_state(rng);
    testing::internal::CaptureStdout();
    pg::build_graph(*ctx, dir.file("r"));
    const std::string printed = testing::internal::GetCapturedStdout();
    const LiteralGraph expected = literal_graph(*ctx);
    ASSERT_EQ(dir.read("r-graph.sif"), expected.sif) << "round " << round;
    int real = 0;
    for (int v = 0; v < ctx->input.hom.h_num; ++v) {
      std::vector<int> got(ctx->graph.G[v].begin(), ctx->graph.G[v].begin() + ctx->graph.degG[v]);
      ASSERT_EQ(got, expected.adjacency[v]) << "round " << round << " vertex " << v;
      // Vertices without neighbours are left out of the printed vertex count.
      real += got.empty() ? 0 : 1;
    }
    const std::string finished = "Finished building graph on " + std::to_string(expected.edges) + " edges, " +
                                 std::to_string(real) + " vertices\n";
    ASSERT_NE(printed.find(finished), std::string::npos) << printed;
    // build_G gives the same lists.
    pg::build_G(*ctx);
    for (int v = 0; v < ctx->input.hom.h_num; ++v) {
      std::vector<int> got(ctx->graph.G[v].begin(), ctx->graph.G[v].begin() + ctx->graph.degG[v]);
      ASSERT_EQ(got, expected.adjacency[v]);
    }
    // On randomised rows (swapped ends, weights that depend on the order of
    // a pair) build_G still matches the literal loop.
    for (int l = 0; l < ctx->params.KS; ++l) {
      // Swaps change the rows, while the binary search and the merge need gene order, so each
      // table is sorted again before the graph is rebuilt.
      for (int attempt = 0; attempt < 60; ++attempt) pg::try_species_swap(*ctx, l);
      pg::sort_s_graph_tables(ctx->input.net.s_graph[l], ctx->input.net.degS[l].data(),
                              ctx->input.names.n_genes[l]);
    }
    pg::build_G(*ctx);
    const LiteralGraph shuffled = literal_graph(*ctx);
    for (int v = 0; v < ctx->input.hom.h_num; ++v) {
      std::vector<int> got(ctx->graph.G[v].begin(), ctx->graph.G[v].begin() + ctx->graph.degG[v]);
      ASSERT_EQ(got, shuffled.adjacency[v]) << "round " << round << " vertex " << v;
    }
    // Binary search and linear scan give the same weights, bit for bit.
    for (int l = 0; l < ctx->params.KS; ++l) {
      const int n = ctx->input.names.n_genes[l];
      for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
          // All ordered pairs are tried, since the weight may differ by argument order. Comparing
          // bits also tells 0.0 from -0.0.
          ASSERT_EQ(std::bit_cast<std::uint64_t>(pg::compute_vp_weight(*ctx, a, b, l)),
                    std::bit_cast<std::uint64_t>(literal_vp_weight(*ctx, a, b, l)));
        }
      }
    }
  }
}

}  // namespace
