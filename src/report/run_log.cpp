#include "report/run_log.h"

#include <cmath>
#include <cstdio>
#include <sstream>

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

}  // namespace

Status parse_run_log(const std::string& name, const std::string& text, RunLog& log) {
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
      std::istringstream words(log.params);
      words >> log.input_prefix >> log.output_prefix;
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
    } else if (whole(line, "Complex %d score: %lf%n", &complex, &score)) {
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

Status check_log_against_tables(const std::string& name, const RunLog& log, const RunTables& tables) {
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
