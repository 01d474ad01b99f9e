#include "common/networks.h"

#include <algorithm>
#include <cstddef>

namespace pg {

NetworkTables::NetworkTables() {
  for (auto& degrees : protein_degrees) degrees.assign(kMaxProteinsPerSpecies, 0);
}

bool neighbour_less(const WeightedNeighbour& a, const WeightedNeighbour& b) { return a.gene < b.gene; }

void sort_neighbour_rows(AdjacencyRows& rows, const int* counts, int n) {
  for (int i = 0; i < n; ++i) {
    if (counts[i] <= 0) continue;
    auto& row = rows[i];
    std::stable_sort(row.begin(), row.begin() + counts[i], neighbour_less);
  }
}

const WeightedNeighbour* listed_entry(const NetworkTables& net, int a, int b, int l) {
  const int deg_a = net.degree(a, l);
  const int deg_b = net.degree(b, l);
  const int owner = deg_a <= deg_b ? a : b;
  const int other = deg_a <= deg_b ? b : a;
  const auto& row = net.row(owner, l);
  const int at = find_in_row(row, std::min(deg_a, deg_b), other);
  return at >= 0 ? &row[at] : nullptr;
}

}  // namespace pg
