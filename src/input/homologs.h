// The homology file and the alignment-vertex table.
#pragma once

#include <string>

#include "common/notes.h"
#include "common/params.h"
#include "common/phase_events.h"
#include "common/vertices.h"

namespace pg {

// Empties the vertex table and its maps; with two species, fills them from the
// homology file "<prefix>_blast" (hom.vertex_count: the distinct pairs kept). With
// notes, advises on its lines there; skipped lines are told to events.
void read_homologs(const Params& params, HomologTables& hom, const std::string& prefix, Notes* notes = nullptr,
                   PhaseEvents* events = nullptr);

// Adds h as a new vertex unless its E-value is above the threshold or its tuple
// is already a vertex.
void add_homolog(const Params& params, HomologTables& hom, const VertexTuple& h);

}  // namespace pg
