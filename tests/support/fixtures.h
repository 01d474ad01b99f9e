// Small hand-built run states for unit tests of single phases.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/context.h"
#include "output/run_output.h"
#include "run/views.h"
#include "significance/randomise.h"

namespace pgtest {

std::unique_ptr<pg::RunContext> make_context(int species, double beta = 0.8);

// Sets species l's network as the reading phase would leave it: n proteins
// named <letter><index>, the records, the degrees, true_interaction_probability and unlisted_interaction_probability.
void set_species(pg::RunContext& ctx, int l, int n, const std::vector<pg::ListedInteraction>& records, double true_interaction_probability,
                 double unlisted_interaction_probability);

// Appends a vertex holding the given protein per species; its names are those
// of the proteins. Returns its index.
int add_vertex(pg::RunContext& ctx, std::vector<int> proteins);

// Sets the alignment graph to the undirected edges given, lists ascending.
void set_graph(pg::RunContext& ctx, const std::vector<std::pair<int, int>>& edges);

// What the run's output layer prints in `print`, as text.
std::string printed(const std::function<void(pg::RunOutput&)>& print);

// Runs the statistics pass for every species; returns the lines the run
// prints for it.
std::string run_statistics(pg::RunContext& ctx);

// Rebuilds the alignment graph's lists from the context's networks and vertices.
void rebuild_lists(pg::RunContext& ctx);

// Builds the graph as the real pass does, writing "<prefix>-graph.sif" (or no
// graph file with an empty prefix); returns the lines the run prints for it.
std::string build_graph(pg::RunContext& ctx, const std::string& prefix, int threads = 1);

// One swap attempt in species l, drawing from the context's random stream.
pg::SwapAttempt swap_once(pg::RunContext& ctx, int l);

// The double nearest to the single-precision value of x, as confidences are read.
double f32(double x);

// A random small state: one or two species of 2 to 8 proteins with random
// records (duplicates and reversed pairs included) and up to 12 vertices of
// random proteins (degree-0 proteins and repeated tuples included).
std::unique_ptr<pg::RunContext> random_state(std::mt19937& rng);

// The name of protein p of species l in fixtures: a0, a1, ... and b0, b1, ...
std::string protein_name(int l, int p);

}  // namespace pgtest
