// The parameter file "<prefix>_params".
#pragma once

#include <string>

#include "common/params.h"

namespace pg {

// Reads and checks the five parameters of "<i_prefix>_params", sets the
// false-negative factors and prints the "Params:" line (which names both
// prefixes). Returns only when every parameter is valid.
Params read_params(const std::string& i_prefix, const std::string& o_prefix);

}  // namespace pg
