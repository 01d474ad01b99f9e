// The literal alignment graph: linear scans of the rows and the loop over all
// pairs of vertices, as the rules are written. The reference for the graph
// construction and the pair weights.
#pragma once

#include <string>
#include <vector>

#include "common/context.h"
#include "graph/scoring.h"
#include "run/views.h"

namespace pgref {

inline int literal_first_match(const pg::RunContext& ctx, int l, int owner, int other) {
  const auto& row = ctx.input.net.neighbour_rows[l][owner];
  for (int k = 0; k < ctx.input.net.protein_degrees[l][owner]; ++k) {
    if (row[k].gene == other) return k;
  }
  return -1;
}

inline double literal_vp_weight(const pg::RunContext& ctx, int a, int b, int l) {
  if (a == b) return 0.0;
  const auto& deg = ctx.input.net.protein_degrees[l];
  const int owner = deg[a] <= deg[b] ? a : b;
  const int other = owner == a ? b : a;
  const int at = literal_first_match(ctx, l, owner, other);
  const double x = at >= 0 ? ctx.input.net.neighbour_rows[l][owner][at].weight : ctx.input.net.unlisted_interaction_probability[l];
  auto round = [](double value) { return static_cast<int>(value + 0.5); };
  return pg::calc_single_weight(pg::scoring_model(ctx), round(ctx.stats.expected_degrees[l][a]), round(ctx.stats.expected_degrees[l][b]), x, l);
}

inline int literal_pair_distance(const pg::RunContext& ctx, int u, int v, int l, double* probability) {
  const int a = ctx.input.hom.homologs[u].protein_index[l];
  const int b = ctx.input.hom.homologs[v].protein_index[l];
  *probability = 0;
  if (a == b) return 0;
  const auto& deg = ctx.input.net.protein_degrees[l];
  const int owner = deg[a] <= deg[b] ? a : b;
  const int other = owner == a ? b : a;
  const int at = literal_first_match(ctx, l, owner, other);
  if (at >= 0) {
    *probability = ctx.input.net.neighbour_rows[l][owner][at].weight;
    return 1;
  }
  const auto& ra = ctx.input.net.neighbour_rows[l][a];
  const auto& rb = ctx.input.net.neighbour_rows[l][b];
  double product = 1;
  bool shared = false;
  for (int i = 0, j = 0; i < deg[a] && j < deg[b];) {
    if (ra[i].gene < rb[j].gene) {
      ++i;
    } else if (rb[j].gene < ra[i].gene) {
      ++j;
    } else {
      product *= 1 - ra[i].weight * rb[j].weight;
      shared = true;
      ++i;
      ++j;
    }
  }
  if (!shared) return 3;
  *probability = 1 - product;
  return 2;
}

inline bool literal_is_edge(const pg::RunContext& ctx, int u, int v) {
  if (u == v) return false;
  int same = 0, direct = 0, two = 0;
  const int species_count = ctx.params.species_count;
  for (int l = 0; l < species_count; ++l) {
    const int a = ctx.input.hom.homologs[u].protein_index[l];
    const int b = ctx.input.hom.homologs[v].protein_index[l];
    if (ctx.input.net.protein_degrees[l][a] == 0 || ctx.input.net.protein_degrees[l][b] == 0) return false;
    double p;
    const int code = literal_pair_distance(ctx, u, v, l, &p);
    if (code == 0) ++same;
    if (code == 1 && p >= 0.01) ++direct;
    if (code == 2 && species_count != 1 && p >= 0.01) ++two;
  }
  return direct >= 1 && direct + two + same >= species_count;
}

inline bool literal_is_interaction(const pg::RunContext& ctx, int u, int v) {
  for (int l = 0; l < ctx.params.species_count; ++l) {
    const int a = ctx.input.hom.homologs[u].protein_index[l];
    const int b = ctx.input.hom.homologs[v].protein_index[l];
    const auto& deg = ctx.input.net.protein_degrees[l];
    if (a == b || deg[a] == 0 || deg[b] == 0) continue;
    const int owner = deg[a] <= deg[b] ? a : b;
    if (literal_first_match(ctx, l, owner, owner == a ? b : a) >= 0) return true;
  }
  return false;
}

struct LiteralGraph {
  std::vector<std::vector<int>> adjacency;
  std::string sif;
  int edges = 0;
};

inline LiteralGraph literal_graph(const pg::RunContext& ctx) {
  LiteralGraph g;
  const int h = ctx.input.hom.vertex_count;
  g.adjacency.resize(h);
  for (int u = 0; u < h; ++u) {
    for (int v = u + 1; v < h; ++v) {
      if (literal_is_edge(ctx, u, v)) {
        g.adjacency[u].push_back(v);
        g.adjacency[v].push_back(u);
        ++g.edges;
      }
      if (literal_is_interaction(ctx, u, v)) {
        const auto& hu = ctx.input.hom.homologs[u];
        const auto& hv = ctx.input.hom.homologs[v];
        const int species_count = ctx.params.species_count;
        for (int l = 0; l < species_count - 1; ++l) g.sif += hu.names[l] + "|";
        g.sif += hu.names[species_count - 1] + " ";
        if (species_count == 1) {
          g.sif += "1";
        } else {
          for (int l = 0; l < species_count; ++l) {
            double p;
            g.sif += std::to_string(literal_pair_distance(ctx, u, v, l, &p));
          }
        }
        g.sif += " " + hv.names[0];
        for (int l = 1; l < species_count; ++l) g.sif += "|" + hv.names[l];
        g.sif += "\n";
      }
    }
  }
  return g;
}

}  // namespace pgref
