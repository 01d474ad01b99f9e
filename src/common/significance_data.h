// Significance data: per-size score thresholds and the samples they are learned from.
#pragma once

#include <memory>
#include <vector>

#include "common/limits.h"

namespace pg {

// The source of the run's random numbers, doubles in [0, 1).
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double draw() = 0;
};

// The C library's drand48 stream, which the run driver seeds once.
class Drand48Source : public RandomSource {
 public:
  double draw() override;
};

struct SignificanceData {
  // Threshold per complex size 0..15; the built-in values hold without the
  // randomised pass.
  double random_net_th[kMaxComplex + 1] = {100,     100,     100,     100,     27.9757, 36.9099,
                                           45.1681, 52.8953, 60.2853, 67.5511, 74.3668, 80.9265,
                                           87.1646, 93.7741, 102.871, 109.895};
  // Best scores per size (row size - 1) and seed (column seed + (pass - 1) *
  // kMaxVer), kSimRows x kSimColumns, row after row; empty until the
  // randomised pass clears it.
  std::vector<double> sim_complex_weights;
  // Every draw of the randomisation comes from here.
  std::unique_ptr<RandomSource> random = std::make_unique<Drand48Source>();
};

}  // namespace pg
