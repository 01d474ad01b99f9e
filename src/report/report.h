// pairgrove-report: reads the tables (and optionally the saved standard
// output) of a pairgrove run and writes "<prefix>-report.html", a
// self-contained page; with an SVG folder one SVG file per drawing; with
// --cytoscape "<prefix>.cyjs", a network for Cytoscape.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/error.h"
#include "report/tables.h"

namespace report {

struct ReportConfig {
  std::string prefix;                   // the run's output prefix (pairgrove -o)
  std::optional<std::string> log;       // the run's standard output, saved to a file
  int top = 20;                         // draw the best N (of the selected view, and of the complexes)
  bool top_given = false;               // --top was on the command line (it then limits the Cytoscape export)
  int per_family = 1;                   // draw at most this many complexes of one family (0: no limit)
  std::optional<int> complex;           // draw this complex alone
  std::optional<std::string> svg_dir;   // also write <dir>/complex-<N>.svg per drawn complex
  std::vector<std::string> species_names;            // as the page shows the species
  std::optional<std::string> labels[kMaxSpecies];    // protein label files
  bool cytoscape = false;               // also write <prefix>.cyjs
};

std::string page_file(const std::string& prefix);
// "<dir>/<id>.svg": complex-3.svg, selected-2.svg.
std::string svg_file(const std::string& dir, const std::string& id);
std::string cytoscape_file(const std::string& prefix);

// What a report wrote.
struct ReportResult {
  std::string page;
  std::vector<std::string> svgs;
  int drawn = 0;
  int complexes = 0;
  std::string cytoscape;  // the .cyjs file, when written
  int cytoscape_complexes = 0;
  int cytoscape_nodes = 0;
  int cytoscape_edges = 0;
};

// Reads, draws and writes. Nothing is written unless every input was read
// and every drawing made; all files are put in place together at the end.
Status make_report(const ReportConfig& config, ReportResult& result);

}  // namespace report
