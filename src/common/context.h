// The run context: every table of one run, one plain struct per subsystem's data.
#pragma once

#include "common/graph_data.h"
#include "common/input_data.h"
#include "common/run_data.h"
#include "common/search_data.h"
#include "common/significance_data.h"

namespace pg {

struct RunContext {
  RunFlags run;
  Params params;
  InputData input;
  GraphData graph;
  SearchData search;
  SignificanceData sig;
};

}  // namespace pg
