// The errors of pairgrove-prepare: returned as values, printed by main.
#pragma once

#include <string>

#include "common/file_error.h"

namespace prep {

using Error = pg::FileError;
using Status = pg::FileStatus;

}  // namespace prep
