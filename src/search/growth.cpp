#include "search/growth.h"

#include <algorithm>

#include "search/growth_impl.h"

namespace pg {

namespace {

// The pass's weights as the growth reads them.
struct TabledWeight {
  const PassTables& tables;
  double operator()(int a, int b, int l) const { return tables.weights.weight(a, b, l); }
  int classes(int l) const { return tables.weights.classes(l); }
  double unlisted(int c, int d, int l) const { return tables.weights.unlisted(c, d, l); }
  std::span<const PairWeights::Listed> listed_with(int p, int l) const { return tables.weights.listed_with(p, l); }
  const VertexRecord& vertex(int v) const { return tables.vertices[v]; }
  std::span<const int> holders(int p, int l) const { return tables.holders[l].of(p); }
};

}  // namespace

void GrowthScratch::fit(const GrowthInput& in, const int* class_counts) {
  for (int l = 0; l < in.species_count; ++l) {
    const auto genes = static_cast<std::size_t>(in.protein_counts[l]);
    if (protein_parts[l].size() < genes) protein_parts[l].resize(genes);
    if (open_first[l].size() < genes) open_first[l].resize(genes, -1);
    if (open_links[l].size() < static_cast<std::size_t>(in.hom.vertex_count)) open_links[l].resize(static_cast<std::size_t>(in.hom.vertex_count));
    if (classes[l].size() < static_cast<std::size_t>(class_counts[l])) {
      classes[l].resize(static_cast<std::size_t>(class_counts[l]));
    }
  }
  if (vertices.size() < static_cast<std::size_t>(in.hom.vertex_count)) vertices.resize(static_cast<std::size_t>(in.hom.vertex_count));
}

void GrowthScratch::mark_neighbourhood(const AlignmentGraph& graph, int root) {
  if (++stamp == 0) {  // stamps wrapped around: forget every mark
    for (VertexState& state : vertices) state.hop2 = 0;
    stamp = 1;
  }
  const int* neighbours = graph.neighbours(root);
  const int degree = graph.degree(root);
  hop1.assign(neighbours, neighbours + degree);
  hop1.push_back(root);
  // The seed path takes the first of equal gains: ascending order.
  std::sort(hop1.begin(), hop1.end());
  vertices[root].hop2 = stamp;
  for (int k = 0; k < degree; ++k) {
    const int u = neighbours[k];
    vertices[u].hop2 = stamp;
    const int* second = graph.neighbours(u);
    for (int m = 0; m < graph.degree(u); ++m) vertices[second[m]].hop2 = stamp;
  }
}

PassTables::PassTables(const GrowthInput& in, const ScoringModel& model, int max_classes)
    : weights(model, in.species_count, in.protein_counts, max_classes), vertices(static_cast<std::size_t>(in.hom.vertex_count)) {
  for (int v = 0; v < in.hom.vertex_count; ++v) {
    VertexRecord& record = vertices[v];
    for (int l = 0; l < in.species_count; ++l) {
      const int p = in.hom.protein(v, l);
      record.protein[l] = static_cast<std::uint16_t>(p);
      record.cls[l] = static_cast<std::uint16_t>(weights.class_of(p, l));
    }
  }
  for (int l = 0; l < in.species_count; ++l) {
    holders[l] = KeyIndex(in.protein_counts[l], in.hom.vertex_count, [&](int v, auto emit) { emit(in.hom.protein(v, l)); });
  }
}

GrowthResult find_heaviest(const GrowthInput& in, const PassTables& tables, GrowthScratch& scratch, int root) {
  return find_heaviest_with(in, TabledWeight{tables}, scratch, root);
}

}  // namespace pg
