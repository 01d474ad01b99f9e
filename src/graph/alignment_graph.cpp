#include "graph/alignment_graph.h"

#include <algorithm>

#include "common/limits.h"
#include "common/ordered_chunks.h"
#include "graph/scoring.h"

namespace pg {

namespace {

constexpr double kEdgeThreshold = 0.01;

void append_neighbour(AlignmentGraph& g, int v, int neighbour) {
  const auto at = static_cast<std::size_t>(v);
  if (g.degG[at] == g.Gmem[at]) {
    g.Gmem[at] += kGGrow;
    g.G[at].resize(static_cast<std::size_t>(g.Gmem[at]));
  }
  g.G[at][static_cast<std::size_t>(g.degG[at])] = neighbour;
  ++g.degG[at];
}

// The pairs of a chunk of vertices u: each u's edges to later vertices, and
// the graph file's lines of its pairs.
struct PairChunk {
  std::vector<int> edge_count;  // per u of the chunk
  std::vector<int> edge_to;     // the later ends, u after u
  std::string sif;
};

constexpr int kPairChunk = 64;

// The pair loop over the candidates, in the order of the loop over all
// pairs, on `threads` threads: the chunks of vertices are taken over in
// order, so the lists and the graph file are those of one thread. Returns
// the number of edges.
int connect_pairs(const InputView& in, AlignmentGraph& g, GraphFileSink* sif, int threads) {
  const PairCandidates candidates(in);
  const int h_num = in.hom.h_num;
  int edges = 0;
  ordered_chunks(
      (h_num + kPairChunk - 1) / kPairChunk, threads, [] { return std::vector<int>(); },
      [&](int c, std::vector<int>& partners) {
        PairChunk chunk;
        const int last = std::min(h_num, (c + 1) * kPairChunk);
        for (int u = c * kPairChunk; u < last; ++u) {
          candidates.of(u, partners);
          int count = 0;
          for (int v : partners) {
            if (is_edge(in, u, v)) {
              chunk.edge_to.push_back(v);
              ++count;
            }
            if (sif != nullptr && is_interaction(in, u, v)) sif->format_pair(in, u, v, chunk.sif);
          }
          chunk.edge_count.push_back(count);
        }
        return chunk;
      },
      [&](int c, PairChunk&& chunk) {
        std::size_t next = 0;
        for (std::size_t k = 0; k < chunk.edge_count.size(); ++k) {
          const int u = c * kPairChunk + static_cast<int>(k);
          for (int e = 0; e < chunk.edge_count[k]; ++e) {
            const int v = chunk.edge_to[next++];
            append_neighbour(g, u, v);
            append_neighbour(g, v, u);
            ++edges;
          }
        }
        if (sif != nullptr) sif->write(chunk.sif);
        return true;
      });
  return edges;
}

// Empty lists for every vertex, keeping the storage of earlier constructions.
void reset_lists(int h_num, AlignmentGraph& g) {
  const auto count = static_cast<std::size_t>(h_num);
  std::fill(g.degG.begin(), g.degG.end(), 0);
  if (g.G.size() < count) {
    g.G.resize(count);
    g.degG.resize(count, 0);
    g.Gmem.resize(count, 0);
  }
  for (std::size_t v = 0; v < count; ++v) {
    if (g.Gmem[v] == 0) {
      g.G[v].resize(kGGrow);
      g.Gmem[v] = kGGrow;
    }
  }
}

}  // namespace

PairCandidates::PairCandidates(const InputView& in) : in_(in) {
  for (int l = 0; l < in.ks; ++l) {
    by_protein_[l] = KeyIndex(in.names.n_genes[l], in.hom.h_num,
                              [&](int v, auto emit) { emit(in.hom.protein(v, l)); });
  }
}

void PairCandidates::of(int u, std::vector<int>& out) const {
  out.clear();
  for (int l = 0; l < in_.ks; ++l) {
    const int a = in_.hom.protein(u, l);
    const auto& row = in_.net.row(a, l);
    const int length = in_.net.degree(a, l);
    for (int k = 0; k < length; ++k) {
      const auto group = by_protein_[l].of(row[static_cast<std::size_t>(k)].gene);
      out.insert(out.end(), std::upper_bound(group.begin(), group.end(), u), group.end());
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

int pair_distance(const InputView& in, int u, int v, int l, double* probability) {
  const int a = in.hom.protein(u, l);
  const int b = in.hom.protein(v, l);
  *probability = 0.0;
  if (a == b) return kSameProtein;
  if (const single_weight_s* entry = listed_entry(in.net, a, b, l)) {
    *probability = entry->weight;
    return kDirect;
  }
  const int deg_a = in.net.degree(a, l);
  const int deg_b = in.net.degree(b, l);
  const auto& row_a = in.net.row(a, l);
  const auto& row_b = in.net.row(b, l);
  double product = 1;
  bool shared = false;
  int i = 0;
  int j = 0;
  while (i < deg_a && j < deg_b) {
    const single_weight_s& ea = row_a[static_cast<std::size_t>(i)];
    const single_weight_s& eb = row_b[static_cast<std::size_t>(j)];
    if (ea.gene < eb.gene) {
      ++i;
    } else if (eb.gene < ea.gene) {
      ++j;
    } else {
      product *= 1 - ea.weight * eb.weight;
      shared = true;
      ++i;
      ++j;
    }
  }
  if (!shared) return kUnrelated;
  *probability = 1 - product;
  return kDistanceTwo;
}

bool is_edge(const InputView& in, int u, int v) {
  if (u == v) return false;
  const int ks = in.ks;
  int same = 0;
  int direct = 0;
  int distance_two = 0;
  for (int l = 0; l < ks; ++l) {
    if (in.net.degree(in.hom.protein(u, l), l) == 0 || in.net.degree(in.hom.protein(v, l), l) == 0) return false;
    double probability = 0.0;
    switch (pair_distance(in, u, v, l, &probability)) {
      case kSameProtein:
        ++same;
        break;
      case kDirect:
        if (probability >= kEdgeThreshold) ++direct;
        break;
      case kDistanceTwo:
        if (ks != 1 && probability >= kEdgeThreshold) ++distance_two;
        break;
      default:
        break;
    }
  }
  return direct >= 1 && direct + distance_two + same >= ks;
}

bool is_interaction(const InputView& in, int u, int v) {
  for (int l = 0; l < in.ks; ++l) {
    const int a = in.hom.protein(u, l);
    const int b = in.hom.protein(v, l);
    if (a == b || in.net.degree(a, l) == 0 || in.net.degree(b, l) == 0) continue;
    if (listed_entry(in.net, a, b, l) != nullptr) return true;
  }
  return false;
}

GraphSummary build_graph(int ks, const NameTables& names, const HomologTables& hom, NetworkTables& net,
                         NetworkStats& stats, AlignmentGraph& graph, GraphFileSink* sif, int threads) {
  GraphSummary summary;
  for (auto& degrees : stats.edegS) std::fill(degrees.begin(), degrees.end(), 0.0);
  for (int l = 0; l < ks; ++l) summary.expected_interactions[l] = network_statistics(names.n_genes[l], net, stats, l);

  const InputView in{ks, names, hom, net};
  reset_lists(hom.h_num, graph);
  summary.edges = connect_pairs(in, graph, sif, threads);

  std::vector<char> marked[kSpeciesSlots];
  for (int l = 0; l < ks; ++l) marked[l].assign(static_cast<std::size_t>(names.n_genes[l]), 0);
  graph.real_h_num = 0;
  for (int v = 0; v < hom.h_num; ++v) {
    if (graph.degree(v) <= 0) continue;
    ++graph.real_h_num;
    for (int l = 0; l < ks; ++l) marked[l][static_cast<std::size_t>(hom.protein(v, l))] = 1;
  }
  summary.vertices = graph.real_h_num;
  for (int l = 0; l < ks; ++l) {
    summary.proteins[l] = static_cast<int>(std::count(marked[l].begin(), marked[l].end(), 1));
  }
  return summary;
}

void build_G(const InputView& in, AlignmentGraph& graph, int threads) {
  reset_lists(in.hom.h_num, graph);
  connect_pairs(in, graph, nullptr, threads);
}

}  // namespace pg
