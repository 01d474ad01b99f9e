#include "search/growth.h"

#include <algorithm>

#include "graph/scoring.h"
#include "search/growth_impl.h"

namespace pg {

namespace {

struct VpWeight {
  const RunContext& ctx;
  double operator()(int a, int b, int l) const { return compute_vp_weight(ctx, a, b, l); }
};

}  // namespace

void GrowthState::fit(int h_num, const int* n_genes) {
  for (int l = 0; l < kSpeciesSlots; ++l) {
    if (present[l].size() < static_cast<std::size_t>(n_genes[l])) present[l].resize(static_cast<std::size_t>(n_genes[l]), 0);
  }
  const auto vertices = static_cast<std::size_t>(h_num);
  if (member_marks.size() < vertices) {
    member_marks.resize(vertices, 0);
    adjacent.resize(vertices, 0);
    candidate_at.resize(vertices, -1);
    local.resize(vertices, 0);
    column.resize(vertices, -1);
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

double w_addition(const RunContext& ctx, const GrowthState& state, int j) {
  return w_addition_with(ctx, state, j, [&ctx](int v, int i, int l) {
    return compute_vp_weight(ctx, growth_detail::protein(ctx, v, l), growth_detail::protein(ctx, i, l), l);
  });
}

double compute_sgw(const RunContext& ctx, const GrowthState& state) {
  return compute_sgw_with(ctx, state, VpWeight{ctx});
}

int find_heaviest(RunContext& ctx, const Neighbourhood& hood, SolutionRecord* results, double* weights,
                  int root, int i_call) {
  return find_heaviest_with(ctx, hood, results, weights, root, i_call, VpWeight{ctx});
}

}  // namespace pg
