#include "search/growth.h"

#include <algorithm>

#include "search/growth_impl.h"

namespace pg {

namespace {

struct TabledWeight {
  const PassTables& tables;
  double operator()(int a, int b, int l) const { return tables.weights.weight(a, b, l); }
  const PairWeights& table() const { return tables.weights; }
  const KeyIndex& holders(int l) const { return tables.holders[l]; }
};

}  // namespace

void GrowthScratch::fit(const GrowthInput& in) {
  for (int l = 0; l < kSpeciesSlots; ++l) {
    const auto genes = static_cast<std::size_t>(in.n_genes[l]);
    if (present[l].size() < genes) present[l].resize(genes, 0);
    if (partner_marks[l].size() < genes) partner_marks[l].resize(genes, 0);
    if (protein_stamps[l].size() < genes) protein_stamps[l].resize(genes, 0u);
    if (candidates_of[l].size() < genes) candidates_of[l].resize(genes, 0);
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
  if (hop2_stamps.size() < vertices) hop2_stamps.resize(vertices, 0);
  if (++stamp == 0) {  // stamps wrapped around: forget every mark
    std::fill(hop2_stamps.begin(), hop2_stamps.end(), 0u);
    stamp = 1;
  }
  const int* neighbours = graph.neighbours(root);
  const int degree = graph.degree(root);
  hop1.assign(neighbours, neighbours + degree);
  hop1.push_back(root);
  // The seed path takes the first of equal gains: ascending order.
  std::sort(hop1.begin(), hop1.end());
  hop2_stamps[static_cast<std::size_t>(root)] = stamp;
  for (int k = 0; k < degree; ++k) {
    const int u = neighbours[k];
    hop2_stamps[static_cast<std::size_t>(u)] = stamp;
    const int* second = graph.neighbours(u);
    for (int m = 0; m < graph.degree(u); ++m) hop2_stamps[static_cast<std::size_t>(second[m])] = stamp;
  }
}

PassTables::PassTables(const GrowthInput& in, const ScoringModel& model, int max_classes)
    : weights(model, in.ks, in.n_genes, max_classes) {
  for (int l = 0; l < in.ks; ++l) {
    holders[l] = KeyIndex(in.n_genes[l], in.hom.h_num, [&](int v, auto emit) { emit(in.hom.protein(v, l)); });
  }
}

GrowthResult find_heaviest(const GrowthInput& in, const PassTables& tables, GrowthScratch& scratch, int root) {
  return find_heaviest_with(in, TabledWeight{tables}, scratch, root);
}

}  // namespace pg
