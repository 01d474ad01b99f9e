// pairgrove-conserve: the grouping rules worked out by hand (links, one core
// per run, chains kept apart, the protein rule, the order), Fisher's combined
// p-value and the partial-conjunction p-value of a group against hand-worked
// values and GSL's chi-square tail,
// Benjamini-Hochberg's q-values by hand, the readers' errors, and the program
// on small runs: both tables, the summary and the exit statuses.
#include <gtest/gtest.h>
#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "conserve/conserve.h"
#include "conserve/grouping.h"
#include "conserve/runs.h"
#include "io/line_source.h"
#include "support.h"

namespace {

using pg::conserve::ConservedGroup;
using pg::conserve::ConserveInput;
using pg::conserve::PairRun;

const char* const kSelectedHeader =
    "selected\tcomplex\tscore\tthreshold\tp_value\tq_value\tvertices\tdensity\tmembers\tspecies0_protein_count\t"
    "species0_interactions\tspecies0_proteins\tspecies1_protein_count\tspecies1_interactions\tspecies1_proteins\t"
    "family\tp_empirical\n";

// One core of a selected view: its p-value (empty: none) and its proteins in
// the run's species 0 and 1.
struct CoreRow {
  std::string p_value;
  std::string proteins0;
  std::string proteins1;
  double score = 10.0;
};

std::vector<std::string> split_names(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
    names.push_back(text.substr(start, comma - start));
  }
  names.push_back(text.substr(start));
  return names;
}

// The vertices of a core: the i-th protein of species 0 with the i-th of
// species 1, the shorter list repeated.
std::string vertices_of(const CoreRow& row) {
  const std::vector<std::string> a = split_names(row.proteins0);
  const std::vector<std::string> b = split_names(row.proteins1);
  std::string text;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    text += (text.empty() ? "" : ",") + a[i % a.size()] + "|" + b[i % b.size()];
  }
  return text;
}

std::string selected_text(const std::vector<CoreRow>& rows) {
  std::string text = kSelectedHeader;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::string rank = std::to_string(k + 1);
    text += rank + "\t" + rank + "\t" + std::to_string(rows[k].score) + "\t1\t" + rows[k].p_value + "\t" +
            rows[k].p_value + "\t4\t1\t" + vertices_of(rows[k]) + "\t4\t3\t" + rows[k].proteins0 + "\t4\t3\t" +
            rows[k].proteins1 + "\t1\t" + rows[k].p_value + "\n";
  }
  return text;
}

struct PairCores {
  std::string species0;
  std::string species1;
  std::vector<CoreRow> cores;
};

ConserveInput input_of(const std::vector<PairCores>& runs) {
  std::vector<PairRun> pairs;
  for (const PairCores& run : runs) pairs.push_back(PairRun{{run.species0, run.species1}, run.species0 + run.species1});
  ConserveInput input;
  pg::conserve::add_pairs(pairs, input);
  for (std::size_t p = 0; p < runs.size(); ++p) {
    pg::conserve::RunTexts texts;
    texts.selected_name = "s.tsv";
    texts.selected = selected_text(runs[p].cores);
    const pg::FileStatus status = pg::conserve::parse_run(static_cast<int>(p), texts, input);
    EXPECT_FALSE(status) << status->text();
  }
  return input;
}

// A group as "pair:rank" of its cores, in its order.
std::string cores_of(const ConserveInput& input, const ConservedGroup& group) {
  std::string text;
  for (int c : group.cores) {
    if (!text.empty()) text += ' ';
    const PairRun& pair = input.pairs[input.cores[c].pair];
    text += pair.species[0] + "-" + pair.species[1] + ":" + std::to_string(input.cores[c].rank);
  }
  return text;
}

std::string species_of(const ConserveInput& input, const ConservedGroup& group) {
  std::string text;
  for (int s : group.species) text += (text.empty() ? "" : ",") + input.species[s].name;
  return text;
}

std::string proteins_of(const ConserveInput& input, const ConservedGroup& group, const std::string& species) {
  for (std::size_t k = 0; k < group.species.size(); ++k) {
    if (input.species[group.species[k]].name != species) continue;
    std::string text;
    for (int p : group.proteins[k]) text += (text.empty() ? "" : ",") + input.species[group.species[k]].names[p];
    return text;
  }
  return "-";
}

TEST(ConserveArithmetic, Jaccard) {
  struct Case {
    std::vector<int> a, b;
    double expected;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3}, {2, 3, 4}, 0.5}, {{1, 2}, {1, 2}, 1.0},   {{1, 2}, {3, 4}, 0.0},
      {{}, {}, 0.0},               {{1}, {}, 0.0},         {{1, 2, 3, 4}, {4}, 0.25},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(pg::conserve::jaccard(c.a, c.b), c.expected);
    EXPECT_DOUBLE_EQ(pg::conserve::jaccard(c.b, c.a), c.expected);
  }
}

// Fisher: with q the product of the p-values, the tail is q (k = 1),
// q (1 - ln q) (k = 2), q (1 - ln q + ln² q / 2) (k = 3).
TEST(ConserveArithmetic, FisherCombinationByHand) {
  struct Case {
    std::vector<double> p;
    double expected;
  };
  const std::vector<Case> cases = {
      {{0.03}, 0.03},
      // q = 0.0004, -ln q = 7.824046010856292
      {{0.01, 0.04}, 0.0004 * (1.0 + 7.824046010856292)},
      // q = 0.01, -ln q = 4.605170185988091: 0.01 (1 + 4.60517 + 10.603796)
      {{0.1, 0.2, 0.5}, 0.01 * (1.0 + 4.605170185988091 + 4.605170185988091 * 4.605170185988091 / 2.0)},
      {{1.0, 1.0}, 1.0},
      {{0.0, 0.5}, 0.0},
      {{}, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(pg::conserve::fisher_combined(c.p), c.expected, 1e-12 * std::max(1.0, c.expected));
  }
  EXPECT_NEAR(pg::conserve::fisher_combined({0.01, 0.04}), 0.0035296184043, 1e-12);
}

// The same against GSL's chi-square upper tail, on random p-values of 1 to
// 15 cores, tiny ones included.
TEST(ConserveArithmetic, FisherCombinationEqualsTheChiSquareTail) {
  std::mt19937 random(20261218);
  std::uniform_real_distribution<double> exponent(-12.0, 0.0);
  for (int trial = 0; trial < 2000; ++trial) {
    const int k = 1 + trial % 15;
    std::vector<double> p;
    double x = 0.0;
    for (int i = 0; i < k; ++i) {
      p.push_back(std::pow(10.0, exponent(random)));
      x -= 2.0 * std::log(p.back());
    }
    const double expected = gsl_cdf_chisq_Q(x, 2.0 * k);
    EXPECT_NEAR(pg::conserve::fisher_combined(p), expected, 1e-9 * expected + 1e-300) << "k " << k << ", x " << x;
  }
}

// At least u of n: Fisher's combination of the n - u + 1 largest p-values,
// the runs not given counting as 1; u = n takes the largest.
TEST(ConserveArithmetic, PartialConjunctionByHand) {
  struct Case {
    std::vector<double> p;
    int n, u;
    double expected;
  };
  const std::vector<Case> cases = {
      {{0.03}, 1, 1, 0.03},                  // a group of two species keeps its run's p
      {{0.01, 0.04}, 2, 2, 0.04},            // every run: the largest
      {{0.04, 0.01, 0.2}, 3, 3, 0.2},        // in any order
      {{0.01, 0.04}, 3, 3, 1.0},             // one of three runs without a core
      {{0.01, 0.04, 0.2}, 6, 6, 1.0},
      // u = n - 1: the two largest, 1 for the missing run; Fisher (k = 2) of 1
      // and 0.04 is 0.04 (1 - ln 0.04), -ln 0.04 = 3.2188758248682006
      {{0.01, 0.04}, 3, 2, 0.04 * (1.0 + 3.2188758248682006)},
      // the two largest of three: q = 0.2 x 0.04 = 0.008, -ln q = 4.8283137373023015
      {{0.01, 0.2, 0.04}, 3, 2, 0.008 * (1.0 + 4.8283137373023015)},
      // u = 1: Fisher's combination of all n, the missing ones as 1 (k = 3):
      // q = 0.01 x 0.04, -ln q = 7.824046010856292
      {{0.01, 0.04}, 3, 1,
       0.0004 * (1.0 + 7.824046010856292 + 7.824046010856292 * 7.824046010856292 / 2.0)},
      {{}, 2, 1, 1.0},
      {{0.0, 0.5}, 2, 2, 0.5},
      {{0.0, 0.0}, 2, 2, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(pg::conserve::partial_conjunction(c.p, c.n, c.u), c.expected, 1e-12 * std::max(1.0, c.expected))
        << "n " << c.n << ", u " << c.u;
  }
}

// The same against GSL's chi-square upper tail with 2 (n - u + 1) degrees of
// freedom at -2 sum ln p over the n - u + 1 largest, on random p-values of
// runs (some missing, taken as 1) of groups of 3 to 6 species.
TEST(ConserveArithmetic, PartialConjunctionEqualsTheChiSquareTail) {
  std::mt19937 random(20261219);
  std::uniform_real_distribution<double> exponent(-12.0, 0.0);
  for (int trial = 0; trial < 2000; ++trial) {
    const int species = 3 + trial % 4;
    const int n = species * (species - 1) / 2;
    const int u = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
    const int given = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
    std::vector<double> p;
    for (int i = 0; i < given; ++i) p.push_back(std::pow(10.0, exponent(random)));
    std::vector<double> all = p;
    all.resize(static_cast<std::size_t>(n), 1.0);
    std::sort(all.begin(), all.end());  // ascending: the largest n - u + 1 are the last
    double x = 0.0;
    for (int i = u - 1; i < n; ++i) x -= 2.0 * std::log(all[static_cast<std::size_t>(i)]);
    const double expected = gsl_cdf_chisq_Q(x, 2.0 * (n - u + 1));
    EXPECT_NEAR(pg::conserve::partial_conjunction(p, n, u), expected, 1e-9 * expected + 1e-300)
        << "n " << n << ", u " << u << ", x " << x;
  }
}

TEST(ConserveArithmetic, BenjaminiHochbergByHand) {
  struct Case {
    std::vector<double> p, q;
  };
  const std::vector<Case> cases = {
      // sorted 0.01 0.03 0.04 0.5: 0.04, 0.06, 0.0533.., 0.5; the second takes the third's
      {{0.01, 0.04, 0.03, 0.5}, {0.04, 0.04 * 4 / 3, 0.04 * 4 / 3, 0.5}},
      // ties share a value; m p / rank capped at 1
      {{0.2, 0.2, 0.9}, {0.3, 0.3, 0.9}},
      {{0.8, 0.9}, {0.9, 0.9}},
      {{0.6}, {0.6}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> q = pg::conserve::bh_q_values(c.p);
    ASSERT_EQ(q.size(), c.q.size());
    for (std::size_t i = 0; i < q.size(); ++i) EXPECT_NEAR(q[i], c.q[i], 1e-15) << i;
  }
}

// At least half of the sets: 2 of 3, 2 of 4, 1 of 2 (the union), all of one.
TEST(ConserveArithmetic, ProteinsHeldByAtLeastHalfOfTheCores) {
  struct Case {
    std::vector<std::vector<int>> sets;
    std::vector<int> kept;
  };
  const std::vector<Case> cases = {
      {{{1, 2, 3}, {1, 2, 4}, {1, 5}}, {1, 2}},
      {{{1, 2, 3}, {1, 4}, {2, 4}, {1, 6}}, {1, 2, 4}},
      {{{1, 2}, {2, 3}}, {1, 2, 3}},
      {{{7, 9}}, {7, 9}},
      {{{1, 2, 3}, {3, 4, 5}, {5, 6, 7}}, {3, 5}},
  };
  for (const Case& c : cases) {
    std::vector<const std::vector<int>*> sets;
    for (const std::vector<int>& set : c.sets) sets.push_back(&set);
    EXPECT_EQ(pg::conserve::kept_proteins(sets), c.kept);
  }
}

// The chain: A (yeast-human) overlaps B (yeast-fly) in yeast (3 of 5), B
// overlaps C (fly-worm) in fly (3 of 5); C shares no species with A. C's worm
// comes to A only through B, so C is not in A's group; with C strongest, B
// joins C and A stays apart. The result follows the strength, not the order
// of the runs.
TEST(ConserveGrouping, AChainIsSplitWhereASpeciesIsNotTiedToTheSeed) {
  struct Case {
    std::string p_a, p_b, p_c;
    std::vector<std::string> groups;   // cores, per group in order
    std::vector<std::string> species;  // per group
  };
  const std::vector<Case> cases = {
      {"0.01", "0.04", "0.02", {"yeast-human:1 yeast-fly:1", "fly-worm:1"}, {"yeast,human,fly", "fly,worm"}},
      {"0.03", "0.04", "0.001", {"fly-worm:1 yeast-fly:1", "yeast-human:1"}, {"yeast,fly,worm", "yeast,human"}},
      // B strongest: A and C both overlap the seed, each in one of its species
      {"0.03", "0.001", "0.02", {"yeast-fly:1 fly-worm:1 yeast-human:1"}, {"yeast,human,fly,worm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p_a + " " + c.p_b + " " + c.p_c);
    for (bool reversed : {false, true}) {
      std::vector<PairCores> runs = {{"yeast", "human", {{c.p_a, "y1,y2,y3,y4", "h1,h2,h3,h4"}}},
                               {"yeast", "fly", {{c.p_b, "y1,y2,y3,y5", "f1,f2,f3,f4"}}},
                               {"fly", "worm", {{c.p_c, "f2,f3,f4,f9", "w1,w2,w3"}}}};
      if (reversed) std::swap(runs[0], runs[2]);
      const ConserveInput input = input_of(runs);
      const std::vector<ConservedGroup> groups = pg::conserve::conserved_groups(input, 0.5, 2);
      ASSERT_EQ(groups.size(), c.groups.size());
      for (std::size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(cores_of(input, groups[g]), c.groups[g]);
        EXPECT_EQ(species_of(input, groups[g]).size(), c.species[g].size());
        EXPECT_EQ(static_cast<int>(groups[g].species.size()),
                  1 + static_cast<int>(std::count(c.species[g].begin(), c.species[g].end(), ',')));
      }
    }
  }
}

// Every two cores of a group that share a species overlap there: D
// (yeast-worm) overlaps A in yeast (3 of 5) but not B (2 of 6), so once B has
// joined A's group D stays out; without B, D joins.
TEST(ConserveGrouping, ACoreMustOverlapEveryMemberSharingASpecies) {
  for (bool with_b : {true, false}) {
    SCOPED_TRACE(with_b ? "with B" : "without B");
    std::vector<PairCores> runs = {{"yeast", "human", {{"0.01", "y1,y2,y3,y4", "h1,h2,h3,h4"}}},
                             {"yeast", "worm", {{"0.05", "y2,y3,y4,y6", "w1,w2,w3,w4"}}}};
    if (with_b) runs.push_back({"yeast", "fly", {{"0.04", "y1,y2,y3,y5", "f1,f2,f3,f4"}}});
    const ConserveInput input = input_of(runs);
    const std::vector<ConservedGroup> groups = pg::conserve::conserved_groups(input, 0.5, 2);
    if (with_b) {
      ASSERT_EQ(groups.size(), 2u);
      EXPECT_EQ(cores_of(input, groups[0]), "yeast-human:1 yeast-fly:1");
      EXPECT_EQ(cores_of(input, groups[1]), "yeast-worm:1");
    } else {
      ASSERT_EQ(groups.size(), 1u);
      EXPECT_EQ(cores_of(input, groups[0]), "yeast-human:1 yeast-worm:1");
    }
  }
}

// A complex in four species, found by all six runs (the fly-worm core shares
// no species with the yeast-human seed: it joins as support once fly and
// worm are in); a second yeast-fly core that overlaps the seed in yeast (one
// core per run: it stays out) and joins the strongest core of all, a
// human-fly one, in fly; a yeast-human core below the bound against every
// yeast set (1 of 7) and a background human-worm core, alone. Proteins: at
// least half of the cores covering a species. The group seeded first comes
// second: it spans fewer species.
TEST(ConserveGrouping, AComplexInFourSpeciesFromSixRuns) {
  const std::vector<PairCores> runs = {
      {"yeast", "human", {{"0.001", "y1,y2,y3,y4", "h1,h2,h3,h4"}, {"0.3", "y1,y9,y10,y11", "h30,h31"}}},
      {"yeast", "fly", {{"0.01", "y1,y2,y3,y4", "f1,f2,f3,f4"}, {"0.02", "y1,y2,y3,y7", "f7,f8,f9"}}},
      {"yeast", "worm", {{"0.02", "y1,y2,y3,y5", "w1,w2,w3"}}},
      {"human", "fly", {{"0.03", "h1,h2,h3", "f1,f2,f3,f4"}, {"0.0001", "h8,h9", "f8,f9"}}},
      {"human", "worm", {{"0.04", "h1,h2,h3,h4", "w1,w2,w3,w4"}, {"0.5", "h20,h21", "w20,w21"}}},
      {"fly", "worm", {{"0.05", "f1,f2,f3,f5", "w1,w2,w3,w4"}}},
  };
  const ConserveInput input = input_of(runs);
  const std::vector<ConservedGroup> groups = pg::conserve::conserved_groups(input, 0.5, 2);
  std::vector<std::string> order;
  for (const ConservedGroup& group : groups) order.push_back(cores_of(input, group));
  EXPECT_EQ(order, (std::vector<std::string>{
                       "yeast-human:1 yeast-fly:1 yeast-worm:1 human-fly:1 human-worm:1 fly-worm:1",
                       "human-fly:2 yeast-fly:2", "yeast-human:2", "human-worm:2"}));
  ASSERT_EQ(groups.size(), 4u);
  const ConservedGroup& big = groups[0];
  EXPECT_EQ(species_of(input, big), "yeast,human,fly,worm");
  EXPECT_EQ(big.supporting_pairs, 6);
  EXPECT_EQ(big.pairs_among, 6);
  // yeast: y1-y3 in 3 of 3 cores, y4 in 2 of 3, y5 in 1 of 3; human: h4 in
  // 2 of 3; fly: f4 in 3 of 4, f5 in 1 of 4; worm: w4 in 2 of 3
  EXPECT_EQ(proteins_of(input, big, "yeast"), "y1,y2,y3,y4");
  EXPECT_EQ(proteins_of(input, big, "human"), "h1,h2,h3,h4");
  EXPECT_EQ(proteins_of(input, big, "fly"), "f1,f2,f3,f4");
  EXPECT_EQ(proteins_of(input, big, "worm"), "w1,w2,w3,w4");
  // Every run supports it: its p-value is the largest of the six; Fisher's
  // combines all six.
  ASSERT_TRUE(big.p_value && big.p_fisher);
  EXPECT_DOUBLE_EQ(*big.p_value, 0.05);
  EXPECT_NEAR(*big.p_fisher, pg::conserve::fisher_combined({0.001, 0.01, 0.02, 0.03, 0.04, 0.05}), 1e-15);
  // Three species, two of their three runs (yeast-fly 0.02, human-fly
  // 0.0001; no yeast-human core): 1, whatever Fisher's says; fly: the union of
  // two cores.
  EXPECT_EQ(species_of(input, groups[1]), "yeast,human,fly");
  EXPECT_EQ(groups[1].supporting_pairs, 2);
  EXPECT_EQ(groups[1].pairs_among, 3);
  ASSERT_TRUE(groups[1].p_value && groups[1].p_fisher);
  EXPECT_DOUBLE_EQ(*groups[1].p_value, 1.0);
  EXPECT_NEAR(*groups[1].p_fisher, 0.000002 * (1.0 - std::log(0.000002)), 1e-15);
  // A group of two species keeps its run's p.
  ASSERT_TRUE(groups[2].p_value);
  EXPECT_DOUBLE_EQ(*groups[2].p_value, 0.3);
  EXPECT_EQ(proteins_of(input, groups[1], "fly"), "f7,f8,f9");
  EXPECT_EQ(proteins_of(input, groups[1], "worm"), "-");
  EXPECT_EQ(groups[3].pairs_among, 1);
  // One run may miss a group: the two largest of each group's runs. The big
  // one: q = 0.05 x 0.04 = 0.002, -ln q = 6.214608098422191; the
  // three-species one: 1 and 0.02, -ln 0.02 = 3.912023005428146.
  const std::vector<ConservedGroup> one = pg::conserve::conserved_groups(input, 0.5, 2, 1);
  ASSERT_EQ(one.size(), 4u);
  EXPECT_NEAR(*one[0].p_value, 0.002 * (1.0 + 6.214608098422191), 1e-15);
  EXPECT_NEAR(*one[1].p_value, 0.02 * (1.0 + 3.912023005428146), 1e-15);
  EXPECT_DOUBLE_EQ(*one[2].p_value, 0.3);
}

// Order: more species, then more supporting runs, then smaller p-value, none
// last; q-values over the groups written (--min-species) by hand. The group
// of three species, every run supporting it, has the largest of its runs'
// p-values, 0.5.
TEST(ConserveGrouping, OrderAndQValues) {
  const std::vector<PairCores> runs = {
      {"a", "b", {{"0.04", "a1,a2", "b1,b2"}, {"0.001", "a5,a6", "b5,b6"}, {"", "a7", "b7"}}},
      {"a", "c", {{"0.5", "a1,a2", "c1,c2"}, {"0.01", "a8", "c8"}}},
      {"b", "c", {{"0.2", "b1,b2", "c1,c2"}, {"0.3", "b9", "c9"}}},
  };
  const ConserveInput input = input_of(runs);
  const std::vector<ConservedGroup> all = pg::conserve::conserved_groups(input, 0.5, 2);
  std::vector<std::string> order;
  for (const ConservedGroup& group : all) order.push_back(cores_of(input, group));
  EXPECT_EQ(order, (std::vector<std::string>{"a-b:1 b-c:1 a-c:1", "a-b:2", "a-c:2", "b-c:2", "a-b:3"}));
  ASSERT_TRUE(all[0].p_value && all[4].p_value == std::nullopt && all[4].p_fisher == std::nullopt);
  EXPECT_DOUBLE_EQ(*all[0].p_value, 0.5);
  EXPECT_NEAR(*all[0].p_fisher, pg::conserve::fisher_combined({0.04, 0.2, 0.5}), 1e-15);
  // p: 0.5, 0.001, 0.01, 0.3; sorted 0.001, 0.01, 0.3, 0.5:
  // q = 0.004, 0.02, 0.4, 0.5
  EXPECT_NEAR(*all[0].q_value, 0.5, 1e-15);
  EXPECT_NEAR(*all[1].q_value, 0.004, 1e-15);
  EXPECT_NEAR(*all[2].q_value, 0.02, 1e-15);
  EXPECT_NEAR(*all[3].q_value, 0.4, 1e-15);
  EXPECT_FALSE(all[4].q_value);
  const std::vector<ConservedGroup> three = pg::conserve::conserved_groups(input, 0.5, 3);
  ASSERT_EQ(three.size(), 1u);
  EXPECT_NEAR(*three[0].q_value, 0.5, 1e-15);
}

TEST(ConserveReaders, PairsOnTheCommandLine) {
  struct Case {
    std::string text;
    std::string error;  // empty: read as species0, species1, prefix below
    std::string species0{}, species1{}, prefix{};
  };
  const std::vector<Case> cases = {
      {"yeast,human=out/yh/yh", "", "yeast", "human", "out/yh/yh"},
      {"a,b=x=y", "", "a", "b", "x=y"},
      {"yeast,human", "expected SPECIES0,SPECIES1=PREFIX, found 'yeast,human'"},
      {"yeast=out", "expected two species names before '=' (SPECIES0,SPECIES1=PREFIX), found 'yeast=out'"},
      {"a,b,c=out", "expected two species names before '=' (SPECIES0,SPECIES1=PREFIX), found 'a,b,c=out'"},
      {"a,b=", "expected an output prefix after '=', found 'a,b='"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PairRun pair;
    const std::optional<std::string> error = pg::conserve::parse_pair(c.text, pair);
    EXPECT_EQ(error.value_or(""), c.error);
    if (c.error.empty()) {
      EXPECT_EQ(pair.species[0], c.species0);
      EXPECT_EQ(pair.species[1], c.species1);
      EXPECT_EQ(pair.prefix, c.prefix);
    }
  }
  struct Check {
    std::vector<PairRun> pairs;
    std::string error;
  };
  const std::vector<Check> checks = {
      {{{{"a", "b"}, "ab"}, {{"b", "c"}, "bc"}}, ""},
      {{{{"a", "a"}, "aa"}}, "the run aa pairs a with itself"},
      {{{{"a", "b"}, "ab"}, {{"b", "a"}, "ba"}}, "two runs of a and b (ba is the second)"},
      {{{{"a b", "c"}, "x"}}, "species name 'a b': a comma, '=', a space or a tab"},
      {{{{"", "c"}, "x"}}, "an empty species name"},
  };
  for (const Check& c : checks) EXPECT_EQ(pg::conserve::check_pairs(c.pairs).value_or(""), c.error);
}

TEST(ConserveReaders, PairTable) {
  struct Case {
    std::string text;
    std::string error;  // empty: the pairs below
    std::size_t pairs{};
  };
  const std::vector<Case> cases = {
      {"species0\tspecies1\tprefix\n# runs\nyeast\thuman\tout/yh\n\nyeast\tfly\tout/yf\n", "", 2},
      {"yeast\thuman\tout/yh\r\n", "", 1},
      {"yeast human out/yh\n", "t.tsv:1: expected species0<TAB>species1<TAB>prefix, found 1 field"},
      {"a\tb\tab\nyeast\thuman\n", "t.tsv:2: expected species0<TAB>species1<TAB>prefix, found 2 fields"},
      {"a,x\tb\tab\n", "t.tsv:1: species name 'a,x': a comma, '=', a space or a tab"},
      {"a\tb\t\n", "t.tsv:1: an empty prefix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    pg::io::MemoryLines lines("t.tsv", c.text);
    std::vector<PairRun> pairs;
    const pg::FileStatus status = pg::conserve::read_pair_table(lines, pairs);
    EXPECT_EQ(status ? status->text() : "", c.error);
    if (c.error.empty()) {
      EXPECT_EQ(pairs.size(), c.pairs);
    }
  }
}

TEST(ConserveReaders, SelectedViewErrorsNameTheLineAndColumn) {
  const std::string row = "1\t3\t9.5\t1\t0.01\t0.02\t4\t1\tA|a,B|b\t2\t1\tA,B\t2\t1\ta,b\t1\t0.01\n";
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {std::string(kSelectedHeader) + row, ""},
      {"selected\tcomplex\tscore\tp_value\tq_value\tmembers\tspecies0_proteins\n1\t1\t1\t0.1\t0.1\tA|a\tA\n",
       "s.tsv:1: expected a column 'species1_proteins', found the columns "
       "'selected,complex,score,p_value,q_value,members,species0_proteins'"},
      // a vertex that is not a protein of each species of the core; names
      // holding '|' split where both halves are the core's proteins
      {std::string(kSelectedHeader) + "1\t3\t9.5\t1\t0.01\t0.02\t4\t1\tA|a,B|c\t2\t1\tA,B\t2\t1\ta,b\t1\t0.01\n",
       "s.tsv:2: expected vertices named <species 0 protein>|<species 1 protein> of the core in column 'members', "
       "found 'B|c'"},
      {std::string(kSelectedHeader) + "1\t3\t9.5\t1\t0.01\t0.02\t4\t1\tsp|A|x|a,B|b|c\t2\t1\tsp|A,B\t2\t1\tx|a,b|c\t1\t"
       "0.01\n", ""},
      {std::string(kSelectedHeader) + "1\t3\t9.5\t1\t1.5\t0.02\t4\t1\tv\t2\t1\tA,B\t2\t1\ta,b\t1\t0.01\n",
       "s.tsv:2: expected a probability (0 to 1) in column 'p_value', found '1.5'"},
      {std::string(kSelectedHeader) + row + row, "s.tsv:3: expected each rank once in column 'selected', found 1 again"},
      {std::string(kSelectedHeader) + "1\t3\t9.5\t1\t0.1\t0.02\t4\t1\tv\t2\t1\t\t2\t1\ta,b\t1\t0.01\n",
       "s.tsv:2: no protein in column 'species0_proteins'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConserveInput input;
    pg::conserve::add_pairs({PairRun{{"x", "y"}, "xy"}}, input);
    pg::conserve::RunTexts texts;
    texts.selected_name = "s.tsv";
    texts.selected = c.text;
    const pg::FileStatus status = pg::conserve::parse_run(0, texts, input);
    EXPECT_EQ(status ? status->text() : "", c.error);
  }
}

// The program on the chain's three runs: the three tables as worked out by
// hand, the summary, and a second run from a table of pairs.
// The chain's three runs, with a node table giving some symbols, an edge
// table and an enrichment table.
void write_chain_runs(const pgtest::TempDir& dir) {
  dir.write("yh-selected.tsv", selected_text({{"0.01", "y1,y2,y3,y4", "h1,h2,h3,h4", 12.5}}));
  dir.write("yf-selected.tsv", selected_text({{"0.04", "y1,y2,y3,y5", "f1,f2,f3,f4", 11}, {"", "y8", "f8", 3}}));
  dir.write("fw-selected.tsv", selected_text({{"0.02", "f2,f3,f4,f9", "w1,w2,w3", 7}}));
  dir.write("yh-nodes.tsv",
            "name\tspecies0_protein\tspecies1_protein\tcomplexes\tbest_complex\tbest_score\tspecies0_symbol\t"
            "species1_symbol\tspecies0_description\tspecies1_description\n"
            "y1|h1\ty1\th1\t1\t1\t12.5\tTAF1\tTAF1H\t\t\ny2|h2\ty2\th2\t1\t1\t12.5\tTAF2\t\t\t\n");
  // Interactions: y1-y2 and h1-h2 (both species listed), h2-h3 (human only);
  // a vertex outside the core and another complex's row are not the core's.
  dir.write("yh-complex-edges.tsv",
            "source\ttarget\tcomplex\tspecies0_relation\tspecies0_confidence\tspecies1_relation\tspecies1_confidence\n"
            "y1|h1\ty2|h2\t1\tinteraction\t0.9\tinteraction\t0.9\n"
            "y2|h2\ty3|h3\t1\tshared neighbour\t\tinteraction\t0.8\n"
            "y1|h1\ty9|h9\t1\tinteraction\t0.9\tinteraction\t0.9\n"
            "y3|h3\ty4|h4\t2\tinteraction\t0.9\tinteraction\t0.9\n");
  // Yeast's best component term of the core is the smaller p of the selected
  // view's cellular_component rows; other views and namespaces do not count.
  dir.write("yh-enrichment.tsv",
            "view\tcomplex\tspecies\tnamespace\tterm\tname\tk\tn\tK\tN\tp\tq\tmembers\tsymbols\n"
            "selected\t1\t0\tcellular_component\tGO:0005634\tnucleus\t3\t4\t9\t99\t0.001\t0.01\ty1,y2,y3\t\n"
            "selected\t1\t0\tcellular_component\tGO:0005669\tTFIID complex\t4\t4\t5\t99\t1e-05\t0.001\ty1\t\n"
            "complex\t1\t1\tcellular_component\tGO:0000001\tcomplex view\t4\t4\t5\t99\t1e-09\t0.001\th1\t\n"
            "selected\t1\t1\tbiological_process\tGO:0000002\tprocess\t4\t4\t5\t99\t1e-09\t0.001\th1\t\n");
}

const std::vector<std::string> kChainArgs = {"-o", "all", "--pair", "yeast,human=yh", "--pair", "yeast,fly=yf",
                                             "--pair", "fly,worm=fw"};

TEST(ConserveProgram, WritesBothTablesAndTheSummary) {
  pgtest::TempDir dir;
  write_chain_runs(dir);
  const auto run = pgtest::run_program(PAIRGROVE_CONSERVE_EXE, kChainArgs, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Pairs: 3 runs of 4 species\n"
            "  yeast-human (yh): 1 selected cores\n"
            "  yeast-fly (yf): 2 selected cores\n"
            "  fly-worm (fw): 1 selected cores\n"
            "Groups (Jaccard >= 0.5 in a shared species): 3, at q <= 0.05: 2\n"
            "  spanning 3 species: 1, at q <= 0.05: 1\n"
            "  spanning 2 species: 2, at q <= 0.05: 1\n"
            "Wrote all-conserved.tsv\n"
            "Wrote all-conserved-members.tsv\n"
            "Wrote all-conserved-links.tsv\n");
  // Group 1: both runs among its species (no human-fly run) support it, p =
  // the larger, 0.04; Fisher's 0.0004 (1 + ln 2500) = 0.0035296184...; group
  // 2 p 0.02; q = 2 x 0.02 / 1 = 2 x 0.04 / 2 = 0.04 for both; group 3 has
  // none. Yeast: y1-y5 (half of two cores).
  const std::string fisher1 = "0.0035296184043425195";
  EXPECT_EQ(dir.read("all-conserved.tsv"),
            "group\tspecies_count\tspecies\tsupporting_pairs\tpairs\tp_value\tq_value\tcores\tyeast_proteins\t"
            "yeast_symbols\tyeast_component\thuman_proteins\thuman_symbols\thuman_component\tfly_proteins\tfly_symbols\t"
            "fly_component\tworm_proteins\tworm_symbols\tworm_component\tp_fisher\n"
            "1\t3\tyeast,human,fly\t2\t2\t0.04\t0.04\tyeast-human:1,yeast-fly:1\ty1,y2,y3,y4,y5\t"
            "TAF1,TAF2,y3,y4,y5\tGO:0005669 TFIID complex\th1,h2,h3,h4\tTAF1H,h2,h3,h4\t\tf1,f2,f3,f4\tf1,f2,f3,f4\t\t"
            "\t\t\t" + fisher1 + "\n"
            "2\t2\tfly,worm\t1\t1\t0.02\t0.04\tfly-worm:1\t\t\t\t\t\t\tf2,f3,f4,f9\tf2,f3,f4,f9\t\tw1,w2,w3\tw1,w2,w3\t\t"
            "0.02\n"
            "3\t2\tyeast,fly\t1\t1\t\t\tyeast-fly:2\ty8\ty8\t\t\t\t\tf8\tf8\t\t\t\t\t\n");
  EXPECT_NEAR(std::stod(fisher1), pg::conserve::fisher_combined({0.01, 0.04}), 1e-18);
  EXPECT_EQ(dir.read("all-conserved-members.tsv"),
            "group\tpair\tspecies0\tspecies1\tselected\tcomplex\tscore\tp_value\tq_value\tspecies0_proteins\t"
            "species1_proteins\n"
            "1\tyeast-human\tyeast\thuman\t1\t1\t12.5\t0.01\t0.01\ty1,y2,y3,y4\th1,h2,h3,h4\n"
            "1\tyeast-fly\tyeast\tfly\t1\t1\t11\t0.04\t0.04\ty1,y2,y3,y5\tf1,f2,f3,f4\n"
            "2\tfly-worm\tfly\tworm\t1\t1\t7\t0.02\t0.02\tf2,f3,f4,f9\tw1,w2,w3\n"
            "3\tyeast-fly\tyeast\tfly\t2\t2\t3\t\t\ty8\tf8\n");
  // The vertices of each member core as homologies (both proteins kept), by
  // species and protein as first read; then the cores' interactions.
  EXPECT_EQ(dir.read("all-conserved-links.tsv"),
            "group\tkind\tspecies_a\tprotein_a\tspecies_b\tprotein_b\n"
            "1\thomology\tyeast\ty1\thuman\th1\n1\thomology\tyeast\ty1\tfly\tf1\n"
            "1\thomology\tyeast\ty2\thuman\th2\n1\thomology\tyeast\ty2\tfly\tf2\n"
            "1\thomology\tyeast\ty3\thuman\th3\n1\thomology\tyeast\ty3\tfly\tf3\n"
            "1\thomology\tyeast\ty4\thuman\th4\n1\thomology\tyeast\ty5\tfly\tf4\n"
            "1\tinteraction\tyeast\ty1\tyeast\ty2\n1\tinteraction\thuman\th1\thuman\th2\n"
            "1\tinteraction\thuman\th2\thuman\th3\n"
            "2\thomology\tfly\tf2\tworm\tw1\n2\thomology\tfly\tf3\tworm\tw2\n"
            "2\thomology\tfly\tf4\tworm\tw3\n2\thomology\tfly\tf9\tworm\tw1\n"
            "3\thomology\tyeast\ty8\tfly\tf8\n");

  // The same runs from a table (plus one on the command line), three species
  // at least: one group.
  dir.write("pairs.tsv", "species0\tspecies1\tprefix\nyeast\thuman\tyh\nyeast\tfly\tyf\n");
  const auto table = pgtest::run_program(
      PAIRGROVE_CONSERVE_EXE, {"-o", "three", "--pairs", "pairs.tsv", "--pair", "fly,worm=fw", "--min-species", "3"},
      dir.path());
  ASSERT_EQ(table.status, 0) << table.err;
  const std::string three = dir.read("three-conserved.tsv");
  EXPECT_EQ(std::count(three.begin(), three.end(), '\n'), 2);
  EXPECT_NE(three.find("\n1\t3\tyeast,human,fly\t2\t2\t0.04\t0.04\t"), std::string::npos) << three;
}

TEST(ConserveProgram, ErrorsAndStatuses) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string e = "pairgrove-conserve: error: ";
  const std::string help = "Run with --help for more information.\n";
  const std::vector<Case> cases = {
      {{"-o", "out"}, 2, e + "--pair or --pairs is required\n" + help},
      {{"-o", "out", "--pair", "yeast:human=yh"}, 2,
       e + "--pair: expected two species names before '=' (SPECIES0,SPECIES1=PREFIX), found 'yeast:human=yh'\n" + help},
      {{"-o", "out", "--pair", "yeast,yeast=yh"}, 2, e + "the run yh pairs yeast with itself\n" + help},
      {{"-o", "out", "--pair", "yeast,human=yh", "--pair", "human,yeast=hy"}, 2,
       e + "two runs of human and yeast (hy is the second)\n" + help},
      {{"-o", "out", "--pair", "yeast,human=missing"}, 1,
       e + "missing-selected.tsv: cannot read: No such file or directory\n"},
      {{"-o", "out", "--pairs", "nothing.tsv"}, 1, e + "nothing.tsv: cannot open the file: No such file or directory\n"},
      {{"-o", "out", "--pair", "yeast,human=yh", "--jaccard", "0"}, 2, ""},
      {{"-o", "out", "--pair", "yeast,human=yh", "--min-species", "1"}, 2, ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += " " + arg;
    SCOPED_TRACE(line);
    pgtest::TempDir dir;
    dir.write("yh-selected.tsv", selected_text({{"0.01", "y1", "h1"}}));
    const auto result = pgtest::run_program(PAIRGROVE_CONSERVE_EXE, c.args, dir.path());
    EXPECT_EQ(result.status, c.status);
    if (!c.err.empty()) {
      EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(dir.exists("out-conserved.tsv"));
    EXPECT_FALSE(dir.exists("out-conserved-members.tsv"));
    EXPECT_FALSE(dir.exists("out-conserved-links.tsv"));
  }
}

#ifdef PAIRGROVE_REPORT_EXE
// The rectangles of each figure of the page, as "x,y w h" lines, the empty
// (dashed) ones counted, and the interaction lines counted.
struct Figure {
  std::string species;
  std::vector<std::string> boxes;
  int absent = 0;
  int interactions = 0;
};

std::vector<Figure> figures_of(const std::string& page) {
  std::vector<Figure> out;
  for (std::size_t at = page.find("<div class=\"figure\"><h4>"); at != std::string::npos;
       at = page.find("<div class=\"figure\"><h4>", at + 1)) {
    Figure figure;
    const std::size_t name = at + std::string("<div class=\"figure\"><h4>").size();
    figure.species = page.substr(name, page.find("</h4>", name) - name);
    const std::size_t end = page.find("</svg>", at);
    for (std::size_t rect = page.find("<rect ", at); rect < end; rect = page.find("<rect ", rect + 1)) {
      figure.boxes.push_back(page.substr(rect, page.find("/>", rect) - rect));
    }
    for (std::size_t g = page.find("class=\"place absent\"", at); g < end; g = page.find("class=\"place absent\"", g + 1)) {
      ++figure.absent;
    }
    for (std::size_t p = page.find("class=\"interaction\"", at); p < end; p = page.find("class=\"interaction\"", p + 1)) {
      ++figure.interactions;
    }
    out.push_back(std::move(figure));
  }
  return out;
}

// pairgrove-report --conserved on the chain's groups: one figure per species
// of each drawn group, all of a group's figures on one layout. Group 1's
// homologies make 5 places (y1-h1-f1, y2-h2-f2, y3-h3-f3, y4-h4, y5-f4):
// human has none at y5-f4, fly none at y4-h4; yeast lists y1-y2, human h1-h2
// and h2-h3, fly nothing. --top 2 draws groups 1 and 2.
TEST(ConserveProgram, TheReportDrawsEachGroupOnOneLayoutPerSpecies) {
  pgtest::TempDir dir;
  write_chain_runs(dir);
  ASSERT_EQ(pgtest::run_program(PAIRGROVE_CONSERVE_EXE, kChainArgs, dir.path()).status, 0);
  const auto run = pgtest::run_program(PAIRGROVE_REPORT_EXE, {"--conserved", "all", "--top", "2"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Wrote all-conserved.html: 3 groups, 2 drawn\n");
  const std::string page = dir.read("all-conserved.html");
  const std::vector<Figure> figures = figures_of(page);
  ASSERT_EQ(figures.size(), 5u);  // 3 species, then 2
  const std::vector<std::string> species = {"yeast", "human", "fly", "fly", "worm"};
  const std::vector<int> absent = {0, 1, 1, 0, 0};
  const std::vector<int> interactions = {1, 2, 0, 0, 0};
  for (std::size_t f = 0; f < figures.size(); ++f) {
    EXPECT_EQ(figures[f].species, species[f]);
    EXPECT_EQ(figures[f].absent, absent[f]) << f;
    EXPECT_EQ(figures[f].interactions, interactions[f]) << f;
  }
  EXPECT_EQ(figures[0].boxes.size(), 5u);
  EXPECT_EQ(figures[1].boxes, figures[0].boxes);
  EXPECT_EQ(figures[2].boxes, figures[0].boxes);
  // Group 2: f2-w1 and f9-w1 share w1, one place of two fly proteins; f3-w2, f4-w3.
  EXPECT_EQ(figures[3].boxes.size(), 3u);
  EXPECT_NE(page.find(">f2, f9</text>"), std::string::npos);
  EXPECT_EQ(figures[4].boxes, figures[3].boxes);
  // The table lists every group, group 3 too, with yeast's component term.
  EXPECT_NE(page.find("<a href=\"#group-3\">3</a>"), std::string::npos);
  EXPECT_NE(page.find("GO:0005669 TFIID complex"), std::string::npos);
  EXPECT_EQ(page.find("id=\"group-3\""), std::string::npos);

  const std::string e = "pairgrove-report: error: ";
  const auto missing = pgtest::run_program(PAIRGROVE_REPORT_EXE, {"--conserved", "none"}, dir.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, e + "none-conserved.tsv: cannot read: No such file or directory\n");
  const auto both = pgtest::run_program(PAIRGROVE_REPORT_EXE, {"--conserved", "all", "-o", "x"}, dir.path());
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.out, "");
}
#endif

}  // namespace
