// The HTML page of a report: summary, score plot, drawings, sortable table.
// Self-contained: inline CSS, inline SVG and a few lines of inline script.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/run_log.h"
#include "report/tables.h"

namespace report {

// The threshold that complexes of one size had to reach, and how many did.
struct SizeRow {
  int size = 0;
  std::optional<double> threshold;
  int complexes = 0;
  std::optional<double> best;  // best score of that size
};

struct Thresholds {
  std::vector<SizeRow> rows;  // sizes from the smallest (at most 4) to 15 or the largest present
  std::string source;         // where the thresholds come from, a sentence for the page
  bool learned = false;       // from the log's NET_TH line
};

// Learned thresholds from the log's NET_TH line where there is one, else the
// complexes table's threshold column.
Thresholds thresholds_by_size(const RunTables& tables, const RunLog* log);

struct Drawing {
  int number = 0;   // complex number
  std::string svg;  // Drawer::draw's output
};

struct PageInput {
  std::string prefix;
  const RunTables* tables = nullptr;
  const RunLog* log = nullptr;  // nullptr without --log
  std::string log_name;
  std::vector<Drawing> drawings;  // in the order shown
  std::string drawings_title;     // the heading of the drawings' section
};

std::string render_page(const PageInput& input);

// The legend of the drawings' edge styles as an SVG element of its own.
std::string legend_svg(int species);

// A standalone SVG document: the drawing with a title line and the legend
// below it.
std::string standalone_svg(const RunTables& tables, const Complex& complex, const std::string& drawing);

}  // namespace report
