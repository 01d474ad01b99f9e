// Empirical p-values of complex scores against the randomised passes' samples,
// and Benjamini-Hochberg q-values.
#pragma once

#include <array>
#include <vector>

#include "common/limits.h"
#include "common/significance_data.h"

namespace pg {

// The null distribution of each size: the samples of the sample table above
// 0.0 (each a root of a randomised pass whose growth kept a state of that
// size with a positive score), ascending. Cells left at 0.0 (roots that never
// reached the size with a positive score, or were never grown) are no sample:
// the same samples the thresholds are learned from.
struct NullScores {
  std::array<std::vector<double>, kMaxComplex + 1> by_size;
};

NullScores null_scores(const SampleTable& samples);

// (1 + the samples of the size that are >= score) / (1 + the samples of the
// size); 1 for a size without samples.
double empirical_p(const NullScores& null, int size, double score);

// Benjamini-Hochberg q-values of the p-values, in their order: q of the k-th
// smallest of m values is the least of m * p(j) / j over j >= k, at most 1.
// Equal p-values get equal q-values.
std::vector<double> bh_q_values(const std::vector<double>& p);

}  // namespace pg
