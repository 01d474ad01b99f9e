// The alignment graph: edge rule, construction and the SIF export.
#pragma once

#include <cstdint>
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
// format_pair appends the pair's text, given the pair's PairCode in each
// species (relation_codes[l], l < in.species_count), and is called on any of the
// construction's threads (it must only read); write takes the text of the
// pairs in order, on the calling thread.
class GraphFileSink {
 public:
  virtual ~GraphFileSink() = default;
  // Called on the calling thread before the first pair of the vertices of in.
  virtual void prepare(const InputView& in) { (void)in; }
  virtual void format_pair(const InputView& in, int u, int v, const int* relation_codes, std::string& text) const = 0;
  virtual void write(const std::string& text) = 0;
};

// What the construction found.
struct GraphSummary {
  double expected_interactions[kSpeciesSlots] = {};  // per species, from the statistics pass
  int edges = 0;                                                  // of the alignment graph
  int vertices = 0;                                               // with at least one edge
  int proteins[kSpeciesSlots] = {};                        // per species, of those vertices
};

// What one construction found for every candidate pair (see PairCandidates),
// in the order of its pair loop: whether it is an edge and its relation codes,
// a byte a pair. Kept, it gives the adjacency lists and the graph file of the
// same tables later without a second construction.
struct RecordedPairs {
  static constexpr unsigned kEdgeBit = 0x80;
  std::vector<std::uint8_t> pairs;       // per candidate pair: the codes, 2 bits a species from the lowest, and kEdgeBit
  std::vector<std::size_t> chunk_start;  // per chunk of the pair loop, its first pair; and the end
};

// Full construction: the statistics pass of every species (which fills the
// networks' rows), the adjacency lists, and the pairs of the graph file sent
// to sif (none when it is nullptr); what it found kept in record (unless it
// is nullptr). The pairs are tested on `threads` threads; everything is the
// same for every number.
GraphSummary build_graph(int species_count, const NameTables& names, const HomologTables& hom, NetworkTables& net,
                         NetworkStats& stats, AlignmentGraph& graph, GraphFileSink* sif, int threads = 1,
                         RecordedPairs* record = nullptr);

// The adjacency lists and the graph file's pairs (sent to sif unless it is
// nullptr) that build_alignment_graph gives, from what an earlier
// construction of the same vertices and networks kept in record, without
// computing a relation again. Returns the number of edges.
int replay_alignment_graph(const InputView& in, const RecordedPairs& record, AlignmentGraph& graph, GraphFileSink* sif,
                           int threads = 1);

// Rebuilds only the adjacency lists from the current networks and vertices
// (their rows sorted), with the graph file's pairs sent to sif or kept in
// record as build_graph does; returns the number of edges.
int build_alignment_graph(const InputView& in, AlignmentGraph& graph, int threads = 1, GraphFileSink* sif = nullptr,
                          RecordedPairs* record = nullptr);

// Per network state, the weight of every row entry's mirror: for the t-th
// entry of p's row naming q, the t-th entry of q's row naming p (the rows list
// every pair from both ends, equally often).
class MirrorWeights {
 public:
  explicit MirrorWeights(const InputView& in);
  // The mirror weights of p's row in species l, entry by entry.
  const double* of(int p, int l) const {
    return weight_[l].data() + start_[l][p];
  }

 private:
  std::vector<std::size_t> start_[kSpeciesSlots];  // per protein
  std::vector<double> weight_[kSpeciesSlots];
};

// The relations of one protein a with every protein b of its species, as
// pair_distance gives them, bit for bit: the distance-two probabilities of
// all b at once, in one pass over a's two-hop paths (a's entry for c, then
// c's entries), instead of one merge of two rows per pair. The factors of
// each b come in the merge's order: ascending c, and the t-th entry of a's
// row naming c with the t-th entry of b's row naming c.
class TwoHopRelations {
 public:
  // Walks the paths of protein a of species l (nothing when a is already the
  // protein walked).
  void prepare(const InputView& in, const MirrorWeights& mirrors, int a, int l);
  // pair_distance(in, u, v, l) for u's protein the prepared a, v's b.
  int relation(int b, double* probability) const;

 private:
  int a_ = -1;
  int l_ = 0;
  std::uint32_t stamp_ = 0;
  std::vector<std::uint32_t> seen_;  // == stamp_: b shares a neighbour with a
  std::vector<double> product_;      // per b: the product of 1 - w(a, c) w(c, b)
  std::vector<std::uint32_t> listed_;  // == stamp_: the pair a, b is listed
  std::vector<double> listed_weight_;  // its weight, as listed_entry finds it
};

// The candidates of the pair loop: for every vertex u, the vertices v > u whose
// protein is a neighbour of u's protein in some species, ascending. These are
// the only pairs that can be edges or graph-file lines.
class PairCandidates {
 public:
  explicit PairCandidates(const InputView& in);

  // What one thread marks the candidates of a vertex in: a bit per vertex,
  // and a bit per word of them that is not zero, so that the candidates come
  // out ascending and once each without a sort. All clear between calls.
  class Marks {
    friend class PairCandidates;
    std::vector<std::uint64_t> words_;
    std::vector<std::uint64_t> nonzero_;
  };

  // Fills out with the candidates of u.
  void of(int u, Marks& marks, std::vector<int>& out) const;

 private:
  const InputView in_;
  KeyIndex by_protein_[kSpeciesSlots];  // the vertices holding each protein
};

}  // namespace pg
