// Unit tests of the selected view: trimming a complex to its dense core, and
// keeping cores greedily.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "select/selection.h"
#include "tables/families.h"

namespace {

// Proteins numbered by name, species by species; the listed pairs as text.
struct Networks {
  std::map<std::string, int> number[pg::kMaxSpecies];
  std::set<std::pair<int, int>> pairs[pg::kMaxSpecies];

  int protein(int l, const std::string& name) {
    auto [at, added] = number[l].try_emplace(name, static_cast<int>(number[l].size()));
    return at->second;
  }
  void link(int l, const std::string& a, const std::string& b) {
    const int x = protein(l, a);
    const int y = protein(l, b);
    pairs[l].insert({std::min(x, y), std::max(x, y)});
  }
  pg::ListedPair listed() const {
    return [this](int l, int a, int b) { return pairs[l].count({std::min(a, b), std::max(a, b)}) > 0; };
  }
  // A member of one species.
  pg::CoreMember one(const std::string& name) {
    pg::CoreMember m;
    m.protein[0] = protein(0, name);
    m.name = name;
    return m;
  }
  // A member of two species, named "a|b".
  pg::CoreMember two(const std::string& a, const std::string& b) {
    pg::CoreMember m;
    m.protein[0] = protein(0, a);
    m.protein[1] = protein(1, b);
    m.name.append(a).append("|").append(b);
    return m;
  }
};

std::vector<std::string> names(const pg::Core& core) {
  std::vector<std::string> list;
  for (const pg::CoreMember& m : core.members) list.push_back(m.name);
  return list;
}

TEST(TrimToCore, OneSpeciesTheLooseMemberGoesUntilDenseEnough) {
  // A 4-clique a, b, c, d and e hanging on d: 7 of 10 pairs listed.
  Networks net;
  for (const auto& [x, y] : std::vector<std::pair<std::string, std::string>>{
           {"a", "b"}, {"a", "c"}, {"a", "d"}, {"b", "c"}, {"b", "d"}, {"c", "d"}, {"d", "e"}}) {
    net.link(0, x, y);
  }
  const std::vector<pg::CoreMember> members = {net.one("e"), net.one("c"), net.one("a"), net.one("d"), net.one("b")};
  // 0.7 is reached exactly: nothing is removed; the members come by name.
  const pg::Core whole = pg::trim_to_core(members, 1, net.listed(), 0.7);
  EXPECT_EQ(names(whole), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(whole.density, 0.7);
  EXPECT_EQ(whole.interactions[0], 7);
  // Above it, e (one interaction inside, the others 3 or 4) goes: 6 of 6.
  const pg::Core core = pg::trim_to_core(members, 1, net.listed(), 0.71);
  EXPECT_EQ(names(core), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(core.density, 1.0);
  EXPECT_EQ(core.interactions[0], 6);
  EXPECT_EQ(core.proteins[0].size(), 4u);
  // A bound of 0 keeps every member.
  EXPECT_EQ(pg::trim_to_core(members, 1, net.listed(), 0.0).members.size(), 5u);
}

TEST(TrimToCore, TiesGoToTheNameSortingLastAndThreeMembersStay) {
  // A cycle p2 - P9 - p10 - p1 - p2: 4 of 6 pairs, every member 2 inside. In
  // byte order P9 < p1 < p10 < p2: p2 goes. Three members stay, though their
  // 2 of 3 pairs fall short of the bound.
  Networks net;
  net.link(0, "p2", "P9");
  net.link(0, "P9", "p10");
  net.link(0, "p10", "p1");
  net.link(0, "p1", "p2");
  const pg::Core core =
      pg::trim_to_core({net.one("p2"), net.one("P9"), net.one("p10"), net.one("p1")}, 1, net.listed(), 0.9);
  EXPECT_EQ(names(core), (std::vector<std::string>{"P9", "p1", "p10"}));
  EXPECT_EQ(core.density, 2.0 / 3.0);
  EXPECT_EQ(core.interactions[0], 2);
}

TEST(TrimToCore, TwoSpeciesPoolTheirPairsOverDistinctProteins) {
  // Species 0: a0-a1, a0-a2, a1-a2, a2-a3. Species 1: the clique b0..b3; b4
  // alone. Members a0|b0 .. a3|b3 and a3|b4, which shares a3.
  Networks net;
  for (const auto& [x, y] : std::vector<std::pair<std::string, std::string>>{
           {"a0", "a1"}, {"a0", "a2"}, {"a1", "a2"}, {"a2", "a3"}}) {
    net.link(0, x, y);
  }
  const char* const b[] = {"b0", "b1", "b2", "b3"};
  for (int x = 0; x < 4; ++x) {
    for (int y = x + 1; y < 4; ++y) net.link(1, b[x], b[y]);
  }
  const std::vector<pg::CoreMember> members = {net.two("a0", "b0"), net.two("a1", "b1"), net.two("a2", "b2"),
                                               net.two("a3", "b3"), net.two("a3", "b4")};
  // 4 + 6 listed of 6 + 10 possible (four and five proteins): 0.625.
  EXPECT_EQ(pg::trim_to_core(members, 2, net.listed(), 0.6).density, 0.625);
  // Inside: a0|b0 2 + 3, a1|b1 2 + 3, a2|b2 3 + 3, a3|b3 1 + 3, a3|b4 1 + 0.
  // Without a3|b4, a3 stays (a3|b3 holds it): 4 + 6 of 6 + 6.
  const pg::Core core = pg::trim_to_core(members, 2, net.listed(), 0.8);
  EXPECT_EQ(names(core), (std::vector<std::string>{"a0|b0", "a1|b1", "a2|b2", "a3|b3"}));
  EXPECT_EQ(core.density, 10.0 / 12.0);
  EXPECT_EQ(core.interactions[0], 4);
  EXPECT_EQ(core.interactions[1], 6);
  EXPECT_EQ(core.proteins[0].size(), 4u);
  EXPECT_EQ(core.proteins[1].size(), 4u);
  // Above 10/12, a3|b3 (1 + 3) goes next: two triangles, 6 of 6.
  const pg::Core tight = pg::trim_to_core(members, 2, net.listed(), 0.9);
  EXPECT_EQ(names(tight), (std::vector<std::string>{"a0|b0", "a1|b1", "a2|b2"}));
  EXPECT_EQ(tight.density, 1.0);
}

TEST(SelectGreedily, AKeptSetBarsTheNextAndTheOrderDecides) {
  const std::vector<int> s0 = {1, 2, 3, 4};
  const std::vector<int> s1 = {3, 4, 5, 6};  // 2/6 with s0 and with s2
  const std::vector<int> s2 = {5, 6, 7, 8};  // nothing shared with s0
  // s1 falls to s0; s2 overlaps s1, but s1 was not kept: s2 stays.
  EXPECT_EQ(pg::select_greedily({s0, s1, s2}, 0.3), (std::vector<std::size_t>{0, 2}));
  // With s1 first, it bars both others.
  EXPECT_EQ(pg::select_greedily({s1, s0, s2}, 0.3), (std::vector<std::size_t>{0}));
  // The ratio must be below the bound: 2/6 passes 0.34 only.
  EXPECT_EQ(pg::select_greedily({s0, s1, s2}, 2.0 / 6.0), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(pg::select_greedily({s0, s1, s2}, 0.34), (std::vector<std::size_t>{0, 1, 2}));
  // 1 bars identical sets only; 0 keeps the first set alone.
  EXPECT_EQ(pg::select_greedily({s0, s1, s0}, 1.0), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(pg::select_greedily({s0, s1, s2}, 0.0), (std::vector<std::size_t>{0}));
  EXPECT_TRUE(pg::select_greedily({}, 0.2).empty());
}

// The rule read literally: every kept set, its Jaccard ratio each time.
std::vector<std::size_t> literal_selection(const std::vector<std::vector<int>>& sets, double max_jaccard) {
  std::vector<std::size_t> kept;
  for (std::size_t s = 0; s < sets.size(); ++s) {
    bool keep = true;
    for (std::size_t k : kept) keep = keep && pg::jaccard(sets[k], sets[s]) < max_jaccard;
    if (keep) kept.push_back(s);
  }
  return kept;
}

TEST(SelectGreedily, SameAsTheLiteralRuleOnRandomSets) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::vector<int>> sets(rng() % 80);
    const int universe = 5 + static_cast<int>(rng() % 40);
    for (auto& set : sets) {
      for (int e = 0; e < universe; ++e) {
        if (rng() % 4 == 0) set.push_back(e);
      }
    }
    const double max_jaccard = static_cast<double>(rng() % 11) / 10.0;
    ASSERT_EQ(pg::select_greedily(sets, max_jaccard), literal_selection(sets, max_jaccard)) << round;
  }
}

TEST(SelectCores, RankedByScoreOverThresholdThenListOrder) {
  // Three cliques; complex 1 shares a, b, c with complex 0.
  Networks net;
  const auto clique = [&net](const std::vector<std::string>& members) {
    std::vector<pg::CoreMember> list;
    for (std::size_t x = 0; x < members.size(); ++x) {
      for (std::size_t y = x + 1; y < members.size(); ++y) net.link(0, members[x], members[y]);
      list.push_back(net.one(members[x]));
    }
    return list;
  };
  std::vector<pg::SelectionComplex> complexes(4);
  complexes[0] = {100.0, 80.0, clique({"a", "b", "c", "d"})};  // 1.25
  complexes[1] = {90.0, 60.0, clique({"a", "b", "c", "e"})};   // 1.5; 3/5 with complex 0
  complexes[2] = {50.0, 0.0, clique({"f", "g", "h"})};         // no threshold: first
  complexes[3] = {120.0, 80.0, clique({"e", "f", "i", "j"})};  // 1.5 as complex 1, listed after it
  EXPECT_EQ(pg::selection_figure(complexes[2]), std::numeric_limits<double>::infinity());
  const auto selected = pg::select_cores(complexes, 1, net.listed(), {0.7, 0.2});
  // Complex 3 shares 1/7 with complex 1 and 1/6 with complex 2, below 0.2.
  std::vector<std::size_t> order;
  for (const pg::SelectedCore& s : selected) order.push_back(s.complex);
  EXPECT_EQ(order, (std::vector<std::size_t>{2, 1, 3}));
  EXPECT_EQ(names(selected[1].core), (std::vector<std::string>{"a", "b", "c", "e"}));
  // At 0.15, 1/6 bars complex 3 too, and complex 0 stays barred by complex 1.
  order.clear();
  for (const pg::SelectedCore& s : pg::select_cores(complexes, 1, net.listed(), {0.7, 0.15})) order.push_back(s.complex);
  EXPECT_EQ(order, (std::vector<std::size_t>{2, 1}));
}

}  // namespace
