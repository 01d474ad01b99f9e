// The errors of pairgrove-report: returned as values, printed by main.
#pragma once

#include <string>

#include "io/file_error.h"

namespace report {

namespace io = ::pg::io;

using Error = pg::FileError;
using Status = pg::FileStatus;

// Writes text to a temporary file beside the target, then renames it over
// the target: a reader never sees a half-written file, and a failure leaves
// no file behind.
Status write_file_atomically(const std::string& name, const std::string& text);

}  // namespace report
