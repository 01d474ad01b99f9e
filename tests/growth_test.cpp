// Unit tests of the greedy growth, scored from hand-made weight tables.
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <random>
#include <set>

#include "fixtures.h"
#include "graph/alignment_graph.h"
#include "graph/scoring.h"
#include "input/interactions.h"
#include "search/growth.h"
#include "search/growth_impl.h"
#include "significance/randomise.h"
#include "significance/thresholds.h"

namespace {

using pg::SolutionRecord;

// Pair weights by protein pair and species; a pair set in one order only
// weighs the same in both orders; unset pairs weigh 0.
struct TableWeight {
  std::map<std::pair<int, int>, double> table[2];
  // Stores just the given order. Setting the reverse pair as well makes the weight depend on the
  // order, because the lookup tries the exact order first.
  void set(int a, int b, double w, int l = 0) { table[l][{a, b}] = w; }
  double operator()(int a, int b, int l) const {
    if (a == b) return 0.0;
    auto it = table[l].find({a, b});
    if (it != table[l].end()) return it->second;
    it = table[l].find({b, a});
    return it != table[l].end() ? it->second : 0.0;
  }
};

// Vertices 0..n-1 holding, in every species, the protein of their own index.
std::unique_ptr<pg::RunContext> graph_context(int species, int n, const std::vector<std::pair<int, int>>& edges) {
  auto ctx = pgtest::make_context(species);
  for (int l = 0; l < species; ++l) ctx->input.names.n_genes[l] = n;
  for (int v = 0; v < n; ++v) pgtest::add_vertex(*ctx, std::vector<int>(species, v));
  pgtest::set_graph(*ctx, edges);
  // Zero thresholds let every positive score through unless a test raises them. The edges come
  // straight from the caller and no networks are set, so weights and edges need not agree.
  for (double& th : ctx->sig.random_net_th) th = 0.0;
  return ctx;
}

struct Grown {
  int n = 0;
  SolutionRecord records[5];
  double weights[5];
  // The count slot tells how many leading slots are members; the rest must not be read as
  // vertices.
  std::vector<int> members(int k) const {
    return std::vector<int>(records[k].begin(), records[k].begin() + records[k][pg::kCountSlot]);
  }
};

Grown grow(pg::RunContext& ctx, const TableWeight& weight, int root = 0, int i_call = 1) {
  pg::Neighbourhood hood;
  // The neighbourhood has to be marked for the same root that the growth starts from.
  hood.mark(ctx, root);
  Grown g;
  // The filler shows which slots the growth left alone.
  for (auto& r : g.records) r.fill(-7);
  g.n = pg::find_heaviest_with(ctx, hood, g.records, g.weights, root, i_call, weight);
  return g;
}

TEST(Growth, PathSkipsANeighbourSharingAProteinAndTiesGoToTheLowerIndex) {
  // Vertex 4 holds vertex 1's protein; both gain 10 first, vertex 1 wins the
  // tie; then vertex 4 would gain 10 again but shares a protein with the path.
  auto ctx = graph_context(1, 6, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}});
  ctx->input.hom.homologs[4].ind[0] = 1;
  ctx->sig.random_net_th[4] = 20;
  // From root 0 the path gains 10 (vertex 1), 3 + 3 (vertex 2) and 2 + 2 + 2 (vertex 3): score 22,
  // above the threshold of 20 for four members. Vertex 5 would then add 1 - 5 - 1 - 1 = -6 and
  // stays out.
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
  EXPECT_EQ(g.weights[0], 22.0);
  EXPECT_EQ(g.records[0][4], -7);  // slots past the count keep what they held

  ctx->sig.random_net_th[4] = 22.5;  // holds back the only state
  EXPECT_EQ(grow(*ctx, w).n, 0);
}

// Weights among vertices 0..3 that make the seed path 0, 1, 2, 3 (gains 3, 3,
// 3) and the seed score 9.
void set_seed_path_weights(TableWeight& w) {
  // Vertex 1 gains 3, vertex 2 gains 2 + 1 and vertex 3 gains 1 + 1 + 1.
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
  // Vertex 7 is a neighbour of the root and so brings 5, 6 and 8 within two hops, but as it never
  // joins, 5 first becomes a candidate through 4.
  std::unique_ptr<pg::RunContext> ctx = graph_context(
      1, 10, {{0, 1}, {0, 2}, {0, 3}, {0, 7}, {1, 4}, {4, 5}, {7, 5}, {7, 6}, {7, 8}, {5, 6}, {5, 8}, {4, 9}});
  TableWeight w;
  DropReAdd() {
    set_seed_path_weights(w);
    // On the seed, 4 gains 4 * 1. Then 5 gains 16 - 14 = 2, after which dropping 4 gains 14 - 4 =
    // 10. With 5 in, 6 and 8 gain 2 + 1 each, and 4 comes back with 4 - 14 + 6 + 6 = 2.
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
    // Vertex 7 loses 1 with each member. Vertex 9 would win at once, with 20 on the seed, if the
    // hop limit let it in.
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
  EXPECT_EQ(g.weights[0], 33.0);
}

TEST(Growth, ThresholdsGateEverySnapshotByItsSize) {
  DropReAdd f;
  for (double& th : f.ctx->sig.random_net_th) th = 100;
  EXPECT_EQ(grow(*f.ctx, f.w).n, 0);
  // The threshold equals the score, so a state right at it is recorded. Growth still passes
  // through blocked states: the final 33 with eight members fails against 100, and the earlier
  // snapshot remains the result.
  f.ctx->sig.random_net_th[7] = 31;  // only the seven-member state passes
  Grown g = grow(*f.ctx, f.w);
  ASSERT_EQ(g.n, 1);
  EXPECT_EQ(g.members(0), (std::vector<int>{0, 1, 2, 3, 5, 6, 8}));
  EXPECT_EQ(g.weights[0], 31.0);
}

TEST(Growth, SimulationRecordsTheBestScorePerSizeAndKeepsLargerCells) {
  DropReAdd f;
  f.ctx->run.simulation = 1;
  for (double& th : f.ctx->sig.random_net_th) th = 1000;  // never consulted
  // Starts from cleared cells, so that the values checked below come from this test.
  pg::clear_samples(*f.ctx);
  const int column = 0 + 200000;  // root 0 in the second pass
  // Size 5 starts above the 25 that the growth reaches and size 4 below its 9, to show that a cell
  // can only rise.
  pg::sample_cell(f.ctx->sig, 5, column) = 30;
  pg::sample_cell(f.ctx->sig, 4, column) = 5;
  Grown g = grow(*f.ctx, f.w, 0, 2);
  ASSERT_EQ(g.n, 1);
  EXPECT_EQ(g.weights[0], 33.0);
  EXPECT_EQ(pg::sample_cell(f.ctx->sig, 4, column), 9.0);
  EXPECT_EQ(pg::sample_cell(f.ctx->sig, 5, column), 30.0);  // 13 and 25 reached, 30 kept
  EXPECT_EQ(pg::sample_cell(f.ctx->sig, 6, column), 28.0);
  EXPECT_EQ(pg::sample_cell(f.ctx->sig, 7, column), 31.0);
  EXPECT_EQ(pg::sample_cell(f.ctx->sig, 8, column), 33.0);
  EXPECT_EQ(pg::sample_cell(f.ctx->sig, 9, column), 0.0);
  EXPECT_EQ(pg::sample_cell(f.ctx->sig, 8, 0), 0.0);  // first pass's column untouched
}

// Path 0, 1, 2, 3; subset {0,1,3} scores -1, {0,2,3} exactly 0, {0,1,2,3} 5.
TableWeight seed_weights() {
  // The path gains 3 for vertex 1, 1 + 0 for vertex 2 and -6 + 2 + 5 = 1 for vertex 3, which would
  // have lost 4 beside 0 and 1 alone.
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
  // Seed {0,1,3} is dropped. Seed {0,2,3} starts at 0; vertex 1 adds 3 + 0 + 2 = 5 and vertex 4
  // adds 2. Two seeds that end in the same members give two results, not one.
  Grown g = grow(*two, seed_weights());
  ASSERT_EQ(g.n, 2);
  EXPECT_EQ(g.members(0), (std::vector<int>{0, 1, 2, 3, 4}));  // from {0,2,3}: +1, +4
  EXPECT_EQ(g.weights[0], 7.0);
  EXPECT_EQ(g.members(1), (std::vector<int>{0, 1, 2, 3, 4}));  // from {0,1,2,3}: +4
  EXPECT_EQ(g.weights[1], 7.0);

  // With one species only the full path serves as a seed, hence the single result.
  auto one = graph_context(1, 5, {{0, 1}, {0, 2}, {0, 3}, {2, 4}});
  g = grow(*one, seed_weights());
  ASSERT_EQ(g.n, 1);
  EXPECT_EQ(g.weights[0], 7.0);
}

TEST(Growth, RootWithoutThreePositiveNeighboursYieldsNothing) {
  auto ctx = graph_context(1, 4, {{0, 1}, {0, 2}, {0, 3}});
  TableWeight w;
  w.set(0, 1, 2);
  w.set(0, 2, 2);
  w.set(0, 3, -1);
  w.set(1, 3, 0.5);
  w.set(2, 3, 0.5);  // the third extension gains exactly 0
  // Vertices 1 and 2 join with gains of 2 each, then 3 offers -1 + 0.5 + 0.5 = 0. A gain must
  // exceed 0, so the path stops one vertex short of the four it needs.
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
  // From 9, vertex 5 gains 1 and vertex 4 gains -1 + 3 = 2. Dropping 5 gains -(1 - 3) = 2.
  // Dropping 4 would gain 1 and give the seed again, now with score 15, so without the check the
  // same loop could raise the score for ever.
  w.set(4, 5, 3);
  w.set(5, 4, -3);
  Grown g = grow(*ctx, w);
  ASSERT_EQ(g.n, 1);
  EXPECT_EQ(g.members(0), (std::vector<int>{0, 1, 2, 3, 4}));  // 9, +5 10, +4 12, -5 14
  EXPECT_EQ(g.weights[0], 14.0);
}

// ---- The literal growth: every scan over all vertices, marks only. ----

template <class Weight>
struct LiteralGrowth {
  pg::RunContext& ctx;
  const Weight& weight;
  // marks holds 2 for seed members, which are never dropped, 1 for members added later and 0 for
  // the rest. Whatever is in hop1 is in hop2 too.
  std::vector<unsigned char> hop1, hop2, marks;
  // How many members hold each protein, by species; it has to change together with marks.
  std::vector<std::vector<int>> present;

  int prot(int v, int l) const { return ctx.input.hom.homologs[v].ind[l]; }

  // The score change from adding j or, if j is a member, from dropping it.
  double w_addition(int j) const {
    const bool member = marks[j] != 0;
    bool closed[3] = {false, false, false};
    for (int l = 0; l < ctx.params.KS; ++l) {
      // A species is closed for j when another member already holds its protein: the set of
      // proteins then stays the same, so nothing is gained or lost there. A member counts itself
      // once, hence the > 1.
      closed[l] = member ? present[l][prot(j, l)] > 1 : present[l][prot(j, l)] > 0;
    }
    double g = 0;
    for (int i = 0; i < ctx.input.hom.h_num; ++i) {
      if (i == j || marks[i] == 0) continue;
      for (int l = 0; l < ctx.params.KS; ++l) {
        // Dividing by the number of holders makes a shared protein count once: two members holding
        // it add w / 2 each.
        if (!closed[l]) g += weight(prot(j, l), prot(i, l), l) / present[l][prot(i, l)];
      }
    }
    return member ? -g : g;
  }

  double sgw() const {
    double sum = 0;
    for (int l = 0; l < ctx.params.KS; ++l) {
      const int n = ctx.input.names.n_genes[l];
      for (int x = 0; x < n; ++x) {
        for (int y = x + 1; y < n; ++y) {
          // A pair of present proteins counts once, in the order x < y, however many members hold
          // them.
          if (present[l][x] > 0 && present[l][y] > 0) sum += weight(x, y, l);
        }
      }
    }
    return sum;
  }

  bool listed_by_member(int j) const {
    for (int i = 0; i < ctx.input.hom.h_num; ++i) {
      if (marks[i] == 0) continue;
      for (int k = 0; k < ctx.graph.degG[i]; ++k) {
        if (ctx.graph.G[i][k] == j) return true;
      }
    }
    return false;
  }

  // Indices come out ascending, so equal sets compare equal in held and snapshots are already
  // sorted.
  std::vector<int> member_set() const {
    std::vector<int> set;
    for (int i = 0; i < ctx.input.hom.h_num; ++i) {
      if (marks[i] != 0) set.push_back(i);
    }
    return set;
  }

  // Updates the protein counts only; the caller keeps marks in step.
  void move(int v, int delta) {
    for (int l = 0; l < ctx.params.KS; ++l) present[l][prot(v, l)] += delta;
  }

  int run(SolutionRecord* results, double* weights, int root, int i_call) {
    const int h_num = ctx.input.hom.h_num;
    const int ks = ctx.params.KS;
    const bool simulation = ctx.run.simulation != 0;
    hop1.assign(h_num, 0);
    hop2.assign(h_num, 0);
    hop1[root] = hop2[root] = 1;
    for (int k = 0; k < ctx.graph.degG[root]; ++k) {
      const int u = ctx.graph.G[root][k];
      hop1[u] = hop2[u] = 1;
      for (int m = 0; m < ctx.graph.degG[u]; ++m) hop2[ctx.graph.G[u][m]] = 1;
    }
    // Each row is long enough for the protein indices of either species.
    present.assign(3, std::vector<int>(ctx.input.names.n_genes[0] + ctx.input.names.n_genes[1] + 1, 0));
    int path[4] = {root};
    int length = 1;
    move(root, 1);
    while (length < 4) {
      int best = -1;
      double best_gain = 0;
      for (int j = 0; j < h_num; ++j) {
        if (!hop1[j] || std::find(path, path + length, j) != path + length) continue;
        bool free = true;
        for (int l = 0; l < ks; ++l) free = free && present[l][prot(j, l)] == 0;
        if (!free) continue;
        double gain = 0;
        for (int k = 0; k < length; ++k) {
          for (int l = 0; l < ks; ++l) gain += weight(prot(j, l), prot(path[k], l), l) / present[l][prot(path[k], l)];
        }
        // The strict comparison rejects a gain of 0 and, with j rising, gives ties to the lower
        // index.
        if (gain > best_gain) {
          best_gain = gain;
          best = j;
        }
      }
      if (best < 0) return 0;
      path[length++] = best;
      move(best, 1);
    }
    // The bits are path positions: 11 is 0, 1 and 3; 13 is 0, 2 and 3; 15 is all four. The root,
    // bit 0, is in each seed.
    const std::vector<int> masks = ks == 1 ? std::vector<int>{15} : std::vector<int>{11, 13, 15};
    int n = 0;
    for (int mask : masks) {
      present.assign(3, std::vector<int>(ctx.input.names.n_genes[0] + ctx.input.names.n_genes[1] + 1, 0));
      marks.assign(h_num, 0);
      int size = 0;
      for (int p = 0; p < 4; ++p) {
        if (mask >> p & 1) {
          marks[path[p]] = 2;
          move(path[p], 1);
          ++size;
        }
      }
      double h = sgw();
      // A negative seed is abandoned, while one at exactly 0 may still grow.
      if (h < 0) continue;
      double t = 0;
      std::vector<int> snapshot;
      auto snap = [&] {
        snapshot = member_set();
        t = h;
        if (simulation) {
          // Cells are chosen by member count and root, with the second pass 200000 columns further
          // on; a cell keeps the largest score it has seen.
          double& cell = pg::sample_cell(ctx.sig, size, root + (i_call - 1) * 200000);
          if (h > cell) cell = h;
        }
      };
      auto allowed = [&] { return simulation || h >= ctx.sig.random_net_th[size]; };
      if (size >= 4 && h > 0 && allowed()) snap();
      std::set<std::vector<int>> held{member_set()};
      while (true) {
        int best = -1;
        double best_gain = 0;
        for (int j = 0; j < h_num; ++j) {
          if (!hop2[j] || marks[j] == 2) continue;
          // Members added later may be dropped at any size. A newcomer must be listed by a member
          // and find at most 14 in place, because slot 15 of the record holds the count.
          if (!(marks[j] == 1 || (marks[j] == 0 && listed_by_member(j) && size <= 14))) continue;
          const double gain = w_addition(j);
          if (gain > best_gain) {
            best_gain = gain;
            best = j;
          }
        }
        if (best < 0) break;
        const bool adding = marks[best] == 0;
        marks[best] = adding ? 1 : 0;
        // The mark is flipped first to form the would-be member set. If that set was held before,
        // the flip is undone and growth ends; the protein counts have not been touched yet.
        if (!held.insert(member_set()).second) {
          marks[best] = adding ? 0 : 1;
          break;
        }
        move(best, adding ? 1 : -1);
        size += adding ? 1 : -1;
        // The score is a running sum of gains, not recomputed, so its rounding follows the order
        // of the moves, and the bitwise comparison depends on that.
        h = h + best_gain;
        if (size >= 4 && h > t && allowed()) snap();
      }
      // t stays 0 when no state of at least four members was allowed, and this seed then yields no
      // result.
      if (t > 0) {
        std::copy(snapshot.begin(), snapshot.end(), results[n].begin());
        results[n][15] = static_cast<int>(snapshot.size());
        weights[n++] = t;
      }
    }
    return n;
  }
};

// Random weights, order-dependent for some pairs.
struct RandomWeight {
  std::vector<double> w;
  int n;
  // Each species has a block of n * n weights: with n = 5, pair (2, 3) of species 1 is at (1 * 5 +
  // 2) * 5 + 3 = 38.
  double operator()(int a, int b, int l) const { return a == b ? 0.0 : w[(l * n + a) * n + b]; }
};

// Two sample tables, allocated once; only the cells of the vertices' columns
// are ever written, compared and cleared again.
struct SampleTables {
  std::vector<double> fast, literal;
  // 15 rows of 400000 columns, the columns being two passes of 200000 roots.
  SampleTables() : fast(15 * 400000, 0.0), literal(15 * 400000, 0.0) {}
};

// Returns the number of results found.
// With cached set, the fast side is the run's own find_heaviest (pair weights
// cached per root), which must then score with compute_vp_weight.
int compare_on(pg::RunContext& ctx, const auto& weight, std::mt19937& rng, int round, bool cached = false) {
  static SampleTables tables;
  int found = 0;
  ctx.run.simulation = static_cast<int>(rng() % 2);
  // About one size in four gets a threshold of 100; the others lie between 0 and 1.9.
  for (int s = 0; s < 16; ++s) ctx.sig.random_net_th[s] = (rng() % 4 == 0) ? 100.0 : 0.1 * (rng() % 20);
  const int i_call = 1 + static_cast<int>(rng() % 2);
  pg::Neighbourhood hood;
  for (int root = 0; root < ctx.input.hom.h_num; ++root) {
    if (ctx.graph.degG[root] <= 1) continue;
    SolutionRecord got[5], want[5];
    double got_w[5], want_w[5];
    for (int k = 0; k < 5; ++k) got[k].fill(-1), want[k].fill(-1);
    hood.mark(ctx, root);
    // Swapping gives each side its own table without copying it; the second swap puts the
    // context's own vector back.
    ctx.sig.sim_complex_weights.swap(tables.fast);
    const int n = cached ? pg::find_heaviest(ctx, hood, got, got_w, root, i_call)
                         : pg::find_heaviest_with(ctx, hood, got, got_w, root, i_call, weight);
    ctx.sig.sim_complex_weights.swap(tables.fast);
    ctx.sig.sim_complex_weights.swap(tables.literal);
    LiteralGrowth<std::decay_t<decltype(weight)>> literal{ctx, weight, {}, {}, {}, {}};
    const int m = literal.run(want, want_w, root, i_call);
    ctx.sig.sim_complex_weights.swap(tables.literal);
    EXPECT_EQ(n, m) << "round " << round << " root " << root;
    // With unequal counts one side has fewer filled entries, so comparing them further would read
    // unset weights.
    if (n != m) return found;
    found += n;
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(got[k][15], want[k][15]);
      for (int s = 0; s < got[k][15]; ++s) EXPECT_EQ(got[k][s], want[k][s]);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got_w[k]), std::bit_cast<std::uint64_t>(want_w[k]));
    }
  }
  const std::size_t column_base = static_cast<std::size_t>(i_call - 1) * 200000;
  for (std::size_t row = 0; row < 15; ++row) {
    for (int v = 0; v < ctx.input.hom.h_num; ++v) {
      const std::size_t cell = row * 400000 + column_base + static_cast<std::size_t>(v);
      EXPECT_EQ(tables.fast[cell], tables.literal[cell]) << "round " << round;
      // The tables outlive the round, so used cells are zeroed for the next one.
      tables.fast[cell] = tables.literal[cell] = 0.0;
    }
  }
  return found;
}

TEST(Growth, SameAsLiteralGrowthOnRandomGraphsAndWeights) {
  std::mt19937 rng(2024);
  int found = 0;
  for (int round = 0; round < 150; ++round) {
    const int ks = 1 + static_cast<int>(rng() % 2);
    const int h = 5 + static_cast<int>(rng() % 20);
    // Between 3 and h + 2 proteins for h vertices, so vertices can share proteins and the rules
    // for sharing come into play.
    const int proteins = 3 + static_cast<int>(rng() % h);
    std::vector<std::pair<int, int>> edges;
    for (int u = 0; u < h; ++u) {
      for (int v = u + 1; v < h; ++v) {
        if (rng() % 100 < 30) edges.push_back({u, v});
      }
    }
    auto ctx = graph_context(ks, h, edges);
    for (int l = 0; l < ks; ++l) {
      ctx->input.names.n_genes[l] = proteins;
      for (int v = 0; v < h; ++v) ctx->input.hom.homologs[v].ind[l] = static_cast<int>(rng() % proteins);
    }
    RandomWeight weight{std::vector<double>(2 * proteins * proteins), proteins};
    for (int l = 0; l < ks; ++l) {
      for (int a = 0; a < proteins; ++a) {
        for (int b = a; b < proteins; ++b) {
          // Values run from -3.75 to about 8.69, so growth meets both gains and losses.
          const double value = static_cast<double>(static_cast<int>(rng() % 200) - 60) / 16.0 + 1e-3 * (rng() % 7);
          weight.w[(l * proteins + a) * proteins + b] = value;
          // About one pair in five weighs 0.5 less in the reverse order.
          weight.w[(l * proteins + b) * proteins + a] = rng() % 5 == 0 ? value - 0.5 : value;
        }
      }
    }
    found += compare_on(*ctx, weight, rng, round);
    if (HasFailure()) return;
  }
  // Guards against a run in which hardly anything grew and the comparisons held trivially.
  EXPECT_GT(found, 100);
}

TEST(Growth, SameAsLiteralGrowthWithPairWeightsOfRandomNetworks) {
  std::mt19937 rng(77);
  int found = 0;
  const double confidences[] = {0.3, 0.5, 0.9, 1.0, pgtest::f32(0.85)};
  for (int round = 0; round < 200; ++round) {
    // Dense random networks, so that roots have paths and complexes grow.
    const int ks = 1 + static_cast<int>(rng() % 2);
    auto ctx = pgtest::make_context(ks);
    for (int l = 0; l < ks; ++l) {
      const int n = 6 + static_cast<int>(rng() % 6);
      std::vector<pg::interaction_s> records;
      for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
          if (rng() % 100 < 55) records.push_back({a, b, confidences[rng() % 5]});
        }
      }
      pgtest::set_species(*ctx, l, n, records, 0.02 + 0.01 * (rng() % 5), 0.002 * (1 + rng() % 5));
    }
    const int vertices = ks == 1 ? ctx->input.names.n_genes[0] : 8 + static_cast<int>(rng() % 10);
    for (int v = 0; v < vertices; ++v) {
      std::vector<int> proteins{ks == 1 ? v : static_cast<int>(rng() % ctx->input.names.n_genes[0])};
      if (ks == 2) proteins.push_back(static_cast<int>(rng() % ctx->input.names.n_genes[1]));
      pgtest::add_vertex(*ctx, proteins);
    }
    // The statistics pass comes first: it fills the rows that the edges are read from and the
    // expected degrees behind the weights.
    pgtest::run_statistics(*ctx);
    pg::build_G(*ctx);
    // Half the rounds on randomised networks, where a pair's weight can
    // depend on the order of its proteins.
    if (round % 2 == 1) {
      for (int l = 0; l < ks; ++l) {
        // The graph is not rebuilt after the swaps, so edges follow the rows as they were and
        // weights the changed ones. Sorting restores the gene order that the lookup needs.
        for (int attempt = 0; attempt < 200; ++attempt) pg::try_species_swap(*ctx, l);
        pg::sort_s_graph_tables(ctx->input.net.s_graph[l], ctx->input.net.degS[l].data(),
                                ctx->input.names.n_genes[l]);
      }
    }
    struct Vp {
      const pg::RunContext& ctx;
      double operator()(int a, int b, int l) const { return pg::compute_vp_weight(ctx, a, b, l); }
    } weight{*ctx};
    // With cached set, the tested side scores by itself and weight reaches only the literal side.
    found += compare_on(*ctx, weight, rng, round, true);
    if (HasFailure()) return;
  }
  EXPECT_GT(found, 20);
}

}  // namespace
