// Greedy complex growth from one root.
//
// From a root, the growth picks a seed path of four vertices, then grows each
// seed (a subset of the path) by best-improvement moves: add a vertex listed
// by a member, or drop a grown member, while the score rises. The best state
// of 4 to 15 members that may be kept is the complex of that seed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/graph_data.h"
#include "common/key_index.h"
#include "common/search_data.h"
#include "common/significance_data.h"
#include "common/vertices.h"
#include "graph/pair_weights.h"

namespace pg {

// What a growth reads.
struct GrowthInput {
  int species_count;
  const int* protein_counts;  // proteins per species
  const HomologTables& hom;
  const AlignmentGraph& graph;
  const Thresholds& thresholds;
  // In a randomised pass every state may be kept; in the real pass a state is
  // kept only when its score reaches the threshold of its size.
  bool simulation;
};

struct GrownComplex {
  SolutionRecord record{};  // members ascending, the count in slot 15, zeros past it
  double weight = 0.0;
};

// What one root yields.
struct GrowthResult {
  int count = 0;  // complexes found, at most one per seed
  std::array<GrownComplex, 3> complexes;
  // The best score of every size among the states kept on the way (0.0 where
  // none): the samples of a randomised pass.
  ScoresBySize best{};
};

// A vertex as the growth reads it: its protein and that protein's degree
// class, per species (a species has fewer proteins, and so fewer classes,
// than 16 bits count).
struct VertexRecord {
  std::uint16_t protein[kSpeciesSlots] = {};
  std::uint16_t degree_class[kSpeciesSlots] = {};
};
static_assert(kMaxProteinsPerSpecies <= 65536, "protein indices fit in 16 bits");

// A vertex of many neighbours (a hub), as a growth that holds it reads it:
// its neighbours ordered by the most the hub adds to their gain through
// their proteins listed with its own (a neighbour holding one of the hub's
// proteins last, keyed -infinity), and the degree classes of its neighbours
// with their counts. A growth that holds a hub near its root leaves the
// hub's neighbours and its proteins' lists alone until it must, and finds
// the neighbours that may be the best in this order.
struct HubTable {
  struct Entry {
    int vertex;
    double key;
  };
  std::vector<Entry> by_key;  // descending key, then ascending vertex
  struct ClassCount {
    int degree_class;
    int count;
  };
  std::vector<ClassCount> classes[kSpeciesSlots];
  std::vector<std::uint64_t> neighbours;  // a bit per vertex: whether the hub lists it
  bool lists(int v) const { return (neighbours[v / 64] >> (v % 64)) & 1u; }
};

// Vertices of this many neighbours or more are hubs.
constexpr int kHubDegree = 4096;

// What a search pass prepares once for all its growths: the pair weights,
// every vertex's record, per species the vertices holding each protein, and
// the tables of the hubs (the vertices of at least hub_degree neighbours).
struct PassTables {
  // The weights of the scoring model (max_classes as PairWeights takes it).
  PassTables(const GrowthInput& in, const ScoringModel& model, int max_classes = 1024, int hub_degree = kHubDegree);
  // Given weights, whose proteins are those of the input.
  PassTables(const GrowthInput& in, PairWeights pair_weights, int hub_degree = kHubDegree);
  PairWeights weights;
  std::vector<VertexRecord> vertices;
  KeyIndex holders[kSpeciesSlots];
  std::vector<int> hub_of;  // per vertex: its position in hubs, or -1
  std::vector<HubTable> hubs;
  const HubTable* hub(int v) const { return hub_of[v] < 0 ? nullptr : &hubs[hub_of[v]]; }
};

namespace growth_detail {
struct GrowthState;
}

// The growths of one search pass (or of one thread of a pass), root after
// root: the growth keeps its working tables from one root to the next.
class Growth {
 public:
  // in and tables must outlive the growth.
  Growth(const GrowthInput& in, const PassTables& tables);
  ~Growth();
  Growth(Growth&&) noexcept;
  Growth& operator=(Growth&&) noexcept;

  // Grows complexes from the root.
  GrowthResult from_root(int root);

 private:
  std::unique_ptr<growth_detail::GrowthState> state_;
};

}  // namespace pg
