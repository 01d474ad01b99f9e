#include "graph/scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "common/fatal.h"
#include "common/numeric.h"
#include "input/interactions.h"

namespace pg {

int find_in_row(const std::vector<single_weight_s>& row, int length, int gene) {
  auto end = row.begin() + length;
  auto at = std::lower_bound(row.begin(), end, gene,
                             [](const single_weight_s& e, int g) { return e.gene < g; });
  if (at == end || at->gene != gene) return -1;
  return static_cast<int>(at - row.begin());
}

double calc_single_weight(const RunContext& ctx, int d_a, int d_b, double x, int l) {
  const double beta = ctx.params.alpha;
  const double pi = ctx.input.net.p_true[l];
  const int e = round_count(ctx.graph.e_total_weight[l]);
  // 32-bit arithmetic that wraps as the machine does (only reachable with
  // degenerate, non-finite statistics).
  const auto m = static_cast<std::int32_t>(static_cast<std::uint32_t>(e) - static_cast<std::uint32_t>(d_a) -
                                           static_cast<std::uint32_t>(d_b) + 1u);
  const std::int64_t product = static_cast<std::int64_t>(d_a) * d_b;
  const double r = 1 / (1 + 2.0 * m / static_cast<double>(product));
  const double complex_model = beta * x * (1 - pi) + (1 - beta) * (1 - x) * pi;
  const double random_model = r * x * (1 - pi) + (1 - r) * (1 - x) * pi;
  return std::log(complex_model) - std::log(random_model);
}

double compute_vp_weight(const RunContext& ctx, int a, int b, int l) {
  if (a == b) return 0.0;
  const NetworkTables& net = ctx.input.net;
  const int deg_a = net.degS[l][static_cast<std::size_t>(a)];
  const int deg_b = net.degS[l][static_cast<std::size_t>(b)];
  // Search the shorter row, the row of a on equal lengths.
  const int owner = deg_a <= deg_b ? a : b;
  const int other = deg_a <= deg_b ? b : a;
  const auto& row = net.s_graph[l][static_cast<std::size_t>(owner)];
  const int at = find_in_row(row, std::min(deg_a, deg_b), other);
  const double x = at >= 0 ? row[static_cast<std::size_t>(at)].weight : net.p_te[l];
  const int d_a = round_count(ctx.graph.edegS[l][static_cast<std::size_t>(a)]);
  const int d_b = round_count(ctx.graph.edegS[l][static_cast<std::size_t>(b)]);
  return calc_single_weight(ctx, d_a, d_b, x, l);
}

void network_statistics(RunContext& ctx, int l) {
  NetworkTables& net = ctx.input.net;
  const int n = ctx.input.names.n_genes[l];
  std::vector<int>& degrees = net.degS[l];
  std::vector<double>& edeg = ctx.graph.edegS[l];
  auto& rows = net.s_graph[l];
  if (rows.size() < static_cast<std::size_t>(n)) rows.resize(static_cast<std::size_t>(n));
  if (edeg.size() < static_cast<std::size_t>(n)) edeg.resize(static_cast<std::size_t>(n), 0.0);
  for (int p = 0; p < n; ++p) {
    const int d = degrees[static_cast<std::size_t>(p)];
    if (d <= 0) continue;
    edeg[static_cast<std::size_t>(p)] = (n - d - 1) * net.p_te[l];
    if (rows[static_cast<std::size_t>(p)].size() != static_cast<std::size_t>(d)) {
      rows[static_cast<std::size_t>(p)].resize(static_cast<std::size_t>(d));
    }
  }
  std::vector<int> target(static_cast<std::size_t>(n), 0);
  double total = 0;
  for (const interaction_s& rec : net.interactions[l]) {
    const auto a = static_cast<std::size_t>(rec.gene1);
    const auto b = static_cast<std::size_t>(rec.gene2);
    PG_CHECK(target[a] < degrees[a] && target[b] < degrees[b], "degS[l][i] == target[i]");
    rows[a][static_cast<std::size_t>(target[a])] = single_weight_s{rec.weight, rec.gene2};
    rows[b][static_cast<std::size_t>(target[b])] = single_weight_s{rec.weight, rec.gene1};
    ++target[a];
    ++target[b];
    edeg[a] += rec.weight;
    edeg[b] += rec.weight;
  }
  sort_s_graph_tables(rows, target.data(), n);
  for (int p = 0; p < n; ++p) {
    PG_CHECK(degrees[static_cast<std::size_t>(p)] == target[static_cast<std::size_t>(p)],
             "degS[l][i] == target[i]");
    if (degrees[static_cast<std::size_t>(p)] > 0) total += edeg[static_cast<std::size_t>(p)];
  }
  ctx.graph.e_total_weight[l] = total / 2;
  std::printf("%d: Expected number of interactions %d\n", l, to_int_trunc(ctx.graph.e_total_weight[l]));
}

}  // namespace pg
