// One search pass: a growth from every root, in ascending order.
#pragma once

#include <vector>

#include "common/phase_events.h"
#include "common/search_data.h"
#include "graph/scoring.h"
#include "search/growth.h"

namespace pg {

struct PassResult {
  SolutionStore store;  // the complexes found, root after root
  // In a randomised pass, the best score per size of every root that kept a
  // state, ascending by root; empty in the real pass.
  std::vector<RootScores> samples;
};

// Grows complexes from every vertex with at least two neighbours, telling
// events its progress (at every 5% of the roots). With debug_stop, the pass
// ends once the store holds more than kDebugSolutionLimit records (told to events).
// The roots are grown by `threads` threads; the result and the events are
// the same for every number.
PassResult search_pass(const GrowthInput& in, const ScoringModel& model, bool debug_stop, int threads = 1,
                       PhaseEvents* events = nullptr);

}  // namespace pg
