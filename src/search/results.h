// The results of the real pass: the ranking of the complexes and the
// complexes of every vertex.
#pragma once

#include <cstddef>
#include <vector>

#include "common/input_data.h"
#include "common/search_data.h"
#include "common/significance_data.h"

namespace pg {

// Ranks record indices by descending weight.
struct SolWeightComp {
  const double* weight;
  std::size_t m_sz;
  bool operator()(std::size_t idx1, std::size_t idx2) const;
};

// The significant records by descending weight, store order on ties: entry
// k - 1 is the record listed as complex k.
std::vector<int> rank_complexes(const SolutionStore& store);

// The complexes of every vertex, by the numbers under which they are listed.
struct Memberships {
  std::vector<std::vector<int>> of_vertex;  // per vertex, ascending
  int listed = 0;         // the complexes taken, the one that overfilled a vertex included
  bool overfull = false;  // a vertex would be in more than kMaxComplexesPerVertex complexes: the rest is not taken
};

// The memberships of the ranked records (rank_complexes): the record at
// ranked[k - 1] is complex k. Stops at the first complex that would put a
// vertex in more than kMaxComplexesPerVertex complexes.
Memberships complex_memberships(int vertex_count, const SolutionStore& store, const std::vector<int>& ranked);

}  // namespace pg
