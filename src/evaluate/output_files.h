// pairgrove-evaluate's output part: with main.cpp (the summary on standard
// output), the only code of the program that creates files.
#pragma once

#include <cstdio>

#include "evaluate/evaluate.h"

namespace evaluation {

// Writes the files asked for (the matches table, the summary), all together
// or none on an error. They are put in place under the lock (io::OutputLock)
// of the summary file, else of the matches table: another run holding it goes
// first (a note on `notes` says that this run waits), or is an error without
// wait_for_lock.
Status write_evaluation_files(const EvaluateConfig& config, const Evaluation& evaluation, std::FILE* notes);

}  // namespace evaluation
