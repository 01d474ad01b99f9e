/*
 * Turns the command line into a CommandLine record and builds the help text. parse_command_line
 * sets the defaults, takes the options one by one from getopt_long and has small parsers check the
 * numeric values; check_split judges the split options together after the loop, since they may
 * come in any order. Nothing here ends the run: a refused value leaves its message in line.error,
 * an option that getopt_long rejects sets line.bad_option, and the caller acts on both. A later
 * error replaces an earlier one, and check_split runs only when there is none.
 */
#include "run/options.h"

#include <getopt.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/limits.h"

namespace pg {

namespace {

// Return values of the options that have no short letter. They start at 256, above every character
// code, so none can be mistaken for a letter such as 'd' or for the '?' of a rejected option.
enum LongOnly {
  kVersionOption = 256,
  kFamilyJaccardOption,
  kNoGraphOption,
  kLabels0Option,
  kLabels1Option,
  kCoreDensityOption,
  kSelectJaccardOption,
  kNoWaitOption,
  kPartOption,
  kCombineOption,
  kPartsDirOption,
  kStageOption
};

// Caps both an explicit --threads and the default taken from the machine. The --threads error
// message spells the number out, so the two have to change together.
constexpr int kMaxThreads = 256;

// A number in [0, 1], the whole word; false otherwise.
bool parse_ratio(const char* text, double& value) {
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so a value left by an
  // earlier call would refuse a good number.
  errno = 0;
  // The value is stored before it is checked: after a refused 1.5 the caller's field holds 1.5,
  // and it is the error the caller records that keeps it from being used.
  value = std::strtod(text, &end);
  // An empty word leaves end at text, and "0.5x" leaves it at the x. NaN fails both comparisons,
  // so it is refused without a test of its own.
  return end != text && *end == '\0' && errno == 0 && value >= 0.0 && value <= 1.0;
}

// A whole number from 1 to kMaxThreads, the whole word; false otherwise.
bool parse_threads(const char* text, int& value) {
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  // A number too large for long comes back clamped with errno set. On any refusal value keeps what
  // it had, here the default thread count.
  if (end == text || *end != '\0' || errno != 0 || number < 1 || number > kMaxThreads) return false;
  value = static_cast<int>(number);
  return true;
}

// A whole number from 1 to kMaxParts, the whole text; false otherwise.
bool parse_part_count(std::string_view text, int& value) {
  // Only digits pass, so signs and spaces are refused, which strtol alone would accept. Nine
  // digits at most keep the number at 999999999 or less, which fits even a 32-bit long, so no
  // overflow check is needed below.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  // The view may end in the middle of a longer word, as the "2" of "2/8" does, and strtol needs a
  // terminated string, hence the copy.
  const long number = std::strtol(std::string(text).c_str(), nullptr, 10);
  if (number < 1 || number > kMaxParts) return false;
  value = static_cast<int>(number);
  return true;
}

// "K/N" with 1 <= K <= N <= kMaxParts; false otherwise.
bool parse_part(const char* text, int& part, int& parts) {
  const std::string_view word(text);
  const std::size_t slash = word.find('/');
  if (slash == std::string_view::npos) return false;
  // For "2/8" the slash is at 1, giving part 2 and parts 8. "1/2/3" fails because the rest after
  // the first slash, "2/3", is not all digits; "/8" fails on its empty left side, and "9/8" only
  // on the final comparison. part may already be written when the whole is refused.
  return parse_part_count(word.substr(0, slash), part) && parse_part_count(word.substr(slash + 1), parts) &&
         part <= parts;
}

// The split options taken together, once all are read; the error, or empty.
std::string check_split(const RunFlags& flags, bool stage_given) {
  const SplitFlags& split = flags.split;
  // A run that is not split refuses the options that would have no effect on it, rather than
  // ignoring them.
  if (split.mode == SplitMode::kWhole) {
    if (!split.dir.empty()) return "--parts-dir goes with --part or --combine";
    if (stage_given) return "--stage goes with --part";
    return "";
  }
  // From here on the mode is kPart or kCombine, and both need the folder: one writes its part file
  // there, the other reads the parts from it.
  if (split.dir.empty()) return split.mode == SplitMode::kPart ? "--part needs --parts-dir" : "--combine needs --parts-dir";
  if (split.mode == SplitMode::kCombine) {
    if (stage_given) return "--combine takes every stage's parts: --stage goes with --part";
    return "";
  }
  // A full run has two stages and the real one reads the null parts, so the stage must be named.
  // With -d there is only the real stage, and --stage may be left out.
  if (!stage_given && !flags.debug_mode) {
    return "a part of a full run needs --stage null (the randomised passes) or --stage real (the real pass, "
           "once every null part is written)";
  }
  if (flags.debug_mode && split.stage == PartStage::kNull) {
    return "-d runs no randomised passes: its parts have only --stage real";
  }
  return "";
}

int default_threads() {
  // hardware_concurrency returns 0 when the number of cores cannot be determined; the search then
  // gets one thread. A machine reporting 300 gets 256.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMaxThreads));
}

}  // namespace

// Needs argc of at least 1, because the first word is replaced below. The strings themselves are
// not copied for getopt_long, only the pointers to them, so optarg points into the caller's own
// words.
CommandLine parse_command_line(int argc, char** argv) {
  // With a null flag pointer, getopt_long returns the last field of the matching entry, which the
  // switch below tests. It also accepts unambiguous abbreviations, such as --comb for --combine,
  // so a new name can make a shortened one ambiguous; an exact match wins, which keeps --part
  // apart from --parts-dir. The all-zero entry ends the table.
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
      {"part", required_argument, nullptr, kPartOption},
      {"combine", required_argument, nullptr, kCombineOption},
      {"parts-dir", required_argument, nullptr, kPartsDirOption},
      {"stage", required_argument, nullptr, kStageOption},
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
  // Kept apart from the stage itself, whose value alone cannot tell check_split whether --stage
  // was on the command line.
  bool stage_given = false;
  // getopt_long names the program by the first word in its messages on
  // standard error: "pairgrove: unrecognized option '--evalue'", however the
  // program was called. It reorders the words of its copy.
  std::vector<char*> words(argv, argv + argc);
  std::string program = "pairgrove";
  // words[0] points into program's buffer, so program has to stay alive and unchanged until the
  // parsing is over.
  words[0] = program.data();
  // An argument vector ends with a null pointer after its argc words, and the copy above took only
  // the words.
  words.push_back(nullptr);
  // Taken after the push_back, which may move the vector's storage and leave an earlier pointer
  // dangling.
  argv = words.data();
  int option;
  // A colon after a letter means that it takes a value. The loop goes on after an error, so a
  // --help further along is still seen, and the caller looks at help before errors.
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
        // Counts repetitions, so "-d -d" gives 2; the caller passes the count on for its warnings.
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
      case kPartOption:
        // The conflict is tested before the value is parsed, so the count already read for
        // --combine is not overwritten.
        if (line.flags.split.mode == SplitMode::kCombine) {
          line.error = "--part and --combine exclude each other";
        } else if (!parse_part(optarg, line.flags.split.part, line.flags.split.parts)) {
          line.error = std::string("--part takes K/N, whole numbers with 1 <= K <= N <= ") + std::to_string(kMaxParts) +
                       ", not '" + optarg + "'";
        }
        // Set even when the value was refused, so that a --combine later on the line still meets
        // the conflict. The recorded error keeps check_split from judging this half-read state.
        line.flags.split.mode = SplitMode::kPart;
        break;
      case kCombineOption:
        if (line.flags.split.mode == SplitMode::kPart) {
          line.error = "--part and --combine exclude each other";
        } else if (!parse_part_count(optarg, line.flags.split.parts)) {
          line.error = std::string("--combine takes a whole number from 1 to ") + std::to_string(kMaxParts) + ", not '" +
                       optarg + "'";
        }
        line.flags.split.mode = SplitMode::kCombine;
        break;
      case kPartsDirOption:
        line.flags.split.dir = optarg;
        // An empty folder is refused here because check_split takes an empty dir to mean that
        // --parts-dir was not given.
        if (line.flags.split.dir.empty()) line.error = "--parts-dir takes a folder, not ''";
        break;
      case kStageOption:
        stage_given = true;
        if (std::string_view(optarg) == "null") {
          line.flags.split.stage = PartStage::kNull;
        } else if (std::string_view(optarg) == "real") {
          line.flags.split.stage = PartStage::kReal;
        } else {
          line.error = std::string("--stage takes null or real, not '") + optarg + "'";
        }
        break;
      default:  // '?' or ':': getopt_long has reported it on standard error
        // Kept apart from line.error because the message is already printed; the caller only adds
        // its note and stops.
        line.bad_option = true;
        break;
    }
  }
  // An error in a single option goes first; the combination is only worth judging when every value
  // was accepted.
  if (line.error.empty()) line.error = check_split(line.flags, stage_given);
  // getopt_long has moved the words that are no option to the end.
  for (int k = optind; k < argc; ++k) line.ignored_words.emplace_back(argv[k]);
  return line;
}

std::string help_text() {
  // A printf format: its one %d and three %g are filled, in this order, with the debug limit and
  // the family, core and select defaults. A new conversion needs its argument at the same place in
  // both snprintf calls below, and a literal percent sign has to be written twice.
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
      "  -d, --debug             debug mode, a quick smoke test: no randomised runs\n"
      "                          (built-in thresholds), and the search stops after\n"
      "                          about %d complexes, so its thresholds and ranking\n"
      "                          are not those of a full run; for results, run\n"
      "                          without -d\n"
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
      "      --part K/N          grow only part K of N of the roots of each search\n"
      "                          pass of --stage (null: the randomised passes;\n"
      "                          real: the real pass, once the N null parts are\n"
      "                          written; -d has only real) and write what it\n"
      "                          found to the --parts-dir folder\n"
      "      --combine N         the run's outputs from the N parts of every stage\n"
      "                          in the --parts-dir folder: the same as one run\n"
      "      --parts-dir DIR     the folder of the part files\n"
      "      --stage STAGE       null or real: the stage of a --part run\n"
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
  // With no buffer and size 0, snprintf writes nothing and returns the length the text would have,
  // not counting the terminator.
  const int length =
      std::snprintf(nullptr, 0, kFormat, kDebugSolutionLimit, kDefaultFamilyJaccard, kDefaultCoreDensity, kDefaultSelectJaccard);
  // One more than the length, for the terminator snprintf writes: a text of 5 characters needs 6,
  // or its last character would be cut off.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), kFormat, kDebugSolutionLimit, kDefaultFamilyJaccard, kDefaultCoreDensity,
                kDefaultSelectJaccard);
  // Drops the terminator again, so that the string's size is the length of the text.
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace pg
