// The interaction files and the species networks.
#pragma once

#include <string>

#include "common/input_data.h"
#include "common/notes.h"
#include "common/params.h"
#include "common/phase_events.h"

namespace pg {

// What the reading of one species' interaction file found.
struct SpeciesReading {
  int interactions = 0;       // the lines kept
  int proteins = 0;           // the proteins of the species numbered so far
  double total_weight = 0.0;  // the sum of the kept lines' confidences, in file order
};

// The estimates of one species' network.
struct SpeciesEstimates {
  double true_interaction_probability = 0.0;  // two proteins taken at random truly interact
  double listed_pair_probability = 0.0;     // the share of all protein pairs that the file lists
  double unlisted_interaction_probability = 0.0;    // an unlisted pair interacts all the same
  // Whether all three lie strictly between 0 and 1.
  bool all_probabilities() const;
};

// Reads "<prefix><l>_int": numbers its proteins, stores its interactions and
// degrees, and completes the vertex table (one species: every protein becomes
// a vertex; two: the vertices get the indices of their proteins). With notes,
// advises on the file's lines there; skipped lines are told to events.
SpeciesReading read_species_interactions(const Params& params, InputData& input, const std::string& prefix, int l,
                                         Notes* notes = nullptr, PhaseEvents* events = nullptr);

// Sets true_interaction_probability and unlisted_interaction_probability of species l (protein_counts proteins, total_weight as read)
// and returns them with listed_pair_probability.
SpeciesEstimates estimate_probabilities(const Params& params, int protein_counts, NetworkTables& net, int l,
                                        double total_weight);

// Drops every vertex that lacks a protein of some species, moving the last
// vertex into each gap; returns the vertices left (hom.vertex_count).
int compact_vertices(int species_count, HomologTables& hom);

// Stops the run (status 255) when there are no vertices or more than the
// limit.
void require_vertices(int vertex_count);

}  // namespace pg
