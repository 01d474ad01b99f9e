// The errors of pairgrove-prepare: returned as values, printed by main.
#pragma once

#include <string>

#include "io/file_error.h"

namespace prep {

namespace io = ::pg::io;

using Error = pg::FileError;
using Status = pg::FileStatus;

}  // namespace prep
