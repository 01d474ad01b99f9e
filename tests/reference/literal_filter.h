// The literal overlap filter: the threshold step, then every pair of kept
// records in store order, with a mark table cleared for every species. The
// reference for the filter.
#pragma once

#include <algorithm>
#include <vector>

#include "common/context.h"

namespace pgref {

// Filters sols in place (discarded records get count 0); c_out is the last
// count of kept significant records.
inline void literal_filter(const pg::RunContext& ctx, std::vector<pg::SolutionRecord>& sols, const std::vector<double>& w,
                    int& c_out) {
  const int n = static_cast<int>(sols.size());
  int c = 0;
  for (int k = 0; k < n; ++k) {
    double t = ctx.thresholds.random_net_th[sols[k][15]];
    if (t < 0) t = 0;
    if (sols[k][15] <= 3 || w[k] < t) {
      sols[k][15] = 0;
    } else if (w[k] > 0) {
      ++c;
    }
  }
  c_out = c;
  if (c == 0 || c == 1) return;
  std::vector<unsigned char> marks(30000);
  for (int i = 0; i < n - 1; ++i) {
    if (sols[i][15] <= 0) continue;
    for (int j = i + 1; j < n; ++j) {
      if (sols[j][15] <= 0) continue;
      const pg::SolutionRecord& a = sols[i];
      const pg::SolutionRecord& b = sols[j];
      bool flags = true;
      for (int l = 0; l < ctx.params.species_count; ++l) {
        std::fill(marks.begin(), marks.end(), 0);
        int na = 0, nb = 0, shared = 0;
        for (int m = 0; m < a[15]; ++m) {
          const int p = ctx.input.hom.homologs[a[m]].protein_index[l];
          if (!marks[p]) marks[p] = 1, ++na;
        }
        for (int m = 0; m < b[15]; ++m) {
          const int p = ctx.input.hom.homologs[b[m]].protein_index[l];
          if (marks[p]) {
            ++shared;
          } else {
            marks[p] = 1;
            ++nb;
          }
        }
        flags = flags && static_cast<double>(shared) / (na + nb) > 0.8;
      }
      int common = 0;
      for (int m = 0; m < a[15]; ++m) {
        for (int q = 0; q < b[15]; ++q) common += a[m] == b[q];
      }
      if (!(static_cast<double>(common) / (b[15] + a[15] - common) > 0.8 || flags)) continue;
      --c;
      if (w[j] > w[i]) {
        sols[i][15] = 0;
        break;
      }
      sols[j][15] = 0;
    }
  }
  c_out = c;
}

}  // namespace pgref
