// The species networks: interaction lists, degrees and adjacency rows, with
// the order of the rows and the lookups in them.
#pragma once

#include <vector>

#include "common/limits.h"

namespace pg {

struct ListedInteraction {
  int gene1 = 0;
  int gene2 = 0;
  double weight = 0.0;
};

struct WeightedNeighbour {
  double weight = 0.0;
  int gene = 0;
};

using AdjacencyRows = std::vector<std::vector<WeightedNeighbour>>;

struct NetworkTables {
  NetworkTables();
  std::vector<ListedInteraction> interactions[kSpeciesSlots];
  int interaction_counts[kSpeciesSlots] = {};
  std::vector<int> protein_degrees[kSpeciesSlots];  // kMaxProteinsPerSpecies each
  AdjacencyRows neighbour_rows[kSpeciesSlots];  // a row per protein, once built
  double true_interaction_probability[kSpeciesSlots] = {};
  double unlisted_interaction_probability[kSpeciesSlots] = {};

  int degree(int p, int l) const { return protein_degrees[l][p]; }
  const std::vector<WeightedNeighbour>& row(int p, int l) const { return neighbour_rows[l][p]; }
};

// Entry order within an adjacency row: ascending neighbour index.
bool neighbour_less(const WeightedNeighbour& a, const WeightedNeighbour& b);

// Sorts the first counts[i] entries of every row i < n by neighbour_less, keeping
// the placement order of entries with the same neighbour.
void sort_neighbour_rows(AdjacencyRows& rows, const int* counts, int n);

// Position of the first entry of the sorted row whose neighbour is gene
// (among its first length entries), or -1.
inline int find_in_row(const std::vector<WeightedNeighbour>& row, int length, int gene) {
  if (length <= 0) return -1;
  // Halving without branches: the first entry not below gene is always in
  // [base, base + n].
  const WeightedNeighbour* base = row.data();
  for (int n = length; n > 1;) {
    const int half = n / 2;
    base = base[half].gene < gene ? base + half : base;
    n -= half;
  }
  const int at = static_cast<int>(base - row.data()) + (base->gene < gene ? 1 : 0);
  return at < length && row[at].gene == gene ? at : -1;
}

// The entry that lists the pair a, b (a != b) in species l: the first match
// in the shorter of the two rows, a's row when they are equally long; nullptr
// when the pair is not listed. The rows of species l must be sorted.
const WeightedNeighbour* listed_entry(const NetworkTables& net, int a, int b, int l);

}  // namespace pg
