#include "graph/alignment_graph.h"

#include <algorithm>
#include <cstdio>

#include "common/fatal.h"
#include "common/limits.h"
#include "graph/scoring.h"

namespace pg {

namespace {

constexpr double kEdgeThreshold = 0.01;

int protein(const RunContext& ctx, int v, int l) {
  return ctx.input.hom.homologs[static_cast<std::size_t>(v)].ind[l];
}

int degree(const RunContext& ctx, int p, int l) {
  return ctx.input.net.degS[l][static_cast<std::size_t>(p)];
}

void append_neighbour(RunContext& ctx, int v, int neighbour) {
  GraphData& g = ctx.graph;
  const auto at = static_cast<std::size_t>(v);
  if (g.degG[at] == g.Gmem[at]) {
    g.Gmem[at] += kGGrow;
    g.G[at].resize(static_cast<std::size_t>(g.Gmem[at]));
  }
  g.G[at][static_cast<std::size_t>(g.degG[at])] = neighbour;
  ++g.degG[at];
}

void write_sif_line(const RunContext& ctx, std::FILE* file, int u, int v) {
  const int ks = ctx.params.KS;
  const hom_s& hu = ctx.input.hom.homologs[static_cast<std::size_t>(u)];
  const hom_s& hv = ctx.input.hom.homologs[static_cast<std::size_t>(v)];
  for (int l = 0; l < ks - 1; ++l) std::fprintf(file, "%s|", hu.names[l].c_str());
  std::fprintf(file, "%s ", hu.names[ks - 1].c_str());
  if (ks == 1) {
    std::fputs("1", file);
  } else {
    double probability = 0.0;
    for (int l = 0; l < ks; ++l) std::fprintf(file, "%d", pair_distance(ctx, u, v, l, &probability));
  }
  std::fprintf(file, " %s", hv.names[0].c_str());
  for (int l = 1; l < ks; ++l) std::fprintf(file, "|%s", hv.names[l].c_str());
  std::fputs("\n", file);
}

// The pair loop over the candidates, in the order of the loop over all pairs.
void connect_pairs(RunContext& ctx, std::FILE* sif, int* edges) {
  const PairCandidates candidates(ctx);
  std::vector<int> partners;
  for (int u = 0; u < ctx.input.hom.h_num; ++u) {
    candidates.of(u, partners);
    for (int v : partners) {
      if (is_edge(ctx, u, v)) {
        append_neighbour(ctx, u, v);
        append_neighbour(ctx, v, u);
        if (edges != nullptr) ++*edges;
      }
      if (sif != nullptr && is_interaction(ctx, u, v)) write_sif_line(ctx, sif, u, v);
    }
  }
}

void ensure_storage(RunContext& ctx) {
  GraphData& g = ctx.graph;
  const auto h_num = static_cast<std::size_t>(ctx.input.hom.h_num);
  if (g.G.size() < h_num) {
    g.G.resize(h_num);
    g.degG.resize(h_num, 0);
    g.Gmem.resize(h_num, 0);
  }
  for (std::size_t v = 0; v < h_num; ++v) {
    if (g.Gmem[v] == 0) {
      g.G[v].resize(kGGrow);
      g.Gmem[v] = kGGrow;
    }
  }
}

}  // namespace

PairCandidates::PairCandidates(const RunContext& ctx) : ctx_(ctx) {
  const int h_num = ctx.input.hom.h_num;
  for (int l = 0; l < ctx.params.KS; ++l) {
    const int n = ctx.input.names.n_genes[l];
    std::vector<int>& start = start_[l];
    start.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int v = 0; v < h_num; ++v) ++start[static_cast<std::size_t>(protein(ctx, v, l)) + 1];
    for (int p = 0; p < n; ++p) start[static_cast<std::size_t>(p) + 1] += start[static_cast<std::size_t>(p)];
    vertices_[l].assign(static_cast<std::size_t>(h_num), 0);
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int v = 0; v < h_num; ++v) {
      vertices_[l][static_cast<std::size_t>(fill[static_cast<std::size_t>(protein(ctx, v, l))]++)] = v;
    }
  }
}

void PairCandidates::of(int u, std::vector<int>& out) const {
  out.clear();
  for (int l = 0; l < ctx_.params.KS; ++l) {
    const int a = protein(ctx_, u, l);
    const auto& row = ctx_.input.net.s_graph[l][static_cast<std::size_t>(a)];
    const int length = degree(ctx_, a, l);
    for (int k = 0; k < length; ++k) {
      const auto q = static_cast<std::size_t>(row[static_cast<std::size_t>(k)].gene);
      const auto& group = vertices_[l];
      auto first = group.begin() + start_[l][q];
      auto last = group.begin() + start_[l][q + 1];
      for (auto it = std::upper_bound(first, last, u); it != last; ++it) out.push_back(*it);
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

int pair_distance(const RunContext& ctx, int u, int v, int l, double* probability) {
  const int a = protein(ctx, u, l);
  const int b = protein(ctx, v, l);
  *probability = 0.0;
  if (a == b) return kSameProtein;
  const NetworkTables& net = ctx.input.net;
  const int deg_a = degree(ctx, a, l);
  const int deg_b = degree(ctx, b, l);
  const int owner = deg_a <= deg_b ? a : b;
  const int other = deg_a <= deg_b ? b : a;
  const auto& owner_row = net.s_graph[l][static_cast<std::size_t>(owner)];
  const int at = find_in_row(owner_row, std::min(deg_a, deg_b), other);
  if (at >= 0) {
    *probability = owner_row[static_cast<std::size_t>(at)].weight;
    return kDirect;
  }
  const auto& row_a = net.s_graph[l][static_cast<std::size_t>(a)];
  const auto& row_b = net.s_graph[l][static_cast<std::size_t>(b)];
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

bool is_edge(const RunContext& ctx, int u, int v) {
  if (u == v) return false;
  const int ks = ctx.params.KS;
  int same = 0;
  int direct = 0;
  int distance_two = 0;
  for (int l = 0; l < ks; ++l) {
    if (degree(ctx, protein(ctx, u, l), l) == 0 || degree(ctx, protein(ctx, v, l), l) == 0) return false;
    double probability = 0.0;
    switch (pair_distance(ctx, u, v, l, &probability)) {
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

bool is_interaction(const RunContext& ctx, int u, int v) {
  for (int l = 0; l < ctx.params.KS; ++l) {
    const int a = protein(ctx, u, l);
    const int b = protein(ctx, v, l);
    const int deg_a = degree(ctx, a, l);
    const int deg_b = degree(ctx, b, l);
    if (a == b || deg_a == 0 || deg_b == 0) continue;
    const int owner = deg_a <= deg_b ? a : b;
    const int other = deg_a <= deg_b ? b : a;
    if (find_in_row(ctx.input.net.s_graph[l][static_cast<std::size_t>(owner)], std::min(deg_a, deg_b), other) >= 0) {
      return true;
    }
  }
  return false;
}

void build_graph(RunContext& ctx, const std::string& prefix) {
  std::FILE* sif = nullptr;
  const std::string file_name = prefix + "-graph.sif";
  if (ctx.run.simulation == 0) {
    sif = std::fopen(file_name.c_str(), "w");
    if (sif == nullptr) fatal_exit(kExitFile, "\n--\nERROR: Can't open file: %s\n", file_name.c_str());
  }
  GraphData& g = ctx.graph;
  std::fill(g.degG.begin(), g.degG.end(), 0);
  for (auto& degrees : g.edegS) std::fill(degrees.begin(), degrees.end(), 0.0);
  for (int l = 0; l < ctx.params.KS; ++l) network_statistics(ctx, l);

  ensure_storage(ctx);
  int edges = 0;
  connect_pairs(ctx, sif, &edges);
  if (sif != nullptr) {
    const bool failed = std::ferror(sif) != 0;
    if (std::fclose(sif) != 0 || failed) {
      fatal_exit(kExitFile, "\n--\nERROR: Can't write file: %s\n", file_name.c_str());
    }
  }

  const int h_num = ctx.input.hom.h_num;
  std::vector<char> marked[kSpeciesSlots];
  for (int l = 0; l < ctx.params.KS; ++l) marked[l].assign(static_cast<std::size_t>(ctx.input.names.n_genes[l]), 0);
  g.real_h_num = 0;
  for (int v = 0; v < h_num; ++v) {
    if (g.degG[static_cast<std::size_t>(v)] <= 0) continue;
    ++g.real_h_num;
    for (int l = 0; l < ctx.params.KS; ++l) marked[l][static_cast<std::size_t>(protein(ctx, v, l))] = 1;
  }
  std::printf("Finished building graph on %d edges, %d vertices\n", edges, g.real_h_num);
  for (int l = 0; l < ctx.params.KS; ++l) {
    std::printf("%d: #distinct proteins in graph = %d\n", l,
                static_cast<int>(std::count(marked[l].begin(), marked[l].end(), 1)));
  }
  std::fflush(stdout);
}

void build_G(RunContext& ctx) {
  std::fill(ctx.graph.degG.begin(), ctx.graph.degG.end(), 0);
  ensure_storage(ctx);
  connect_pairs(ctx, nullptr, nullptr);
}

}  // namespace pg
