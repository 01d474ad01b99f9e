// The literal quantile rule: sort the whole row with descending_order, take index
// floor(P / 20). The reference for the thresholds' selection.
#pragma once

#include <cstdlib>
#include <vector>

#include "significance/thresholds.h"

namespace pgref {

inline double literal_my_sort(std::vector<double> values) {
  int positives = 0;
  for (double v : values) positives += v > 0.0;
  if (values.empty()) return 0.0;
  std::qsort(values.data(), values.size(), sizeof(double), pg::descending_order);
  return positives >= 20 ? values[positives * 0.05] : 0.0;
}

}  // namespace pgref
