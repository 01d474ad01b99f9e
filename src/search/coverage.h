// The coverage report of the significant solutions.
#pragma once

#include "common/input_data.h"
#include "common/limits.h"
#include "common/search_data.h"

namespace pg {

// What the significant records of a store cover.
struct Coverage {
  int proteins[kSpeciesSlots] = {};      // per species, the distinct proteins in them
  int interactions[kSpeciesSlots] = {};  // per species, the listed interactions inside one of them
  int all_one_edges = 0;    // pairs of vertices whose proteins differ and interact in every species
  int all_one_covered = 0;  // those inside one record
};

// The coverage of the significant records of the store.
Coverage complex_coverage(const InputView& in, const SolutionStore& store);

}  // namespace pg
