// Alignment-graph data: the network statistics of the scoring model and the
// adjacency lists of the alignment graph.
#pragma once

#include <vector>

#include "common/limits.h"

namespace pg {

struct NetworkStats {
  std::vector<double> edegS[kSpeciesSlots];                // expected degree per protein, sized by the statistics pass
  double e_total_weight[kSpeciesSlots] = {0.0, 0.0, 0.0};  // expected number of interactions
};

struct AlignmentGraph {
  std::vector<std::vector<int>> G;  // adjacency storage per vertex; Gmem[v] entries once obtained
  std::vector<int> degG;            // neighbours in use, per vertex
  std::vector<int> Gmem;            // capacity of G[v] (0: no storage yet), per vertex
  int linked_vertex_count = 0;               // vertices with at least one neighbour

  int degree(int v) const { return degG[static_cast<std::size_t>(v)]; }
  const int* neighbours(int v) const { return G[static_cast<std::size_t>(v)].data(); }
};

}  // namespace pg
