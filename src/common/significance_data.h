// Significance data: per-size score thresholds and the samples they are learned from.
#pragma once

#include <cstddef>
#include <vector>

#include "common/limits.h"

namespace pg {

struct Thresholds {
  // Threshold per complex size 0..15; the built-in values hold without the
  // randomised passes.
  double random_net_th[kMaxComplex + 1] = {100,     100,     100,     100,     27.9757, 36.9099,
                                           45.1681, 52.8953, 60.2853, 67.5511, 74.3668, 80.9265,
                                           87.1646, 93.7741, 102.871, 109.895};
  double of_size(int size) const { return random_net_th[size]; }
};

// Best scores per size (row size - 1) and seed (column seed + (pass - 1) *
// roots, roots being the number of vertices of a pass), kSampleRows x 2 * roots,
// row after row; empty until cleared.
struct SampleTable {
  std::vector<double> sample_scores;
  static constexpr int kPasses = 2;  // the randomised passes of a run
  int roots = 0;                     // seeds per pass
  int columns() const { return kPasses * roots; }

  double& cell(int size, int column) {
    return sample_scores[static_cast<std::size_t>(size - 1) * static_cast<std::size_t>(columns()) +
                               static_cast<std::size_t>(column)];
  }
  double* row(int size) { return &cell(size, 0); }
};

}  // namespace pg
