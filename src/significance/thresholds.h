// Per-size score thresholds learned from the samples of the randomised passes.
#pragma once

#include "common/context.h"

namespace pg {

// qsort comparator for descending order: 1 when a < b, -1 when a > b, else 0.
int dcompar(const void* a, const void* b);

// The sample at index floor(P / 20) of the values in descending order, P being
// the number of values above 0.0; 0.0 when P < 20 (too few samples). The
// values may be reordered.
double my_sort(double* values, int n);

// Replaces the 16 thresholds by the learned ones and prints them.
void compute_thresholds(RunContext& ctx);

// Sets every sample to 0.0 (allocating the table on first use).
void clear_samples(RunContext& ctx);

// The sample cell of a complex of size members grown from the column's seed.
inline double& sample_cell(SignificanceData& sig, int size, int column) {
  return sig.sim_complex_weights[static_cast<std::size_t>(size - 1) * kSimColumns +
                                 static_cast<std::size_t>(column)];
}

}  // namespace pg
