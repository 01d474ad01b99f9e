// Greedy complex growth from one root.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/graph_data.h"
#include "common/key_index.h"
#include "common/search_data.h"
#include "common/significance_data.h"
#include "common/vertices.h"
#include "graph/pair_weights.h"
#include "search/max_tree.h"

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

// A vertex as the growth reads it: its protein and that protein's class of
// rounded expected degree, per species (a species has fewer proteins, and so
// fewer classes, than 16 bits count).
struct VertexRecord {
  std::uint16_t protein[kSpeciesSlots] = {};
  std::uint16_t cls[kSpeciesSlots] = {};
};
static_assert(kMaxGenes <= 65536, "protein indices fit in 16 bits");

// The working tables of the growths of one search pass, reused from root to
// root; every table is back to its empty state between roots. One pass (or
// one thread of a pass) owns one.
struct GrowthScratch {
  // Sizes the tables for the vertices and proteins of the input, and for
  // classes[l] classes of species l.
  void fit(const GrowthInput& in, const int* classes);

  // The root's neighbourhood, the only vertices a growth looks at: hop1
  // (the root and its neighbours, ascending), and the vertices within two
  // hops marked, the previous root's forgotten.
  void mark_neighbourhood(const AlignmentGraph& graph, int root);
  std::vector<int> hop1;
  std::uint32_t stamp = 0;

  // What the growth keeps per vertex.
  struct VertexState {
    int adjacent = 0;         // members whose adjacency list holds the vertex
    // Its position in open (0 or more), -2 - its position in others (-2 or
    // less), or -1 when it is no candidate (see below).
    int candidate_at = -1;
    std::uint32_t hop2 = 0;   // == stamp: within two hops of the root
    unsigned char mark = 0;   // kOutside, kGrown or kSeed
  };
  std::vector<VertexState> vertices;
  bool within_two_hops(int v) const { return vertices[v].hop2 == stamp; }

  std::vector<int> members;                 // the vertices with a non-zero mark, ascending
  int size = 0;

  // The vertices a growth step may move: within two hops of the root, not
  // seeds, and members or listed by a member; each with its record. The
  // open ones (not members, and no member holds one of their proteins) are
  // kept by the most their protein parts can add to their gain, so that a
  // step finds those that may be the best without looking at the others.
  // The others are the grown members and the candidates that share a
  // protein with a member.
  struct Candidate {
    int vertex = 0;
    VertexRecord record;
  };
  std::vector<Candidate> open;
  MaxTree open_bounds;  // per position in open
  std::vector<Candidate> others;
  // Per species, the open candidates holding each protein, linked through
  // the vertices: open_first per protein (-1: none), open_links per vertex.
  struct Links {
    int next = -1;
    int previous = -1;
  };
  std::vector<int> open_first[kSpeciesSlots];
  std::vector<Links> open_links[kSpeciesSlots];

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
  // Per protein: its protein part, with what else the growth keeps per
  // protein beside it.
  struct ProteinPart {
    double sum = 0.0;
    double abs = 0.0;
    double drift = 0.0;
    std::uint16_t open_holders = 0;       // open candidates holding the protein
    std::uint16_t candidate_holders = 0;  // candidates (open or not) holding it
    std::uint8_t present = 0;        // members holding the protein
    bool exact_only = false;
    bool touched = false;            // the part was changed in this growth (listed in touched)
    bool stale = false;              // its open holders' keys wait for the next step (listed in stale)
  };
  std::vector<ProteinPart> protein_parts[kSpeciesSlots];
  std::vector<int> touched[kSpeciesSlots];
  // The proteins whose parts changed since the open candidates' keys were
  // last set: a step sets the keys of their open holders once.
  std::vector<int> stale[kSpeciesSlots];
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

// What a search pass prepares once for all its growths: the pair weights,
// every vertex's record and, per species, the vertices holding each protein.
struct PassTables {
  // max_classes as PairWeights takes it.
  PassTables(const GrowthInput& in, const ScoringModel& model, int max_classes = 1024);
  PairWeights weights;
  std::vector<VertexRecord> vertices;
  KeyIndex holders[kSpeciesSlots];
};

// Grows complexes from the root, scoring pairs with the pass's pair weights.
GrowthResult find_heaviest(const GrowthInput& in, const PassTables& tables, GrowthScratch& scratch, int root);

}  // namespace pg
