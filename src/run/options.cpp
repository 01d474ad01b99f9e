#include "run/options.h"

#include <getopt.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <algorithm>

#include "common/limits.h"

namespace pg {

namespace {

enum LongOnly {
  kVersionOption = 256,
  kFamilyJaccardOption,
  kNoGraphOption,
  kLabels0Option,
  kLabels1Option,
  kCoreDensityOption,
  kSelectJaccardOption,
  kNoWaitOption
};

constexpr int kMaxThreads = 256;

// A number in [0, 1], the whole word; false otherwise.
bool parse_ratio(const char* text, double& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && errno == 0 && value >= 0.0 && value <= 1.0;
}

// A whole number from 1 to kMaxThreads, the whole word; false otherwise.
bool parse_threads(const char* text, int& value) {
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || number < 1 || number > kMaxThreads) return false;
  value = static_cast<int>(number);
  return true;
}

int default_threads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMaxThreads));
}

}  // namespace

CommandLine parse_command_line(int argc, char** argv) {
  static const option kLong[] = {
      {"input", required_argument, nullptr, 'i'},
      {"output", required_argument, nullptr, 'o'},
      {"debug", no_argument, nullptr, 'd'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, kVersionOption},
      {"family-jaccard", required_argument, nullptr, kFamilyJaccardOption},
      {"threads", required_argument, nullptr, 't'},
      {"no-graph", no_argument, nullptr, kNoGraphOption},
      {"labels0", required_argument, nullptr, kLabels0Option},
      {"labels1", required_argument, nullptr, kLabels1Option},
      {"core-density", required_argument, nullptr, kCoreDensityOption},
      {"select-jaccard", required_argument, nullptr, kSelectJaccardOption},
      {"no-wait", no_argument, nullptr, kNoWaitOption},
      {nullptr, 0, nullptr, 0},
  };
  // Every call parses its own argv from the start (getopt keeps its place
  // between calls; 0 makes glibc start over).
  optind = 0;
  CommandLine line;
  line.flags.family_jaccard = kDefaultFamilyJaccard;
  line.flags.core_density = kDefaultCoreDensity;
  line.flags.select_jaccard = kDefaultSelectJaccard;
  line.flags.threads = default_threads();
  int option;
  while ((option = ::getopt_long(argc, argv, "i:o:sdht:", kLong, nullptr)) != -1) {
    switch (option) {
      case 'i':
        line.flags.input_prefix = optarg;
        break;
      case 'o':
        line.flags.output_prefix = optarg;
        break;
      case 's':
        break;
      case 'd':
        line.flags.debug_mode = true;
        ++line.debug_options;
        break;
      case 'h':
        line.help = true;
        break;
      case kVersionOption:
        line.version = true;
        break;
      case 't':
        if (!parse_threads(optarg, line.flags.threads)) {
          line.error = std::string("--threads takes a whole number from 1 to 256, not '") + optarg + "'";
        }
        break;
      case kNoGraphOption:
        line.flags.graph_file = false;
        break;
      case kLabels0Option:
      case kLabels1Option:
        line.flags.labels_files[option == kLabels0Option ? 0 : 1] = optarg;
        break;
      case kNoWaitOption:
        line.flags.wait_for_lock = false;
        break;
      case kFamilyJaccardOption:
        if (!parse_ratio(optarg, line.flags.family_jaccard)) {
          line.error = std::string("--family-jaccard takes a number from 0 to 1, not '") + optarg + "'";
        }
        break;
      case kCoreDensityOption:
        if (!parse_ratio(optarg, line.flags.core_density)) {
          line.error = std::string("--core-density takes a number from 0 to 1, not '") + optarg + "'";
        }
        break;
      case kSelectJaccardOption:
        if (!parse_ratio(optarg, line.flags.select_jaccard)) {
          line.error = std::string("--select-jaccard takes a number from 0 to 1, not '") + optarg + "'";
        }
        break;
      default:  // '?' or ':': getopt_long has reported it on standard error
        line.bad_option = true;
        break;
    }
  }
  return line;
}

std::string help_text() {
  constexpr const char* kFormat =
      "Usage: pairgrove -i PREFIX -o PREFIX [options]\n"
      "\n"
      "Finds conserved protein complexes in the protein interaction networks of one or\n"
      "two species (two species: with the BLAST hits between their proteins).\n"
      "\n"
      "Options:\n"
      "  -i, --input PREFIX      input prefix: reads PREFIX_params, PREFIX_blast (two\n"
      "                          species), PREFIX0_int and PREFIX1_int (two species)\n"
      "  -o, --output PREFIX     output prefix of the files below\n"
      "  -d, --debug             debug mode: no randomised runs (built-in thresholds);\n"
      "                          the search stops after about %d complexes\n"
      "  -s                      accepted and ignored\n"
      "  -t, --threads N         search with N threads (default: the number of\n"
      "                          cores); the results are the same for every N\n"
      "      --no-graph          do not write PREFIX-graph.sif (the alignment graph,\n"
      "                          often hundreds of megabytes)\n"
      "      --family-jaccard X  a complex joins a family whose founder shares a\n"
      "                          fraction of at least X of their proteins (Jaccard,\n"
      "                          0 to 1; default %g)\n"
      "      --labels0 FILE      protein labels of species 0 for PREFIX-nodes.tsv and\n"
      "                          the symbol columns of the complexes and selected\n"
      "                          tables: per line, tab-separated, a name of\n"
      "                          PREFIX0_int, its symbol and optionally a\n"
      "                          description (plain or gzip)\n"
      "      --labels1 FILE      the same for species 1\n"
      "      --core-density X    the selected view: each complex is trimmed to\n"
      "                          its dense core, at least X of the pairs of its\n"
      "                          proteins listed (0 to 1; default %g)\n"
      "      --select-jaccard X  the selected view: a core is kept when it shares\n"
      "                          less than X of its proteins (Jaccard) with every\n"
      "                          better core kept (0 to 1; default %g)\n"
      "      --no-wait           when another run is putting its files in place under\n"
      "                          the same output prefix, stop (status 253) instead\n"
      "                          of waiting for it\n"
      "  -h, --help              print this help and exit\n"
      "      --version           print the version and exit\n"
      "\n"
      "Input files (plain text, '#' starts a comment line):\n"
      "  PREFIX_params           five lines 'label value': species (1 or 2), beta\n"
      "                          (0.8 to 1), BLAST E-value threshold (1e-100 to 1e-3),\n"
      "                          false-negative rate of species 0 and of species 1\n"
      "  PREFIX_blast            'protein0 protein1 evalue' per line\n"
      "  PREFIX0_int, PREFIX1_int  'protein protein confidence' per line\n"
      "\n"
      "Output files:\n"
      "  PREFIX-graph.sif          the alignment graph (Cytoscape SIF)\n"
      "  PREFIX-network.prop       the complexes of every vertex\n"
      "  PREFIX-complexes.tsv      one row per complex: score, threshold, proteins,\n"
      "                            family, p-value and q-value\n"
      "  PREFIX-families.tsv       one row per family of overlapping complexes\n"
      "  PREFIX-nodes.tsv          one row per vertex in a complex (a node table),\n"
      "                            with the proteins' labels\n"
      "  PREFIX-complex-edges.tsv  the listed pairs inside each complex (a network)\n"
      "  PREFIX-selected.tsv       the selected view: dense cores of the complexes,\n"
      "                            best first, none overlapping another\n"
      "Progress, statistics and the ranked complexes go to standard output.\n"
      "\n"
      "Exit status: 0 success; 255 bad parameters, options or input (an unknown\n"
      "option stops the run before it reads anything); 253 a file cannot be opened\n"
      "or written, or the prefix is busy with --no-wait; 246 the run had to stop in\n"
      "the randomisation or the search.\n"
      "\n"
      "More: man pairgrove, and README.md and docs/ of the source tree.\n";
  const int length =
      std::snprintf(nullptr, 0, kFormat, kDebugSolutionLimit, kDefaultFamilyJaccard, kDefaultCoreDensity, kDefaultSelectJaccard);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), kFormat, kDebugSolutionLimit, kDefaultFamilyJaccard, kDefaultCoreDensity,
                kDefaultSelectJaccard);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace pg
