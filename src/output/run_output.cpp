#include "output/run_output.h"

#include <cstdarg>

#include "common/limits.h"
#include "common/numeric.h"

namespace pg {

void RunOutput::flush() { std::fflush(out_); }

void RunOutput::line(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  if (!reading_) {
    std::vfprintf(out_, fmt, args);
    va_end(args);
    return;
  }
  va_list counting;
  va_copy(counting, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, counting);
  va_end(counting);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), fmt, args);
  va_end(args);
  text.pop_back();
  std::fputs(text.c_str(), out_);
  *reading_ += text;
}

void RunOutput::help(const std::string& text) { std::fputs(text.c_str(), out_); }

void RunOutput::version() { line("Pairgrove %s\n", kVersion); }

void RunOutput::banner() {
  line("Pairgrove %s\n", kVersion);
  line("A tool for finding conserved protein complexes across interaction networks\n");
  line("Comparative network analysis\n");
  line("\n");
}

void RunOutput::usage() {
  line("Usage: -i <input prefix> -o <o_prefix> [-s] [-d]\n");
  line(" See supplied readme for input files format documentation\n");
  line(" -d: Debug mode: Stop after finding ~%d 1st clusters. Disable simulations\n", kDebugSolutionLimit);
  flush();
  std::fprintf(notes_, "NOTE: pairgrove --help describes every option and the input files; a run is "
                       "pairgrove -i INPUT_PREFIX -o OUTPUT_PREFIX\n");
  std::fflush(notes_);
}

void RunOutput::debug_warnings(int count) {
  for (int k = 0; k < count; ++k) {
    line("WARNING: DBG mode, stopping after getting 1st %d clusters\n", kDebugSolutionLimit);
    line("WARNING: Simulations disabled\n");
  }
  if (count == 0) return;
  flush();
  std::fprintf(notes_,
               "NOTE: -d (debug) is a quick smoke test: it skips the randomised passes (built-in thresholds) and "
               "stops after about %d complexes, so its thresholds and ranking are not those of a full run; for "
               "results, run without -d\n",
               kDebugSolutionLimit);
  std::fflush(notes_);
}

void RunOutput::ignored_words_note(const std::vector<std::string>& words, bool input_given, bool output_given) {
  if (words.empty()) return;
  std::string shown;
  for (const std::string& word : words) shown += (shown.empty() ? "'" : " '") + word + "'";
  std::string form = "pairgrove -i INPUT_PREFIX -o OUTPUT_PREFIX";
  if (words.size() == 2 && !input_given && !output_given) form = "pairgrove -i " + words[0] + " -o " + words[1];
  flush();
  std::fprintf(notes_, "NOTE: pairgrove ignores %s %s: it takes its prefixes as options, %s\n",
               words.size() == 1 ? "the word" : "the words", shown.c_str(), form.c_str());
  std::fflush(notes_);
}

void RunOutput::program_error(const std::string& text) {
  flush();
  std::fprintf(notes_, "pairgrove: %s\n", text.c_str());
}

void RunOutput::unknown_option_note() {
  flush();
  std::fprintf(notes_,
               "NOTE: pairgrove stopped before reading anything: an option above is unknown or lacks its "
               "value (pairgrove --help lists the options)\n");
}

void RunOutput::label_notes(const RunFlags& flags, int species, const NameTables& names, const SpeciesLabels& labels) {
  flush();
  for (int l = 0; l < kMaxSpecies; ++l) {
    const std::string& file = flags.labels_files[l];
    if (file.empty()) continue;
    if (l >= species) {
      std::fprintf(notes_, "NOTE: --labels%d %s: the run has one species; the file is not used\n", l, file.c_str());
      continue;
    }
    int labelled = 0;
    for (int p = 0; p < names.protein_counts[l]; ++p) {
      labelled += labels[l].find(names.protein_names[l][p]) != nullptr;
    }
    if (labelled == 0 && names.protein_counts[l] > 0) {
      std::fprintf(notes_,
                   "NOTE: --labels%d %s: none of the %d proteins of species %d has a label there; its first column "
                   "must hold the names of %s%d_int (is it the other species' file?)\n",
                   l, file.c_str(), names.protein_counts[l], l, flags.input_prefix.c_str(), l);
    }
  }
  std::fflush(notes_);
}

void RunOutput::params(const std::string& input_prefix, const std::string& output_prefix, const Params& p) {
  line("Params: %s %s beta=%g factor=%g,%g,%g th=%g\n", input_prefix.c_str(), output_prefix.c_str(), p.beta, p.true_factor[0],
       p.true_factor[1], -1.0, p.evalue_threshold);
}

void RunOutput::status(const char* what) { line("STATUS: %s\n", what); }

void RunOutput::randomised_pass_status(int pass, int passes) {
  line("STATUS: Searching complexes in randomized graphs (i%d/%d)\n", pass, passes);
}

void RunOutput::begin_reading() { reading_.emplace(); }

void RunOutput::homolog_pairs(int pairs) { line("Uniq homologs pairs = %d\n", pairs); }

void RunOutput::species_read(int l, const SpeciesReading& reading) {
  line("%d interactions for species %d on %d genes\n", reading.interactions, l, reading.proteins);
}

void RunOutput::estimates(int l, const SpeciesEstimates& e, bool advise) {
  line("%d: p_t=%g, p_o=%g, p_te=%g\n", l, e.true_interaction_probability, e.listed_pair_probability, e.unlisted_interaction_probability);
  if (advise && !e.all_probabilities()) {
    flush();
    std::fprintf(notes_,
                 "NOTE: species %d: the estimated probabilities p_t=%g, p_o=%g, p_te=%g are not all between 0 and 1 "
                 "(too few interactions or proteins for an estimate): the scores of this run mean little\n",
                 l, e.true_interaction_probability, e.listed_pair_probability, e.unlisted_interaction_probability);
  }
}

void RunOutput::vertices(int vertex_count) {
  line("Final number of (possibly isolated) vertices is %d. MAX_VER=%d\n", vertex_count, kMaxVertexCount);
}

void RunOutput::end_reading() {
  if (reading_) reading_record_ = std::move(*reading_);
  reading_.reset();
}

void RunOutput::repeat_reading() {
  std::fputs(reading_record_.c_str(), out_);
  flush();
}

void RunOutput::no_graph_note(const std::string& sif_name) {
  std::fprintf(notes_, "NOTE: --no-graph: %s is from an earlier run and stays as it was\n", sif_name.c_str());
}

void RunOutput::expected_interactions(int species_count, const GraphSummary& summary) {
  for (int l = 0; l < species_count; ++l) {
    line("%d: Expected number of interactions %d\n", l, to_int_trunc(summary.expected_interactions[l]));
  }
}

void RunOutput::graph_built(int species_count, const GraphSummary& summary) {
  line("Finished building graph on %d edges, %d vertices\n", summary.edges, summary.vertices);
  for (int l = 0; l < species_count; ++l) line("%d: #distinct proteins in graph = %d\n", l, summary.proteins[l]);
  flush();
}

void RunOutput::skipped_line(const char* what, const char* text) {
  line("WARNING: SKIPPING illegal %s line: %s\n", what, text);
}

void RunOutput::search_progress(bool simulation, int percent) {
  line("%s: %d%% completed\n", simulation ? "SIMULATION" : "REAL", percent);
  flush();
}

void RunOutput::search_limit_reached() { line("DBG MODE: reached a limit on a solutions number, stopping\n"); }

void RunOutput::search_finished() {
  line("============================\n");
  flush();
}

void RunOutput::thresholds(const Thresholds& thresholds) {
  line("Computing Thresholds\n");
  flush();
  line("NET_TH: ");
  for (int s = 0; s <= kMaxComplex; ++s) line("%g ", thresholds.random_net_th[s]);
  line("\n");
  flush();
}

void RunOutput::coverage_heading() { line("Before filtering, significant complexes coverage:\n"); }

void RunOutput::coverage(int species_count, const Coverage& coverage) {
  for (int l = 0; l < species_count; ++l) line("species %d: %d distinct proteins in complexes\n", l, coverage.proteins[l]);
  for (int l = 0; l < species_count; ++l) {
    line("species %d: %d interactions covered by significant complexes\n", l, coverage.interactions[l]);
  }
  line("%d all-one edges out of %d covered by sig. complexes\n", coverage.all_one_covered, coverage.all_one_edges);
}

void RunOutput::filter_counts(const FilterCounts& counts) {
  line("before filtering %d sols\n", counts.before);
  flush();
  line("found %d significant %s\n", counts.significant, "networks");
  if (!counts.filtered) return;
  line("found %d filtered %s\n", *counts.filtered, "networks");
  flush();
}

void RunOutput::complex_scores(const SolutionStore& store, const std::vector<int>& ranked, int count) {
  for (int n = 1; n <= count; ++n) {
    line("Complex %d score: %f\n", n, store.solution_weights[ranked[static_cast<std::size_t>(n - 1)]]);
  }
}

std::string stop_line(const RunStopped& stop) {
  // The message's lines, each without the white space around it, joined by
  // one space.
  std::string line = "pairgrove: ";
  bool first = true;
  std::size_t at = 0;
  while (at <= stop.what.size()) {
    std::size_t end = stop.what.find('\n', at);
    if (end == std::string::npos) end = stop.what.size();
    const std::size_t begin = stop.what.find_first_not_of(" \t\r", at);
    if (begin < end) {
      const std::size_t last = stop.what.find_last_not_of(" \t\r", end - 1);
      if (!first) line += ' ';
      line.append(stop.what, begin, last + 1 - begin);
      first = false;
    }
    at = end + 1;
  }
  if (!stop.reason.empty()) line += ": " + stop.reason;
  return line + "\n";
}

void RunOutput::stopped(const RunStopped& stop) {
  std::fputs(stop.message.c_str(), out_);
  flush();
  std::fputs(stop_line(stop).c_str(), notes_);
  std::fflush(notes_);
}

}  // namespace pg
