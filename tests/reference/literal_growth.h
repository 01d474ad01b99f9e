// The literal growth: every scan runs over all vertices in ascending order,
// membership is kept in marks only, and the score of a seed sums the weights
// over all protein pairs. The reference for the growth.
#pragma once

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "common/context.h"

namespace pgref {

struct LiteralComplex {
  std::vector<int> members;
  double weight = 0.0;
};

struct LiteralResult {
  std::vector<LiteralComplex> complexes;
  pg::ScoresBySize best{};  // best kept score per size
};

template <class Weight>
struct LiteralGrowth {
  const pg::RunContext& ctx;
  const Weight& weight;
  bool simulation = false;
  std::vector<unsigned char> hop1, hop2, marks;
  std::vector<std::vector<int>> present;

  int prot(int v, int l) const { return ctx.input.hom.homologs[v].protein_index[l]; }

  double w_addition(int j) const {
    const bool member = marks[j] != 0;
    bool closed[3] = {false, false, false};
    for (int l = 0; l < ctx.params.species_count; ++l) {
      closed[l] = member ? present[l][prot(j, l)] > 1 : present[l][prot(j, l)] > 0;
    }
    double g = 0;
    for (int i = 0; i < ctx.input.hom.vertex_count; ++i) {
      if (i == j || marks[i] == 0) continue;
      for (int l = 0; l < ctx.params.species_count; ++l) {
        if (!closed[l]) g += weight(prot(j, l), prot(i, l), l) / present[l][prot(i, l)];
      }
    }
    return member ? -g : g;
  }

  double sgw() const {
    double sum = 0;
    for (int l = 0; l < ctx.params.species_count; ++l) {
      const int n = ctx.input.names.protein_counts[l];
      for (int x = 0; x < n; ++x) {
        for (int y = x + 1; y < n; ++y) {
          if (present[l][x] > 0 && present[l][y] > 0) sum += weight(x, y, l);
        }
      }
    }
    return sum;
  }

  bool listed_by_member(int j) const {
    for (int i = 0; i < ctx.input.hom.vertex_count; ++i) {
      if (marks[i] == 0) continue;
      for (int k = 0; k < ctx.graph.neighbour_counts[i]; ++k) {
        if (ctx.graph.neighbour_lists[i][k] == j) return true;
      }
    }
    return false;
  }

  std::vector<int> member_set() const {
    std::vector<int> set;
    for (int i = 0; i < ctx.input.hom.vertex_count; ++i) {
      if (marks[i] != 0) set.push_back(i);
    }
    return set;
  }

  void move(int v, int delta) {
    for (int l = 0; l < ctx.params.species_count; ++l) present[l][prot(v, l)] += delta;
  }

  void clear_present() {
    present.assign(3, std::vector<int>(ctx.input.names.protein_counts[0] + ctx.input.names.protein_counts[1] + 1, 0));
  }

  LiteralResult run(int root) {
    LiteralResult result;
    const int vertex_count = ctx.input.hom.vertex_count;
    const int species_count = ctx.params.species_count;
    hop1.assign(vertex_count, 0);
    hop2.assign(vertex_count, 0);
    hop1[root] = hop2[root] = 1;
    for (int k = 0; k < ctx.graph.neighbour_counts[root]; ++k) {
      const int u = ctx.graph.neighbour_lists[root][k];
      hop1[u] = hop2[u] = 1;
      for (int m = 0; m < ctx.graph.neighbour_counts[u]; ++m) hop2[ctx.graph.neighbour_lists[u][m]] = 1;
    }
    clear_present();
    int path[4] = {root};
    int length = 1;
    move(root, 1);
    while (length < 4) {
      int best = -1;
      double best_gain = 0;
      for (int j = 0; j < vertex_count; ++j) {
        if (!hop1[j] || std::find(path, path + length, j) != path + length) continue;
        bool free = true;
        for (int l = 0; l < species_count; ++l) free = free && present[l][prot(j, l)] == 0;
        if (!free) continue;
        double gain = 0;
        for (int k = 0; k < length; ++k) {
          for (int l = 0; l < species_count; ++l) gain += weight(prot(j, l), prot(path[k], l), l) / present[l][prot(path[k], l)];
        }
        if (gain > best_gain) {
          best_gain = gain;
          best = j;
        }
      }
      if (best < 0) return result;
      path[length++] = best;
      move(best, 1);
    }
    // Seeds: the path without its third vertex, without its second, whole.
    const std::vector<std::vector<int>> seeds =
        species_count == 1 ? std::vector<std::vector<int>>{{0, 1, 2, 3}}
                : std::vector<std::vector<int>>{{0, 1, 3}, {0, 2, 3}, {0, 1, 2, 3}};
    for (const auto& seed : seeds) {
      clear_present();
      marks.assign(vertex_count, 0);
      int size = 0;
      for (int p : seed) {
        marks[path[p]] = 2;
        move(path[p], 1);
        ++size;
      }
      double h = sgw();
      if (h < 0) continue;
      double t = 0;
      std::vector<int> snapshot;
      auto snap = [&] {
        snapshot = member_set();
        t = h;
        if (h > result.best[size]) result.best[size] = h;
      };
      auto allowed = [&] { return simulation || h >= ctx.thresholds.random_net_th[size]; };
      if (size >= 4 && h > 0 && allowed()) snap();
      std::set<std::vector<int>> held{member_set()};
      while (true) {
        int best = -1;
        double best_gain = 0;
        for (int j = 0; j < vertex_count; ++j) {
          if (!hop2[j] || marks[j] == 2) continue;
          if (!(marks[j] == 1 || (marks[j] == 0 && listed_by_member(j) && size <= 14))) continue;
          const double gain = w_addition(j);
          if (gain > best_gain) {
            best_gain = gain;
            best = j;
          }
        }
        if (best < 0) break;
        const bool adding = marks[best] == 0;
        marks[best] = adding ? 1 : 0;
        if (!held.insert(member_set()).second) {
          marks[best] = adding ? 0 : 1;
          break;
        }
        move(best, adding ? 1 : -1);
        size += adding ? 1 : -1;
        h = h + best_gain;
        if (size >= 4 && h > t && allowed()) snap();
      }
      if (t > 0) result.complexes.push_back({snapshot, t});
    }
    return result;
  }
};

}  // namespace pgref
