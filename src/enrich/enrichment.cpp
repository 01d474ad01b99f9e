/*
 * Tests which ontology terms are enriched in sets of proteins and how often random sets do as
 * well. Annotations are first propagated to the ancestors of their terms, which gives the counts
 * per term and the population of each namespace. enrich_view then sends each set, and a random set
 * of the same size, through the same tester; the p-values of the two kinds are gathered apart, and
 * each gets its own false discovery limit. Only when all tests are in can the limits be known and
 * the enriched sets be counted. The lookup functions for a single set reuse the same counting and
 * the sorted term lists that propagation leaves.
 */
#include "enrich/enrichment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <unordered_map>

namespace pg::enrich {

namespace {

// Counts the terms of a set's proteins; clears what it touched.
class TermCounter {
 public:
  // One slot per ontology term, allocated once and reused for set after set.
  explicit TermCounter(std::size_t terms) : counts_(terms, 0) {}
  void add(int term) {
    // A term is noted on its first count only, so touched_ holds each term once, and clearing
    // costs as much as the terms seen, not the size of the ontology.
    if (counts_[term]++ == 0) touched_.push_back(term);
  }
  const std::vector<int>& touched() const { return touched_; }
  int count(int term) const { return counts_[term]; }
  void clear() {
    for (int term : touched_) counts_[term] = 0;
    touched_.clear();
  }

 private:
  std::vector<int> counts_;
  std::vector<int> touched_;
};

// The tests of one namespace of one species: the population's counts and the
// p-values already worked out, by (n, k, K): in a table for the sets of up to
// kTabledSize annotated proteins (complexes have at most 15 per species),
// else in a hash map.
class NamespaceTester {
 public:
  // Only a reference is kept: the annotation must outlive the tester and stay unchanged, since the
  // stored p-values depend on its counts.
  explicit NamespaceTester(const NamespaceAnnotation& annotation) : annotation_(annotation) {}

  // Calls emit(term, k, n, log_p) for each term annotated to at least two of
  // the proteins.
  template <typename Emit>
  void test(const std::vector<int>& proteins, TermCounter& counter, Emit emit) {
    // n counts only the proteins with a term in this namespace, to match the population, which is
    // counted the same way. A set of 5 with 1 unannotated protein is tested with n = 4.
    int n = 0;
    for (int protein : proteins) {
      const std::vector<int>& terms = annotation_.terms[protein];
      if (terms.empty()) continue;
      ++n;
      for (int term : terms) counter.add(term);
    }
    // Terms come in the order first met, not sorted; callers that need an order sort afterwards.
    for (int term : counter.touched()) {
      const int k = counter.count(term);
      // A term on a single protein is no test at all: it is not emitted, and so it does not add to
      // the number of tests behind the q-values.
      if (k < 2) continue;
      emit(term, k, n, log_p(k, n, annotation_.term_proteins[term]));
    }
    // The counter is shared between calls and must be empty at the start of each, or counts of one
    // set would leak into the next.
    counter.clear();
  }

 private:
  static constexpr int kTabledSize = 64;

  // The population size is fixed for a namespace, so (n, k, K) is enough to identify a result, and
  // each combination is computed once.
  double log_p(int k, int n, int K) {
    if (n > kTabledSize) {
      // Packs the three numbers into one key: K in the lowest 21 bits, k in the next 21, n above
      // them. Keys are distinct as long as k and K stay below 2^21 = 2097152.
      const std::uint64_t key = (static_cast<std::uint64_t>(n) << 42) | (static_cast<std::uint64_t>(k) << 21) |
                                static_cast<std::uint64_t>(K);
      const auto [place, added] = large_.emplace(key, 0.0);
      if (added) place->second = log_upper_tail(k, n, K, annotation_.annotated);
      return place->second;
    }
    // Each level is allocated at its first use: n = 4 makes room for k from 0 to 4, and each k
    // used gets a row for K from 0 to the population. The references are taken after the resize,
    // which may move the rows.
    if (table_.size() <= static_cast<std::size_t>(n)) table_.resize(static_cast<std::size_t>(n) + 1);
    std::vector<std::vector<double>>& by_k = table_[n];
    if (by_k.empty()) by_k.resize(static_cast<std::size_t>(n) + 1);
    std::vector<double>& by_K = by_k[k];
    if (by_K.empty()) by_K.assign(static_cast<std::size_t>(annotation_.annotated) + 1, kUnknown);
    double& value = by_K[K];
    if (value == kUnknown) value = log_upper_tail(k, n, K, annotation_.annotated);
    return value;
  }

  static constexpr double kUnknown = 1.0;  // no log p is above 0

  const NamespaceAnnotation& annotation_;
  std::vector<std::vector<std::vector<double>>> table_;  // [n][k][K]
  std::unordered_map<std::uint64_t, double> large_;
};

// A number below `bound` (at least 1), uniform, from the generator's raw
// output (std::uniform_int_distribution differs between libraries).
std::uint64_t uniform_below(std::mt19937_64& random, std::uint64_t bound) {
  // Unsigned wrap-around makes 0 - bound equal to 2^64 - bound, which has the same remainder as
  // 2^64. For a bound of 10 it is 6: the values 0 to 5 are drawn again, and what is left is a
  // multiple of 10, so each remainder is equally likely.
  const std::uint64_t rejected = (0 - bound) % bound;  // 2^64 mod bound
  for (;;) {
    const std::uint64_t value = random();
    if (value >= rejected) return value % bound;
  }
}

// Each view and species has its own stream, so the random sets of one do not depend on whether
// another was tested. The seed is split in two because a seed_seq keeps 32 bits of each number.
std::mt19937_64 random_stream(std::uint64_t seed, ViewKind view, int species) {
  std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                         static_cast<std::uint32_t>(view), static_cast<std::uint32_t>(species)};
  return std::mt19937_64(sequence);
}

// Positive infinity lies above each log p and each limit, so a group without a test never counts
// as enriched.
constexpr double kNoTest = std::numeric_limits<double>::infinity();

// The best log p of each set, species and namespace: [set][l][space].
using BestByGroup = std::vector<std::array<std::array<double, kNamespaces>, kMaxSpecies>>;

}  // namespace

SpeciesAnnotation propagate(const Ontology& ontology, const SpeciesAnnotations& annotations) {
  SpeciesAnnotation out;
  out.network_size = static_cast<int>(annotations.terms.size());
  for (NamespaceAnnotation& space : out.spaces) {
    space.terms.assign(annotations.terms.size(), {});
    space.term_proteins.assign(ontology.terms.size(), 0);
  }
  Ancestry ancestry(ontology);
  std::vector<int> all;
  for (std::size_t p = 0; p < annotations.terms.size(); ++p) {
    all.clear();
    for (int term : annotations.terms[p]) {
      const std::vector<int>& up = ancestry.of(term);
      all.insert(all.end(), up.begin(), up.end());
    }
    // Terms of one protein often share ancestors; without removing the repeats the protein would
    // count twice in term_proteins. The sorted order is also what the binary search of
    // members_with_term needs.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (int term : all) {
      // Each term is filed under its own namespace, not under that of the annotation it was
      // reached from.
      NamespaceAnnotation& space = out.spaces[static_cast<std::size_t>(ontology.terms[term].space)];
      space.terms[p].push_back(term);
      ++space.term_proteins[term];
    }
    // A protein enters a namespace's population once, however many terms it has there.
    for (NamespaceAnnotation& space : out.spaces) {
      if (!space.terms[p].empty()) ++space.annotated;
    }
  }
  return out;
}

RandomSets::RandomSets(int network_size, std::uint64_t seed, ViewKind view, int species)
    : random_(random_stream(seed, view, species)), order_(static_cast<std::size_t>(network_size)) {
  for (std::size_t p = 0; p < order_.size(); ++p) order_[p] = static_cast<int>(p);
}

// A partial shuffle: only the first `size` places are drawn, so 3 of 5000 proteins take 3 swaps
// and none comes twice. The order is not reset between draws, so a result depends on the draws
// before it. The size is cut to the network's, and the returned list is overwritten by the next
// draw.
const std::vector<int>& RandomSets::draw(std::size_t size) {
  size = std::min(size, order_.size());
  for (std::size_t j = 0; j < size; ++j) {
    const std::size_t pick = j + uniform_below(random_, order_.size() - j);
    std::swap(order_[j], order_[pick]);
  }
  drawn_.assign(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(size));
  return drawn_;
}

// Returns term indexes in ascending order. The limit is inclusive, as in enrich_view, and terms on
// fewer than two of the proteins cannot appear.
std::vector<int> passing_terms(const NamespaceAnnotation& annotation, const std::vector<int>& proteins,
                               double log_p_limit) {
  NamespaceTester tester(annotation);
  TermCounter counter(annotation.term_proteins.size());
  std::vector<int> terms;
  tester.test(proteins, counter, [&](int term, int, int, double log_p) {
    if (log_p <= log_p_limit) terms.push_back(term);
  });
  std::sort(terms.begin(), terms.end());
  return terms;
}

std::vector<int> members_with_term(const NamespaceAnnotation& annotation, const std::vector<int>& proteins, int term) {
  std::vector<int> members;
  for (int protein : proteins) {
    const std::vector<int>& terms = annotation.terms[protein];
    if (std::binary_search(terms.begin(), terms.end(), term)) members.push_back(protein);
  }
  return members;
}

ViewEnrichment enrich_view(const SetView& view, const std::vector<const SpeciesAnnotation*>& species,
                           const Ontology& ontology, const EnrichmentSettings& settings) {
  ViewEnrichment out;
  out.kind = view.kind;
  out.sets = static_cast<long>(view.sets.size());
  const std::size_t set_count = view.sets.size();
  // Ties of p are broken by species, namespace and term id.
  std::vector<int> id_rank(ontology.terms.size());
  {
    std::vector<int> by_id(ontology.terms.size());
    for (std::size_t t = 0; t < by_id.size(); ++t) by_id[t] = static_cast<int>(t);
    std::sort(by_id.begin(), by_id.end(), [&](int a, int b) {
      return ontology.terms[a].id < ontology.terms[b].id;
    });
    for (std::size_t r = 0; r < by_id.size(); ++r) id_rank[by_id[r]] = static_cast<int>(r);
  }
  // With the ids as the last resort two tests of a set do not tie, which makes the output the same
  // on each platform although partial_sort is not stable.
  const auto better = [&](const Test& a, const Test& b) {
    if (a.log_p != b.log_p) return a.log_p < b.log_p;
    if (a.species != b.species) return a.species < b.species;
    if (a.space != b.space) return a.space < b.space;
    return id_rank[a.term] < id_rank[b.term];
  };

  BestByGroup best(set_count), random_best(set_count);
  for (std::size_t s = 0; s < set_count; ++s) {
    for (auto& by_space : best[s]) by_space.fill(kNoTest);
    for (auto& by_space : random_best[s]) by_space.fill(kNoTest);
  }
  std::vector<double> log_p, random_log_p;
  std::vector<Test> group;
  TermCounter counter(ontology.terms.size());
  // A `top` of 0 or less means no cut.
  const std::size_t top = settings.top > 0 ? static_cast<std::size_t>(settings.top) : SIZE_MAX;

  for (std::size_t l = 0; l < species.size(); ++l) {
    if (species[l] == nullptr) continue;
    const SpeciesAnnotation& annotation = *species[l];
    // The testers live for the whole species, so p-values worked out for one set serve the later
    // sets and the random ones.
    std::vector<NamespaceTester> testers;
    for (const NamespaceAnnotation& space : annotation.spaces) testers.emplace_back(space);
    RandomSets random_sets(annotation.network_size, settings.seed, view.kind, static_cast<int>(l));
    for (std::size_t s = 0; s < set_count; ++s) {
      const std::vector<int>& proteins = view.sets[s].proteins[l];
      // Drawn once per set, before the namespaces, so that the random set is tested in each of
      // them as the real set is. Its size is that of the whole set, unannotated proteins included.
      const std::vector<int>& drawn = random_sets.draw(proteins.size());
      for (int space = 0; space < kNamespaces; ++space) {
        NamespaceTester& tester = testers[space];
        group.clear();
        tester.test(proteins, counter, [&](int term, int k, int n, double value) {
          group.push_back(Test{value, static_cast<int>(s), term, static_cast<std::uint16_t>(k),
                               static_cast<std::uint16_t>(n), static_cast<std::uint8_t>(l),
                               static_cast<std::uint8_t>(space)});
          // Each p-value is kept here, even of tests that the cut below drops: the q-values must
          // be reckoned over all tests made, not over those written.
          log_p.push_back(value);
        });
        // Only the best `top` of a group can be written.
        const auto kept = group.begin() + static_cast<std::ptrdiff_t>(std::min(top, group.size()));
        std::partial_sort(group.begin(), kept, group.end(), better);
        out.tests.insert(out.tests.end(), group.begin(), kept);
        // `top` is at least 1, so the first place of a group that is not empty holds its smallest
        // p, whatever the cut.
        if (!group.empty()) best[s][l][space] = group.front().log_p;
        double& random_set_best = random_best[s][l][space];
        tester.test(drawn, counter, [&](int, int, int, double value) {
          random_log_p.push_back(value);
          random_set_best = std::min(random_set_best, value);
        });
      }
    }
  }

  std::stable_sort(out.tests.begin(), out.tests.end(),
                   [&](const Test& a, const Test& b) { return a.set != b.set ? a.set < b.set : better(a, b); });
  out.discovery = FalseDiscovery(std::move(log_p));
  // The size must be taken before the next line moves the values away.
  out.random_tests = static_cast<long>(random_log_p.size());
  const FalseDiscovery random_discovery(std::move(random_log_p));
  const double limit = out.discovery.log_p_limit(settings.summary_q);
  const double random_limit = random_discovery.log_p_limit(settings.summary_q);
  out.log_p_limit = limit;

  for (std::size_t l = 0; l < species.size(); ++l) {
    if (species[l] == nullptr) continue;
    auto& groups = out.groups[l].emplace();
    for (std::size_t space = 0; space < kNamespaces; ++space) {
      GroupCounts& counts = groups[space];
      // The share is over all sets of the view, including those without a single test in this
      // group.
      counts.sets = out.sets;
      counts.random_sets = out.sets;
      for (std::size_t s = 0; s < set_count; ++s) {
        if (best[s][l][space] <= limit) ++counts.enriched_sets;
        // Two limits for the random sets: with log p limits of -9 for the real sets and -12 for
        // the random ones, a random best of -10 is not counted here but is counted on the next
        // line.
        if (random_best[s][l][space] <= random_limit) ++counts.random_enriched_sets;
        if (random_best[s][l][space] <= limit) ++counts.random_enriched_at_limit;
      }
    }
  }
  return out;
}

}  // namespace pg::enrich
