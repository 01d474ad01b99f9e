// The overlap filter of the real pass.
#pragma once

#include <optional>

#include "common/input_data.h"
#include "common/search_data.h"
#include "common/significance_data.h"

namespace pg {

// What the overlap filter kept.
struct FilterCounts {
  int before = 0;       // the records it was given
  int significant = 0;  // those that reach the threshold of their size
  // those left once overlapping ones are discarded; none when fewer than two
  // were significant (nothing to compare)
  std::optional<int> filtered;
};

// Discards (count 0) the records below the threshold of their own size, then
// the lighter of every two remaining records that overlap, in store order.
FilterCounts filter_sols(const InputView& in, const Thresholds& thresholds, SolutionRecord* sols,
                         const double* weights, int n);

}  // namespace pg
