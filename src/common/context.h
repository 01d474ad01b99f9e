// The run context: every table of one run, held by the run driver, which
// hands each phase the tables it reads (const) and the ones it changes.
#pragma once

#include "common/graph_data.h"
#include "common/input_data.h"
#include "common/limits.h"
#include "common/params.h"
#include "common/random48.h"
#include "common/search_data.h"
#include "common/significance_data.h"

namespace pg {

struct RunContext {
  RunFlags run;
  Params params;
  InputData input;
  NetworkStats stats;
  AlignmentGraph graph;
  SolutionStore store;
  Thresholds thresholds;
  SampleTable samples;
  Random48 random{kRandomSeed};
};

}  // namespace pg
