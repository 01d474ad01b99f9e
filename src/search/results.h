// The results of the real pass: the overlap filter, the ranking, the listing
// of the complexes, the membership file and the coverage reports.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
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

// Lists the significant records by descending weight ("Complex N score") and
// writes every vertex's complex numbers to the membership file.
void list_complexes(const InputView& in, const SolutionStore& store, std::FILE* file);

// The report of the real pass: opens the membership file "<prefix>-network.prop",
// prints the coverage, filters the store, lists the complexes, writes and
// closes the file, and prints the coverage again.
void report_complexes(const InputView& in, const Thresholds& thresholds, SolutionStore& store,
                      const std::string& prefix);

}  // namespace pg
