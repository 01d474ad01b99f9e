// Alignment-graph data: the network statistics of the scoring model and the
// adjacency lists of the alignment graph.
#pragma once

#include <vector>

#include "common/limits.h"

namespace pg {

struct NetworkStats {
  std::vector<double> expected_degrees[kSpeciesSlots];                // expected degree per protein, sized by the statistics pass
  double expected_interaction_total[kSpeciesSlots] = {};  // expected number of interactions
};

struct AlignmentGraph {
  std::vector<std::vector<int>> neighbour_lists;  // per vertex; neighbour_capacities[v] entries once obtained
  std::vector<int> neighbour_counts;              // neighbours in use, per vertex
  std::vector<int> neighbour_capacities;          // size of neighbour_lists[v] (0: no storage yet), per vertex
  int linked_vertex_count = 0;                    // vertices with at least one neighbour

  int degree(int v) const { return neighbour_counts[v]; }
  const int* neighbours(int v) const { return neighbour_lists[v].data(); }
};

}  // namespace pg
