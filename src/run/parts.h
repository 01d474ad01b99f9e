// The part files of a search in parts, read back: every part of a stage read,
// checked against the run that takes them, and merged.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "common/parts.h"
#include "io/file_error.h"
#include "search/pass_parts.h"

namespace pg {

// The digest of the input files of a run (the parameter file, the homology
// file with two species, the interaction files): their sizes and bytes,
// through CRC-32 and Adler-32. A file that cannot be read, or that is not a
// regular file (a pipe cannot be read once per part), is an error.
FileStatus inputs_digest(const std::string& input_prefix, int species_count, std::string& digest);

// What the N parts of a stage found, pass by pass.
struct StageParts {
  // Per pass (two in the null stage, one in the real), the findings of every
  // part merged, ascending by root.
  std::vector<std::vector<RootFinding>> passes;
  // Per pass, the least root at which a part stopped (-d), or INT_MAX.
  std::vector<int> complete_through;
};

// Reads the parts 1..expected.parts of expected.stage in the folder dir and
// checks each against expected (format version, program, inputs, mode, stage,
// part, vertex count; with expected.has_thresholds, the thresholds). Returns
// the refusal (which file, what is wrong) or nothing.
std::optional<std::string> read_stage_parts(const std::string& dir, const PartHeader& expected, StageParts& parts);

}  // namespace pg
