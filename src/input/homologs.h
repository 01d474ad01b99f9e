// The homology file and the alignment-vertex table.
#pragma once

#include <string>

#include "common/context.h"

namespace pg {

// Empties the vertex table and its maps; with two species, fills them from the
// homology file "<prefix>_blast".
void read_homologs(RunContext& ctx, const std::string& prefix);

// Adds h as a new vertex unless its E-value is above the threshold or its tuple
// is already a vertex.
void add_homolog(RunContext& ctx, const hom_s& h);

}  // namespace pg
