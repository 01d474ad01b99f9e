// pairgrove-evaluate: the matchings against an exhaustive search, every
// figure on small hand-worked cases, the readers (reduction of the reference,
// the forms of the predictions) and the command line with its messages.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "evaluate/complex_sets.h"
#include "evaluate/evaluate.h"
#include "evaluate/matching.h"
#include "evaluate/scores.h"
#include "io/line_source.h"
#include "support.h"

namespace {

using evaluation::MatchEdge;
using evaluation::NamedComplex;

// ---- matchings ----

struct Best {
  // The two figures are maximised separately and may come from different matchings. With edges 0-0
  // (1.0), 0-1 (0.3) and 1-0 (0.3), size ends at 2 and weight at 1.0, though the pair of light
  // edges weighs 0.6.
  int size = 0;
  double weight = 0.0;
};

// Every matching, each left item taking no partner or a free right one.
void search_all(int left, int left_count, const std::vector<std::vector<std::pair<int, double>>>& adjacent,
                std::vector<char>& used, int size, double weight, Best& best) {
  if (left == left_count) {
    best.size = std::max(best.size, size);
    best.weight = std::max(best.weight, weight);
    return;
  }
  // The branch in which this left item stays alone. Without it, a left item with no free partner
  // would end the recursion before the leaf above, and that matching would never be counted.
  search_all(left + 1, left_count, adjacent, used, size, weight, best);
  for (const auto& [right, w] : adjacent[left]) {
    if (used[right]) continue;
    used[right] = 1;
    search_all(left + 1, left_count, adjacent, used, size + 1, weight + w, best);
    // Freed again on the way back, so that the next partner tried, and the callers' other
    // branches, see the array as it was on entry.
    used[right] = 0;
  }
}

// The matching is one: each partner an edge, each right item used once; its
// weight is the sum of its edges'.
void expect_valid(const evaluation::Matching& m, int right_count, const std::vector<MatchEdge>& edges) {
  std::vector<int> uses(static_cast<std::size_t>(right_count), 0);
  int size = 0;
  double weight = 0.0;
  for (std::size_t left = 0; left < m.partner_of_left.size(); ++left) {
    const int right = m.partner_of_left[left];
    // A negative partner stands for an unmatched left item. It must be skipped before the value is
    // used as an index into uses.
    if (right < 0) continue;
    ++size;
    ++uses[right];
    // Looks the pair up without regard to the order of the edges. The random graphs here hold at
    // most one edge for a pair, so the weight found is the only one it can have.
    const auto edge = std::find_if(edges.begin(), edges.end(), [&](const MatchEdge& e) {
      return e.left == static_cast<int>(left) && e.right == right;
    });
    // Has to come before edge->weight is read, as the end iterator must not be dereferenced. A
    // failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_NE(edge, edges.end()) << "left " << left << " matched to " << right << " without an edge";
    weight += edge->weight;
  }
  EXPECT_EQ(size, m.size);
  // The matching's weight may have been added up in another order than this sum, so the last bits
  // may differ.
  EXPECT_NEAR(weight, m.weight, 1e-9);
  for (int u : uses) EXPECT_LE(u, 1);
}

TEST(Matching, EqualsTheExhaustiveSearchOnRandomGraphs) {
  // A fixed seed repeats the same graphs on every run. The standard leaves the algorithms of the
  // distributions and of shuffle open, so another standard library may draw other graphs from it.
  std::mt19937 random(20261219);
  for (int round = 0; round < 3000; ++round) {
    // From 0 to 6 items on each side, so empty sides and unequal sides both occur. The sizes must
    // stay small: a full graph of 6 by 6 already has 13327 matchings for search_all to walk
    // through, and there are 3000 rounds.
    const int left_count = static_cast<int>(random() % 7);
    const int right_count = static_cast<int>(random() % 7);
    // Eight densities from 0.15 to 0.85, from graphs with many lone items to nearly full ones.
    const double density = 0.15 + 0.1 * static_cast<double>(random() % 8);
    // weights from a few values half of the time, to make ties
    const bool few_values = round % 2 == 0;
    std::vector<MatchEdge> edges;
    std::vector<std::vector<std::pair<int, double>>> adjacent(static_cast<std::size_t>(left_count));
    for (int l = 0; l < left_count; ++l) {
      for (int r = 0; r < right_count; ++r) {
        if (std::uniform_real_distribution<double>(0, 1)(random) >= density) continue;
        // The few values are 0.25, 0.5, 0.75 and 1.0, which binary floating point holds exactly,
        // so equal sums are truly equal. The other rounds draw from 0.01 upwards, so every edge
        // has a positive weight.
        const double w = few_values ? 0.25 * static_cast<double>(1 + random() % 4)
                                    : std::uniform_real_distribution<double>(0.01, 1.0)(random);
        edges.push_back({l, r, w});
        adjacent[l].push_back({r, w});
      }
    }
    // The edges were made in order of left and right; shuffling shows that the result does not
    // lean on that order. The adjacency lists for the search are already filled and stay as they
    // are.
    std::shuffle(edges.begin(), edges.end(), random);
    Best best;
    std::vector<char> used(static_cast<std::size_t>(right_count), 0);
    search_all(0, left_count, adjacent, used, 0, 0.0, best);
    SCOPED_TRACE("round " + std::to_string(round));
    const evaluation::Matching most = evaluation::maximum_matching(left_count, right_count, edges);
    // maximum_matching ignores the weights and reports its size as its weight, so it is checked
    // against a copy of the edges that all weigh 1: a matching of 4 edges must report 4.0.
    expect_valid(most, right_count, [&] {
      std::vector<MatchEdge> unit = edges;
      for (MatchEdge& e : unit) e.weight = 1.0;
      return unit;
    }());
    EXPECT_EQ(most.size, best.size);
    const evaluation::Matching heaviest = evaluation::maximum_weight_matching(left_count, right_count, edges);
    expect_valid(heaviest, right_count, edges);
    // Only the weight is compared, not the partners, since with ties several matchings may be
    // equally heavy.
    EXPECT_NEAR(heaviest.weight, best.weight, 1e-9);
  }
}

// The largest weight by the dense Hungarian method (rows <= columns; a
// missing edge weighs 0, which is the same as leaving the row unmatched).
double dense_hungarian(int rows, int columns, const std::vector<MatchEdge>& edges) {
  // Rows and columns count from 1 here; index 0 is a helper entry that means "none" in row_of and
  // is the starting column of each search. That is why edge ends are shifted by one below.
  std::vector<std::vector<double>> cost(static_cast<std::size_t>(rows + 1),
                                        std::vector<double>(static_cast<std::size_t>(columns + 1), 0.0));
  // The method finds the smallest cost, so weights go in negated. A pair without an edge keeps
  // cost 0.
  for (const MatchEdge& e : edges) cost[e.left + 1][e.right + 1] = -e.weight;
  const double inf = 1e18;
  // The potentials of rows and columns. For the rows handled so far, cost - u - v is never below 0
  // (up to rounding) and is 0 for each assigned pair; this is what proves the final assignment to
  // be the cheapest.
  std::vector<double> u(static_cast<std::size_t>(rows + 1)), v(static_cast<std::size_t>(columns + 1));
  // row_of[j] is the row that holds column j, 0 for a free column. way[j] is the column from which
  // the search reached j, and is followed backwards once a free column is found.
  std::vector<int> row_of(static_cast<std::size_t>(columns + 1), 0), way(static_cast<std::size_t>(columns + 1), 0);
  for (int i = 1; i <= rows; ++i) {
    // The new row is put on helper column 0, so the search can start from it as from any column
    // that already has a row.
    row_of[0] = i;
    int j0 = 0;
    std::vector<double> least(static_cast<std::size_t>(columns + 1), inf);
    std::vector<char> used(static_cast<std::size_t>(columns + 1), 0);
    // Each pass takes the nearest column not yet reached, until that column is free. This needs
    // rows <= columns: with more rows, some row would find no free column, j1 would stay 0 and the
    // loop would not end.
    do {
      used[j0] = 1;
      const int i0 = row_of[j0];
      double delta = inf;
      int j1 = 0;
      for (int j = 1; j <= columns; ++j) {
        const auto J = static_cast<std::size_t>(j);
        if (used[J]) continue;
        const double current = cost[i0][J] - u[i0] - v[J];
        // least keeps the smallest value seen from all rows reached so far, so a pass has to look
        // only at the row added last.
        if (current < least[J]) {
          least[J] = current;
          way[J] = j0;
        }
        if (least[J] < delta) {
          delta = least[J];
          j1 = j;
        }
      }
      for (int j = 0; j <= columns; ++j) {
        const auto J = static_cast<std::size_t>(j);
        // Raising the row and lowering its column by the same delta keeps the assigned pairs at 0,
        // while the nearest new column drops to 0 as well. For columns not yet reached, the
        // remaining distance shrinks by delta instead.
        if (used[J]) {
          u[row_of[J]] += delta;
          v[J] -= delta;
        } else {
          least[J] -= delta;
        }
      }
      j0 = j1;
    } while (row_of[j0] != 0);
    // Walks the path back to column 0, each column taking the row of the one before it. Rows
    // assigned earlier move by one step along the path, and the new row gets the first column
    // after column 0.
    do {
      const int j1 = way[j0];
      row_of[j0] = row_of[j1];
      j0 = j1;
    } while (j0 != 0);
  }
  double total = 0.0;
  for (int j = 1; j <= columns; ++j) {
    // Subtracting turns the negated costs back into weights. Every row has a column by now, but
    // those placed on a missing edge add 0.
    if (row_of[j] > 0) total -= cost[row_of[static_cast<std::size_t>(j)]][j];
  }
  return total;
}

TEST(Matching, EqualsTheDenseHungarianMethodOnLargerGraphs) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    const int rows = 10 + static_cast<int>(random() % 40);
    // Never fewer columns than rows, as dense_hungarian requires. With 10 to 49 rows and up to 59
    // further columns these graphs are far beyond what search_all could cover.
    const int columns = rows + static_cast<int>(random() % 60);
    const double density = round % 2 == 0 ? 0.05 : 0.3;
    std::vector<MatchEdge> edges;
    for (int l = 0; l < rows; ++l) {
      for (int r = 0; r < columns; ++r) {
        if (std::uniform_real_distribution<double>(0, 1)(random) < density) {
          // overlap scores are ratios of small whole numbers: many ties
          const int s = 1 + static_cast<int>(random() % 5);
          // Has the form shared * shared / (size * size), with both sizes at least s, so it lies
          // above 0 and at most 1. For example s = 2 with sizes 3 and 4 gives 4/12.
          edges.push_back({l, r, static_cast<double>(s * s) / static_cast<double>((s + random() % 6) * (s + random() % 9))});
        }
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    const evaluation::Matching heaviest = evaluation::maximum_weight_matching(rows, columns, edges);
    expect_valid(heaviest, columns, edges);
    EXPECT_NEAR(heaviest.weight, dense_hungarian(rows, columns, edges), 1e-9);
    // the same graph seen from the other side
    std::vector<MatchEdge> turned = edges;
    for (MatchEdge& e : turned) std::swap(e.left, e.right);
    // Here the left side is the larger or equal one, which dense_hungarian could not take, and the
    // edges are no longer grouped by their left item. Swapping the sides cannot change the best
    // weight, so the value checked above serves as the answer.
    EXPECT_NEAR(evaluation::maximum_weight_matching(columns, rows, turned).weight, heaviest.weight, 1e-9);
  }
}

TEST(Matching, BeatsTheGreedyChoices) {
  // Left 0 has edges to right 0 and 1, left 1 to right 0 only. Taking the
  // first edge of left 0 (or the heaviest edge, 0.9) leaves left 1 alone:
  // 1 edge, weight 0.9. The best: 0-1 and 1-0, 2 edges, weight 0.8 + 0.7.
  const std::vector<MatchEdge> edges = {{0, 0, 0.9}, {0, 1, 0.8}, {1, 0, 0.7}};
  const evaluation::Matching most = evaluation::maximum_matching(2, 2, edges);
  EXPECT_EQ(most.size, 2);
  // The partners can be compared outright because this graph has just one matching of 2 edges.
  EXPECT_EQ(most.partner_of_left, (std::vector<int>{1, 0}));
  const evaluation::Matching heaviest = evaluation::maximum_weight_matching(2, 2, edges);
  EXPECT_NEAR(heaviest.weight, 1.5, 1e-12);
  EXPECT_EQ(heaviest.partner_of_left, (std::vector<int>{1, 0}));
  // One heavy edge is worth more than two light ones: 0-0 (1.0) against
  // 0-1 + 1-0 (0.3 + 0.3). Not the most edges.
  const evaluation::Matching fewer = evaluation::maximum_weight_matching(2, 2, {{0, 0, 1.0}, {0, 1, 0.3}, {1, 0, 0.3}});
  EXPECT_EQ(fewer.size, 1);
  EXPECT_NEAR(fewer.weight, 1.0, 1e-12);
}

// ---- figures ----

// Complexes from protein names, each name a number of its own.
struct Complexes {
  // Lives as long as the object, so the references and the predictions of a test must be made by
  // the same Complexes: only then does a name have the same number in both.
  std::map<std::string, int> numbers;
  std::vector<NamedComplex> make(const std::vector<std::vector<std::string>>& sets) {
    std::vector<NamedComplex> out;
    for (const auto& set : sets) {
      NamedComplex c;
      // Ids count from 1 in each call, so a reference and a prediction may both be called "1".
      c.id = std::to_string(out.size() + 1);
      for (const std::string& name : set) {
        // The size is taken before the insertion, so a new name gets the next free number,
        // starting at 0, while a known name keeps the number it has.
        c.proteins.push_back(numbers.try_emplace(name, static_cast<int>(numbers.size())).first->second);
      }
      // Sorted by number, not by name: numbers follow the first appearance, so the order in which
      // a test lists the members does not matter. Repeated names are not removed, and each set
      // should list a name once.
      std::sort(c.proteins.begin(), c.proteins.end());
      out.push_back(c);
    }
    return out;
  }
};

TEST(Scores, AGreedyOneToOneMatchingIsSmallerThanTheMaximum) {
  // R1 = abcd, R2 = abce; P1 = abc, P2 = abd, P3 = fgh.
  // Jaccard: P1-R1 3/4, P1-R2 3/4, P2-R1 3/4, P2-R2 2/5; P3 shares nothing.
  // Overlap: P1-R1 9/12, P1-R2 9/12, P2-R1 9/12, P2-R2 4/12.
  // Taking P1's best (R1, the first of two equal) leaves P2 nothing: 1 pair;
  // the maximum is P1-R2, P2-R1: 2 pairs. Max weight: 0.75 + 0.75 over 2
  // references. P1-P2 share ab of abcd: Jaccard 0.5, both redundant.
  Complexes c;
  const auto references = c.make({{"a", "b", "c", "d"}, {"a", "b", "c", "e"}});
  const auto predictions = c.make({{"a", "b", "c"}, {"a", "b", "d"}, {"f", "g", "h"}});
  const evaluation::Scores s = evaluation::score_predictions(predictions, references);
  EXPECT_EQ(s.predicted, 3);
  EXPECT_EQ(s.references, 2);
  EXPECT_EQ(s.correct_jaccard, 2);
  EXPECT_EQ(s.found_jaccard, 2);
  EXPECT_DOUBLE_EQ(s.precision_jaccard, 2.0 / 3);
  EXPECT_DOUBLE_EQ(s.recall_jaccard, 1.0);
  // The harmonic mean of 2/3 and 1: 2 * (2/3) / (5/3) = 0.8.
  EXPECT_DOUBLE_EQ(s.f1_jaccard, 0.8);
  EXPECT_DOUBLE_EQ(s.precision_overlap, 2.0 / 3);
  EXPECT_DOUBLE_EQ(s.recall_overlap, 1.0);
  EXPECT_DOUBLE_EQ(s.f1_overlap, 0.8);
  EXPECT_EQ(s.one_to_one, 2);
  EXPECT_DOUBLE_EQ(s.precision_1to1, 2.0 / 3);
  EXPECT_DOUBLE_EQ(s.matched_overlap, 1.5);
  // The matched weight over the number of references, 1.5 / 2, and not over the 3 predictions.
  EXPECT_DOUBLE_EQ(s.mmr, 0.75);
  EXPECT_EQ(s.redundant, 2);
  EXPECT_DOUBLE_EQ(s.redundancy, 2.0 / 3);
  ASSERT_EQ(s.matches.size(), 3u);
  EXPECT_EQ(s.matches[0].reference, 0);  // equal Jaccard and overlap: the first
  EXPECT_EQ(s.matches[0].shared, 3);
  // P2 names R1 just as P1 does: the matches give each prediction its own best reference and are
  // not one-to-one, although one_to_one above counts two separate pairs.
  EXPECT_EQ(s.matches[1].reference, 0);
  // A prediction that shares no protein with any reference has -1 here in place of an index, so
  // the value must be tested before it is used as one.
  EXPECT_EQ(s.matches[2].reference, -1);
  EXPECT_EQ(s.matches[2].shared, 0);
  EXPECT_EQ(s.matches[2].jaccard, 0.0);
}

TEST(Scores, TheHeaviestPairFirstIsNotTheBestWeight) {
  // R1 = abc, R2 = dex; P1 = abcdx, P2 = aby.
  // P1-R1: 3 shared, Jaccard 3/5, overlap 9/15; P1-R2: 2 shared (d, x),
  // Jaccard 2/6, overlap 4/15; P2-R1: 2 shared, Jaccard 2/4 (a match, at the
  // bound), overlap 4/9; P2-R2: none.
  // The heaviest pair first (P1-R1, 0.6) leaves R2 alone: 0.6. The best:
  // P2-R1 + P1-R2 = 4/9 + 4/15 = 32/45, MMR 16/45. Jaccard matches: P1-R1,
  // P2-R1 (precision 1, recall 1/2); one-to-one 1 of 2. Overlap >= 0.2: all
  // three pairs. P1-P2: ab of abcdxy, not redundant.
  Complexes c;
  const auto references = c.make({{"a", "b", "c"}, {"d", "e", "x"}});
  const auto predictions = c.make({{"a", "b", "c", "d", "x"}, {"a", "b", "y"}});
  const evaluation::Scores s = evaluation::score_predictions(predictions, references);
  EXPECT_DOUBLE_EQ(s.precision_jaccard, 1.0);
  EXPECT_DOUBLE_EQ(s.recall_jaccard, 0.5);
  EXPECT_DOUBLE_EQ(s.f1_jaccard, 2.0 / 3);
  EXPECT_DOUBLE_EQ(s.precision_overlap, 1.0);
  EXPECT_DOUBLE_EQ(s.recall_overlap, 1.0);
  EXPECT_DOUBLE_EQ(s.f1_overlap, 1.0);
  // Only pairs that reach the Jaccard bound can be matched here. P1-R2 has 2/6 and drops out, so
  // both predictions compete for R1 and one of them stays alone.
  EXPECT_EQ(s.one_to_one, 1);
  EXPECT_DOUBLE_EQ(s.precision_1to1, 0.5);
  // The sum of two rounded fractions may differ from 32/45 in its last bits, hence a small
  // tolerance in place of an exact comparison.
  EXPECT_NEAR(s.matched_overlap, 32.0 / 45, 1e-15);
  EXPECT_NEAR(s.mmr, 16.0 / 45, 1e-15);
  EXPECT_EQ(s.redundant, 0);
  EXPECT_EQ(s.matches[0].reference, 0);
  EXPECT_DOUBLE_EQ(s.matches[0].jaccard, 0.6);
  EXPECT_DOUBLE_EQ(s.matches[0].overlap, 0.6);
  EXPECT_EQ(s.matches[1].reference, 0);
  EXPECT_DOUBLE_EQ(s.matches[1].jaccard, 0.5);
  EXPECT_DOUBLE_EQ(s.matches[1].overlap, 4.0 / 9);
}

TEST(Scores, BestMatchesAndTheirTies) {
  Complexes c;
  // P = abcde. R1 = abcx: Jaccard 3/6, overlap 9/20. R2 = abcde + 6 others:
  // Jaccard 5/11, overlap 25/55. The best by Jaccard and by overlap differ.
  {
    const auto references = c.make({{"a", "b", "c", "x"},
                                     {"a", "b", "c", "d", "e", "f1", "f2", "f3", "f4", "f5", "f6"}});
    const auto predictions = c.make({{"a", "b", "c", "d", "e"}});
    const evaluation::Scores s = evaluation::score_predictions(predictions, references);
    EXPECT_EQ(s.matches[0].reference, 0);
    EXPECT_DOUBLE_EQ(s.matches[0].jaccard, 0.5);
    // This is the overlap with the reference chosen by Jaccard, 9/20, and not the highest one: the
    // highest, 25/55 with R2, is reported apart in best_overlap.
    EXPECT_DOUBLE_EQ(s.matches[0].overlap, 0.45);
    EXPECT_EQ(s.matches[0].best_overlap_reference, 1);
    EXPECT_DOUBLE_EQ(s.matches[0].best_overlap, 5.0 / 11);
  }
  // P = abcd. R1 = abcxy: Jaccard 3/6, overlap 9/20; R2 = abcdefgh:
  // Jaccard 4/8, overlap 16/32. Equal Jaccard: the higher overlap wins.
  {
    const auto references = c.make({{"a", "b", "c", "x", "y"}, {"a", "b", "c", "d", "e", "f", "g", "h"}});
    const auto predictions = c.make({{"a", "b", "c", "d"}});
    const evaluation::Scores s = evaluation::score_predictions(predictions, references);
    // R1 comes first in the list and still loses, so the order decides only when Jaccard and
    // overlap are both equal, as for P1 in the first test of the scores.
    EXPECT_EQ(s.matches[0].reference, 1);
    EXPECT_EQ(s.matches[0].shared, 4);
    EXPECT_EQ(s.matches[0].best_overlap_reference, 1);
  }
}

TEST(Scores, MatchBoundsAreInclusive) {
  // One prediction against one reference, given by their sizes. Jaccard is shared / (predicted +
  // reference - shared), overlap is shared * shared / (predicted * reference); the flags say
  // whether the bounds of 0.5 and 0.2 are reached.
  struct Case {
    int shared, predicted, reference;
    bool jaccard, overlap;
  };
  const Case cases[] = {
      {2, 3, 3, true, true},    // Jaccard 2/4, overlap 4/9
      {2, 3, 4, false, true},   // 2/5, 4/12
      {2, 4, 5, false, true},   // 2/7, overlap 4/20 = 0.2 exactly
      {2, 4, 6, false, false},  // 2/8, 4/24
      {3, 4, 5, true, true},    // 3/6 exactly, 9/20
      {3, 5, 5, false, true},   // 3/7, 9/25
  };
  for (const Case& k : cases) {
    Complexes c;
    std::vector<std::string> p, r;
    for (int i = 0; i < k.shared; ++i) p.push_back(std::string(1, 'a' + i));
    r = p;
    // The extra names of the two sides come from separate stretches of the alphabet, o to q here
    // and v to y for the reference, with a to c for the shared ones. Larger cases could make the
    // stretches meet and add shared proteins unnoticed.
    for (int i = k.shared; i < k.predicted; ++i) p.push_back(std::string(1, 'm' + i));
    for (int i = k.shared; i < k.reference; ++i) r.push_back(std::string(1, 't' + i));
    const auto references = c.make({r});
    const auto predictions = c.make({p});
    const evaluation::Scores s = evaluation::score_predictions(predictions, references);
    SCOPED_TRACE(std::to_string(k.shared) + " of " + std::to_string(k.predicted) + ", " + std::to_string(k.reference));
    EXPECT_EQ(s.correct_jaccard, k.jaccard ? 1 : 0);
    EXPECT_EQ(s.one_to_one, k.jaccard ? 1 : 0);
    EXPECT_EQ(s.correct_overlap, k.overlap ? 1 : 0);
    // The bounds play no part in this figure: the case 2 of 4, 6 passes neither of them and still
    // gives 4/24.
    EXPECT_DOUBLE_EQ(s.mmr, static_cast<double>(k.shared * k.shared) / (k.predicted * k.reference));
  }
}

TEST(Scores, NothingToScoreGivesZeros) {
  Complexes c;
  const auto references = c.make({{"a", "b", "c"}});
  const evaluation::Scores s = evaluation::score_predictions({}, references);
  EXPECT_EQ(s.predicted, 0);
  // With no predictions the denominator is 0. The result has to be a plain 0, and a NaN would fail
  // this comparison, as it equals nothing.
  EXPECT_EQ(s.precision_jaccard, 0.0);
  EXPECT_EQ(s.recall_jaccard, 0.0);
  EXPECT_EQ(s.f1_jaccard, 0.0);
  EXPECT_EQ(s.redundancy, 0.0);
  EXPECT_EQ(s.mmr, 0.0);
}

// ---- readers ----

evaluation::PredictionOptions of_nothing() { return evaluation::PredictionOptions{}; }

// Species 0 has to be asked for as well: it is not the default, and a table of two species read
// without a choice is an error.
evaluation::PredictionOptions of_species(int species) {
  evaluation::PredictionOptions options;
  options.species = species;
  return options;
}

evaluation::PredictionOptions of_column(const char* column) {
  evaluation::PredictionOptions options;
  options.column = column;
  return options;
}

// A network read from text, with the protein index and the counts that the other readers need. The
// source is named "net", which is the name the expected messages below repeat.
struct Network {
  evaluation::ProteinIndex index;
  evaluation::NetworkRead read;
  explicit Network(const std::string& text) {
    pg::io::MemoryLines lines("net", text);
    // An empty status means success. EXPECT is used because ASSERT returns from the function,
    // which a constructor does not allow.
    EXPECT_EQ(evaluation::read_network(lines, index, read), std::nullopt);
  }
};

// Turns the numbers back into names and sorts them, so that expectations do not depend on the
// order in which the network introduced its proteins.
std::vector<std::string> names(const evaluation::ProteinIndex& index, const NamedComplex& c) {
  std::vector<std::string> out;
  for (int p : c.proteins) out.push_back(index.name(p));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Readers, NetworkProteins) {
  // a header line (its third field is no number), a comment, a blank line,
  // an edge list without confidences is read as well
  Network net("protein1 protein2 score\n# comment\na b 0.9\n\nb c 0.8\nd e\n");
  EXPECT_EQ(net.read.proteins, 5);
  EXPECT_EQ(net.read.interactions, 3);
  EXPECT_EQ(net.index.find("protein1"), -1);
  // Numbers follow the first appearance: a, b, c, d, e are 0 to 4. Had the header been read as an
  // interaction, e would come out higher.
  EXPECT_EQ(net.index.find("e"), 4);

  const struct {
    const char* text;
    const char* error;
  } errors[] = {
      {"a b 0.9\nc\n", "net:2: expected two protein names (and an optional confidence), found 1 field"},
      {"# nothing\n\n", "net: expected interactions (two protein names per line), found none (the file is empty or "
                        "holds only comments)"},
  };
  for (const auto& e : errors) {
    evaluation::ProteinIndex index;
    evaluation::NetworkRead read;
    pg::io::MemoryLines lines("net", e.text);
    const evaluation::Status status = evaluation::read_network(lines, index, read);
    // Stops here on an empty status, since the next line reads through it.
    ASSERT_NE(status, std::nullopt);
    EXPECT_EQ(status->text(), e.error);
  }
}

TEST(Readers, TheReferenceIsReducedToTheNetworkAndEachSetKeptOnce) {
  Network net("a b\nc d\ne f\ng h\n");
  // c2 keeps a, b (too small); c3 is c1 in another order; c4 keeps d e f;
  // c5 keeps d e f as well (q is not in the network); c6 lists g twice.
  pg::io::MemoryLines lines("ref",
                            "c1\t3\ta\tb\tc\n"
                            "c2\t4\ta\tb\tz\ty\n"
                            "# a comment\n"
                            "c3\t3\tc\tb\ta\n"
                            "c4\t3\td\te\tf\n"
                            "\n"
                            "c5\t4\tq\tf\te\td\n"
                            "c6\t4\tg\tg\th\ta\n");
  evaluation::ReferenceRead read;
  ASSERT_EQ(evaluation::read_reference(lines, net.index, net.read, nullptr, read), std::nullopt);
  EXPECT_TRUE(read.with_ids);
  EXPECT_EQ(read.complexes, 6);
  EXPECT_EQ(read.too_small, 1);
  // c3 equals c1 and c5 equals c4. The comparison is made after the reduction: c5 differs from c4
  // in the file and becomes equal to it only once q is gone.
  EXPECT_EQ(read.duplicates, 2);
  // Names are counted once per complex, so c6 adds 3 although its size field says 4 and is
  // accepted: that check counts the fields, with g twice.
  EXPECT_EQ(read.member_names, 3 + 4 + 3 + 3 + 4 + 3);
  EXPECT_EQ(read.names_in_network, 3 + 2 + 3 + 3 + 3 + 3);
  ASSERT_EQ(read.kept.size(), 3u);
  EXPECT_EQ(read.kept[0].id, "c1");
  EXPECT_EQ(read.kept[1].id, "c4");
  EXPECT_EQ(read.kept[1].line, 5);
  EXPECT_EQ(read.kept[2].id, "c6");
  EXPECT_EQ(names(net.index, read.kept[2]), (std::vector<std::string>{"a", "g", "h"}));
}

TEST(Readers, ReferenceOfMembersOnlyAndThroughAMap) {
  Network net("a b\nc d\ne f\n");
  {
    // no size field: members only, numbered from 1 in the order of the file
    pg::io::MemoryLines lines("ref", "a b c\n# comment\nd\te  f z\nb  c\n");
    evaluation::ReferenceRead read;
    ASSERT_EQ(evaluation::read_reference(lines, net.index, net.read, nullptr, read), std::nullopt);
    EXPECT_FALSE(read.with_ids);
    EXPECT_EQ(read.too_small, 1);
    ASSERT_EQ(read.kept.size(), 2u);
    EXPECT_EQ(read.kept[0].id, "1");
    // Numbers count the complexes and not the lines, so the comment between the two does not use
    // one up.
    EXPECT_EQ(read.kept[1].id, "2");
    EXPECT_EQ(names(net.index, read.kept[1]), (std::vector<std::string>{"d", "e", "f"}));
  }
  {
    // u3 maps to two proteins, u9 is not in the map, u4 names no network protein
    pg::io::MemoryLines map_lines("map", "u1 a\nu2 b\nu3 c\nu3 d\nu4 zz\n");
    pg::io::IdMap map;
    ASSERT_EQ(pg::io::read_id_map(map_lines, map), std::nullopt);
    pg::io::MemoryLines lines("ref", "k1\t5\tu1\tu2\tu3\tu9\tu4\n");
    evaluation::ReferenceRead read;
    ASSERT_EQ(evaluation::read_reference(lines, net.index, net.read, &map, read), std::nullopt);
    EXPECT_EQ(read.names_not_in_map, 1);
    // Counts the names of the file and not the proteins they lead to: u1, u2 and u3 make 3, while
    // the complex kept below has 4 proteins because u3 stands for both c and d. The size field is
    // likewise checked against the 5 ids before the map is applied.
    EXPECT_EQ(read.names_in_network, 3);
    ASSERT_EQ(read.kept.size(), 1u);
    EXPECT_EQ(names(net.index, read.kept[0]), (std::vector<std::string>{"a", "b", "c", "d"}));
  }
}

TEST(Readers, ReferenceErrors) {
  Network net("a b\nc d\n");
  pg::io::MemoryLines map_lines("map", "u1 x1\n");
  pg::io::IdMap map;
  ASSERT_EQ(pg::io::read_id_map(map_lines, map), std::nullopt);
  // The first complex sets the form for the rest of the file, which is why some messages point
  // back to its line. The hint about --map appears only when no name at all was found and no map
  // was given; "a b x" finds 2 of 3 and gets none.
  const struct {
    const char* text;
    bool with_map;
    const char* error;
  } cases[] = {
      {"c1\t3\ta\tb\tc\nc2\t4\ta\tb\td\n", false, "ref:2: expected 4 members as field 2 says, found 3"},
      {"# MIPS\nc1\t3\ta\tb\tc\nc2\tx\ta\tb\n", false,
       "ref:3: expected the number of members in field 2 (the form id, size, members of line 2), found 'x'"},
      {"c1\t3\ta\tb\tc\nc2\n", false,
       "ref:2: expected an id, the number of members and the members (the form id, size, members of line 1), found "
       "1 field"},
      {"\n# only comments\n", false,
       "ref: expected complexes, one per line (id<TAB>size<TAB>members, or the members alone), found none (the file "
       "is empty or holds only comments)"},
      {"A B C\nC D\n", false,
       "ref: none of its 2 complexes keeps 3 proteins of the network net: 0 of its 5 member names are proteins of "
       "it; does the reference name proteins as the network does? (--map translates its ids)"},
      {"a b x\n", false, "ref: none of its 1 complex keeps 3 proteins of the network net: 2 of its 3 member names "
                         "are proteins of it"},
      {"u1 u2 u3\n", true, "ref: none of its 1 complex keeps 3 proteins of the network net: 0 of its 3 member names "
                           "are proteins of it (2 are not in the map map)"},
  };
  for (const auto& k : cases) {
    pg::io::MemoryLines lines("ref", k.text);
    evaluation::ReferenceRead read;
    const evaluation::Status status =
        evaluation::read_reference(lines, net.index, net.read, k.with_map ? &map : nullptr, read);
    ASSERT_NE(status, std::nullopt) << k.text;
    EXPECT_EQ(status->text(), k.error);
  }
}

// The species differ on purpose: row 7 has three proteins of species 0 but only two of species 1,
// so the chosen column decides which rows are kept. zz is in none of the test networks.
const char* const kTwoSpeciesTable =
    "complex\tscore\tspecies0_protein_count\tspecies0_proteins\tspecies1_protein_count\tspecies1_proteins\tfamily\n"
    "7\t50.5\t3\ta,b,c\t2\tS,T\t1\n"
    "9\t40.1\t4\tb,c,d,zz\t3\tS,T,U\t1\n";

TEST(Readers, PredictionsFromTablesAndClusterings) {
  Network net("a b\nc d\ne f\nS T\nU V\n");
  struct Case {
    const char* what;
    std::string text;
    evaluation::PredictionOptions options;
    bool table;
    std::vector<std::string> ids;
    long too_small;
    long outside;
  };
  // Rows left out as too small still use up their number: in the clustering, "e f" is cluster 2,
  // so the next one kept is 3. An empty protein field, as in row 3 of the first table, counts as a
  // row that is too small and is not an error.
  const std::vector<Case> cases = {
      {"one species, found by its column", "complex\tspecies0_proteins\n1\ta,b,c\n2\ta,b\n3\t\n", of_nothing(), true, {"1"}, 2, 0},
      {"species 0 of two", kTwoSpeciesTable, of_species(0), true, {"7", "9"}, 0, 1},
      {"species 1 of two", kTwoSpeciesTable, of_species(1), true, {"9"}, 1, 0},
      {"a column by name", "family\tspecies0_founder\n4\tc,d,e\n", of_column("species0_founder"), true, {"4"}, 0,
       0},
      {"a clustering", "a b c d\n\n# comment\ne f\nS\tT  U zz\n", of_nothing(), false, {"1", "3"}, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case gets its own copy of the index, so nothing that reading one text does to it can
    // reach the next case.
    evaluation::ProteinIndex index = net.index;
    evaluation::PredictionsRead read;
    ASSERT_EQ(evaluation::read_predictions("pred", k.text, k.options, net.read, index, read), std::nullopt);
    EXPECT_EQ(read.table, k.table);
    std::vector<std::string> ids;
    for (const NamedComplex& c : read.kept) ids.push_back(c.id);
    EXPECT_EQ(ids, k.ids);
    EXPECT_EQ(read.too_small, k.too_small);
    EXPECT_EQ(read.names_outside_network, k.outside);
    if (k.outside > 0) {
      EXPECT_EQ(read.first_outside, "zz");
    }
  }
}

TEST(Readers, PredictionErrors) {
  Network net("a b\nc d\n");
  // Asking for a species makes the reader expect a table, so "a b c" is then taken as a header
  // with a missing column, where without options it would be a cluster. The 5 names in the last
  // two cases count repeats: species 1 lists S and T in both rows, and U once.
  const struct {
    const char* what;
    std::string text;
    evaluation::PredictionOptions options;
    const char* error;
  } cases[] = {
      {"two species, none chosen", kTwoSpeciesTable, {},
       "pred:1: the table has the proteins of two species (columns 'species0_proteins' and 'species1_proteins'): "
       "choose one with --species 0 or --species 1"},
      {"the species' column missing", "complex\tscore\tspecies0_proteins\n1\t3\ta,b,c\n", of_species(1),
       "pred:1: expected a column 'species1_proteins', found the columns 'complex,score,species0_proteins'"},
      {"a clustering read as a table", "a b c\n", of_species(0),
       "pred:1: expected a column 'species0_proteins', found the columns 'a b c'"},
      {"a short row", "complex\tspecies0_proteins\tfamily\n1\ta,b,c\n", {},
       "pred:2: expected 3 tab-separated fields as in the header, found 2"},
      {"an empty name", "complex\tspecies0_proteins\n1\ta,,b\n", {},
       "pred:2: expected protein names separated by commas in column 'species0_proteins', found 'a,,b'"},
      {"an empty file", "\n \n", {},
       "pred: expected predicted complexes (a table of pairgrove, or one cluster per line), found an empty file"},
      {"no name in the network", "# MCL\nx y z\nw v\n", {},
       "pred: none of its 5 protein names is a protein of the network net (the first, 'x', on line 2): are they the "
       "predictions of that network?"},
      {"no name in the network, of a species", kTwoSpeciesTable, of_species(1),
       "pred: none of its 5 protein names is a protein of the network net (the first, 'S', on line 2): are they the "
       "predictions of that network, and of that species?"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    evaluation::ProteinIndex index = net.index;
    evaluation::PredictionsRead read;
    const evaluation::Status status = evaluation::read_predictions("pred", k.text, k.options, net.read, index, read);
    ASSERT_NE(status, std::nullopt);
    EXPECT_EQ(status->text(), k.error);
  }
}

// ---- the program ----

pgtest::RunResult evaluate(const std::vector<std::string>& args, const pgtest::TempDir& dir) {
  // The program gets the temporary directory to run in, so the tests can name their files without
  // a path, and messages repeat these short names unchanged.
  return pgtest::run_program(PAIRGROVE_EVALUATE_EXE, args, dir.path());
}

// The weighted case above as files: R1 = abc, R2 = dex; P1 = abcdx, P2 = aby.
void write_weighted_case(const pgtest::TempDir& dir) {
  // Holds every protein of the references and predictions, so nothing is reduced and the figures
  // match the hand-worked ones. The cluster "z y" is added to have one that is too small: 3 read,
  // 2 evaluated.
  dir.write("net_int", "a b 0.9\nc d 0.9\ne x 0.9\ny z 0.9\n");
  dir.write("ref.tsv", "R1\t3\ta\tb\tc\nR2\t3\td\te\tx\n");
  dir.write("clusters.txt", "a b c d x\na b y\nz y\n");
}

// Compared as a whole, so the order of the lines and the six significant digits count too: 16/45
// is printed as 0.355556 and 32/45 as 0.711111.
const char* const kWeightedSummary =
    "metric\tvalue\n"
    "predicted\t2\n"
    "references\t2\n"
    "precision_jaccard\t1\n"
    "recall_jaccard\t0.5\n"
    "f1_jaccard\t0.666667\n"
    "precision_overlap\t1\n"
    "recall_overlap\t1\n"
    "f1_overlap\t1\n"
    "precision_1to1\t0.5\n"
    "mmr\t0.355556\n"
    "redundancy\t0\n"
    "predictions_read\t3\n"
    "predictions_too_small\t1\n"
    "reference_read\t2\n"
    "reference_too_small\t0\n"
    "reference_duplicates\t0\n"
    "correct_jaccard\t2\n"
    "found_jaccard\t1\n"
    "correct_overlap\t2\n"
    "found_overlap\t2\n"
    "matched_1to1\t1\n"
    "matched_overlap\t0.711111\n"
    "redundant\t0\n"
    "network_proteins\t8\n"
    "predicted_names_outside_network\t0\n";

TEST(EvaluateProgram, WritesTheSummaryAndTheMatches) {
  pgtest::TempDir dir;
  write_weighted_case(dir);
  const auto printed = evaluate({"--reference", "ref.tsv", "--network", "net_int", "clusters.txt"}, dir);
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.out, kWeightedSummary);
  // The account of what was read goes to the error stream, so standard output holds the table
  // alone and can be piped on.
  EXPECT_EQ(printed.err,
            "network net_int: 8 proteins in 4 interactions\n"
            "reference ref.tsv: 2 complexes (id, size, members); 0 with fewer than 3 proteins of the network, 0 "
            "equal to another once reduced: 2 reference complexes\n"
            "predictions clusters.txt (one cluster per line): 3 clusters; 1 with fewer than 3 proteins left out: 2 "
            "evaluated\n");

  const auto written = evaluate({"--reference", "ref.tsv", "--network", "net_int", "--matches", "matches.tsv",
                                 "--summary", "summary.tsv", "clusters.txt"},
                                dir);
  EXPECT_EQ(written.status, 0) << written.err;
  // With --summary the table goes to the file instead of standard output, not to both.
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(dir.read("summary.tsv"), kWeightedSummary);
  EXPECT_EQ(dir.read("matches.tsv"),
            "prediction\tproteins\treference\treference_proteins\tshared\tjaccard\toverlap\tbest_overlap_reference\t"
            "best_overlap\n"
            "1\t5\tR1\t3\t3\t0.6\t0.6\tR1\t0.6\n"
            "2\t3\tR1\t3\t2\t0.5\t0.444444\tR1\t0.444444\n");
}

void write_gzip(const std::string& path, const std::string& text) {
  // Opened by the test process itself, which does not run in the temporary directory, so callers
  // pass the full path from dir.file.
  gzFile file = gzopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
  // Closing writes out what zlib still holds and the end of the gzip stream; the file is complete
  // only after this, and must be so before the program reads it.
  gzclose(file);
}

TEST(EvaluateProgram, ReadsTablesGzipAndMaps) {
  pgtest::TempDir dir;
  write_weighted_case(dir);
  // the same complexes as a two-species table, gzip-compressed, and the
  // reference under other ids with a map
  write_gzip(dir.file("run-complexes.tsv.gz"),
             "complex\tspecies0_proteins\tspecies1_proteins\n"
             "1\ta,b,c,d,x\tH1,H2\n"
             "2\ta,b,y\tH3\n");
  write_gzip(dir.file("ref.gz"), "R1\t3\tU1\tU2\tU3\nR2\t3\tU4\tU5\tU6\n");
  // Translates U1 to U6 into a, b, c, d, e, x, which makes the reference the same R1 = abc and R2
  // = dex as in the plain files.
  dir.write("map.tsv", "U1 a\nU2 b\nU3 c\nU4 d\nU5 e\nU6 x\n");
  const auto run = evaluate({"--reference", "ref.gz", "--map", "map.tsv", "--network", "net_int", "--species", "0",
                             "run-complexes.tsv.gz"},
                            dir);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string expected = std::string(kWeightedSummary);
  // one row fewer read: the table has no small row
  EXPECT_EQ(run.out.substr(0, run.out.find("predictions_read")),
            expected.substr(0, expected.find("predictions_read")));
  EXPECT_NE(run.err.find("reference ref.gz: 2 complexes (id, size, members); 0 of 6 member ids not in the map;"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("predictions run-complexes.tsv.gz (column species0_proteins): 2 complexes;"),
            std::string::npos)
      << run.err;
}

TEST(EvaluateProgram, NotesNamesOutsideTheNetwork) {
  pgtest::TempDir dir;
  write_weighted_case(dir);
  // The first cluster has 5 names and the second 3, which gives the 8 in the note; q1 is the only
  // one outside the network. It is a note and not an error, so the status stays 0.
  dir.write("clusters2.txt", "a b c d x\nq1 a b\n");
  const auto run = evaluate({"--reference", "ref.tsv", "--network", "net_int", "clusters2.txt"}, dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("NOTE: clusters2.txt:2: 'q1' is not a protein of the network net_int; 1 of the 8 predicted "
                         "protein names are not (no reference complex holds them)\n"),
            std::string::npos)
      << run.err;
}

TEST(EvaluateProgram, ErrorsAndStatuses) {
  pgtest::TempDir dir;
  write_weighted_case(dir);
  dir.write("bad-ref.tsv", "R1\t3\ta\tb\tc\nR2\t4\td\te\tx\n");
  // Output from an earlier run. A run that fails must leave it untouched, which is checked below
  // along with the absence of a new summary.
  dir.write("matches.tsv", "earlier\n");
  const auto bad = evaluate({"--reference", "bad-ref.tsv", "--network", "net_int", "--matches", "matches.tsv",
                             "--summary", "summary.tsv", "clusters.txt"},
                            dir);
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "pairgrove-evaluate: error: bad-ref.tsv:2: expected 4 members as field 2 says, found 3\n");
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(dir.read("matches.tsv"), "earlier\n");
  EXPECT_FALSE(dir.exists("summary.tsv"));

  const auto missing = evaluate({"--reference", "ref.tsv", "--network", "nowhere_int", "clusters.txt"}, dir);
  EXPECT_EQ(missing.status, 1);
  // rfind with position 0 tests for a prefix. The reason that follows the file name is left open,
  // as its wording may depend on the system.
  EXPECT_EQ(missing.err.rfind("pairgrove-evaluate: error: nowhere_int: ", 0), 0u) << missing.err;

  // an output that cannot be written: nothing is put in place
  const auto unwritable = evaluate({"--reference", "ref.tsv", "--network", "net_int", "--summary", "summary.tsv",
                                    "--matches", "no/such/dir/m.tsv", "clusters.txt"},
                                   dir);
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err.rfind("pairgrove-evaluate: error: no/such/dir/m.tsv: ", 0), 0u) << unwritable.err;
  // The summary could have been written, but the matches could not: outputs appear together or not
  // at all.
  EXPECT_FALSE(dir.exists("summary.tsv"));

  // Wrong usage gives status 2, apart from the 1 for files that cannot be read or written. The
  // cases are each of the three required inputs left out in turn, a species other than 0 or 1, and
  // --species together with --column.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--network", "net_int", "clusters.txt"},
           {"--reference", "ref.tsv", "clusters.txt"},
           {"--reference", "ref.tsv", "--network", "net_int"},
           {"--reference", "ref.tsv", "--network", "net_int", "--species", "2", "clusters.txt"},
           {"--reference", "ref.tsv", "--network", "net_int", "--species", "0", "--column", "x", "clusters.txt"},
       }) {
    const auto usage = evaluate(args, dir);
    EXPECT_EQ(usage.status, 2) << usage.err;
    EXPECT_NE(usage.err, "");
  }

  // Both requests are answered without any input files. The version text is compared in full, so
  // this line has to change whenever the program's version does.
  const auto version = evaluate({"--version"}, dir);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "pairgrove-evaluate v1.15\n");
  const auto help = evaluate({"--help"}, dir);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--reference"), std::string::npos);
}

}  // namespace
