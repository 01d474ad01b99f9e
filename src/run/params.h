// The parameter file "<prefix>_params".
#pragma once

#include <string>

#include "common/context.h"

namespace pg {

// Reads and checks the five parameters, sets the false-negative factors and
// prints the "Params:" line. Returns only when every parameter is valid.
void read_params(RunContext& ctx, const std::string& prefix);

}  // namespace pg
