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
  const VertexRecord& vertex(int v) const { return tables.vertices[static_cast<std::size_t>(v)]; }
};

}  // namespace

void GrowthScratch::fit(const GrowthInput& in, const int* class_counts) {
  for (int l = 0; l < kSpeciesSlots; ++l) {
    const auto genes = static_cast<std::size_t>(in.n_genes[l]);
    if (present[l].size() < genes) present[l].resize(genes, 0);
    if (protein_parts[l].size() < genes) protein_parts[l].resize(genes);
    if (protein_touched[l].size() < genes) protein_touched[l].resize(genes, 0);
    if (l < in.ks && classes[l].size() < static_cast<std::size_t>(class_counts[l])) {
      classes[l].resize(static_cast<std::size_t>(class_counts[l]));
    }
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
    : weights(model, in.ks, in.n_genes, max_classes), vertices(static_cast<std::size_t>(in.hom.h_num)) {
  for (int v = 0; v < in.hom.h_num; ++v) {
    VertexRecord& record = vertices[static_cast<std::size_t>(v)];
    for (int l = 0; l < in.ks; ++l) {
      record.protein[l] = in.hom.protein(v, l);
      record.cls[l] = weights.class_of(record.protein[l], l);
    }
  }
}

GrowthResult find_heaviest(const GrowthInput& in, const PassTables& tables, GrowthScratch& scratch, int root) {
  return find_heaviest_with(in, TabledWeight{tables}, scratch, root);
}

}  // namespace pg
