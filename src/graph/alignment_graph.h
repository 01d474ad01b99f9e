// The alignment graph: edge rule, construction and the SIF export.
#pragma once

#include <string>
#include <vector>

#include "common/graph_data.h"
#include "common/input_data.h"
#include "common/key_index.h"

namespace pg {

// Relation codes of two vertices' proteins in one species.
enum PairCode { kSameProtein = 0, kDirect = 1, kDistanceTwo = 2, kUnrelated = 3 };

// The relation of u's and v's proteins in species l, with its probability.
int pair_distance(const InputView& in, int u, int v, int l, double* probability);

// The edge rule of the alignment graph.
bool is_edge(const InputView& in, int u, int v);

// Whether the pair gets a line in the graph file: a listed interaction, of any
// confidence, between the two proteins of some species.
bool is_interaction(const InputView& in, int u, int v);

// Where the construction sends the pairs of the graph file: every pair that
// is_interaction accepts, u < v, in the order of the loop over all pairs.
// format_pair appends the pair's text and is called on any of the
// construction's threads (it must only read); write takes the text of the
// pairs in order, on the calling thread.
class GraphFileSink {
 public:
  virtual ~GraphFileSink() = default;
  virtual void format_pair(const InputView& in, int u, int v, std::string& text) const = 0;
  virtual void write(const std::string& text) = 0;
};

// What the construction found.
struct GraphSummary {
  double expected_interactions[kSpeciesSlots] = {0.0, 0.0, 0.0};  // per species, from the statistics pass
  int edges = 0;                                                  // of the alignment graph
  int vertices = 0;                                               // with at least one edge
  int proteins[kSpeciesSlots] = {0, 0, 0};                        // per species, of those vertices
};

// Full construction: the statistics pass of every species (which fills the
// networks' rows), the adjacency lists, and the pairs of the graph file sent
// to sif (none when it is nullptr). The pairs are tested on `threads` threads;
// everything is the same for every number.
GraphSummary build_graph(int ks, const NameTables& names, const HomologTables& hom, NetworkTables& net,
                         NetworkStats& stats, AlignmentGraph& graph, GraphFileSink* sif, int threads = 1);

// Rebuilds only the adjacency lists from the current networks and vertices.
void build_G(const InputView& in, AlignmentGraph& graph, int threads = 1);

// The candidates of the pair loop: for every vertex u, the vertices v > u whose
// protein is a neighbour of u's protein in some species, ascending. These are
// the only pairs that can be edges or graph-file lines.
class PairCandidates {
 public:
  explicit PairCandidates(const InputView& in);
  // Fills out with the candidates of u.
  void of(int u, std::vector<int>& out) const;

 private:
  const InputView in_;
  KeyIndex by_protein_[kSpeciesSlots];  // the vertices holding each protein
};

}  // namespace pg
