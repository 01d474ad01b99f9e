#include "graph/pair_weights.h"

#include <algorithm>

#include "common/numeric.h"

namespace pg {

PairWeights::PairWeights(const ScoringModel& model, int ks, const int* n_genes, int max_classes) : model_(model) {
  for (int l = 0; l < ks; ++l) {
    Species& s = species_[l];
    const auto n = static_cast<std::size_t>(n_genes[l]);
    s.degree.assign(model.net.degS[l].begin(), model.net.degS[l].begin() + static_cast<std::ptrdiff_t>(n));
    s.rounded.resize(n);
    for (std::size_t p = 0; p < n; ++p) s.rounded[p] = round_count(model.stats.edegS[l][p]);

    // calc_single_weight is symmetric in the two degrees, bit for bit (the
    // same integer sum and product), so a pair's weight depends on which row
    // holds the confidence, not on the order of the degrees.
    s.listed.resize(n);
    s.mirror.resize(n);
    for (std::size_t p = 0; p < n; ++p) {
      const auto& row = model.net.row(static_cast<int>(p), l);
      std::vector<double>& weights = s.listed[p];
      std::vector<int>& mirror = s.mirror[p];
      weights.resize(static_cast<std::size_t>(s.degree[p]));
      mirror.resize(weights.size());
      for (std::size_t k = 0; k < weights.size(); ++k) {
        const int q = row[k].gene;
        weights[k] = calc_single_weight(model, s.rounded[p], s.rounded[static_cast<std::size_t>(q)], row[k].weight, l);
        mirror[k] = find_in_row(model.net.row(q, l), s.degree[static_cast<std::size_t>(q)], static_cast<int>(p));
      }
    }

    std::vector<int> values(s.rounded);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    s.classes = static_cast<int>(values.size());
    if (s.classes > max_classes) continue;
    s.class_of.resize(n);
    for (std::size_t p = 0; p < n; ++p) {
      s.class_of[p] = static_cast<int>(std::lower_bound(values.begin(), values.end(), s.rounded[p]) - values.begin());
    }
    s.by_class.resize(static_cast<std::size_t>(s.classes) * static_cast<std::size_t>(s.classes));
    for (int x = 0; x < s.classes; ++x) {
      for (int y = 0; y < s.classes; ++y) {
        s.by_class[static_cast<std::size_t>(x) * static_cast<std::size_t>(s.classes) + static_cast<std::size_t>(y)] =
            calc_single_weight(model, values[static_cast<std::size_t>(x)], values[static_cast<std::size_t>(y)],
                               model.net.p_te[l], l);
      }
    }
  }
}

}  // namespace pg
