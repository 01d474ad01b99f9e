// Groups of cores from several pair runs that show one complex conserved
// across their species.
//
// Two cores of different pairs are linked when they share a species and
// their proteins in it overlap at a Jaccard index of at least the bound. A
// group grows from a seed, the strongest core not yet in a group (smallest
// p-value, then highest score, then the pairs' order, then the selected
// rank), by adding, strongest first, a core that
//   - is of a pair not yet in the group (one core per pair),
//   - is linked to every core of the group with which it shares a species
//     (and shares one with at least one of them), and
//   - brings at most species reached from the seed in one step: a species
//     new to the group comes only with a core whose other species is one of
//     the seed's two.
// The last rule stops chains. Core A (yeast-human) and core B (yeast-fly)
// overlap in yeast; C (fly-worm) overlaps B in fly. C's worm proteins would
// be tied to A only through B's two halves, so a group seeded by A takes B
// and not C, and C starts a group of its own: every species of a group is
// tied to the seed's proteins by a core that overlaps the seed itself. A core
// whose two species are in the group already (fly-worm once yeast-fly and
// yeast-worm are members) adds its support when it overlaps each member
// sharing a species. Every core ends in exactly one group; the result does
// not depend on the order of the pairs but through the ties of the order.
//
// A group's proteins in a species are those held by at least half of its
// cores that cover the species (all of them when one core does, the union of
// two).
//
// A group's p-value asks whether the complex is conserved across all the
// species it spans, not only somewhere among them: over the n pair runs among
// its species, a run with no core in the group counting as p = 1, it is the
// partial-conjunction p-value for "at least u of the n runs share the
// complex", Fisher's combination of the n - u + 1 largest p-values, with
// u = n - missing (`missing`: the runs allowed to miss it, 0 by default; u at
// least 1). With u = n it is the largest of the n p-values: a run without a
// core makes it 1. A group of two species keeps its run's p. A run can miss a
// true complex when a species lacks a homologue of its proteins (lost or
// unsequenced genes, a sparse network); `missing` tolerates that many.
// Fisher's combination of all its cores' p-values (X = -2 sum ln p_i,
// chi-square with 2k degrees of freedom for independent p-values; they are
// not quite, the pairs of a group sharing species' networks) is kept as a
// second, optimistic figure: it is small for a group that only some runs
// support. The q-values are Benjamini-Hochberg's over the groups' p-values.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "conserve/runs.h"

namespace pg::conserve {

// |a ∩ b| / |a ∪ b| of two sorted sets (0 for two empty ones).
double jaccard(const std::vector<int>& a, const std::vector<int>& b);

// The cores' indices, strongest first (see above).
std::vector<int> strength_order(const std::vector<Core>& cores);

// The groups' member cores: each list starts with its seed, then the cores in
// the order they joined; the groups in the order of their seeds.
std::vector<std::vector<int>> group_cores(const std::vector<Core>& cores, double bound);

// The proteins held by at least half of the sets (each sorted), sorted.
std::vector<int> kept_proteins(const std::vector<const std::vector<int>*>& sets);

// Fisher's combination of p-values (each in [0, 1]): the upper tail of
// chi-square with 2k degrees of freedom at -2 sum ln p_i,
// e^(-x/2) sum_{j<k} (x/2)^j / j!. 1 for no value.
double fisher_combined(const std::vector<double>& p_values);

// The partial-conjunction p-value for "at least u of n hypotheses are
// false", from the p-values of the tests that were run (at most n; each in
// [0, 1]; the others count as 1): Fisher's combination of the n - u + 1
// largest of the n (for u = n, the largest itself). 1 <= u <= n.
double partial_conjunction(std::vector<double> p_values, int n, int u);

// Benjamini-Hochberg q-values of the p-values, in their order:
// q_(i) = min over j >= i of m p_(j) / j, at most 1.
std::vector<double> bh_q_values(const std::vector<double>& p_values);

// A tie between two of a group's kept proteins: a homology (a vertex of a
// member core: the proteins it aligns in its two species) or an interaction
// (listed in one species between two vertices of a member core).
struct GroupLink {
  bool interaction = false;
  int species_a = 0;
  int protein_a = 0;
  int species_b = 0;
  int protein_b = 0;
  auto operator<=>(const GroupLink&) const = default;
};

struct ConservedGroup {
  std::vector<int> cores;    // member cores: seed first, then in the order they joined
  std::vector<int> species;  // the species spanned, ascending
  int supporting_pairs = 0;  // the pairs with a core in the group (one core each)
  int pairs_among = 0;       // the pair runs among the group's species
  std::vector<std::vector<int>> proteins;  // per species of `species`: the kept proteins, sorted
  std::optional<double> p_value;           // partial conjunction over the runs; empty when a member has none
  std::optional<double> p_fisher;          // Fisher's combination of the members' p-values; empty likewise
  std::optional<double> q_value;
  // Per species of `species`: the cellular-component term at the smallest p
  // among the member cores' terms in that species, if any.
  std::vector<std::optional<ComponentTerm>> components;
  std::vector<GroupLink> links;  // homologies, then interactions; sorted, each once
};

// The links between the group's kept proteins, from its member cores.
std::vector<GroupLink> group_links(const std::vector<Core>& cores, const ConservedGroup& group);

// The groups spanning at least `min_species` species, ordered: more species
// first, then more supporting pairs, then smaller p-value (none last), then
// the seeds' order; their q-values are over these groups. `missing`: the runs
// among a group's species its p-value lets miss it (see above).
std::vector<ConservedGroup> conserved_groups(const ConserveInput& input, double bound, int min_species,
                                             int missing = 0);

}  // namespace pg::conserve
