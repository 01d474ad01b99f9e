// The part file of a search in parts (the format: common/parts.h): what one
// part of the roots found in the passes of its stage.
#pragma once

#include <string>
#include <vector>

#include "common/parts.h"
#include "search/pass_parts.h"

namespace pg {

// Writes the file (within the run's output transaction): the header, then
// the passes in order, numbered 1, 2 in the null stage and "real" in the real
// one. A failure stops the run (status 253).
void write_part_file(const std::string& name, const PartHeader& header, const std::vector<SharedPass>& passes);

}  // namespace pg
