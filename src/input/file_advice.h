// Advice on input files that are not in the form pairgrove reads, given as
// notes on standard error before the files are read: an interaction file of
// two columns (an edge list without confidences) and a parameter file written
// key=value (plain or gzip-compressed, as the readers read them). The run
// itself goes on as it would without them.
#pragma once

#include <cstdio>
#include <string>

namespace pg {

// Advises on "<input prefix>_params".
void advise_params_file(const std::string& input_prefix, std::FILE* out);

// Advises on the interaction files of a run of the given number of species.
void advise_data_files(const std::string& input_prefix, int species, std::FILE* out);

}  // namespace pg
