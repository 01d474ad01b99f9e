// The pair-weight model of the species networks and its statistics pass.
#pragma once

#include "common/graph_data.h"
#include "common/networks.h"

namespace pg {

// What a pair weight reads: beta, the networks and their statistics.
struct ScoringModel {
  double beta;
  const NetworkTables& net;
  const NetworkStats& stats;
};

// Log-likelihood weight of two expected degrees (already rounded) and an
// interaction probability x in species l.
double calc_single_weight(const ScoringModel& model, int d_a, int d_b, double x, int l);

// Weight of the pair of proteins a, b of species l; 0.0 when a == b. The rows
// of species l must be sorted.
double compute_vp_weight(const ScoringModel& model, int a, int b, int l);

// Fills the adjacency rows of species l (protein_counts proteins) from its
// interaction list, sorts them, and computes expected_degrees and expected_interaction_total, which
// it returns: the interactions the model expects. expected_degrees of the species must be
// zero on entry (or not yet sized).
double network_statistics(int protein_counts, NetworkTables& net, NetworkStats& stats, int l);

}  // namespace pg
