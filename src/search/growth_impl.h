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

// The weight of the pair (protein of j, protein of i) in species l, from the
// root's columns: computed once per root, j within two hops of the root.
template <class Weight>
class Terms {
 public:
  Terms(const RunContext& ctx, GrowthState& state, const Neighbourhood& hood, const Weight& weight)
      : ctx_(ctx), state_(state), weight_(weight), ks_(ctx.params.KS),
        entries_(hood.hop2.size() * static_cast<std::size_t>(ctx.params.KS)) {
    if (++state.stamp == 0) {  // stamps wrapped around: forget every entry
      for (auto& stamps : state.filled) std::fill(stamps.begin(), stamps.end(), 0u);
      state.stamp = 1;
    }
    for (std::size_t k = 0; k < hood.hop2.size(); ++k) state.local[static_cast<std::size_t>(hood.hop2[k])] = static_cast<int>(k);
  }
  ~Terms() {
    for (int v : state_.columned) state_.column[static_cast<std::size_t>(v)] = -1;
    state_.columned.clear();
  }
  Terms(const Terms&) = delete;
  Terms& operator=(const Terms&) = delete;

  double operator()(int j, int i, int l) {
    int c = state_.column[static_cast<std::size_t>(i)];
    if (c < 0) c = open_column(i);
    const std::size_t at = static_cast<std::size_t>(state_.local[static_cast<std::size_t>(j)]) * static_cast<std::size_t>(ks_) +
                           static_cast<std::size_t>(l);
    double& value = state_.terms[static_cast<std::size_t>(c)][at];
    std::uint32_t& filled = state_.filled[static_cast<std::size_t>(c)][at];
    if (filled != state_.stamp) {
      value = weight_(protein(ctx_, j, l), protein(ctx_, i, l), l);
      filled = state_.stamp;
    }
    return value;
  }

 private:
  int open_column(int i) {
    const int c = static_cast<int>(state_.columned.size());
    state_.column[static_cast<std::size_t>(i)] = c;
    state_.columned.push_back(i);
    if (state_.terms.size() <= static_cast<std::size_t>(c)) {
      state_.terms.emplace_back();
      state_.filled.emplace_back();
    }
    if (state_.terms[static_cast<std::size_t>(c)].size() < entries_) {
      state_.terms[static_cast<std::size_t>(c)].resize(entries_);
      state_.filled[static_cast<std::size_t>(c)].resize(entries_, 0u);
    }
    return c;
  }

  const RunContext& ctx_;
  GrowthState& state_;
  const Weight& weight_;
  int ks_;
  std::size_t entries_;
};

inline void add_candidate(GrowthState& state, int v) {
  int& at = state.candidate_at[static_cast<std::size_t>(v)];
  if (at >= 0) return;
  at = static_cast<int>(state.candidates.size());
  state.candidates.push_back(v);
}

inline void remove_candidate(GrowthState& state, int v) {
  int& at = state.candidate_at[static_cast<std::size_t>(v)];
  if (at < 0) return;
  const int last = state.candidates.back();
  state.candidates[static_cast<std::size_t>(at)] = last;
  state.candidate_at[static_cast<std::size_t>(last)] = at;
  state.candidates.pop_back();
  at = -1;
}

// v joins the members with the given mark (1 grown, 2 seed).
inline void join(const RunContext& ctx, GrowthState& state, const Neighbourhood& hood, int v, unsigned char mark) {
  state.member_marks[static_cast<std::size_t>(v)] = mark;
  state.members.insert(std::lower_bound(state.members.begin(), state.members.end(), v), v);
  for (int l = 0; l < ctx.params.KS; ++l) ++state.present[l][static_cast<std::size_t>(protein(ctx, v, l))];
  ++state.size;
  if (mark == 2) remove_candidate(state, v);
  const auto& list = ctx.graph.G[static_cast<std::size_t>(v)];
  const int degree = ctx.graph.degG[static_cast<std::size_t>(v)];
  for (int k = 0; k < degree; ++k) {
    const int x = list[static_cast<std::size_t>(k)];
    if (++state.adjacent[static_cast<std::size_t>(x)] == 1 && hood.hop2_marks[static_cast<std::size_t>(x)] != 0 &&
        state.member_marks[static_cast<std::size_t>(x)] == 0) {
      add_candidate(state, x);
    }
  }
}

// A grown member leaves; it stays a candidate while a member lists it.
inline void leave(const RunContext& ctx, GrowthState& state, int v) {
  state.member_marks[static_cast<std::size_t>(v)] = 0;
  state.members.erase(std::lower_bound(state.members.begin(), state.members.end(), v));
  for (int l = 0; l < ctx.params.KS; ++l) --state.present[l][static_cast<std::size_t>(protein(ctx, v, l))];
  --state.size;
  const auto& list = ctx.graph.G[static_cast<std::size_t>(v)];
  const int degree = ctx.graph.degG[static_cast<std::size_t>(v)];
  for (int k = 0; k < degree; ++k) {
    const int x = list[static_cast<std::size_t>(k)];
    if (--state.adjacent[static_cast<std::size_t>(x)] == 0 && state.member_marks[static_cast<std::size_t>(x)] == 0) {
      remove_candidate(state, x);
    }
  }
  if (state.adjacent[static_cast<std::size_t>(v)] == 0) remove_candidate(state, v);
}

inline void leave_all(const RunContext& ctx, GrowthState& state) {
  for (int v : state.members) {
    state.member_marks[static_cast<std::size_t>(v)] = 0;
    for (int l = 0; l < ctx.params.KS; ++l) --state.present[l][static_cast<std::size_t>(protein(ctx, v, l))];
    const auto& list = ctx.graph.G[static_cast<std::size_t>(v)];
    const int degree = ctx.graph.degG[static_cast<std::size_t>(v)];
    for (int k = 0; k < degree; ++k) --state.adjacent[static_cast<std::size_t>(list[static_cast<std::size_t>(k)])];
  }
  state.members.clear();
  state.size = 0;
  for (int v : state.candidates) state.candidate_at[static_cast<std::size_t>(v)] = -1;
  state.candidates.clear();
}

}  // namespace growth_detail

// The gain of moving j; term(j, i, l) is the weight of the pair (protein of j,
// protein of i) in species l.
template <class Term>
double w_addition_with(const RunContext& ctx, const GrowthState& state, int j, Term&& term) {
  using growth_detail::protein;
  const bool member = state.member_marks[static_cast<std::size_t>(j)] != 0;
  bool closed[kSpeciesSlots] = {false, false, false};
  for (int l = 0; l < ctx.params.KS; ++l) {
    const int count = state.present[l][static_cast<std::size_t>(protein(ctx, j, l))];
    closed[l] = member ? count > 1 : count > 0;
  }
  double g = 0;
  for (int i : state.members) {
    if (i == j) continue;
    for (int l = 0; l < ctx.params.KS; ++l) {
      if (closed[l]) continue;
      g += term(j, i, l) / state.present[l][static_cast<std::size_t>(protein(ctx, i, l))];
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
  growth_detail::Terms<Weight> term(ctx, state, hood, weight);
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
          gain += term(j, path[k], l) / present(path[k], l);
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
      if ((kMasks[m] >> position) & 1) growth_detail::join(ctx, state, hood, path[position], 2);
    }
    double h = compute_sgw_with(ctx, state, weight);
    if (h < 0) {
      growth_detail::leave_all(ctx, state);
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
      // The largest gain above 0, the lowest vertex on ties: the choice of a
      // scan in ascending order, made over the candidates in any order.
      int best = -1;
      double best_gain = 0;
      for (int j : state.candidates) {
        if (state.member_marks[static_cast<std::size_t>(j)] == 0 && state.size > kMaxComplex - 1) continue;
        const double gain = w_addition_with(ctx, state, j, term);
        if (gain > best_gain || (gain == best_gain && best >= 0 && j < best)) {
          best_gain = gain;
          best = j;
        }
      }
      if (best < 0) break;
      if (!held.insert(growth_detail::moved_set(state, best)).second) break;
      if (state.member_marks[static_cast<std::size_t>(best)] == 0) {
        growth_detail::join(ctx, state, hood, best, 1);
      } else {
        growth_detail::leave(ctx, state, best);
      }
      h = h + best_gain;
      if (state.size >= kMinComplex && h > t && growth_detail::snapshot_allowed(ctx, state.size, h)) {
        take_snapshot();
      }
    }
    growth_detail::leave_all(ctx, state);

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
