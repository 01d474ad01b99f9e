// Greedy complex growth from one root.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/graph_data.h"
#include "common/search_data.h"
#include "common/significance_data.h"
#include "common/vertices.h"
#include "graph/pair_weights.h"

namespace pg {

// What a growth reads.
struct GrowthInput {
  int ks;
  const int* n_genes;  // proteins per species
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

// The one-hop and two-hop neighbourhood of a root (the only vertices the
// growth ever looks at): the root and its neighbours, ascending, and a stamp
// per vertex within two hops.
struct Neighbourhood {
  std::vector<int> hop1;
  std::vector<std::uint32_t> hop2_stamps;  // == stamp: within two hops of the current root
  std::uint32_t stamp = 0;

  // Marks the root's neighbourhood, forgetting the previous root's.
  void mark(const AlignmentGraph& graph, int h_num, int root);
  bool within_two_hops(int v) const { return hop2_stamps[static_cast<std::size_t>(v)] == stamp; }
};

// A vertex as the growth reads it: its protein and that protein's class of
// rounded expected degree, per species.
struct VertexRecord {
  int protein[kSpeciesSlots] = {0, 0, 0};
  int cls[kSpeciesSlots] = {0, 0, 0};
};

// The working tables of the growths of one search pass, reused from root to
// root; every table is back to its empty state between roots. One pass (or
// one thread of a pass) owns one.
struct GrowthScratch {
  // Sizes the tables for the vertices and proteins of the input, and for
  // classes[l] classes of species l.
  void fit(const GrowthInput& in, const int* classes);

  Neighbourhood hood;
  std::vector<int> present[kSpeciesSlots];  // members holding each protein
  std::vector<unsigned char> member_marks;  // kOutside, kGrown or kSeed
  std::vector<int> adjacent;                // members whose adjacency list holds the vertex
  std::vector<int> members;                 // the vertices with a non-zero mark, ascending
  int size = 0;

  // The vertices a growth step may move, in no particular order: within two
  // hops of the root, not seeds, and members or listed by a member; each
  // with its record.
  struct Candidate {
    int vertex = 0;
    VertexRecord record;
  };
  std::vector<Candidate> candidates;
  std::vector<int> candidate_at;  // per vertex: its position in candidates, or -1

  // A candidate's gain in an open species l is the sum over the members of
  // their shares with it: the unlisted weight of its class with each
  // member's class (the class part, the same for every candidate of the
  // class), plus, for each member whose protein is the candidate's or is
  // listed with it, the difference of their weight from that unlisted weight
  // (the protein part, the same for every candidate holding the protein).
  // Both parts are summed as members join and leave, so that a step need not
  // add up every candidate's terms again. The sums are approximate; a step
  // computes the gains of the few candidates that can be the best exactly,
  // in the order the gain is defined in.
  struct Accumulator {
    double sum = 0.0;          // the shares, summed incrementally
    double abs = 0.0;          // their absolute values, summed
    double drift = 0.0;        // bounds the rounding of the two sums
    bool exact_only = false;   // a share was not finite: always compute exactly
  };
  // Per protein: its protein part, and whether it was touched in this growth.
  std::vector<Accumulator> protein_parts[kSpeciesSlots];
  std::vector<unsigned char> protein_touched[kSpeciesSlots];
  std::vector<int> touched[kSpeciesSlots];
  // Per class: its class part, kept for the classes of the current candidates
  // (the active ones) only.
  struct ClassSums {
    Accumulator part;
    int users = 0;  // candidates of the class
    int at = -1;    // position among the active classes
  };
  std::vector<ClassSums> classes[kSpeciesSlots];
  std::vector<int> active[kSpeciesSlots];

  // During a step: the candidates whose gain may be the best, with the most
  // their gain can be.
  struct Possible {
    int vertex;
    double upper;
  };
  std::vector<Possible> possible;
  // The member sets held since the seed, each as its members and count.
  std::vector<SolutionRecord> held;
};

// What a search pass prepares once for all its growths: the pair weights
// and every vertex's record.
struct PassTables {
  // max_classes as PairWeights takes it.
  PassTables(const GrowthInput& in, const ScoringModel& model, int max_classes = 1024);
  PairWeights weights;
  std::vector<VertexRecord> vertices;
};

// Grows complexes from the root, scoring pairs with the pass's pair weights.
GrowthResult find_heaviest(const GrowthInput& in, const PassTables& tables, GrowthScratch& scratch, int root);

}  // namespace pg
