// pairgrove-prepare's output part: with main.cpp (the summary on standard
// output), the only code of the program that creates files.
#pragma once

#include <cstdio>

#include "prepare/prepare.h"

namespace prep {

// Writes <prefix>_params, <prefix>0_int, and with two species <prefix>1_int
// and <prefix>_blast, all put in place together or none; records their names
// in prepared.written. Waits (with a note on `notes`) while another run puts
// files in place under the prefix, or with config.wait_for_lock false returns
// an error.
Status write_input_set(const PrepareConfig& config, Prepared& prepared, std::FILE* notes);

}  // namespace prep
