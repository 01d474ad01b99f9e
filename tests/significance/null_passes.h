// The randomised passes of a full run made through the library, and further
// copies of the networks randomised the same way with random streams of
// their own: the samples the p-values are computed against, and samples of
// the null that they were not computed from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/significance_data.h"
#include "significance/p_values.h"

namespace pgtest {

struct NullPasses {
  pg::NullScores null;                  // of the run's two randomised passes
  std::vector<pg::NullScores> further;  // of each further copy's two passes
};

// Reads the inputs of input_prefix as a run does and makes the run's two
// randomised passes on a copy of the networks; then, `further` times, a fresh
// copy randomised by two passes in the same way with the 48-bit stream
// seeded with further_seed + its number (from 0).
NullPasses null_passes(const std::string& input_prefix, int further, std::uint32_t further_seed, int threads = 2);

}  // namespace pgtest
