// Per-size score thresholds learned from the samples of the randomised passes.
#pragma once

#include <array>
#include <cstdio>
#include <vector>

#include "common/search_data.h"
#include "common/significance_data.h"

namespace pg {

// qsort comparator for descending order: 1 when a < b, -1 when a > b, else 0.
int descending_order(const void* a, const void* b);

// The sample at index floor(P / 20) of the values in descending order, P being
// the number of values above 0.0; 0.0 when P < 20 (too few samples). The
// values may be reordered.
double top_five_percent_point(double* values, int n);

// Makes the table for passes of `roots` seeds each, every sample 0.0.
void clear_samples(SampleTable& samples, int roots);

// Records what randomised pass number pass (1 or 2) found: every root's best
// score per size 4..15 goes into the cell of that size and of the root's
// column in the pass, when it is larger than the cell.
void record_samples(SampleTable& samples, int pass, const std::vector<RootScores>& scores);

// Replaces the 16 thresholds by the ones learned from the samples; the
// samples' rows are reordered. Returns, per size, the number of
// samples above 0.0 (0 for sizes below 4).
std::array<int, kMaxComplex + 1> compute_thresholds(SampleTable& samples, Thresholds& thresholds);

// Advises (a NOTE on standard error) on the sizes whose learned threshold is
// 0.0 because too few samples were above 0.0: every complex of those sizes
// counts as significant.
void note_zero_thresholds(const Thresholds& thresholds, const std::array<int, kMaxComplex + 1>& positives,
                          std::FILE* out);

}  // namespace pg
