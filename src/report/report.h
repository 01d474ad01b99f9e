// pairgrove-report: reads the tables (and optionally the saved standard
// output) of a pairgrove run and writes "<prefix>-report.html", a
// self-contained page, and with an SVG folder one SVG file per drawn complex.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/error.h"

namespace report {

struct ReportConfig {
  std::string prefix;                   // the run's output prefix (pairgrove -o)
  std::optional<std::string> log;       // the run's standard output, saved to a file
  int top = 20;                         // draw the best N complexes
  std::optional<int> complex;           // draw this complex alone
  std::optional<std::string> svg_dir;   // also write <dir>/complex-<N>.svg per drawn complex
};

std::string page_file(const std::string& prefix);
std::string svg_file(const std::string& dir, int number);

// What a report wrote.
struct ReportResult {
  std::string page;
  std::vector<std::string> svgs;
  int drawn = 0;
  int complexes = 0;
};

// Reads, draws and writes. Nothing is written unless every input was read
// and every drawing made; each file is written to a temporary name and
// renamed into place.
Status make_report(const ReportConfig& config, ReportResult& result);

}  // namespace report
