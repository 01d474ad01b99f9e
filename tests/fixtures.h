// Small hand-built run states for unit tests of single phases.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/context.h"

namespace pgtest {

std::unique_ptr<pg::RunContext> make_context(int species, double alpha = 0.8);

// Sets species l's network as the reading phase would leave it: n proteins
// named <letter><index>, the records, the degrees, p_true and p_te.
void set_species(pg::RunContext& ctx, int l, int n, const std::vector<pg::interaction_s>& records,
                 double p_true, double p_te);

// Appends a vertex holding the given protein per species; its names are those
// of the proteins. Returns its index.
int add_vertex(pg::RunContext& ctx, std::vector<int> proteins);

// Runs the statistics pass for every species with stdout captured; returns it.
std::string run_statistics(pg::RunContext& ctx);

// The name of protein p of species l in fixtures: a0, a1, ... and b0, b1, ...
std::string protein_name(int l, int p);

}  // namespace pgtest
