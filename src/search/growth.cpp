#include "search/growth.h"

#include <algorithm>

#include "search/growth_impl.h"

namespace pg {

namespace {

struct TabledWeight {
  const PairWeights& weights;
  double operator()(int a, int b, int l) const { return weights.weight(a, b, l); }
  const PairWeights& table() const { return weights; }
};

}  // namespace

void GrowthScratch::fit(const GrowthInput& in) {
  for (int l = 0; l < kSpeciesSlots; ++l) {
    const auto genes = static_cast<std::size_t>(in.n_genes[l]);
    if (present[l].size() < genes) present[l].resize(genes, 0);
    if (partner_marks[l].size() < genes) partner_marks[l].resize(genes, 0);
  }
  const auto vertices = static_cast<std::size_t>(in.hom.h_num);
  if (member_marks.size() < vertices) {
    member_marks.resize(vertices, 0);
    adjacent.resize(vertices, 0);
    candidate_at.resize(vertices, -1);
  }
}

void Neighbourhood::mark(const AlignmentGraph& graph, int h_num, int root) {
  const auto vertices = static_cast<std::size_t>(h_num);
  if (hop1_marks.size() < vertices) {
    hop1_marks.resize(vertices, 0);
    hop2_marks.resize(vertices, 0);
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
  set(hop1_marks, hop1, root);
  set(hop2_marks, hop2, root);
  const int* neighbours = graph.neighbours(root);
  for (int k = 0; k < graph.degree(root); ++k) {
    const int u = neighbours[k];
    set(hop1_marks, hop1, u);
    set(hop2_marks, hop2, u);
    const int* second = graph.neighbours(u);
    for (int m = 0; m < graph.degree(u); ++m) set(hop2_marks, hop2, second[m]);
  }
  std::sort(hop1.begin(), hop1.end());  // the seed path takes the first of equal gains
}

GrowthResult find_heaviest(const GrowthInput& in, const PairWeights& weights, GrowthScratch& scratch, int root) {
  return find_heaviest_with(in, TabledWeight{weights}, scratch, root);
}

}  // namespace pg
