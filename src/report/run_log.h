// The standard output of a pairgrove run, saved to a file: the inputs and
// parameters, the counts of the reading and the graph, the learned
// thresholds (NET_TH) and the complexes' score lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/error.h"
#include "report/tables.h"

namespace report {

constexpr int kThresholdSizes = 16;  // NET_TH lists sizes 0 to 15

struct SpeciesCounts {
  long interactions = -1;  // lines read; -1 when the log does not say
  long proteins = -1;
};

struct RunLog {
  std::string params;         // the 'Params:' line without its label
  long params_line = 0;
  int params_species = 0;     // species the 'factor=' list uses (not -1); 0 when it does not say
  std::string prefixes;       // "<input prefix> <output prefix>": the line before its three values
  bool prefixes_known = false;  // the output prefix ends as the report's (else the two below are empty)
  std::string input_prefix;
  std::string output_prefix;
  bool debug = false;         // run with -d (built-in thresholds, early stop)
  SpeciesCounts species[kMaxSpecies];
  long homolog_pairs = -1;    // 'Uniq homologs pairs'
  long graph_vertices = -1;   // of the real search's graph
  long graph_edges = -1;
  long found = -1;            // before filtering
  long significant = -1;
  long filtered = -1;
  long filtered_line = 0;
  long proteins_in_complexes[kMaxSpecies] = {-1, -1};  // the last 'species l: N distinct proteins in complexes'
  long proteins_line[kMaxSpecies] = {0, 0};
  std::optional<std::vector<double>> learned;  // NET_TH, sizes 0..15
  std::vector<std::pair<int, double>> scores;  // 'Complex N score: S', with their line numbers below
  std::vector<long> score_lines;
};

// Reads the saved standard output of the run that wrote the output prefix
// `prefix` (the report's -o). A 'Params:' line is required; a NET_TH line
// must hold 16 numbers.
Status parse_run_log(const std::string& name, const std::string& text, const std::string& prefix, RunLog& log);

// The two prefixes of a 'Params:' line, "<input prefix> <output prefix>",
// either of which may hold spaces, taken apart by the report's own output
// prefix: the output is what follows one of the spaces, and has the last
// path component of `prefix` (else nullopt: the log of another run). Where
// several spaces give that, the run's -o (relative to the folder it ran in,
// or absolute) is the one whose every path component ends the report's
// prefix made absolute, else the one that shares more last components with
// it; on a tie, the longest.
struct RunPrefixes {
  std::string input;
  std::string output;
};
std::optional<RunPrefixes> split_prefixes(const std::string& prefixes, const std::string& prefix);

// Checks that the log is the standard output of the run that wrote the
// tables with this output prefix: its Params line names the same output
// (last path component) and number of species, its counts of reported
// complexes and of proteins in them are those of the tables, and its complex
// lines are the tables' complexes (same numbers, same scores). A log of
// another run is an error on its first differing line.
Status check_log_against_tables(const std::string& name, const std::string& prefix, const RunLog& log,
                                const RunTables& tables);

}  // namespace report
