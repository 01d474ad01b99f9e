// pairgrove-prepare: from network, homology and id-map files to a complete
// pairgrove input set, and the summary of what was read, kept and dropped.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "io/line_source.h"
#include "prepare/error.h"
#include "prepare/homology.h"
#include "prepare/network.h"

namespace prep {

// The parameters written to <prefix>_params.
struct RunParams {
  double beta = 0.8;
  double evalue = 1e-07;
  double fn[2] = {0.5, 0.5};
};

struct PrepareConfig {
  std::string out_prefix;
  std::string nets[2];                 // nets[1] empty: one species
  NetworkOptions net_options[2];
  std::vector<std::string> homology;   // BLAST tabular files, either direction
  HomologyOptions homology_options;
  std::string maps[2];                 // id maps, empty when none
  RunParams params;
  bool wait_for_lock = true;           // another run putting files in place under the prefix: wait

  int species() const { return nets[1].empty() ? 1 : 2; }
};

// Everything read and built, for the files and the summary.
struct Prepared {
  int species = 1;
  NetworkRead nets[2];
  std::string net_names[2];
  std::vector<HomologyFileRead> homology_files;
  Hits hits;
  io::IdMap maps[2];
  bool has_map[2] = {false, false};
  Pairing pairing;
  std::vector<std::string> written;   // the files written
};

// An input file, opened once (a pipe or a named FIFO can be read only once):
// its lines, which the FASTA check and the format detection look at before
// the reader reads them from the first; or why it could not be opened.
struct InputFile {
  std::string path;                             // empty: not given
  std::unique_ptr<io::RewindableLines> lines;   // null when not given or not opened
  Status open_error;
};

// The input files of a configuration, in the order of the options.
struct InputFiles {
  InputFile nets[2];
  std::vector<InputFile> homology;
  InputFile maps[2];
};

// Opens every input file of the configuration, each once. An error to open
// one is kept for read_inputs to return when it comes to that file.
InputFiles open_inputs(const PrepareConfig& config);

// Reads every input file into out, each from its first line, in the order
// of the options, and closes it. Stops at the first error.
Status read_inputs(const PrepareConfig& config, InputFiles& inputs, Prepared& out);

// The text of an interaction file: "name name confidence" per interaction,
// the two names in byte order, the lines sorted by the first name, then the
// second: the order of the input lines does not show.
std::string network_text(const Network& net);
// The text of the homology file: "species-0 name, species-1 name, E-value" per
// pair, sorted by the species-0 name, then the species-1 name (byte order).
std::string homology_text(const Pairing& pairing, const Network& net0, const Network& net1);

// The text of <prefix>_params.
std::string params_text(int species, const RunParams& params);

// Prints what was read, kept and dropped and why, ending with the counts that
// matter for the run.
void print_summary(std::FILE* out, const PrepareConfig& config, const Prepared& prepared);

}  // namespace prep
