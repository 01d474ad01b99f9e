// The run's standard output, and its own advisories on standard error: the
// one place where the lines of a run are written. The phases return what they
// found (counts, estimates, summaries, coverage, complexes) and tell what
// happens while they work through PhaseEvents; the driver hands both to this
// class in the order of the run. The text of every line is a contract
// (docs/running.md "Reading the report", tests/regression).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "common/params.h"
#include "common/phase_events.h"
#include "common/search_data.h"
#include "common/significance_data.h"
#include "common/vertices.h"
#include "graph/alignment_graph.h"
#include "input/interactions.h"
#include "output/table_files.h"
#include "search/coverage.h"
#include "search/filter.h"

namespace pg {

// The line on standard error that tells a fatal stop where standard output
// may be redirected: "pairgrove: <the message on one line>[: <reason>]\n".
std::string stop_line(const RunStopped& stop);

class RunOutput : public PhaseEvents {
 public:
  // Lines go to out, advisories and errors to notes.
  explicit RunOutput(std::FILE* out, std::FILE* notes) : out_(out), notes_(notes) {}
  RunOutput(const RunOutput&) = delete;
  RunOutput& operator=(const RunOutput&) = delete;

  // Writes out what is buffered: everything printed so far comes before what
  // another layer writes next on standard error.
  void flush();

  // The command line.
  void help(const std::string& text);
  void version();
  void banner();
  // The usage lines, and a note on standard error pointing to --help.
  void usage();
  // The warnings of -d, and once a note on standard error that its
  // thresholds and ranking are not a full run's.
  void debug_warnings(int count);
  // A note naming the words of the command line that are no option (the
  // prefixes are given with -i and -o); given whether -i and -o were.
  void ignored_words_note(const std::vector<std::string>& words, bool input_given, bool output_given);
  // "pairgrove: <text>" on standard error (a bad option value, a label file
  // that cannot be read).
  void program_error(const std::string& text);
  void unknown_option_note();
  // The notes on label files that the run leaves unused or that label none
  // of their species' proteins.
  void label_notes(const RunFlags& flags, int species, const NameTables& names, const SpeciesLabels& labels);

  void params(const std::string& input_prefix, const std::string& output_prefix, const Params& params);
  // "STATUS: <what>".
  void status(const char* what);
  // The status line of randomised pass `pass` of `passes`.
  void randomised_pass_status(int pass, int passes);

  // The reading of the inputs: what is printed from begin_reading to
  // end_reading is printed again by repeat_reading (a full run shows the
  // reading again before its real pass).
  void begin_reading();
  void homolog_pairs(int pairs);
  void species_read(int l, const SpeciesReading& reading);
  // With advise, a note when an estimate is not a probability.
  void estimates(int l, const SpeciesEstimates& estimates, bool advise);
  void vertices(int vertex_count);
  void end_reading();
  void repeat_reading();

  // The construction of the alignment graph.
  void no_graph_note(const std::string& sif_name);
  void expected_interactions(int species_count, const GraphSummary& summary);
  void graph_built(int species_count, const GraphSummary& summary);

  // The search passes.
  void skipped_line(const char* what, const char* line) override;
  void search_progress(bool simulation, int percent) override;
  void search_limit_reached() override;
  void search_finished();
  void thresholds(const Thresholds& thresholds);

  // The results of the real pass.
  void coverage_heading();
  void coverage(int species_count, const Coverage& coverage);
  void filter_counts(const FilterCounts& counts);
  // "Complex N score" for the first `count` ranked records.
  void complex_scores(const SolutionStore& store, const std::vector<int>& ranked, int count);

  // The message of a fatal stop, on standard output as it always was, and
  // its one line on standard error (stop_line).
  void stopped(const RunStopped& stop);

 private:
  void line(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  std::FILE* out_;
  std::FILE* notes_;
  std::optional<std::string> reading_;  // recorded between begin_reading and end_reading
  std::string reading_record_;
};

}  // namespace pg
