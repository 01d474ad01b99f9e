// The overlap filter of the real pass.
#pragma once

#include "common/input_data.h"
#include "common/search_data.h"
#include "common/significance_data.h"

namespace pg {

// Discards (count 0) the records below the threshold of their size, then the
// lighter of every two remaining records that overlap, in store order. The
// threshold must be negative: each record is held against the threshold of
// its own size.
void filter_sols(const InputView& in, const Thresholds& thresholds, SolutionRecord* sols, const double* weights,
                 int n, double threshold);

}  // namespace pg
