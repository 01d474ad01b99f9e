#include "report/run_log.h"

#include "io/fields.h"
#include "io/tsv.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace report {

namespace {

bool starts_with(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// sscanf that must match the whole line: the pattern ends with "%n".
template <typename... Values>
bool whole(const std::string& line, const char* pattern, Values*... values) {
  int used = -1;
  std::sscanf(line.c_str(), pattern, values..., &used);
  return used == static_cast<int>(line.size());
}

// The parts of a path between its slashes, the empty ones left out.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::string_view part : io::split(path, '/')) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

// How many last components of `output` the path ends with, and whether
// that is all of them (the path names the output, or ends as it does).
std::pair<bool, std::size_t> ending_shared(std::string_view output, std::string_view path) {
  const std::vector<std::string_view> x = components(output);
  const std::vector<std::string_view> y = components(path);
  std::size_t n = 0;
  while (n < x.size() && n < y.size() && x[x.size() - 1 - n] == y[y.size() - 1 - n]) ++n;
  return {n == x.size(), n};
}

}  // namespace

std::optional<RunPrefixes> split_prefixes(const std::string& prefixes, const std::string& prefix) {
  const std::string last = std::filesystem::path(prefix).filename().string();
  std::error_code ec;
  std::string path = std::filesystem::absolute(prefix, ec).lexically_normal().string();
  if (ec) path = prefix;
  std::optional<RunPrefixes> best;
  std::pair<bool, std::size_t> best_shared;
  // Spaces from left to right: on a tie the first, longest output stays.
  for (std::size_t space = prefixes.find(' '); space != std::string::npos; space = prefixes.find(' ', space + 1)) {
    RunPrefixes split{prefixes.substr(0, space), prefixes.substr(space + 1)};
    if (std::filesystem::path(split.output).filename().string() != last) continue;
    const std::pair<bool, std::size_t> shared = ending_shared(split.output, path);
    if (best && shared <= best_shared) continue;
    best = std::move(split);
    best_shared = shared;
  }
  return best;
}

Status parse_run_log(const std::string& name, const std::string& text, const std::string& prefix, RunLog& log) {
  log = RunLog{};
  std::istringstream in(text);
  std::string line;
  long number = 0;
  bool have_params = false;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    long a = 0;
    long b = 0;
    int l = 0;
    int complex = 0;
    double score = 0.0;
    if (starts_with(line, "Params: ")) {
      if (have_params) continue;
      have_params = true;
      log.params = line.substr(8);
      log.params_line = number;
      // "<input prefix> <output prefix> beta=B factor=F0,F1,F2 th=T": the
      // values have no space, the prefixes may.
      const std::string_view params = log.params;
      const std::size_t th = params.rfind(' ');
      const std::size_t factor = th == std::string_view::npos || th == 0 ? th : params.rfind(' ', th - 1);
      const std::size_t beta = factor == std::string_view::npos || factor == 0 ? factor : params.rfind(' ', factor - 1);
      if (beta != std::string_view::npos && params.substr(beta + 1, 5) == "beta=" &&
          params.substr(factor + 1, 7) == "factor=" && params.substr(th + 1, 3) == "th=") {
        log.prefixes = log.params.substr(0, beta);
        for (std::string_view f : io::split(params.substr(factor + 8, th - factor - 8), ',')) {
          if (f != "-1") ++log.params_species;
        }
      } else {
        log.prefixes = log.params;
      }
      if (const std::optional<RunPrefixes> split = split_prefixes(log.prefixes, prefix)) {
        log.prefixes_known = true;
        log.input_prefix = split->input;
        log.output_prefix = split->output;
      }
    } else if (line == "WARNING: Simulations disabled") {
      log.debug = true;
    } else if (whole(line, "Uniq homologs pairs = %ld%n", &a)) {
      log.homolog_pairs = a;
    } else if (whole(line, "%ld interactions for species %d on %ld genes%n", &a, &l, &b)) {
      if (l >= 0 && l < kMaxSpecies) log.species[l] = {a, b};
    } else if (whole(line, "Finished building graph on %ld edges, %ld vertices%n", &a, &b)) {
      log.graph_edges = a;  // a full run builds the real graph last
      log.graph_vertices = b;
    } else if (whole(line, "before filtering %ld sols%n", &a)) {
      log.found = a;
    } else if (whole(line, "found %ld significant networks%n", &a)) {
      log.significant = a;
    } else if (whole(line, "found %ld filtered networks%n", &a)) {
      log.filtered = a;
      log.filtered_line = number;
    } else if (whole(line, "species %d: %ld distinct proteins in complexes%n", &l, &a)) {
      if (l >= 0 && l < kMaxSpecies) {
        log.proteins_in_complexes[l] = a;
        log.proteins_line[l] = number;
      }
    } else if (whole(line, "Complex %d score: %lf%n", &complex, &score)) {
      if (!std::isfinite(score)) {
        return Error{name, number, "expected a finite score in the line 'Complex N score: S', found " + line.substr(line.find(':') + 2)};
      }
      log.scores.emplace_back(complex, score);
      log.score_lines.push_back(number);
    } else if (starts_with(line, "NET_TH:")) {
      std::istringstream values(line.substr(7));
      std::vector<double> th;
      std::string word;
      while (values >> word) {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        if (end == word.c_str() || *end != '\0' || !std::isfinite(v)) {
          return Error{name, number, "expected a number in the NET_TH line, found '" + word + "'"};
        }
        th.push_back(v);
      }
      if (static_cast<int>(th.size()) != kThresholdSizes) {
        return Error{name, number,
                     "expected " + std::to_string(kThresholdSizes) + " thresholds (sizes 0 to 15) in the NET_TH line, found " +
                         std::to_string(th.size())};
      }
      log.learned = std::move(th);
    }
  }
  if (!have_params) {
    return Error{name, 0, "expected the standard output of a pairgrove run (a line starting 'Params: '), found none in " +
                              std::to_string(number) + " lines"};
  }
  return std::nullopt;
}

Status check_log_against_tables(const std::string& name, const std::string& prefix, const RunLog& log,
                                const RunTables& tables) {
  const std::string same_run = " (the log of the run that wrote the tables)";
  if (!log.prefixes_known) {
    // Without a space in either prefix, the line names its output alone.
    const std::size_t space = log.prefixes.find(' ');
    const std::string found = space != std::string::npos && log.prefixes.find(' ', space + 1) == std::string::npos
                                  ? "the log of a run written to " + io::quoted(log.prefixes.substr(space + 1))
                                  : "the log of a run whose input and output prefixes are " + io::quoted(log.prefixes);
    return Error{name, log.params_line, "expected the log of the run written to " + io::quoted(prefix) + " (-o), found " + found};
  }
  if (log.params_species != 0 && log.params_species != tables.species) {
    return Error{name, log.params_line,
                 "expected the log of a run of " + std::to_string(tables.species) + " species as the tables hold, found " +
                     "the log of a run of " + std::to_string(log.params_species)};
  }
  if (log.filtered < 0) {
    return Error{name, 0, "expected the line 'found N filtered networks' of a finished run" + same_run + ", found none"};
  }
  if (log.filtered != static_cast<long>(tables.complexes.size())) {
    return Error{name, log.filtered_line,
                 "expected " + std::to_string(tables.complexes.size()) + " filtered networks as the tables hold " +
                     "complexes" + same_run + ", found " + std::to_string(log.filtered)};
  }
  for (int l = 0; l < tables.species; ++l) {
    if (log.proteins_in_complexes[l] < 0) continue;
    std::set<std::string_view> proteins;
    for (const Complex& c : tables.complexes) proteins.insert(c.proteins[l].begin(), c.proteins[l].end());
    if (log.proteins_in_complexes[l] != static_cast<long>(proteins.size())) {
      return Error{name, log.proteins_line[l],
                   "expected " + std::to_string(proteins.size()) + " distinct proteins of species " + std::to_string(l) +
                       " in complexes as the tables hold" + same_run + ", found " +
                       std::to_string(log.proteins_in_complexes[l])};
    }
  }
  for (std::size_t k = 0; k < log.scores.size(); ++k) {
    const auto [number, score] = log.scores[k];
    const Complex* c = tables.find(number);
    // Scores are printed with six decimals in both places.
    if (c == nullptr || std::fabs(c->score - score) > 5e-7) {
      char message[256];
      if (c == nullptr) {
        std::snprintf(message, sizeof message,
                      "expected the complexes of the tables (a log of the same run), found complex %d, which they do not hold",
                      number);
      } else {
        std::snprintf(message, sizeof message,
                      "expected complex %d to score %f as in the tables (a log of the same run), found %f", number,
                      c->score, score);
      }
      return Error{name, log.score_lines[k], message};
    }
  }
  if (!log.scores.empty() && log.scores.size() != tables.complexes.size()) {
    return Error{name, 0,
                 "expected " + std::to_string(tables.complexes.size()) +
                     " 'Complex N score' lines as the tables hold complexes (a log of the same run), found " +
                     std::to_string(log.scores.size())};
  }
  return std::nullopt;
}

}  // namespace report
