// The parameter file "<prefix>_params".
#pragma once

#include <string>

#include "common/notes.h"
#include "common/params.h"

namespace pg {

// Reads and checks the five parameters of "<input prefix>_params" and sets the
// false-negative factors. Returns only when every parameter is valid. A value
// that is not wholly a number is illegal; with notes, its file and line are
// noted.
Params read_params(const std::string& input_prefix, Notes* notes = nullptr);

// Notes every label of "<input prefix>_params" that names another parameter than
// the one read from its pair (the values are read by position). Says nothing
// when the file cannot be read: read_params reports that.
void advise_params(const std::string& input_prefix, Notes& notes);

}  // namespace pg
