// The greedy growth, generic over the pair weight: the run scores pairs with
// compute_vp_weight; tests may score them from a table.
#pragma once

#include <algorithm>
#include <set>
#include <vector>

#include "common/fatal.h"
#include "search/growth.h"
#include "significance/thresholds.h"

namespace pg {
namespace growth_detail {

inline int protein(const RunContext& ctx, int v, int l) {
  return ctx.input.hom.homologs[static_cast<std::size_t>(v)].ind[l];
}

inline int present_of(const GrowthState& state, const RunContext& ctx, int v, int l) {
  return state.present[l][static_cast<std::size_t>(protein(ctx, v, l))];
}

inline bool snapshot_allowed(const RunContext& ctx, int size, double h) {
  return ctx.run.simulation != 0 || h >= ctx.sig.random_net_th[size];
}

// The member set after moving j in or out.
inline std::vector<int> moved_set(const GrowthState& state, int j) {
  std::vector<int> next(state.members);
  auto at = std::lower_bound(next.begin(), next.end(), j);
  if (state.member_marks[static_cast<std::size_t>(j)] != 0) {
    next.erase(at);
  } else {
    next.insert(at, j);
  }
  return next;
}

}  // namespace growth_detail

template <class Weight>
double w_addition_with(const RunContext& ctx, const GrowthState& state, int j, const Weight& weight) {
  using growth_detail::present_of;
  using growth_detail::protein;
  const bool member = state.member_marks[static_cast<std::size_t>(j)] != 0;
  bool closed[kSpeciesSlots] = {false, false, false};
  for (int l = 0; l < ctx.params.KS; ++l) {
    const int count = present_of(state, ctx, j, l);
    closed[l] = member ? count > 1 : count > 0;
  }
  double g = 0;
  for (int i : state.members) {
    if (i == j) continue;
    for (int l = 0; l < ctx.params.KS; ++l) {
      if (closed[l]) continue;
      g += weight(protein(ctx, j, l), protein(ctx, i, l), l) / present_of(state, ctx, i, l);
    }
  }
  return member ? -g : g;
}

template <class Weight>
double compute_sgw_with(const RunContext& ctx, const GrowthState& state, const Weight& weight) {
  double sum = 0;
  int proteins[kMaxComplex + 1];
  for (int l = 0; l < ctx.params.KS; ++l) {
    int n = 0;
    for (int v : state.members) {
      const int p = growth_detail::protein(ctx, v, l);
      if (std::find(proteins, proteins + n, p) == proteins + n) proteins[n++] = p;
    }
    std::sort(proteins, proteins + n);
    for (int x = 0; x < n; ++x) {
      for (int y = x + 1; y < n; ++y) sum += weight(proteins[x], proteins[y], l);
    }
  }
  return sum;
}

template <class Weight>
int find_heaviest_with(RunContext& ctx, const Neighbourhood& hood, SolutionRecord* results, double* weights,
                       int root, int i_call, const Weight& weight) {
  using growth_detail::protein;
  GrowthState& state = ctx.search.growth;
  state.fit(ctx.input.hom.h_num, ctx.input.names.n_genes);
  const int ks = ctx.params.KS;
  const bool simulation = ctx.run.simulation != 0;
  auto present = [&](int v, int l) -> int& {
    return state.present[l][static_cast<std::size_t>(protein(ctx, v, l))];
  };
  int column = 0;
  if (simulation) {
    column = root + (i_call - 1) * kMaxVer;
    PG_CHECK(column >= 0 && column < kSimColumns, "sample column in range");
  }

  // The seed path: the root and three of its neighbours, chosen greedily,
  // sharing no protein with one another.
  int path[4] = {root, -1, -1, -1};
  for (int l = 0; l < ks; ++l) present(root, l) = 1;
  int length = 1;
  while (length < 4) {
    int best = -1;
    double best_gain = 0;
    for (int j : hood.hop1) {
      if (std::find(path, path + length, j) != path + length) continue;
      bool shares = false;
      for (int l = 0; l < ks; ++l) shares = shares || present(j, l) != 0;
      if (shares) continue;
      double gain = 0;
      for (int k = 0; k < length; ++k) {
        for (int l = 0; l < ks; ++l) {
          PG_CHECK(present(j, l) == 0, "present[l][homologs[j].ind[l]] == 0");
          gain += weight(protein(ctx, j, l), protein(ctx, path[k], l), l) / present(path[k], l);
        }
      }
      if (gain > best_gain) {
        best_gain = gain;
        best = j;
      }
    }
    if (best < 0) break;
    path[length++] = best;
    for (int l = 0; l < ks; ++l) ++present(best, l);
  }
  for (int k = 0; k < length; ++k) {
    for (int l = 0; l < ks; ++l) present(path[k], l) = 0;
  }
  if (length < 4) return 0;

  static constexpr int kMasks[3] = {11, 13, 15};
  const int first_mask = ks == 1 ? 2 : 0;
  int n_results = 0;
  for (int m = first_mask; m < 3; ++m) {
    for (int position = 0; position < 4; ++position) {
      if ((kMasks[m] >> position) & 1) add_member(ctx, state, path[position], 2);
    }
    double h = compute_sgw_with(ctx, state, weight);
    if (h < 0) {
      clear_members(ctx, state);
      continue;
    }
    double t = 0;
    SolutionRecord snapshot{};
    int snapshot_count = 0;
    auto take_snapshot = [&]() {
      snapshot_count = static_cast<int>(state.members.size());
      std::copy(state.members.begin(), state.members.end(), snapshot.begin());
      t = h;
      if (simulation) {
        double& cell = sample_cell(ctx.sig, state.size, column);
        if (h > cell) cell = h;
      }
    };
    if (state.size >= kMinComplex && h > 0 && growth_detail::snapshot_allowed(ctx, state.size, h)) {
      take_snapshot();
    }

    // A growth never returns to a member set it has held: on randomised
    // networks the weight of a pair can depend on its order, and a cycle of
    // moves whose gains are all positive would never end.
    std::set<std::vector<int>> held{state.members};
    while (true) {
      int best = -1;
      double best_gain = 0;
      for (int j : hood.hop2) {
        const unsigned char mark = state.member_marks[static_cast<std::size_t>(j)];
        if (mark == 2) continue;
        if (mark == 0 && (state.adjacent[static_cast<std::size_t>(j)] == 0 || state.size > kMaxComplex - 1)) {
          continue;
        }
        const double gain = w_addition_with(ctx, state, j, weight);
        if (gain > best_gain) {
          best_gain = gain;
          best = j;
        }
      }
      if (best < 0) break;
      if (!held.insert(growth_detail::moved_set(state, best)).second) break;
      if (state.member_marks[static_cast<std::size_t>(best)] == 0) {
        add_member(ctx, state, best, 1);
      } else {
        remove_member(ctx, state, best);
      }
      h = h + best_gain;
      if (state.size >= kMinComplex && h > t && growth_detail::snapshot_allowed(ctx, state.size, h)) {
        take_snapshot();
      }
    }
    clear_members(ctx, state);

    if (t > 0) {
      SolutionRecord& result = results[n_results];
      std::copy(snapshot.begin(), snapshot.begin() + snapshot_count, result.begin());
      result[kCountSlot] = snapshot_count;
      weights[n_results] = t;
      ++n_results;
    }
  }
  return n_results;
}

}  // namespace pg
