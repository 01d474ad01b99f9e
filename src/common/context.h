// The run context: every table of one run, one plain struct per subsystem's data.
#pragma once

#include "common/input_data.h"
#include "common/run_data.h"

namespace pg {

struct RunContext {
  RunFlags run;
  Params params;
  InputData input;
};

}  // namespace pg
