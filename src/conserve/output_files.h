// pairgrove-conserve's output part: with main.cpp (the summary on standard
// output), the only code of the program that creates files.
#pragma once

#include <cstdio>

#include "conserve/conserve.h"

namespace pg::conserve {

// Writes the three tables, all together or none on an error, under the lock
// (io::OutputLock) of the output prefix; records them in run.written.
Status write_conserve_files(const ConserveConfig& config, ConserveRun& run, std::FILE* notes);

}  // namespace pg::conserve
