// The overlap filter of the real pass.
#pragma once

#include "common/context.h"

namespace pg {

// Discards (count 0) the records below the threshold of their size, then the
// lighter of every two remaining records that overlap, in store order. The
// threshold must be negative: each record is held against random_net_th of
// its own size.
void filter_sols(const RunContext& ctx, SolutionRecord* sols, const double* weights, int n, double threshold);

}  // namespace pg
