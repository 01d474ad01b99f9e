// A search pass in parts: the roots of a pass shared out among N parts, each
// grown by a run of its own (a cluster job), and the pass put together again
// from what the parts found, with the same store, samples, progress lines and
// debug stop as search_pass gives.
#pragma once

#include <vector>

#include "common/phase_events.h"
#include "graph/scoring.h"
#include "search/growth.h"
#include "search/search_pass.h"

namespace pg {

// Part `part` of `parts` (1 <= part <= parts) of a pass's roots: the roots
// (vertices of at least two neighbours) whose place among them, counted from
// 0 in ascending order, leaves part - 1 when divided by parts. A part may hold
// no root (more parts than roots).
struct RootShare {
  int part = 1;
  int parts = 1;
  bool holds(int ordinal) const { return ordinal % parts == part - 1; }
};

// What the growth from one root found.
struct RootFinding {
  int root = 0;
  GrowthResult grown;
};

// What a part found in one pass.
struct SharedPass {
  // The roots of the share that found something (a complex, or in a
  // randomised pass a positive best score), ascending.
  std::vector<RootFinding> found;
  // With the debug stop: the root after which the share's own complexes passed
  // kDebugSolutionLimit and its growth stopped (the whole pass stops at this
  // root or before); -1 when every root of the share was grown.
  int stopped_at = -1;
};

// Grows the roots of the share, on `threads` threads (the result is the same
// for every number), telling events its progress at every 5% of the share's
// roots.
SharedPass grow_share(const GrowthInput& in, const ScoringModel& model, RootShare share, bool debug_stop, int threads = 1,
                      PhaseEvents* events = nullptr);

// Takes what the roots of a pass found, root after root, as search_pass does
// with its own growths: the progress lines of the vertices passed, the
// complexes into the store, the best scores into the samples of a randomised
// pass, the debug stop.
class PassAssembly {
 public:
  PassAssembly(int vertex_count, bool simulation, bool debug_stop, PhaseEvents* events);
  // The vertex v comes next (every vertex in ascending order, roots or not).
  void vertex(int v);
  // What the root v (just passed with vertex) found; false once the debug
  // stop is reached: no later root is taken.
  bool root(int v, const GrowthResult& grown);
  PassResult& result() { return result_; }

 private:
  int vertex_count_;
  int step_;
  bool simulation_;
  bool debug_stop_;
  PhaseEvents* events_;
  PassResult result_;
};

// The pass that the parts' findings make, merged and ascending by root.
// complete_through is the last root up to which the findings hold every root
// (a part stopped by the debug stop holds no root after its stop); passing it
// without the debug stop is an internal error.
PassResult assemble_pass(int vertex_count, bool simulation, bool debug_stop, const std::vector<RootFinding>& found,
                         int complete_through, PhaseEvents* events = nullptr);

}  // namespace pg
