// pairgrove-enrich's output part: with main.cpp (the summary on standard
// output), the only code of the program that creates files.
#pragma once

#include <cstdio>

#include "enrich/enrich.h"

namespace pg::enrich {

// Writes <o>-enrichment.tsv (the tests whose q is at most config.max_q),
// <o>-enrichment-summary.tsv and <o>-answer.tsv, put in place together or none, under the
// lock of the output prefix (see run_enrichment); counts the rows written in
// run.rows and names the files in run.written.
FileStatus write_enrichment_files(const EnrichConfig& config, EnrichRun& run, std::FILE* notes);

}  // namespace pg::enrich
