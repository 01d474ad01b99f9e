/*
 * Turns the flat list of cores into ranked groups whose members agree on their proteins.
 * conserved_groups drives the work: group_cores splits the core indices into groups, then each
 * group that spans enough species gets its proteins, components, links and p-values from its
 * members, and last the groups are sorted and given q-values. Cores are passed around as indices
 * into the one vector `cores`. Protein lists have to be sorted and free of repeats, because
 * overlaps are found by merging and by binary search. The functions keep no state between calls.
 */
#include "conserve/grouping.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <set>

namespace pg::conserve {

namespace {

bool has_species(const Core& core, int species) { return core.species[0] == species || core.species[1] == species; }

// The core has to cover the species: for a species it lacks, slot 1 would come back unnoticed, so
// callers test has_species first.
const std::vector<int>& proteins_of(const Core& core, int species) {
  return core.species[0] == species ? core.proteins[0] : core.proteins[1];
}

// Whether `candidate` may join the group `members` (seed first).
bool may_join(const std::vector<Core>& cores, const std::vector<int>& members, int candidate, double bound) {
  const Core& core = cores[candidate];
  const Core& seed = cores[members.front()];
  bool shares = false;
  std::array<bool, 2> covered = {false, false};
  for (int m : members) {
    const Core& member = cores[m];
    if (member.pair == core.pair) return false;
    for (int l = 0; l < 2; ++l) {
      if (!has_species(member, core.species[l])) continue;
      covered[l] = true;
      shares = true;
      // One shared species below the bound rejects the core, even when its other species matches;
      // an index equal to the bound passes.
      if (jaccard(core.proteins[l], proteins_of(member, core.species[l])) < bound) return false;
    }
  }
  if (!shares) return false;
  // An uncovered slot is a species new to the group, so the core's other species must be one of
  // the seed's. With a seed of species 0 and 1 and a member of 0 and 2, a core of 2 and 3 fails
  // here: 3 is uncovered and the seed lacks 2.
  for (int l = 0; l < 2; ++l) {
    if (!covered[l] && !has_species(seed, core.species[1 - l])) return false;
  }
  return true;
}

}  // namespace

// Walks both lists in step; a repeated value would inflate the union. {1, 2, 3} and {2, 3, 4}
// share 2, the union is 3 + 3 - 2 = 4, and the index is 0.5.
double jaccard(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.empty() && b.empty()) return 0.0;
  std::size_t shared = 0;
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] < b[j]) {
      ++i;
    } else if (b[j] < a[i]) {
      ++j;
    } else {
      ++shared;
      ++i;
      ++j;
    }
  }
  return static_cast<double>(shared) / static_cast<double>(a.size() + b.size() - shared);
}

std::vector<int> strength_order(const std::vector<Core>& cores) {
  std::vector<int> order(cores.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    const Core& a = cores[x];
    const Core& b = cores[y];
    // Cores with a p-value go before those without, so the next comparison meets either two values
    // or none.
    if (a.p_value.has_value() != b.p_value.has_value()) return a.p_value.has_value();
    if (a.p_value && *a.p_value != *b.p_value) return *a.p_value < *b.p_value;
    if (a.score != b.score) return a.score > b.score;
    if (a.pair != b.pair) return a.pair < b.pair;
    return a.rank < b.rank;
  });
  return order;
}

std::vector<std::vector<int>> group_cores(const std::vector<Core>& cores, double bound) {
  const std::vector<int> order = strength_order(cores);
  std::vector<int> position(cores.size());
  // The inverse of `order`: for order {2, 0, 1} it is {1, 2, 0}. Candidates are kept as these
  // positions, so walking the set meets the strongest first.
  for (std::size_t i = 0; i < order.size(); ++i) position[order[i]] = static_cast<int>(i);
  // The cores holding each protein of each species: the candidates that can
  // overlap a member.
  int species_count = 0;
  for (const Core& core : cores) species_count = std::max({species_count, core.species[0] + 1, core.species[1] + 1});
  std::vector<std::vector<std::vector<int>>> holders(species_count);
  for (std::size_t c = 0; c < cores.size(); ++c) {
    for (int l = 0; l < 2; ++l) {
      std::vector<std::vector<int>>& by_protein = holders[cores[c].species[l]];
      for (int protein : cores[c].proteins[l]) {
        // Grown only to the highest protein met, which is enough because lookups use proteins of
        // these same cores.
        if (protein >= static_cast<int>(by_protein.size())) by_protein.resize(protein + 1);
        by_protein[protein].push_back(static_cast<int>(c));
      }
    }
  }
  std::vector<bool> grouped(cores.size(), false);
  std::vector<std::vector<int>> groups;
  for (int seed : order) {
    if (grouped[seed]) continue;
    std::vector<int> members = {seed};
    grouped[seed] = true;
    std::set<int> candidates;  // by position in the order
    // Gathers the ungrouped cores holding at least one protein of core c. The others can be passed
    // over: without a common protein the index is 0, below a positive bound. The set absorbs a
    // core reached through several proteins.
    const auto add_candidates = [&](int c) {
      for (int l = 0; l < 2; ++l) {
        for (int protein : cores[c].proteins[l]) {
          for (int other : holders[cores[c].species[l]][protein]) {
            if (!grouped[other]) candidates.insert(position[other]);
          }
        }
      }
    };
    add_candidates(seed);
    for (bool joined = true; joined;) {
      joined = false;
      for (auto it = candidates.begin(); it != candidates.end();) {
        const int c = order[*it];
        if (grouped[c]) {
          it = candidates.erase(it);
          continue;
        }
        if (may_join(cores, members, c, bound)) {
          members.push_back(c);
          // Marked before add_candidates, or c would come back through its own proteins. After a
          // join the scan restarts from the strongest, since the new member brings candidates and
          // can change the verdict on those refused before.
          grouped[c] = true;
          candidates.erase(it);
          add_candidates(c);
          joined = true;
          break;
        }
        // A refused core stays in the set: one that brought a new species may pass once a later
        // member covers that species.
        ++it;
      }
    }
    groups.push_back(std::move(members));
  }
  return groups;
}

std::vector<int> kept_proteins(const std::vector<const std::vector<int>*>& sets) {
  std::vector<int> all;
  for (const std::vector<int>* set : sets) all.insert(all.end(), set->begin(), set->end());
  std::sort(all.begin(), all.end());
  std::vector<int> kept;
  for (std::size_t i = 0; i < all.size();) {
    std::size_t j = i;
    while (j < all.size() && all[j] == all[i]) ++j;
    // Doubling avoids rounding the half: of 3 sets a protein needs 2, since 2 * 1 < 3 but 2 * 2 >=
    // 3. The length j - i counts sets only because no set repeats a value.
    if (2 * (j - i) >= sets.size()) kept.push_back(all[i]);
    i = j;
  }
  return kept;
}

double fisher_combined(const std::vector<double>& p_values) {
  double x_half = 0.0;  // -sum ln p = x / 2
  for (double p : p_values) {
    // The logarithm of 0 is infinite, so the limit of the formula is returned directly.
    if (p <= 0.0) return 0.0;
    x_half -= std::log(p);
  }
  // With no values, or only ones, the sum is 0 and its logarithm below would be minus infinity.
  if (x_half <= 0.0) return 1.0;
  const double log_x_half = std::log(x_half);
  double sum = 0.0;
  for (std::size_t j = 0; j < p_values.size(); ++j) {
    const double jd = static_cast<double>(j);
    // Each term is formed from logarithms, so large powers and factorials do not overflow. For 0.1
    // and 0.1, x/2 is 4.605 and the terms are 0.01 and 0.046, together about 0.056.
    sum += std::exp(-x_half + jd * log_x_half - std::lgamma(jd + 1.0));
  }
  return std::min(1.0, sum);
}

double partial_conjunction(std::vector<double> p_values, int n, int u) {
  const std::size_t count = static_cast<std::size_t>(n);
  // Pads absent runs with 1, then sorts downwards so that the cut keeps the largest. {0.01, 0.03}
  // with n = 3 and u = 2 becomes {1, 0.03, 0.01}, is cut to 3 - 2 + 1 = 2 values, and yields 0.03
  // * (1 + 3.507), about 0.135.
  p_values.resize(std::max(count, p_values.size()), 1.0);
  std::sort(p_values.begin(), p_values.end(), std::greater<>());
  p_values.resize(count - static_cast<std::size_t>(u) + 1);
  // One value is its own tail: exactly that p, not e^(ln p).
  return p_values.size() == 1 ? p_values[0] : fisher_combined(p_values);
}

std::vector<double> bh_q_values(const std::vector<double>& p_values) {
  const std::size_t m = p_values.size();
  std::vector<std::size_t> order(m);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p_values[a] < p_values[b]; });
  std::vector<double> q(m);
  double running = 1.0;
  // Goes from the largest p-value down with a running minimum, so q never falls as p grows. {0.01,
  // 0.04, 0.03} gives 0.04 * 3 / 3 = 0.04, then 0.03 * 3 / 2 = 0.045 lowered to 0.04, then 0.01 *
  // 3 / 1 = 0.03: {0.03, 0.04, 0.04}.
  for (std::size_t i = m; i-- > 0;) {
    running = std::min(running, p_values[order[i]] * static_cast<double>(m) / static_cast<double>(i + 1));
    q[order[i]] = running;
  }
  return q;
}

std::vector<GroupLink> group_links(const std::vector<Core>& cores, const ConservedGroup& group) {
  const auto kept = [&](int species, int protein) {
    const auto at = std::lower_bound(group.species.begin(), group.species.end(), species);
    if (at == group.species.end() || *at != species) return false;
    const std::vector<int>& proteins = group.proteins[at - group.species.begin()];
    return std::binary_search(proteins.begin(), proteins.end(), protein);
  };
  std::vector<GroupLink> links;
  for (int c : group.cores) {
    const Core& core = cores[c];
    for (const std::array<int, 2>& vertex : core.vertices) {
      if (kept(core.species[0], vertex[0]) && kept(core.species[1], vertex[1])) {
        links.push_back(GroupLink{false, core.species[0], vertex[0], core.species[1], vertex[1]});
      }
    }
    for (int l = 0; l < 2; ++l) {
      for (const std::array<int, 2>& pair : core.interactions[l]) {
        if (kept(core.species[l], pair[0]) && kept(core.species[l], pair[1])) {
          links.push_back(GroupLink{true, core.species[l], pair[0], core.species[l], pair[1]});
        }
      }
    }
  }
  // `interaction` is the first field compared, which puts homologies first; a link found in
  // several cores becomes a run of neighbours that unique can shorten.
  std::sort(links.begin(), links.end());
  links.erase(std::unique(links.begin(), links.end()), links.end());
  return links;
}

std::vector<ConservedGroup> conserved_groups(const ConserveInput& input, double bound, int min_species,
                                             int missing) {
  const std::vector<Core>& cores = input.cores;
  const std::vector<std::vector<int>> members = group_cores(cores, bound);
  std::vector<ConservedGroup> groups;
  for (const std::vector<int>& list : members) {
    std::set<int> species;
    for (int c : list) species.insert(cores[c].species.begin(), cores[c].species.end());
    // The cores of a dropped group are not offered to other groups, as the partition is already
    // complete.
    if (static_cast<int>(species.size()) < min_species) continue;
    ConservedGroup group;
    group.cores = list;
    group.species.assign(species.begin(), species.end());
    // The size counts distinct pairs because may_join refuses a second core of a pair.
    group.supporting_pairs = static_cast<int>(list.size());
    for (const std::array<int, 2>& pair : input.pair_species) {
      if (species.count(pair[0]) > 0 && species.count(pair[1]) > 0) ++group.pairs_among;
    }
    for (int s : group.species) {
      std::vector<const std::vector<int>*> sets;
      std::optional<ComponentTerm> component;
      for (int c : list) {
        if (!has_species(cores[c], s)) continue;
        sets.push_back(&proteins_of(cores[c], s));
        const std::optional<ComponentTerm>& term = cores[c].component[cores[c].species[0] == s ? 0 : 1];
        // On equal p the term of the earlier member stays, the seed's before all others.
        if (term && (!component || term->p < component->p)) component = term;
      }
      group.proteins.push_back(kept_proteins(sets));
      group.components.push_back(component);
    }
    // Reads group.species and group.proteins, so it has to follow the loop that fills them.
    group.links = group_links(cores, group);
    std::vector<double> p_values;
    for (int c : list) {
      if (cores[c].p_value) p_values.push_back(*cores[c].p_value);
    }
    if (p_values.size() == list.size()) {
      group.p_fisher = fisher_combined(p_values);
      // With 3 runs among the species, 2 member cores and missing = 0, u is 3 and the absent run
      // makes the p-value 1. The max keeps u at 1 when `missing` reaches or exceeds the number of
      // runs.
      group.p_value = partial_conjunction(p_values, group.pairs_among, std::max(1, group.pairs_among - missing));
    }
    groups.push_back(std::move(group));
  }
  // Seeds' order is the groups' order so far: a stable sort keeps it for ties.
  std::stable_sort(groups.begin(), groups.end(), [](const ConservedGroup& a, const ConservedGroup& b) {
    if (a.species.size() != b.species.size()) return a.species.size() > b.species.size();
    if (a.supporting_pairs != b.supporting_pairs) return a.supporting_pairs > b.supporting_pairs;
    if (a.p_value.has_value() != b.p_value.has_value()) return a.p_value.has_value();
    return a.p_value && *a.p_value < *b.p_value;
  });
  std::vector<double> p_values;
  for (const ConservedGroup& group : groups) {
    if (group.p_value) p_values.push_back(*group.p_value);
  }
  const std::vector<double> q_values = bh_q_values(p_values);
  // Advances only on groups with a p-value, in the order in which p_values was filled; sorting the
  // groups between the two loops would hand q-values to the wrong groups.
  std::size_t next = 0;
  for (ConservedGroup& group : groups) {
    if (group.p_value) group.q_value = q_values[next++];
  }
  return groups;
}

}  // namespace pg::conserve
