// The coverage report of the significant solutions.
#pragma once

#include "common/input_data.h"
#include "common/search_data.h"

namespace pg {

// Prints, per species, the distinct proteins in significant solutions and the
// interactions they cover, then the all-one edges they cover.
void content_sig(const InputView& in, const SolutionStore& store);

}  // namespace pg
