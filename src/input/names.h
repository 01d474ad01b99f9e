// Protein name tables: protein name -> protein index, per species.
#pragma once

#include <string>

#include "common/vertices.h"

namespace pg {

// Returns the protein index of name in the species, appending the name when it is
// new. Indices are given in order of first appearance. A new name beyond the
// table's capacity stops the run.
int insert_name(NameTables& names, const std::string& name, int species);

}  // namespace pg
