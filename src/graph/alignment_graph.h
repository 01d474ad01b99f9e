// The alignment graph: edge rule, construction and the SIF export.
#pragma once

#include <string>

#include "common/context.h"

namespace pg {

// Relation codes of two vertices' proteins in one species.
enum PairCode { kSameProtein = 0, kDirect = 1, kDistanceTwo = 2, kUnrelated = 3 };

// The relation of u's and v's proteins in species l, with its probability.
int pair_distance(const RunContext& ctx, int u, int v, int l, double* probability);

// The edge rule of the alignment graph.
bool is_edge(const RunContext& ctx, int u, int v);

// Whether the pair gets a line in the graph file: a listed interaction, of any
// confidence, between the two proteins of some species.
bool is_interaction(const RunContext& ctx, int u, int v);

// Full construction: statistics, adjacency lists, the graph file (only when
// simulation is 0) and the graph messages.
void build_graph(RunContext& ctx, const std::string& prefix);

// Rebuilds only the adjacency lists from the current networks and vertices.
void build_G(RunContext& ctx);

// The candidates of the pair loop: for every vertex u, the vertices v > u whose
// protein is a neighbour of u's protein in some species, ascending. These are
// the only pairs that can be edges or graph-file lines.
class PairCandidates {
 public:
  explicit PairCandidates(const RunContext& ctx);
  // Fills out with the candidates of u.
  void of(int u, std::vector<int>& out) const;

 private:
  const RunContext& ctx_;
  std::vector<int> start_[kSpeciesSlots];     // per protein, offset into vertices_
  std::vector<int> vertices_[kSpeciesSlots];  // vertices grouped by protein, ascending
};

}  // namespace pg
