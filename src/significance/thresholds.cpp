#include "significance/thresholds.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "common/fatal.h"

namespace pg {

namespace {

// The samples above 0.0 a size needs for a threshold: the 5% point of fewer
// is no estimate.
constexpr int kMinSamples = 20;

}  // namespace

int descending_order(const void* a, const void* b) {
  const double x = *static_cast<const double*>(a);
  const double y = *static_cast<const double*>(b);
  if (x < y) return 1;
  if (x > y) return -1;
  return 0;
}

double top_five_percent_point(double* values, int n) {
  if (n <= 0) return 0.0;
  // Only the positive samples can stand at index floor(P / 20) of the
  // descending order: select among them instead of sorting the whole row.
  double* positives_end = std::partition(values, values + n, [](double v) { return v > 0.0; });
  const auto count = static_cast<int>(positives_end - values);
  if (count < kMinSamples) return 0.0;
  double* nth = values + count / kMinSamples;
  std::nth_element(values, nth, positives_end, std::greater<double>());
  return *nth;
}

void clear_samples(SampleTable& samples, int roots) {
  samples.roots = roots;
  samples.sample_scores.assign(static_cast<std::size_t>(kSampleRows) * static_cast<std::size_t>(samples.columns()),
                                     0.0);
}

void record_samples(SampleTable& samples, int pass, const std::vector<RootScores>& scores) {
  for (const RootScores& found : scores) {
    PG_CHECK(found.root >= 0 && found.root < samples.roots, "sample column in range");
    const int column = found.root + (pass - 1) * samples.roots;
    for (int size = kMinComplex; size <= kMaxComplex; ++size) {
      double& cell = samples.cell(size, column);
      if (found.best[size] > cell) cell = found.best[size];
    }
  }
}

std::array<int, kMaxComplex + 1> compute_thresholds(SampleTable& samples, Thresholds& thresholds) {
  std::array<int, kMaxComplex + 1> positives{};
  double* th = thresholds.random_net_th;
  for (int s = 0; s <= kMaxComplex; ++s) {
    if (s <= 3) {
      th[s] = 0.0;
    } else {
      const double* row = samples.row(s);
      for (int k = 0; k < samples.columns(); ++k) positives[s] += row[k] > 0.0 ? 1 : 0;
      const double v = top_five_percent_point(samples.row(s), samples.columns());
      th[s] = v == 0.0 ? th[s - 1] : v;
    }
  }
  return positives;
}

void note_zero_thresholds(const Thresholds& thresholds, const std::array<int, kMaxComplex + 1>& positives,
                          std::FILE* out) {
  std::string sizes;
  std::string counts;
  for (int s = 4; s <= kMaxComplex; ++s) {
    if (thresholds.random_net_th[s] != 0.0) continue;
    if (!sizes.empty()) {
      sizes.push_back(',');
      counts.push_back(',');
    }
    sizes.append(std::to_string(s));
    counts.append(std::to_string(positives[s]));
  }
  if (sizes.empty()) return;
  std::fprintf(out,
               "NOTE: the learned thresholds of sizes %s are 0: the randomised searches scored above 0 only %s "
               "times at those sizes (%d are needed), so every complex of those sizes counts as significant; "
               "larger networks give more samples\n",
               sizes.c_str(), counts.c_str(), kMinSamples);
}

}  // namespace pg
