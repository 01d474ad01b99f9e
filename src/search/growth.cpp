#include "search/growth.h"

#include <algorithm>

#include "graph/scoring.h"
#include "search/growth_impl.h"

namespace pg {

namespace {

// compute_vp_weight through the root's cache: the networks do not change
// during a search pass, so a cached weight is the very value computed again.
struct VpWeight {
  const RunContext& ctx;
  PairWeightCache& cache;
  double operator()(int a, int b, int l) const {
    if (a == b) return 0.0;
    if (const double* known = cache.find(a, b, l)) return *known;
    const double weight = compute_vp_weight(ctx, a, b, l);
    cache.insert(a, b, l, weight);
    return weight;
  }
};

void adjust_adjacent(const RunContext& ctx, GrowthState& state, int v, int delta) {
  const auto& list = ctx.graph.G[static_cast<std::size_t>(v)];
  const int degree = ctx.graph.degG[static_cast<std::size_t>(v)];
  for (int k = 0; k < degree; ++k) {
    state.adjacent[static_cast<std::size_t>(list[static_cast<std::size_t>(k)])] += delta;
  }
}

}  // namespace

void GrowthState::fit(int h_num, const int* n_genes) {
  for (int l = 0; l < kSpeciesSlots; ++l) {
    if (present[l].size() < static_cast<std::size_t>(n_genes[l])) present[l].resize(static_cast<std::size_t>(n_genes[l]), 0);
  }
  if (member_marks.size() < static_cast<std::size_t>(h_num)) {
    member_marks.resize(static_cast<std::size_t>(h_num), 0);
    adjacent.resize(static_cast<std::size_t>(h_num), 0);
  }
}

void Neighbourhood::mark(const RunContext& ctx, int root) {
  const auto h_num = static_cast<std::size_t>(ctx.input.hom.h_num);
  if (hop1_marks.size() < h_num) {
    hop1_marks.resize(h_num, 0);
    hop2_marks.resize(h_num, 0);
  }
  for (int v : hop1) hop1_marks[static_cast<std::size_t>(v)] = 0;
  for (int v : hop2) hop2_marks[static_cast<std::size_t>(v)] = 0;
  hop1.clear();
  hop2.clear();
  auto set = [](std::vector<unsigned char>& marks, std::vector<int>& list, int v) {
    if (marks[static_cast<std::size_t>(v)] == 0) {
      marks[static_cast<std::size_t>(v)] = 1;
      list.push_back(v);
    }
  };
  const GraphData& g = ctx.graph;
  set(hop1_marks, hop1, root);
  set(hop2_marks, hop2, root);
  const auto& neighbours = g.G[static_cast<std::size_t>(root)];
  for (int k = 0; k < g.degG[static_cast<std::size_t>(root)]; ++k) {
    const int u = neighbours[static_cast<std::size_t>(k)];
    set(hop1_marks, hop1, u);
    set(hop2_marks, hop2, u);
    const auto& second = g.G[static_cast<std::size_t>(u)];
    for (int m = 0; m < g.degG[static_cast<std::size_t>(u)]; ++m) {
      set(hop2_marks, hop2, second[static_cast<std::size_t>(m)]);
    }
  }
  std::sort(hop1.begin(), hop1.end());
  std::sort(hop2.begin(), hop2.end());
}

void add_member(const RunContext& ctx, GrowthState& state, int v, unsigned char mark) {
  state.member_marks[static_cast<std::size_t>(v)] = mark;
  state.members.insert(std::lower_bound(state.members.begin(), state.members.end(), v), v);
  for (int l = 0; l < ctx.params.KS; ++l) {
    ++state.present[l][static_cast<std::size_t>(growth_detail::protein(ctx, v, l))];
  }
  adjust_adjacent(ctx, state, v, 1);
  ++state.size;
}

void remove_member(const RunContext& ctx, GrowthState& state, int v) {
  state.member_marks[static_cast<std::size_t>(v)] = 0;
  state.members.erase(std::lower_bound(state.members.begin(), state.members.end(), v));
  for (int l = 0; l < ctx.params.KS; ++l) {
    --state.present[l][static_cast<std::size_t>(growth_detail::protein(ctx, v, l))];
  }
  adjust_adjacent(ctx, state, v, -1);
  --state.size;
}

void clear_members(const RunContext& ctx, GrowthState& state) {
  while (!state.members.empty()) remove_member(ctx, state, state.members.back());
}

const double* PairWeightCache::find(int a, int b, int l) const {
  if (keys_.empty()) return nullptr;
  const std::uint64_t k = key(a, b, l) + 1;
  const std::size_t mask = keys_.size() - 1;
  for (std::size_t at = slot_of(k, mask);; at = (at + 1) & mask) {
    if (keys_[at] == k) return &values_[at];
    if (keys_[at] == 0) return nullptr;
  }
}

void PairWeightCache::insert(int a, int b, int l, double weight) {
  if (2 * (used_.size() + 1) > keys_.size()) grow();
  const std::uint64_t k = key(a, b, l) + 1;
  const std::size_t mask = keys_.size() - 1;
  std::size_t at = slot_of(k, mask);
  while (keys_[at] != 0) at = (at + 1) & mask;
  keys_[at] = k;
  values_[at] = weight;
  used_.push_back(at);
}

void PairWeightCache::grow() {
  std::vector<std::uint64_t> old_keys(keys_.empty() ? 4096 : 2 * keys_.size(), 0);
  std::vector<double> old_values(old_keys.size(), 0.0);
  old_keys.swap(keys_);
  old_values.swap(values_);
  std::vector<std::size_t> old_used;
  old_used.swap(used_);
  const std::size_t mask = keys_.size() - 1;
  for (std::size_t at : old_used) {
    std::size_t to = slot_of(old_keys[at], mask);
    while (keys_[to] != 0) to = (to + 1) & mask;
    keys_[to] = old_keys[at];
    values_[to] = old_values[at];
    used_.push_back(to);
  }
}

void PairWeightCache::clear() {
  for (std::size_t at : used_) keys_[at] = 0;
  used_.clear();
}

double w_addition(const RunContext& ctx, const GrowthState& state, int j) {
  return w_addition_with(ctx, state, j, [&ctx](int a, int b, int l) { return compute_vp_weight(ctx, a, b, l); });
}

double compute_sgw(const RunContext& ctx, const GrowthState& state) {
  return compute_sgw_with(ctx, state, [&ctx](int a, int b, int l) { return compute_vp_weight(ctx, a, b, l); });
}

int find_heaviest(RunContext& ctx, const Neighbourhood& hood, SolutionRecord* results, double* weights,
                  int root, int i_call) {
  ctx.search.weights.clear();
  return find_heaviest_with(ctx, hood, results, weights, root, i_call, VpWeight{ctx, ctx.search.weights});
}

}  // namespace pg
