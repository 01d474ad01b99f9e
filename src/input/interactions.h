// The interaction files and the species networks.
#pragma once

#include <string>
#include <vector>

#include "common/context.h"

namespace pg {

// Reads "<prefix><l>_int" for every species: numbers the proteins, stores the
// interactions and degrees, estimates p_true / p_te, completes and compacts the
// vertex table. Returns only when at least one vertex remains.
void read_interactions(RunContext& ctx, const std::string& prefix);

// Entry order within an adjacency row: ascending neighbour index.
bool sw_less_than(const single_weight_s& a, const single_weight_s& b);

// Sorts the first counts[i] entries of every row i < n by sw_less_than, keeping
// the placement order of entries with the same neighbour.
void sort_s_graph_tables(std::vector<std::vector<single_weight_s>>& rows, const int* counts, int n);

}  // namespace pg
