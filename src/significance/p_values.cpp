#include "significance/p_values.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace pg {

NullScores null_scores(const SampleTable& samples) {
  NullScores null;
  if (samples.sample_scores.empty()) return null;
  for (int size = kMinComplex; size <= kMaxComplex; ++size) {
    std::vector<double>& scores = null.by_size[size];
    const std::size_t first = static_cast<std::size_t>(size - 1) * static_cast<std::size_t>(samples.columns());
    for (int column = 0; column < samples.columns(); ++column) {
      const double value = samples.sample_scores[first + static_cast<std::size_t>(column)];
      if (value > 0.0) scores.push_back(value);
    }
    std::sort(scores.begin(), scores.end());
  }
  return null;
}

double empirical_p(const NullScores& null, int size, double score) {
  const std::vector<double>& scores = null.by_size.at(static_cast<std::size_t>(size));
  const auto at_least = static_cast<double>(scores.end() - std::lower_bound(scores.begin(), scores.end(), score));
  return (1.0 + at_least) / (1.0 + static_cast<double>(scores.size()));
}

std::vector<double> bh_q_values(const std::vector<double>& p) {
  const std::size_t m = p.size();
  std::vector<std::size_t> order(m);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&p](std::size_t a, std::size_t b) { return p[a] < p[b]; });
  std::vector<double> q(m);
  double least = 1.0;
  for (std::size_t k = m; k-- > 0;) {
    // m / j is exactly 1 at the last rank and at least 1 before: q is never below p.
    const double value = p[order[k]] * (static_cast<double>(m) / static_cast<double>(k + 1));
    least = std::min(least, value);
    q[order[k]] = least;
  }
  return q;
}

}  // namespace pg
