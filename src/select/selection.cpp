#include "select/selection.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

namespace pg {

namespace {

// The members' distinct proteins of every species, whether each pair of them
// is listed, and how many live members hold each: the core is measured and
// trimmed on these, without asking the networks again.
class ProteinTables {
 public:
  ProteinTables(const std::vector<CoreMember>& members, int species_count, const ListedPair& is_listed)
      : species_count_(species_count), slot_(members.size()) {
    for (std::size_t l = 0; l < static_cast<std::size_t>(species_count_); ++l) {
      std::vector<int>& list = proteins_[l];
      for (const CoreMember& m : members) list.push_back(m.protein[l]);
      std::sort(list.begin(), list.end());
      list.erase(std::unique(list.begin(), list.end()), list.end());
      const std::size_t n = list.size();
      listed_[l].assign(n * n, 0);
      for (std::size_t x = 0; x < n; ++x) {
        for (std::size_t y = x + 1; y < n; ++y) {
          const char both = is_listed(static_cast<int>(l), list[x], list[y]) ? 1 : 0;
          listed_[l][x * n + y] = both;
          listed_[l][y * n + x] = both;
        }
      }
      holders_[l].assign(n, 0);
      for (std::size_t k = 0; k < members.size(); ++k) {
        slot_[k][l] = static_cast<std::size_t>(std::lower_bound(list.begin(), list.end(), members[k].protein[l]) -
                                               list.begin());
        ++holders_[l][slot_[k][l]];
      }
    }
  }

  // The proteins of the live members that member k's proteins are listed
  // with, summed over the species.
  int inside(std::size_t k) const {
    int found = 0;
    for (std::size_t l = 0; l < static_cast<std::size_t>(species_count_); ++l) {
      for (std::size_t y = 0; y < proteins_[l].size(); ++y) found += live(l, y) && pair(l, slot_[k][l], y) ? 1 : 0;
    }
    return found;
  }

  // Member k leaves: its proteins stay while another live member holds them.
  void remove(std::size_t k) {
    for (std::size_t l = 0; l < static_cast<std::size_t>(species_count_); ++l) --holders_[l][slot_[k][l]];
  }

  // Listed and possible pairs among the live proteins of species l.
  std::pair<long, long> pairs(std::size_t l) const {
    long listed_pairs = 0;
    long present = 0;
    for (std::size_t x = 0; x < proteins_[l].size(); ++x) {
      if (!live(l, x)) continue;
      ++present;
      for (std::size_t y = x + 1; y < proteins_[l].size(); ++y) listed_pairs += live(l, y) && pair(l, x, y) ? 1 : 0;
    }
    return {listed_pairs, present * (present - 1) / 2};
  }

  double density() const {
    long listed_pairs = 0;
    long possible = 0;
    for (std::size_t l = 0; l < static_cast<std::size_t>(species_count_); ++l) {
      const auto [found, all] = pairs(l);
      listed_pairs += found;
      possible += all;
    }
    return possible == 0 ? 0.0 : static_cast<double>(listed_pairs) / static_cast<double>(possible);
  }

  // The live proteins of species l, ascending.
  std::vector<int> live_proteins(std::size_t l) const {
    std::vector<int> list;
    for (std::size_t x = 0; x < proteins_[l].size(); ++x) {
      if (live(l, x)) list.push_back(proteins_[l][x]);
    }
    return list;
  }

 private:
  bool live(std::size_t l, std::size_t x) const { return holders_[l][x] > 0; }
  bool pair(std::size_t l, std::size_t x, std::size_t y) const {
    return listed_[l][x * proteins_[l].size() + y] != 0;
  }

  int species_count_;
  std::array<std::vector<int>, kSpeciesSlots> proteins_;       // distinct, ascending
  std::array<std::vector<char>, kSpeciesSlots> listed_;        // n x n per species
  std::array<std::vector<int>, kSpeciesSlots> holders_;        // live members per protein
  std::vector<std::array<std::size_t, kSpeciesSlots>> slot_;   // member -> its proteins' positions
};

}  // namespace

Core trim_to_core(std::vector<CoreMember> members, int species_count, const ListedPair& listed, double min_density) {
  std::sort(members.begin(), members.end(), [](const CoreMember& a, const CoreMember& b) { return a.name < b.name; });
  ProteinTables tables(members, species_count, listed);
  std::vector<char> alive(members.size(), 1);
  auto left = static_cast<int>(members.size());
  double density = tables.density();
  while (left > kMinCoreMembers && density < min_density) {
    std::size_t weakest = 0;
    int fewest = std::numeric_limits<int>::max();
    for (std::size_t k = 0; k < members.size(); ++k) {
      if (!alive[k]) continue;
      const int inside = tables.inside(k);
      if (inside <= fewest) {  // the last of equals: the name sorting last
        fewest = inside;
        weakest = k;
      }
    }
    alive[weakest] = 0;
    --left;
    tables.remove(weakest);
    density = tables.density();
  }

  Core core;
  core.density = density;
  for (std::size_t k = 0; k < members.size(); ++k) {
    if (alive[k]) core.members.push_back(std::move(members[k]));
  }
  for (std::size_t l = 0; l < static_cast<std::size_t>(species_count); ++l) {
    core.proteins[l] = tables.live_proteins(l);
    core.interactions[l] = static_cast<int>(tables.pairs(l).first);
  }
  return core;
}

double selection_figure(const SelectionComplex& complex) {
  return complex.threshold > 0.0 ? complex.score / complex.threshold : std::numeric_limits<double>::infinity();
}

std::vector<std::size_t> select_greedily(const std::vector<std::vector<int>>& sets, double max_jaccard) {
  std::vector<std::size_t> kept;
  int largest = -1;
  for (const auto& set : sets) {
    if (!set.empty()) largest = std::max(largest, set.back());
  }
  std::vector<std::vector<std::size_t>> kept_with(static_cast<std::size_t>(largest + 1));  // element -> kept sets
  std::vector<int> shared(sets.size(), 0);  // per kept set: elements shared with the current set
  std::vector<std::size_t> touched;
  for (std::size_t s = 0; s < sets.size(); ++s) {
    // A kept set that shares nothing has a ratio of 0, below every bound but 0.
    bool keep = max_jaccard > 0.0 || kept.empty();
    touched.clear();
    for (int element : sets[s]) {
      for (std::size_t k : kept_with[element]) {
        if (shared[k]++ == 0) touched.push_back(k);
      }
    }
    for (std::size_t k : touched) {
      const auto both = static_cast<std::size_t>(shared[k]);
      const std::size_t either = sets[k].size() + sets[s].size() - both;
      if (static_cast<double>(both) / static_cast<double>(either) >= max_jaccard) keep = false;
      shared[k] = 0;
    }
    if (!keep) continue;
    kept.push_back(s);
    for (int element : sets[s]) kept_with[element].push_back(s);
  }
  return kept;
}

std::vector<SelectedCore> select_cores(const std::vector<SelectionComplex>& complexes, int species_count, const ListedPair& listed,
                                       const SelectionOptions& options) {
  std::vector<Core> cores;
  cores.reserve(complexes.size());
  for (const SelectionComplex& c : complexes) cores.push_back(trim_to_core(c.members, species_count, listed, options.core_density));

  std::vector<double> figure(complexes.size());
  for (std::size_t k = 0; k < complexes.size(); ++k) figure[k] = selection_figure(complexes[k]);
  std::vector<std::size_t> order(complexes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&figure](std::size_t a, std::size_t b) { return figure[a] > figure[b]; });

  // Every protein a number of its own, species after species.
  std::vector<std::vector<int>> sets;
  sets.reserve(order.size());
  for (std::size_t k : order) {
    std::vector<int> set;
    for (int l = 0; l < species_count; ++l) {
      for (int p : cores[k].proteins[l]) set.push_back(l * kMaxProteinsPerSpecies + p);
    }
    sets.push_back(std::move(set));
  }
  std::vector<SelectedCore> selected;
  for (std::size_t at : select_greedily(sets, options.select_jaccard)) {
    selected.push_back(SelectedCore{order[at], std::move(cores[order[at]])});
  }
  return selected;
}

}  // namespace pg
