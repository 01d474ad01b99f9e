// The errors of pairgrove-report: returned as values, printed by main.
#pragma once

#include <string>

#include "common/file_error.h"

namespace report {

using Error = pg::FileError;
using Status = pg::FileStatus;

// Reads a whole file into text; a file that cannot be opened or read gives
// "<name>: cannot read: <reason>".
Status read_file(const std::string& name, std::string& text);

// Writes text to a temporary file beside the target, then renames it over
// the target: a reader never sees a half-written file, and a failure leaves
// no file behind.
Status write_file_atomically(const std::string& name, const std::string& text);

}  // namespace report
