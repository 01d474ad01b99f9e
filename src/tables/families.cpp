#include "tables/families.h"

#include <algorithm>
#include <cstddef>

#include "common/sorted_sets.h"

namespace pg {

double jaccard(const std::vector<int>& a, const std::vector<int>& b) {
  const std::size_t both = count_common(a.begin(), a.end(), b.begin(), b.end());
  const std::size_t either = a.size() + b.size() - both;
  return either == 0 ? 0.0 : static_cast<double>(both) / static_cast<double>(either);
}

std::vector<int> group_families(const std::vector<std::vector<int>>& sets, double min_jaccard) {
  std::vector<int> family(sets.size(), -1);
  std::vector<std::size_t> founders;  // set index of each family's founder
  int largest = -1;
  for (const auto& set : sets) {
    if (!set.empty()) largest = std::max(largest, set.back());
  }
  std::vector<std::vector<int>> founders_with(static_cast<std::size_t>(largest + 1));  // element -> families
  std::vector<int> shared;   // per family: elements it shares with the current set
  std::vector<int> touched;  // the families sharing some
  for (std::size_t s = 0; s < sets.size(); ++s) {
    int best = -1;
    if (min_jaccard <= 0.0) {
      // A founder that shares nothing has a ratio of 0, which qualifies only
      // when the minimum is 0: then the first founder takes every set.
      if (!founders.empty()) best = 0;
    } else {
      touched.clear();
      for (int element : sets[s]) {
        for (int f : founders_with[element]) {
          if (shared[f]++ == 0) touched.push_back(f);
        }
      }
      for (int f : touched) {
        // The ratio as jaccard() gives it, from the count of shared elements.
        const std::size_t both = static_cast<std::size_t>(shared[f]);
        const std::size_t either = sets[founders[f]].size() + sets[s].size() - both;
        if ((best < 0 || f < best) && static_cast<double>(both) / static_cast<double>(either) >= min_jaccard) best = f;
        shared[f] = 0;
      }
    }
    if (best >= 0) {
      family[s] = best;
      continue;
    }
    family[s] = static_cast<int>(founders.size());
    founders.push_back(s);
    shared.push_back(0);
    for (int element : sets[s]) founders_with[element].push_back(family[s]);
  }
  return family;
}

}  // namespace pg
