// The pair-weight model of the species networks and its statistics pass.
#pragma once

#include "common/context.h"

namespace pg {

// Log-likelihood weight of two expected degrees (already rounded) and an
// interaction probability x in species l.
double calc_single_weight(const RunContext& ctx, int d_a, int d_b, double x, int l);

// Weight of the pair of proteins a, b of species l; 0.0 when a == b. The rows
// of species l must be sorted.
double compute_vp_weight(const RunContext& ctx, int a, int b, int l);

// Fills the adjacency rows of species l from its interaction list, sorts them,
// and computes edegS and e_total_weight; prints the expected interaction count.
// edegS of the species must be zero on entry (or not yet sized).
void network_statistics(RunContext& ctx, int l);

// Position of the first entry of the sorted row whose neighbour is gene, or -1.
int find_in_row(const std::vector<single_weight_s>& row, int length, int gene);

}  // namespace pg
