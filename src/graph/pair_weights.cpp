#include "graph/pair_weights.h"

#include <algorithm>

#include "common/numeric.h"

namespace pg {

PairWeights::PairWeights(const ScoringModel& model, int species_count, const int* protein_counts, int max_classes) : model_(model) {
  for (int l = 0; l < species_count; ++l) {
    Species& s = species_[l];
    const auto n = static_cast<std::size_t>(protein_counts[l]);
    s.degree.assign(model.net.protein_degrees[l].begin(), model.net.protein_degrees[l].begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<int> rounded(n);
    for (std::size_t p = 0; p < n; ++p) rounded[p] = round_count(model.stats.expected_degrees[l][p]);

    s.values = rounded;
    std::sort(s.values.begin(), s.values.end());
    s.values.erase(std::unique(s.values.begin(), s.values.end()), s.values.end());
    s.classes = static_cast<int>(s.values.size());
    s.class_of.resize(n);
    for (std::size_t p = 0; p < n; ++p) {
      s.class_of[p] = static_cast<int>(std::lower_bound(s.values.begin(), s.values.end(), rounded[p]) - s.values.begin());
    }
    if (s.classes <= max_classes) {
      s.by_class.resize(static_cast<std::size_t>(s.classes) * static_cast<std::size_t>(s.classes));
      for (int x = 0; x < s.classes; ++x) {
        for (int y = 0; y < s.classes; ++y) {
          s.by_class[static_cast<std::size_t>(x) * static_cast<std::size_t>(s.classes) + static_cast<std::size_t>(y)] =
              calc_single_weight(model, s.values[x], s.values[y],
                                 model.net.p_te[l], l);
        }
      }
    }

    // calc_single_weight is symmetric in the two degrees, bit for bit (the
    // same integer sum and product), so a pair's weight depends on which row
    // holds the confidence, not on the order of the degrees.
    s.listed.resize(n);
    for (std::size_t p = 0; p < n; ++p) {
      const auto& row = model.net.row(static_cast<int>(p), l);
      std::vector<double>& weights = s.listed[p];
      weights.resize(static_cast<std::size_t>(s.degree[p]));
      for (std::size_t k = 0; k < weights.size(); ++k) {
        weights[k] = calc_single_weight(model, rounded[p], rounded[row[k].gene], row[k].weight, l);
      }
    }

    // weight(q, p) of a listed pair: the confidence is the first entry in the
    // shorter row, q's on equal lengths.
    s.listed_start.assign(n + 1, 0);
    for (std::size_t p = 0; p < n; ++p) {
      const auto& row = model.net.row(static_cast<int>(p), l);
      s.listed_start[p] = s.listed_with.size();
      for (int k = 0; k < s.degree[p]; ++k) {
        const int q = row[k].gene;
        if ((k > 0 && row[static_cast<std::size_t>(k) - 1].gene == q) || q == static_cast<int>(p)) continue;
        const auto at_q = static_cast<std::size_t>(q);
        double w = 0.0;
        if (s.degree[at_q] > s.degree[p]) {
          w = s.listed[p][k];
        } else {
          w = s.listed[at_q][find_in_row(model.net.row(q, l), s.degree[at_q], static_cast<int>(p))];
        }
        s.listed_with.push_back(Listed{q, w - unlisted(s.class_of[at_q], s.class_of[p], l)});
      }
    }
    s.listed_start[n] = s.listed_with.size();
  }
}

}  // namespace pg
