// Greedy complex growth from one root.
#pragma once

#include <vector>

#include "common/context.h"

namespace pg {

// The one-hop and two-hop marks of a root, with the marked vertices listed in
// ascending order (the only vertices the growth ever looks at).
struct Neighbourhood {
  std::vector<unsigned char> hop1_marks;  // the root and its neighbours
  std::vector<unsigned char> hop2_marks;  // also the neighbours' neighbours
  std::vector<int> hop1;
  std::vector<int> hop2;

  // Clears the previous root's marks and marks the root's neighbourhood in G.
  void mark(const RunContext& ctx, int root);
};

// Grows complexes from the root; writes up to three results (records and
// weights) and returns their number. In a simulation pass it records the best
// score per size in the sample table.
int find_heaviest(RunContext& ctx, const Neighbourhood& hood, SolutionRecord* results, double* weights,
                  int root, int i_call);

// The score change of adding j (when outside) or dropping j (when a member).
double w_addition(const RunContext& ctx, const GrowthState& state, int j);

// The complex score of the current members.
double compute_sgw(const RunContext& ctx, const GrowthState& state);

}  // namespace pg
