// The homology file and the alignment-vertex table.
#pragma once

#include <string>

#include "common/notes.h"
#include "common/params.h"
#include "common/vertices.h"

namespace pg {

// Empties the vertex table and its maps; with two species, fills them from the
// homology file "<prefix>_blast". With notes, advises on its lines there.
void read_homologs(const Params& params, HomologTables& hom, const std::string& prefix, Notes* notes = nullptr);

// Adds h as a new vertex unless its E-value is above the threshold or its tuple
// is already a vertex.
void add_homolog(const Params& params, HomologTables& hom, const hom_s& h);

}  // namespace pg
