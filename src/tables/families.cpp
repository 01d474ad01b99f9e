#include "tables/families.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "common/sorted_sets.h"

namespace pg {

double jaccard(const std::vector<int>& a, const std::vector<int>& b) {
  const std::size_t both = count_common(a.begin(), a.end(), b.begin(), b.end());
  const std::size_t either = a.size() + b.size() - both;
  return either == 0 ? 0.0 : static_cast<double>(both) / static_cast<double>(either);
}

std::vector<int> group_families(const std::vector<std::vector<int>>& sets, double min_jaccard) {
  std::vector<int> family(sets.size(), -1);
  std::vector<std::size_t> founders;                         // set index of each family's founder
  std::unordered_map<int, std::vector<int>> founders_with;  // element -> families whose founder holds it
  std::vector<int> candidates;
  for (std::size_t s = 0; s < sets.size(); ++s) {
    // A founder that shares nothing has a ratio of 0, which qualifies only
    // when the minimum is 0: then the first founder takes every set.
    candidates.clear();
    if (min_jaccard <= 0.0) {
      if (!founders.empty()) candidates.push_back(0);
    } else {
      for (int element : sets[s]) {
        auto found = founders_with.find(element);
        if (found != founders_with.end()) candidates.insert(candidates.end(), found->second.begin(), found->second.end());
      }
      std::sort(candidates.begin(), candidates.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    }
    for (int f : candidates) {
      if (jaccard(sets[founders[static_cast<std::size_t>(f)]], sets[s]) >= min_jaccard) {
        family[s] = f;
        break;
      }
    }
    if (family[s] >= 0) continue;
    family[s] = static_cast<int>(founders.size());
    founders.push_back(s);
    for (int element : sets[s]) founders_with[element].push_back(family[s]);
  }
  return family;
}

}  // namespace pg
