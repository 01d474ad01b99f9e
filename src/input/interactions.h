// The interaction files and the species networks.
#pragma once

#include <string>

#include "common/input_data.h"
#include "common/notes.h"
#include "common/params.h"

namespace pg {

// Reads "<prefix><l>_int" for every species: numbers the proteins, stores the
// interactions and degrees, estimates p_true / p_te, completes and compacts the
// vertex table. Returns only when at least one vertex remains. With notes,
// advises on the files' lines there.
void read_interactions(const Params& params, InputData& input, const std::string& prefix, Notes* notes = nullptr);

}  // namespace pg
