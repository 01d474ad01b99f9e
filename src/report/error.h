// The errors of pairgrove-report: returned as values, printed by main.
#pragma once

#include <string>

#include "io/file_error.h"

namespace report {

namespace io = ::pg::io;

using Error = pg::FileError;
using Status = pg::FileStatus;

}  // namespace report
