/*
 * Scores protein pairs against a random background. For a species, network_statistics has to run
 * first: it builds the sorted adjacency rows, the expected degrees and their total.
 * compute_vp_weight looks a pair up in these, and calc_single_weight turns the rounded figures
 * into a log ratio.
 */
#include "graph/scoring.h"

#include <cmath>
#include <cstdint>

#include "common/fatal.h"
#include "common/numeric.h"

namespace pg {

double calc_single_weight(const ScoringModel& model, int d_a, int d_b, double x, int l) {
  const double beta = model.beta;
  const double pi = model.net.true_interaction_probability[l];
  const int e = round_count(model.stats.expected_interaction_total[l]);
  // 32-bit arithmetic that wraps as the machine does (only reachable with
  // degenerate, non-finite statistics).
  const auto m = static_cast<std::int32_t>(static_cast<std::uint32_t>(e) - static_cast<std::uint32_t>(d_a) -
                                           static_cast<std::uint32_t>(d_b) + 1u);
  const std::int64_t product = static_cast<std::int64_t>(d_a) * d_b;
  // r takes the place of beta in the background model. With e = 10, d_a = 3 and d_b = 4, m is 4,
  // product is 12 and r = 1 / (1 + 8/12) = 0.6.
  const double r = 1 / (1 + 2.0 * m / static_cast<double>(product));
  // The two mixtures differ by (beta - r) * (x - pi), so the weight is 0 at x = pi and, while beta
  // exceeds r, positive above it.
  const double complex_model = beta * x * (1 - pi) + (1 - beta) * (1 - x) * pi;
  const double random_model = r * x * (1 - pi) + (1 - r) * (1 - x) * pi;
  return std::log(complex_model) - std::log(random_model);
}

double compute_vp_weight(const ScoringModel& model, int a, int b, int l) {
  if (a == b) return 0.0;
  const WeightedNeighbour* entry = listed_entry(model.net, a, b, l);
  const double x = entry != nullptr ? entry->weight : model.net.unlisted_interaction_probability[l];
  const int d_a = round_count(model.stats.expected_degrees[l][a]);
  const int d_b = round_count(model.stats.expected_degrees[l][b]);
  return calc_single_weight(model, d_a, d_b, x, l);
}

double network_statistics(int protein_counts, NetworkTables& net, NetworkStats& stats, int l) {
  const int n = protein_counts;
  const std::vector<int>& degrees = net.protein_degrees[l];
  std::vector<double>& edeg = stats.expected_degrees[l];
  auto& rows = net.neighbour_rows[l];
  if (rows.size() < static_cast<std::size_t>(n)) rows.resize(static_cast<std::size_t>(n));
  if (edeg.size() < static_cast<std::size_t>(n)) edeg.resize(static_cast<std::size_t>(n), 0.0);
  for (int p = 0; p < n; ++p) {
    const int d = degrees[p];
    if (d <= 0) continue;
    // Begins with the n - d - 1 proteins p is not listed with; listed weights are added below.
    // With n = 5, d = 2, probability 0.1 and weights 0.9 and 0.8 this ends at 0.2 + 1.7 = 1.9.
    edeg[p] = (n - d - 1) * net.unlisted_interaction_probability[l];
    if (rows[p].size() != static_cast<std::size_t>(d)) {
      rows[p].resize(static_cast<std::size_t>(d));
    }
  }
  std::vector<int> target(static_cast<std::size_t>(n), 0);
  for (const ListedInteraction& rec : net.interactions[l]) {
    const auto a = static_cast<std::size_t>(rec.gene1);
    const auto b = static_cast<std::size_t>(rec.gene2);
    // target[p] is the next free slot of p's row, so this must hold before the writes below, which
    // would otherwise run past the row.
    PG_CHECK(target[a] < degrees[a] && target[b] < degrees[b], "degS[l][i] == target[i]");
    rows[a][target[a]] = WeightedNeighbour{rec.weight, rec.gene2};
    rows[b][target[b]] = WeightedNeighbour{rec.weight, rec.gene1};
    ++target[a];
    ++target[b];
    edeg[a] += rec.weight;
    edeg[b] += rec.weight;
  }
  sort_neighbour_rows(rows, target.data(), n);
  double total = 0;
  for (int p = 0; p < n; ++p) {
    PG_CHECK(degrees[p] == target[p], "degS[l][i] == target[i]");
    if (degrees[p] > 0) total += edeg[p];
  }
  // Every interaction was counted at both of its ends.
  stats.expected_interaction_total[l] = total / 2;
  return stats.expected_interaction_total[l];
}

}  // namespace pg
