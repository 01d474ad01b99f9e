// Run control data: the command line's flags and the parameter file's values.
#pragma once

#include <string>

#include "common/limits.h"
#include "common/parts.h"

namespace pg {

struct RunFlags {
  std::string input_prefix;               // input prefix (-i), kept whole
  std::string output_prefix;               // output prefix (-o), kept whole
  bool debug_mode = false;            // debug mode (-d): no randomised passes, early stop
  double family_jaccard = kDefaultFamilyJaccard;  // smallest Jaccard ratio of a complex and its family's founder
  double core_density = kDefaultCoreDensity;      // selected view: a core is trimmed until this dense
  double select_jaccard = kDefaultSelectJaccard;  // selected view: largest overlap with a kept core, excluded
  int threads = 1;                                 // threads of a search pass
  bool graph_file = true;                          // write <o>-graph.sif (--no-graph: not)
  std::string labels_files[kMaxSpecies];           // --labels0, --labels1: protein label files, or empty
  bool wait_for_lock = true;                       // another run putting its outputs in place: wait (--no-wait: stop)
  SplitFlags split;                                // --part, --combine, --parts-dir, --stage: a search in parts
};

struct Params {
  int species_count = 0;                  // number of species, 1 or 2
  double beta = 0.8;                      // beta of the complex model
  double evalue_threshold = 1e-07;        // BLAST E-value threshold
  double true_factor[kSpeciesSlots] = {};  // 1 / (1 - fn) per species
};

}  // namespace pg
