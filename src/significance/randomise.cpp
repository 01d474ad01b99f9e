#include "significance/randomise.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "common/fatal.h"
#include "common/limits.h"
#include "common/random48.h"
#include "graph/alignment_graph.h"

namespace pg {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "weight bins need a quotient of at least 64 significant bits");

namespace {

constexpr double kBinWidth = 0.2;
constexpr std::int64_t kRejectionAllowance = 1000000;

int scaled(double r, int count) { return static_cast<int>(r * count); }

// Position of the first entry of the row (scanned from 0, the rows being out of
// order during the swaps) whose neighbour is gene; the row's length if none.
int scan_row(const std::vector<WeightedNeighbour>& row, int length, int gene) {
  int at = 0;
  while (at < length && row[at].gene != gene) ++at;
  return at;
}

// Makes `exchanges` exchanges of one species' protein between two vertices
// that share no protein (proteins: species_count per vertex, vertex after
// vertex), three draws each, rejected pairs drawing again.
template <class Source>
void exchange_proteins(Source& random, std::vector<int>& proteins, int vertex_count, int species_count, std::int64_t exchanges) {
  const std::int64_t allowance = kRejectionAllowance + 100 * static_cast<std::int64_t>(vertex_count);
  std::int64_t rejected = 0;
  std::int64_t made = 0;
  while (made < exchanges) {
    const double r1 = random.draw();
    const double r2 = random.draw();
    const double r3 = random.draw();
    int* u = proteins.data() + static_cast<std::size_t>(scaled(r1, vertex_count)) * static_cast<std::size_t>(species_count);
    int* w = proteins.data() + static_cast<std::size_t>(scaled(r2, vertex_count)) * static_cast<std::size_t>(species_count);
    const int s = scaled(r3, species_count);
    bool shares = false;
    for (int t = 0; t < species_count; ++t) shares = shares || u[t] == w[t];
    if (shares) {
      if (++rejected >= allowance) {
        fatal_error(kExitStop, "Can't randomize the alignment vertices: no admissible exchange found\n");
      }
      continue;
    }
    std::swap(u[s], w[s]);
    ++made;
    rejected = 0;
  }
}

}  // namespace

long double weight_bin(double w) {
  return std::trunc(static_cast<long double>(w) / static_cast<long double>(kBinWidth));
}

bool same_weight_bin(double a, double b) { return weight_bin(a) == weight_bin(b); }

SwapAttempt try_species_swap(RandomSource& random, int protein_counts, NetworkTables& net, NetworkStats& stats, int l) {
  const int n = protein_counts;
  const std::vector<int>& deg = net.protein_degrees[l];
  auto& rows = net.neighbour_rows[l];
  std::vector<double>& edeg = stats.expected_degrees[l];

  const double r1 = random.draw();
  const double r2 = random.draw();
  const int i = scaled(r1, n);
  const int j = scaled(r2, n);
  if (deg[i] < 1 || deg[j] < 1 || i == j) {
    return SwapAttempt::kRejectedEarly;
  }
  const double r3 = random.draw();
  const double r4 = random.draw();
  const int a = scaled(r3, deg[i]);
  const int b = scaled(r4, deg[j]);
  WeightedNeighbour& entry_a = rows[i][a];
  WeightedNeighbour& entry_b = rows[j][b];
  const double pa = entry_a.weight;
  const int va = entry_a.gene;
  const double pb = entry_b.weight;
  const int vb = entry_b.gene;
  if (va == vb || va == j || vb == i) return SwapAttempt::kRejected;
  if (!same_weight_bin(pa, pb)) return SwapAttempt::kRejected;

  auto& row_va = rows[va];
  auto& row_vb = rows[vb];
  const int deg_va = deg[va];
  const int deg_vb = deg[vb];
  const int x = scan_row(row_va, deg_va, i);
  const int y = scan_row(row_vb, deg_vb, j);
  if (x == deg_va || y == deg_vb) {
    fatal_exit(kExitStop, "Error!!!\n%d,%d %d,%d l=%d i=%d j=%d va=%d vb=%d a=%d b=%d\n", x, deg_va, y, deg_vb, l, i, j, va, vb,
               a, b);
  }

  edeg[i] = (edeg[i] - pa) + pb;
  edeg[va] = (edeg[va] - pa) + pb;
  edeg[j] = (edeg[j] + pa) - pb;
  edeg[vb] = (edeg[vb] + pa) - pb;

  entry_a = WeightedNeighbour{pb, vb};
  entry_b = WeightedNeighbour{pa, va};
  std::swap(row_va[x], row_vb[y]);
  return SwapAttempt::kSwapped;
}

void shuffle_species_graph(RandomSource& random, int protein_counts, NetworkTables& net, NetworkStats& stats, int l) {
  const int m = net.interaction_counts[l];
  if (m > 0) {
    const std::int64_t allowance = kRejectionAllowance + 100 * static_cast<std::int64_t>(m);
    std::int64_t rejected = 0;
    int swaps = 0;
    while (swaps < m) {
      if (try_species_swap(random, protein_counts, net, stats, l) == SwapAttempt::kSwapped) {
        ++swaps;
        rejected = 0;
      } else if (++rejected >= allowance) {
        fatal_error(kExitStop, "Can't randomize the network of species %d: no admissible swap found\n", l);
      }
    }
  }
  sort_neighbour_rows(net.neighbour_rows[l], net.protein_degrees[l].data(), protein_counts);
}

std::unique_ptr<RandomisedData> randomised_copy(int species_count, const HomologTables& hom, const NetworkTables& net,
                                                const NetworkStats& stats, const AlignmentGraph& graph) {
  auto data = std::make_unique<RandomisedData>();
  data->hom.homologs = hom.homologs;
  data->hom.vertex_count = hom.vertex_count;
  data->net = net;
  data->stats = stats;
  if (species_count == 1) data->graph = graph;
  return data;
}

void shuffle_graphs(RandomSource& random, const RandomisedTables& tables, bool first) {
  const int vertex_count = tables.hom.vertex_count;
  const int species_count = tables.species_count;
  const std::int64_t exchanges = static_cast<std::int64_t>(vertex_count) * (first ? 1000 : 100);
  for (int l = 0; l < species_count; ++l) shuffle_species_graph(random, tables.names.protein_counts[l], tables.net, tables.stats, l);
  if (species_count == 1) return;

  // The exchanges on a compact copy of the vertices' proteins (the vertex
  // records are far apart), drawing from the run's stream without a virtual
  // call when it is one.
  auto& homologs = tables.hom.homologs;
  std::vector<int> proteins(static_cast<std::size_t>(vertex_count) * static_cast<std::size_t>(species_count));
  for (int v = 0; v < vertex_count; ++v) {
    for (int l = 0; l < species_count; ++l) proteins[static_cast<std::size_t>(v * species_count + l)] = homologs[v].protein_index[l];
  }
  if (auto* stream = dynamic_cast<Random48*>(&random)) {
    exchange_proteins(*stream, proteins, vertex_count, species_count, exchanges);
  } else {
    exchange_proteins(random, proteins, vertex_count, species_count, exchanges);
  }
  for (int v = 0; v < vertex_count; ++v) {
    for (int l = 0; l < species_count; ++l) homologs[v].protein_index[l] = proteins[static_cast<std::size_t>(v * species_count + l)];
  }
  build_alignment_graph(InputView{species_count, tables.names, tables.hom, tables.net}, tables.graph, tables.threads);
}

}  // namespace pg
