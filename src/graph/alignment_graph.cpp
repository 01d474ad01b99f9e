/*
 * Builds the alignment graph, whose vertices hold one protein per species and whose edges need a
 * direct interaction in at least one species. PairCandidates lists, for a vertex, the later
 * vertices that could qualify; TwoHopRelations classifies each pair per species, using the weights
 * MirrorWeights looked up beforehand. Chunks of vertices are computed on several threads, but
 * their results enter the shared lists, the graph file and the record in chunk order. A record of
 * the pairs lets a later call rebuild the graph without classifying them again. pair_distance,
 * is_edge and is_interaction answer the same questions for a single pair.
 */
#include "graph/alignment_graph.h"

#include <algorithm>
#include <bit>

#include "common/fatal.h"
#include "common/limits.h"
#include "common/ordered_chunks.h"
#include "graph/scoring.h"

namespace pg {

namespace {

// Least probability at which a direct or distance-two relation counts towards an edge; the limit
// itself counts.
constexpr double kEdgeThreshold = 0.01;

void append_neighbour(AlignmentGraph& g, int v, int neighbour) {
  const auto at = static_cast<std::size_t>(v);
  // The list's size is its capacity, and the count says how much of it is in use. Entries past the
  // count are left over or zero and must not be read.
  if (g.neighbour_counts[at] == g.neighbour_capacities[at]) {
    g.neighbour_capacities[at] += kNeighbourListGrowth;
    g.neighbour_lists[at].resize(static_cast<std::size_t>(g.neighbour_capacities[at]));
  }
  g.neighbour_lists[at][g.neighbour_counts[at]] = neighbour;
  ++g.neighbour_counts[at];
}

// The relations of a pair in every species, with their probabilities.
struct PairRelations {
  int code[kSpeciesSlots] = {kUnrelated, kUnrelated, kUnrelated};
  double probability[kSpeciesSlots] = {};
};

// The edge rule (is_edge) on the pair's relations, for two vertices whose
// proteins all have a listed interaction.
bool is_edge_of_linked(int species_count, const PairRelations& relations) {
  // A species raises at most one of the three counters, so their sum reaches species_count only
  // when every species qualifies.
  int same = 0;
  int direct = 0;
  int distance_two = 0;
  for (int l = 0; l < species_count; ++l) {
    const double probability = relations.probability[l];
    switch (relations.code[l]) {
      case kSameProtein:
        ++same;
        break;
      case kDirect:
        // A listed interaction below the threshold supports no edge, though the pair can still get
        // a line in the graph file.
        if (probability >= kEdgeThreshold) ++direct;
        break;
      case kDistanceTwo:
        // With one species a shared neighbour is not enough; only a direct interaction makes an
        // edge.
        if (species_count != 1 && probability >= kEdgeThreshold) ++distance_two;
        break;
      default:
        break;
    }
  }
  // With two species, direct at 0.3 and distance two at 0.2 give 1 + 1 = 2, an edge. Distance two
  // in both gives none, as direct stays 0.
  return direct >= 1 && direct + distance_two + same >= species_count;
}

// The edge rule (is_edge) on the pair's relations.
bool is_edge_of(const InputView& in, int u, int v, const PairRelations& relations) {
  if (u == v) return false;
  // A protein without listed interactions in any one species rules the pair out, even if the other
  // species agree.
  for (int l = 0; l < in.species_count; ++l) {
    if (in.net.degree(in.hom.protein(u, l), l) == 0 || in.net.degree(in.hom.protein(v, l), l) == 0) return false;
  }
  return is_edge_of_linked(in.species_count, relations);
}

// The vertices' proteins, species after species within a vertex, and whether
// each vertex's proteins all have a listed interaction: the pair loop reads
// both for every candidate, and the vertex table's records are far apart.
struct VertexTable {
  int species_count = 0;
  std::vector<int> proteins;
  std::vector<char> linked;

  explicit VertexTable(const InputView& in) : species_count(in.species_count) {
    const auto count = static_cast<std::size_t>(in.hom.vertex_count);
    proteins.resize(count * static_cast<std::size_t>(species_count));
    linked.resize(count);
    for (int v = 0; v < in.hom.vertex_count; ++v) {
      bool all = true;
      for (int l = 0; l < species_count; ++l) {
        const int p = in.hom.protein(v, l);
        // Row v starts at v * species_count: with 2 species, vertex 5 has its proteins at 10 and
        // 11.
        proteins[static_cast<std::size_t>(v) * static_cast<std::size_t>(species_count) + static_cast<std::size_t>(l)] = p;
        all = all && in.net.degree(p, l) != 0;
      }
      linked[static_cast<std::size_t>(v)] = all ? 1 : 0;
    }
  }
  const int* of(int v) const { return proteins.data() + static_cast<std::size_t>(v) * static_cast<std::size_t>(species_count); }
};

// A pair as RecordedPairs keeps it.
std::uint8_t packed_pair(const int* code, int species_count, bool edge) {
  // Two bits per species, the first species lowest, so a code must lie in 0 to 3. Codes 2 and 1
  // pack to 2 + (1 << 2) = 6, plus the edge bit. replay_alignment_graph unpacks the same layout.
  unsigned packed = edge ? RecordedPairs::kEdgeBit : 0u;
  for (int l = 0; l < species_count; ++l) packed |= static_cast<unsigned>(code[l]) << (2 * l);
  return static_cast<std::uint8_t>(packed);
}

// A listed pair in some species (is_interaction).
bool listed_somewhere(const int* code, int species_count) {
  return std::find(code, code + species_count, kDirect) != code + species_count;
}

// The pairs of a chunk of vertices u: each u's edges to later vertices, and
// the graph file's lines of its pairs, and each pair as RecordedPairs keeps it.
struct PairChunk {
  // Splits edge_to by vertex: counts 2, 0, 1 mean that the first vertex has the first two ends,
  // the second none, and the third the next one.
  std::vector<int> edge_count;  // per u of the chunk
  std::vector<int> edge_to;     // the later ends, u after u
  std::string sif;
  std::vector<std::uint8_t> pairs;  // per candidate pair, when recorded
};

// The chunk size is also part of a record's layout: chunk_start is cut at these boundaries, so a
// record must be replayed with the size it was made with.
constexpr int kPairChunk = 64;

// Rounds up, so the last chunk may be short: 130 vertices make 3 chunks of 64, 64 and 2. No
// vertices make none.
int chunk_count(int vertex_count) { return (vertex_count + kPairChunk - 1) / kPairChunk; }

// Appends the edges of chunk c to the lists and writes its lines; returns the
// number of its edges.
int take_over_chunk(int c, const PairChunk& chunk, AlignmentGraph& g, GraphFileSink* sif) {
  std::size_t next = 0;
  for (std::size_t k = 0; k < chunk.edge_count.size(); ++k) {
    const int u = c * kPairChunk + static_cast<int>(k);
    for (int e = 0; e < chunk.edge_count[k]; ++e) {
      const int v = chunk.edge_to[next++];
      // An edge is found once, from its lower end, and entered in both lists. With u rising and
      // each u's ends ascending, every list stays sorted: vertex 5 gets 2 and 3 while those are u,
      // then 7 and 9 on its own turn.
      append_neighbour(g, u, v);
      append_neighbour(g, v, u);
    }
  }
  if (sif != nullptr) sif->write(chunk.sif);
  return static_cast<int>(next);
}

// What a thread of the pair loop keeps: the candidates of a vertex, and the
// relations of its protein in each species.
struct PairScratch {
  PairCandidates::Marks marks;
  std::vector<int> partners;
  // One per species, so that consecutive vertices with the same protein in a species can reuse its
  // prepared relations.
  TwoHopRelations relations[kSpeciesSlots];
};

// The pair loop over the candidates, in the order of the loop over all
// pairs, on `threads` threads: the chunks of vertices are taken over in
// order, so the lists and the graph file are those of one thread. Returns
// the number of edges.
int connect_pairs(const InputView& in, AlignmentGraph& g, GraphFileSink* sif, RecordedPairs* record, int threads) {
  // These three tables are built once before the threads start and are only read by them.
  const PairCandidates candidates(in);
  const MirrorWeights mirrors(in);
  const VertexTable vertices(in);
  const int vertex_count = in.hom.vertex_count;
  const int species_count = in.species_count;
  if (sif != nullptr) sif->prepare(in);
  if (record != nullptr) {
    // chunk_start begins with 0 and gains the running total after each chunk, so chunk c covers
    // pairs from chunk_start[c] up to chunk_start[c + 1].
    record->pairs.clear();
    record->chunk_start.assign(1, 0);
  }
  int edges = 0;
  ordered_chunks(
      chunk_count(vertex_count), threads, [] { return PairScratch(); },
      [&](int c, PairScratch& scratch) {
        PairChunk chunk;
        const int last = std::min(vertex_count, (c + 1) * kPairChunk);
        for (int u = c * kPairChunk; u < last; ++u) {
          // Leaves no edge out: an edge needs a direct interaction in some species, and every
          // later vertex with one is a candidate.
          candidates.of(u, scratch.marks, scratch.partners);
          const int* proteins_u = vertices.of(u);
          // The work for u's protein is done once here; each candidate below then costs a few
          // lookups per species.
          for (int l = 0; l < species_count; ++l) scratch.relations[l].prepare(in, mirrors, proteins_u[l], l);
          const bool linked_u = vertices.linked[static_cast<std::size_t>(u)] != 0;
          int count = 0;
          for (int v : scratch.partners) {
            PairRelations relations;
            const int* proteins_v = vertices.of(v);
            for (int l = 0; l < species_count; ++l) {
              relations.code[l] = scratch.relations[l].relation(proteins_v[l], &relations.probability[l]);
            }
            const bool edge =
                linked_u && vertices.linked[static_cast<std::size_t>(v)] != 0 && is_edge_of_linked(species_count, relations);
            if (edge) {
              chunk.edge_to.push_back(v);
              ++count;
            }
            // Every candidate is recorded, edge or not, because the replay matches records to
            // candidates by position alone.
            if (record != nullptr) chunk.pairs.push_back(packed_pair(relations.code, species_count, edge));
            // The file's rule is wider than the edge rule: one listed interaction is enough,
            // whatever its probability and the other species.
            if (sif != nullptr && listed_somewhere(relations.code, species_count)) {
              sif->format_pair(in, u, v, relations.code, chunk.sif);
            }
          }
          chunk.edge_count.push_back(count);
        }
        return chunk;
      },
      [&](int c, PairChunk&& chunk) {
        // The shared lists, file and record are changed in this step alone; the computing step
        // writes to its own chunk and scratch.
        edges += take_over_chunk(c, chunk, g, sif);
        if (record != nullptr) {
          record->pairs.insert(record->pairs.end(), chunk.pairs.begin(), chunk.pairs.end());
          record->chunk_start.push_back(record->pairs.size());
        }
        return true;
      });
  return edges;
}

// Empty lists for every vertex, keeping the storage of earlier constructions.
void reset_lists(int vertex_count, AlignmentGraph& g) {
  const auto count = static_cast<std::size_t>(vertex_count);
  // Clears the counts of all lists, including those past vertex_count left by a larger earlier
  // graph, so no old neighbours remain there.
  std::fill(g.neighbour_counts.begin(), g.neighbour_counts.end(), 0);
  if (g.neighbour_lists.size() < count) {
    g.neighbour_lists.resize(count);
    g.neighbour_counts.resize(count, 0);
    g.neighbour_capacities.resize(count, 0);
  }
  for (std::size_t v = 0; v < count; ++v) {
    // Only lists that never had storage get their first block; the others keep the capacity they
    // grew to.
    if (g.neighbour_capacities[v] == 0) {
      g.neighbour_lists[v].resize(kNeighbourListGrowth);
      g.neighbour_capacities[v] = kNeighbourListGrowth;
    }
  }
}

}  // namespace

PairCandidates::PairCandidates(const InputView& in) : in_(in) {
  // Per species, an index from a protein to the vertices that hold it.
  for (int l = 0; l < in.species_count; ++l) {
    by_protein_[l] = KeyIndex(in.names.protein_counts[l], in.hom.vertex_count,
                              [&](int v, auto emit) { emit(in.hom.protein(v, l)); });
  }
}

// Two levels of bits: one per vertex in words_, and one per word of words_ in nonzero_. Marking
// removes repeats, since a vertex may be reached through several proteins or species, and reading
// the bits back gives ascending order without a sort.
void PairCandidates::of(int u, Marks& marks, std::vector<int>& out) const {
  out.clear();
  const auto words = (static_cast<std::size_t>(in_.hom.vertex_count) + 63) / 64;
  // Growing starts from zeros. Otherwise the marks are already zero, because each call clears what
  // it set, so one Marks can serve many calls.
  if (marks.words_.size() < words) {
    marks.words_.assign(words, 0);
    marks.nonzero_.assign((words + 63) / 64, 0);
  }
  std::uint64_t* word = marks.words_.data();
  std::uint64_t* nonzero = marks.nonzero_.data();
  for (int l = 0; l < in_.species_count; ++l) {
    const int a = in_.hom.protein(u, l);
    const auto& row = in_.net.row(a, l);
    const int length = in_.net.degree(a, l);
    for (int k = 0; k < length; ++k) {
      // Entries naming the same protein are adjacent in a row, so comparing with the one before
      // finds repeats.
      if (k > 0 && row[static_cast<std::size_t>(k) - 1].gene == row[k].gene) continue;  // a duplicate entry
      const auto group = by_protein_[l].of(row[k].gene);
      // Starts past u, so a pair is seen once and never with itself. The search needs the group in
      // ascending order.
      for (auto v = std::upper_bound(group.begin(), group.end(), u); v != group.end(); ++v) {
        const auto at = static_cast<std::size_t>(*v);
        // Vertex 4200 sets bit 40 of word 65, and the line below marks word 65 as bit 1 of nonzero
        // word 1.
        word[at >> 6] |= std::uint64_t{1} << (at & 63);
        nonzero[at >> 12] |= std::uint64_t{1} << ((at >> 6) & 63);
      }
    }
  }
  // Ascending, clearing the marks on the way.
  for (std::size_t n = 0; n < marks.nonzero_.size(); ++n) {
    // Clearing the lowest set bit each time visits just the words in use, so sparse marks cost
    // little even with many vertices.
    for (std::uint64_t in_use = nonzero[n]; in_use != 0; in_use &= in_use - 1) {
      const std::size_t w = n * 64 + static_cast<std::size_t>(std::countr_zero(in_use));
      for (std::uint64_t bits = word[w]; bits != 0; bits &= bits - 1) {
        out.push_back(static_cast<int>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
      }
      word[w] = 0;
    }
    nonzero[n] = 0;
  }
}

// For each entry of p's row that names q, stores the weight of the matching entry in q's row.
// Weights may differ between the two directions, and the lookup would otherwise recur inside the
// two-hop loop.
MirrorWeights::MirrorWeights(const InputView& in) {
  for (int l = 0; l < in.species_count; ++l) {
    const auto n = static_cast<std::size_t>(in.names.protein_counts[l]);
    start_[l].assign(n + 1, 0);
    for (std::size_t p = 0; p < n; ++p) {
      // Offsets of the rows in one flat array; a degree below zero counts as an empty row.
      start_[l][p + 1] = start_[l][p] + static_cast<std::size_t>(std::max(in.net.degree(static_cast<int>(p), l), 0));
    }
    weight_[l].resize(start_[l][n]);
    for (std::size_t p = 0; p < n; ++p) {
      const auto& row = in.net.row(static_cast<int>(p), l);
      const int degree = in.net.degree(static_cast<int>(p), l);
      int occurrence = 0;
      for (int k = 0; k < degree; ++k) {
        const int q = row[k].gene;
        // Numbers the repeated entries for one protein from 0. If p names q at positions 4 and 5,
        // and q first names p at 7, their mirrors are 7 and 8.
        occurrence = k > 0 && row[static_cast<std::size_t>(k) - 1].gene == q ? occurrence + 1 : 0;
        const auto& mirror_row = in.net.row(q, l);
        const int mirror_degree = in.net.degree(q, l);
        const int first = find_in_row(mirror_row, mirror_degree, static_cast<int>(p));
        const int at = first + occurrence;
        // Stops on a network whose two directions disagree, where the position would lie outside
        // the row or name another protein.
        PG_CHECK(first >= 0 && at < mirror_degree && mirror_row[at].gene == static_cast<int>(p),
                 "every pair listed from both ends equally often");
        weight_[l][start_[l][p] + static_cast<std::size_t>(k)] = mirror_row[at].weight;
      }
    }
  }
}

// Walks from a over its neighbours c to their neighbours b, multiplying into product_[b] the
// chance that the path through c fails. This gives pair_distance's answers for all b at once, with
// the factors in the same order of c.
void TwoHopRelations::prepare(const InputView& in, const MirrorWeights& mirrors, int a, int l) {
  // The cache is keyed by protein and species alone, so one object must not be carried over to a
  // changed network.
  if (a == a_ && l == l_) return;
  a_ = a;
  l_ = l;
  const auto n = static_cast<std::size_t>(in.names.protein_counts[l]);
  // The arrays only grow. A stamp of 0 means never marked, which is why the counter is at least 1
  // once it has been raised.
  if (seen_.size() < n) {
    seen_.assign(n, 0);
    listed_.assign(n, 0);
    product_.assign(n, 1.0);
    listed_weight_.assign(n, 0.0);
    stamp_ = 0;
  }
  // A new stamp makes all earlier marks stale at once, without clearing the arrays for every
  // protein.
  if (++stamp_ == 0) {  // stamps wrapped around: forget every mark
    std::fill(seen_.begin(), seen_.end(), 0);
    std::fill(listed_.begin(), listed_.end(), 0);
    stamp_ = 1;
  }
  const auto& row_a = in.net.row(a, l);
  const double* mirror_a = mirrors.of(a, l);
  const int deg_a = in.net.degree(a, l);
  int occurrence_a = 0;
  for (int i = 0; i < deg_a; ++i) {
    const WeightedNeighbour& ea = row_a[i];
    const int c = ea.gene;
    occurrence_a = i > 0 && row_a[static_cast<std::size_t>(i) - 1].gene == c ? occurrence_a + 1 : 0;
    if (occurrence_a == 0) {
      // listed_entry's weight: the first entry naming the other in the
      // shorter row, a's on equal lengths.
      listed_[c] = stamp_;
      listed_weight_[c] = deg_a <= in.net.degree(c, l) ? ea.weight : mirror_a[i];
    }
    const auto& row_c = in.net.row(c, l);
    const double* mirror_c = mirrors.of(c, l);
    const int deg_c = in.net.degree(c, l);
    int occurrence_b = 0;
    for (int j = 0; j < deg_c; ++j) {
      const int b = row_c[j].gene;
      occurrence_b = j > 0 && row_c[static_cast<std::size_t>(j) - 1].gene == b ? occurrence_b + 1 : 0;
      // The merge of a's and b's rows pairs a's t-th entry naming c with
      // b's t-th entry naming c: the mirror of c's t-th entry naming b.
      if (occurrence_b != occurrence_a) continue;
      const auto at = static_cast<std::size_t>(b);
      // The first path to b in this round resets its product, which may still hold an earlier
      // protein's value.
      if (seen_[at] != stamp_) {
        seen_[at] = stamp_;
        product_[at] = 1;
      }
      // Paths with products 0.2 and 0.3 leave 0.8 * 0.7 = 0.56, so the relation's probability
      // becomes 0.44.
      product_[at] *= 1 - ea.weight * mirror_c[j];
    }
  }
}

// Valid for the protein last prepared. The order of the tests matters: a itself and its direct
// neighbours can also be reached in two steps, and the closer relation must win.
int TwoHopRelations::relation(int b, double* probability) const {
  *probability = 0.0;
  if (a_ == b) return kSameProtein;
  if (listed_[b] == stamp_) {
    *probability = listed_weight_[b];
    return kDirect;
  }
  // Must precede the use of product_[b], which is meaningful only under the current stamp.
  if (seen_[b] != stamp_) return kUnrelated;
  *probability = 1 - product_[b];
  return kDistanceTwo;
}

// The relation of one pair without preparation: a direct lookup, then a merge of the two rows. Its
// result must agree with TwoHopRelations, which the pair loop uses instead.
int pair_distance(const InputView& in, int u, int v, int l, double* probability) {
  const int a = in.hom.protein(u, l);
  const int b = in.hom.protein(v, l);
  *probability = 0.0;
  if (a == b) return kSameProtein;
  // A listed interaction settles the relation; shared neighbours then add nothing to its
  // probability.
  if (const WeightedNeighbour* entry = listed_entry(in.net, a, b, l)) {
    *probability = entry->weight;
    return kDirect;
  }
  const int deg_a = in.net.degree(a, l);
  const int deg_b = in.net.degree(b, l);
  const auto& row_a = in.net.row(a, l);
  const auto& row_b = in.net.row(b, l);
  double product = 1;
  bool shared = false;
  int i = 0;
  int j = 0;
  // Needs both rows sorted by gene. The side with the smaller gene advances until the two name the
  // same neighbour.
  while (i < deg_a && j < deg_b) {
    const WeightedNeighbour& ea = row_a[i];
    const WeightedNeighbour& eb = row_b[j];
    if (ea.gene < eb.gene) {
      ++i;
    } else if (eb.gene < ea.gene) {
      ++j;
    } else {
      // Both sides advance after a hit, so repeated entries pair up first with first and second
      // with second; a surplus on one side is passed over.
      product *= 1 - ea.weight * eb.weight;
      shared = true;
      ++i;
      ++j;
    }
  }
  // A flag is kept because the product alone cannot tell: weights of 0 leave it at 1 even with a
  // shared neighbour.
  if (!shared) return kUnrelated;
  *probability = 1 - product;
  return kDistanceTwo;
}

bool is_edge(const InputView& in, int u, int v) {
  PairRelations relations;
  for (int l = 0; l < in.species_count; ++l) {
    // Tested before the relation is worked out, so a protein without interactions ends the call
    // early.
    if (in.net.degree(in.hom.protein(u, l), l) == 0 || in.net.degree(in.hom.protein(v, l), l) == 0) return false;
    relations.code[l] = pair_distance(in, u, v, l, &relations.probability[l]);
  }
  return is_edge_of(in, u, v, relations);
}

bool is_interaction(const InputView& in, int u, int v) {
  for (int l = 0; l < in.species_count; ++l) {
    const int a = in.hom.protein(u, l);
    const int b = in.hom.protein(v, l);
    // A protein paired with itself is no interaction here, even if its row lists it. The species
    // is skipped, and another one can still make the pair count.
    if (a == b || in.net.degree(a, l) == 0 || in.net.degree(b, l) == 0) continue;
    if (listed_entry(in.net, a, b, l) != nullptr) return true;
  }
  return false;
}

// Computes the network statistics, builds the graph, then counts what takes part in it. The
// summary's vertices and proteins cover just those with at least one edge.
GraphSummary build_graph(int species_count, const NameTables& names, const HomologTables& hom, NetworkTables& net,
                         NetworkStats& stats, AlignmentGraph& graph, GraphFileSink* sif, int threads,
                         RecordedPairs* record) {
  GraphSummary summary;
  // Zeroed for all species slots before network_statistics runs, so nothing from an earlier build
  // is left in them.
  for (auto& degrees : stats.expected_degrees) std::fill(degrees.begin(), degrees.end(), 0.0);
  for (int l = 0; l < species_count; ++l) summary.expected_interactions[l] = network_statistics(names.protein_counts[l], net, stats, l);

  const InputView in{species_count, names, hom, net};
  summary.edges = build_alignment_graph(in, graph, threads, sif, record);

  std::vector<char> marked[kSpeciesSlots];
  for (int l = 0; l < species_count; ++l) marked[l].assign(static_cast<std::size_t>(names.protein_counts[l]), 0);
  graph.linked_vertex_count = 0;
  for (int v = 0; v < hom.vertex_count; ++v) {
    if (graph.degree(v) <= 0) continue;
    ++graph.linked_vertex_count;
    // Marks instead of counting, because several vertices may hold the same protein: one found in
    // three linked vertices counts once.
    for (int l = 0; l < species_count; ++l) marked[l][hom.protein(v, l)] = 1;
  }
  summary.vertices = graph.linked_vertex_count;
  for (int l = 0; l < species_count; ++l) {
    summary.proteins[l] = static_cast<int>(std::count(marked[l].begin(), marked[l].end(), 1));
  }
  return summary;
}

// Sets the lists and returns the number of edges. It leaves linked_vertex_count alone; build_graph
// sets it afterwards.
int build_alignment_graph(const InputView& in, AlignmentGraph& graph, int threads, GraphFileSink* sif, RecordedPairs* record) {
  reset_lists(in.hom.vertex_count, graph);
  return connect_pairs(in, graph, sif, record, threads);
}

// Rebuilds the lists and the graph file from recorded pairs. The candidates are listed again, so
// the vertices and the listed pairs must be those of the recording, or positions would no longer
// correspond. Edge decisions come from the record, not from the current weights.
int replay_alignment_graph(const InputView& in, const RecordedPairs& record, AlignmentGraph& graph, GraphFileSink* sif,
                           int threads) {
  const int vertex_count = in.hom.vertex_count;
  const int species_count = in.species_count;
  const int chunks = chunk_count(vertex_count);
  // Checks the shape before any list is reset: one start per chunk plus the end, and an end equal
  // to the number of pairs.
  PG_CHECK(record.chunk_start.size() == static_cast<std::size_t>(chunks) + 1 && record.chunk_start.back() == record.pairs.size(),
           "the pairs recorded from these vertices");
  const PairCandidates candidates(in);
  reset_lists(vertex_count, graph);
  if (sif != nullptr) sif->prepare(in);
  struct Scratch {
    PairCandidates::Marks marks;
    std::vector<int> partners;
  };
  int edges = 0;
  // The lines are formatted ahead of the writing by at most a batch of
  // chunks: the writing is the slower part, and what waits for it is held.
  const int batch = 4 * std::max(threads, 1);
  // With 8 threads a batch is 32 chunks, or up to 2048 vertices. Chunk numbers inside a batch
  // start at 0, hence the first + k below.
  for (int first = 0; first < chunks; first += batch) {
    ordered_chunks(
        std::min(batch, chunks - first), threads, [] { return Scratch(); },
        [&](int k, Scratch& scratch) {
          const int c = first + k;
          PairChunk chunk;
          // Each chunk finds its own part of the record, so chunks can be read independently of
          // one another.
          std::size_t next = record.chunk_start[static_cast<std::size_t>(c)];
          const std::size_t end = record.chunk_start[static_cast<std::size_t>(c) + 1];
          const int last = std::min(vertex_count, (c + 1) * kPairChunk);
          for (int u = c * kPairChunk; u < last; ++u) {
            candidates.of(u, scratch.marks, scratch.partners);
            int count = 0;
            for (int v : scratch.partners) {
              PG_CHECK(next < end, "a recorded pair per candidate");
              // Taken for every candidate, before any test, to keep record and candidates in step.
              const unsigned packed = record.pairs[next++];
              if ((packed & RecordedPairs::kEdgeBit) != 0) {
                chunk.edge_to.push_back(v);
                ++count;
              }
              // Without a graph file the edge bit is all that is needed, and the codes stay
              // packed.
              if (sif == nullptr) continue;
              int code[kSpeciesSlots] = {kUnrelated, kUnrelated, kUnrelated};
              for (int l = 0; l < species_count; ++l) code[l] = static_cast<int>((packed >> (2 * l)) & 3u);
              if (listed_somewhere(code, species_count)) sif->format_pair(in, u, v, code, chunk.sif);
            }
            chunk.edge_count.push_back(count);
          }
          // Together with the check inside the loop, this demands exactly as many records as
          // candidates; leftovers would mean that the tables differ from the recorded ones.
          PG_CHECK(next == end, "a recorded pair per candidate");
          return chunk;
        },
        [&](int k, PairChunk&& chunk) {
          edges += take_over_chunk(first + k, chunk, graph, sif);
          return true;
        });
  }
  graph.linked_vertex_count = 0;
  // Counted here because this path does not pass through build_graph.
  for (int v = 0; v < vertex_count; ++v) graph.linked_vertex_count += graph.degree(v) > 0 ? 1 : 0;
  return edges;
}

}  // namespace pg
