// Randomisation of the species networks and of the vertex tuples.
#pragma once

#include <memory>

#include "common/graph_data.h"
#include "common/networks.h"
#include "common/random48.h"
#include "common/vertices.h"

namespace pg {

// The weight bin of a confidence: w / 0.2 truncated toward zero, with the
// quotient carried in at least 64 bits. Bins compare equal only for weights
// in the same bin; a NaN weight is in no bin.
long double weight_bin(double w);
bool same_weight_bin(double a, double b);

enum class SwapAttempt { kRejectedEarly, kRejected, kSwapped };

// One attempt at swapping the ends of two interactions of species l (protein_counts
// proteins): two draws pick two proteins, two more draws pick an entry of each
// row. A swap changes four row entries and four expected degrees.
SwapAttempt try_species_swap(RandomSource& random, int protein_counts, NetworkTables& net, NetworkStats& stats, int l);

// Makes interaction_counts[l] swaps in species l, then sorts its rows again.
void shuffle_species_graph(RandomSource& random, int protein_counts, NetworkTables& net, NetworkStats& stats, int l);

// What a randomisation changes: the species networks' rows and expected
// degrees, the vertices' protein indices, and the alignment graph rebuilt
// from them.
struct RandomisedTables {
  int species_count;
  const NameTables& names;
  HomologTables& hom;
  NetworkTables& net;
  NetworkStats& stats;
  AlignmentGraph& graph;
  int threads = 1;  // of the graph's rebuilding
};

// What the randomised passes work on: their own copies of the vertices and
// the networks, with their statistics and alignment graph.
struct RandomisedData {
  HomologTables hom;  // the vertices' tuples; the maps are for the reading only
  NetworkTables net;
  NetworkStats stats;
  AlignmentGraph graph;
};

// The randomised passes' tables before their first shuffle, copied from input
// tables whose statistics and graph are built: the same tables as a new
// construction on copies would give. The graph is copied with one species
// only: with two, every shuffle rebuilds it.
std::unique_ptr<RandomisedData> randomised_copy(int species_count, const HomologTables& hom, const NetworkTables& net,
                                                const NetworkStats& stats, const AlignmentGraph& graph);

// Randomises every species network and, with two species, exchanges proteins
// between vertices (vertex_count x 1000 exchanges on the first call, x 100 later),
// then rebuilds the alignment graph.
void shuffle_graphs(RandomSource& random, const RandomisedTables& tables, bool first);

}  // namespace pg
