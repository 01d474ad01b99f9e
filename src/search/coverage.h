// The coverage report of the significant solutions.
#pragma once

#include "common/context.h"

namespace pg {

// Prints, per species, the distinct proteins in significant solutions and the
// interactions they cover, then the all-one edges they cover.
void content_sig(const RunContext& ctx);

}  // namespace pg
