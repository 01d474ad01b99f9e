/*
 * Orders the significant complexes of a store by falling weight and, from that order, gives each
 * vertex the numbers of the complexes that hold it.
 */
#include "search/results.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "common/fatal.h"
#include "common/limits.h"

namespace pg {

bool SolWeightComp::operator()(std::size_t idx1, std::size_t idx2) const {
  PG_CHECK(idx1 < m_sz && idx2 < m_sz, "idx1 < m_sz && idx2 < m_sz");
  return weight[idx1] > weight[idx2];
}

std::vector<int> rank_complexes(const SolutionStore& store) {
  std::vector<std::size_t> sol_ids(static_cast<std::size_t>(store.solution_count));
  std::iota(sol_ids.begin(), sol_ids.end(), std::size_t{0});
  // The sort is stable, so complexes of equal weight keep their store order and the ranking is
  // reproducible.
  std::stable_sort(sol_ids.begin(), sol_ids.end(),
                   SolWeightComp{store.solution_weights.data(), static_cast<std::size_t>(store.solution_count)});
  std::vector<int> ranked;
  for (std::size_t k : sol_ids) {
    if (store.is_significant(static_cast<int>(k))) ranked.push_back(static_cast<int>(k));
  }
  return ranked;
}

Memberships complex_memberships(int vertex_count, const SolutionStore& store, const std::vector<int>& ranked) {
  Memberships found;
  found.of_vertex.resize(static_cast<std::size_t>(vertex_count));
  for (int k : ranked) {
    ++found.listed;
    const int number = found.listed;
    const SolutionRecord& r = store.solutions[k];
    for (int m = 0; m < member_count(r); ++m) {
      std::vector<int>& list = found.of_vertex[r[m]];
      // A full list ends the whole numbering at once: overfull is set, listed already counts the
      // complex that did not fit, and the lists hold only what was added before.
      if (list.size() >= static_cast<std::size_t>(kMaxComplexesPerVertex)) {
        found.overfull = true;
        return found;
      }
      list.push_back(number);
    }
  }
  return found;
}

}  // namespace pg
