// The HTML page of a report: the answer (the best complexes with their
// symbols and terms), summary, the selected view's drawings and
// table, the best complex of each family drawn, the score plot and the table
// of all complexes with a search box. Self-contained: inline CSS, inline SVG,
// the tables' data as inline JSON and an inline script that pages, sorts and
// searches them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/answer.h"
#include "report/drawing.h"
#include "report/enrichment.h"
#include "report/names.h"
#include "report/run_log.h"
#include "report/selected.h"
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

// A drawn complex or selected core.
struct Figure {
  std::string id;                      // "complex-3" or "selected-2": the figure's HTML id
  const Complex* complex = nullptr;    // the complex drawn, or the one the core came from
  const SelectedCore* core = nullptr;  // the selected core drawn, or nullptr
  Layout layout;
  std::string svg;  // drawing_svg()
};

struct PageInput {
  std::string prefix;
  const RunTables* tables = nullptr;
  const ProteinNames* names = nullptr;
  const RunLog* log = nullptr;  // nullptr without --log
  std::string log_name;
  const std::vector<SelectedCore>* selected = nullptr;  // nullptr without a selected view
  const Enrichment* enrichment = nullptr;
  const Answer* answer = nullptr;  // the page's first table; nullptr: none
  std::vector<Figure> selected_figures;  // in the order shown
  std::vector<Figure> complex_figures;
  std::string complex_title;  // the heading of the complexes' drawings
  std::string complex_note;   // how they were chosen, a sentence
};

std::string render_page(const PageInput& input);

// The legend of the drawings' edge styles as an SVG element of its own.
std::string legend_svg(const ProteinNames& names, int species);

// A standalone SVG document: the drawing with a title line, its styles and
// the legend below it.
std::string standalone_svg(const RunTables& tables, const ProteinNames& names, const Figure& figure);

// The tables' data of the page: the JSON that its script reads (exposed for
// the tests).
std::string page_data(const PageInput& input);

}  // namespace report
