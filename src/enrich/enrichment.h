// The enrichment of protein sets: per set, species and namespace, a one-sided
// hypergeometric test of every term annotated to at least two of the set's
// proteins, against the species' network proteins annotated in that
// namespace; Benjamini-Hochberg q-values over all tests of a view; and the
// same for random protein sets of the same sizes, the check that the sets
// mean more than chance.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "enrich/annotations.h"
#include "enrich/ontology.h"
#include "enrich/sets.h"
#include "enrich/statistics.h"

namespace pg::enrich {

// One namespace of one species, annotations propagated to the ancestors.
struct NamespaceAnnotation {
  std::vector<std::vector<int>> terms;  // per network protein: its terms in the namespace, sorted
  std::vector<int> term_proteins;       // per ontology term: the network proteins annotated to it (K)
  int annotated = 0;                    // network proteins with a term in the namespace (N)
};

struct SpeciesAnnotation {
  int network_size = 0;
  std::array<NamespaceAnnotation, kNamespaces> spaces;
};

// Propagates each protein's terms to their ancestors and counts the
// population.
SpeciesAnnotation propagate(const Ontology& ontology, const SpeciesAnnotations& annotations);

// One test: a term in one set, species and namespace.
struct Test {
  double log_p = 0.0;
  int set = 0;   // in the view
  int term = 0;
  std::uint16_t k = 0;  // the set's proteins annotated to the term
  std::uint16_t n = 0;  // the set's proteins annotated in the namespace
  std::uint8_t species = 0;
  std::uint8_t space = 0;
};

// Per species and namespace: the sets with a term at q <= the summary's
// threshold, and the same for the random sets, by their own q-values and at
// the sets' bar (a term whose p is at most the view's p limit).
struct GroupCounts {
  long sets = 0;
  long enriched_sets = 0;
  long random_sets = 0;
  long random_enriched_sets = 0;
  long random_enriched_at_limit = 0;
};

struct ViewEnrichment {
  ViewKind kind = ViewKind::kComplexes;
  long sets = 0;
  // The best `top` tests of each set, species and namespace, by set in the
  // view's order, best (smallest p) first within a set.
  std::vector<Test> tests;
  FalseDiscovery discovery{{}};  // over all tests
  // The largest p (its log) whose q is at most the summary's threshold;
  // -infinity when no test has such a q.
  double log_p_limit = 0.0;
  long random_tests = 0;
  // Per species: empty for a species without annotations.
  std::array<std::optional<std::array<GroupCounts, kNamespaces>>, kMaxSpecies> groups;
};

struct EnrichmentSettings {
  double summary_q = 0.05;  // a set counts as enriched with a term at q at most this
  std::uint64_t seed = 1;   // of the random sets
  int top = 5;              // tests kept per set, species and namespace (0: all)
};

// Random sets of proteins of one network: each drawn uniformly without
// replacement (the first places of a partial Fisher-Yates shuffle), from a
// stream of Mersenne Twister numbers of its own for each seed, view and
// species (so that adding a view or a species' annotations changes no other's
// sets), the same on every machine.
class RandomSets {
 public:
  RandomSets(int network_size, std::uint64_t seed, ViewKind view, int species);
  // `size` distinct proteins (all of them when the network is smaller).
  const std::vector<int>& draw(std::size_t size);

 private:
  std::mt19937_64 random_;
  std::vector<int> order_;
  std::vector<int> drawn_;
};

// Tests every set of the view in every species that has annotations
// (`species[l]` null otherwise), and as many random sets of the same sizes
// drawn from each species' network.
ViewEnrichment enrich_view(const SetView& view, const std::vector<const SpeciesAnnotation*>& species,
                           const Ontology& ontology, const EnrichmentSettings& settings);

// The terms of one namespace that a set's proteins are tested for (annotated
// to at least two of them) whose log p is at most `log_p_limit`, sorted by
// term number.
std::vector<int> passing_terms(const NamespaceAnnotation& annotation, const std::vector<int>& proteins,
                               double log_p_limit);

// The proteins of a set in one species that carry a term (propagated), in the
// set's order.
std::vector<int> members_with_term(const NamespaceAnnotation& annotation, const std::vector<int>& proteins, int term);

}  // namespace pg::enrich
