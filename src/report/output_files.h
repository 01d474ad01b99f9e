// pairgrove-report's output part: with main.cpp (what was written, on
// standard output), the only code of the program that creates files.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "report/conserved.h"
#include "report/cytoscape.h"
#include "report/report.h"

namespace report {

// The contents of a report's files, made before any file is written.
struct ReportFiles {
  struct Drawing {
    std::string id;   // complex-3, selected-2: the file's name in the SVG folder
    std::string svg;  // the drawing with its title and legend
  };
  std::string page;               // <prefix>-report.html
  std::vector<Drawing> drawings;  // with an SVG folder
  std::optional<CytoscapeNetwork> network;  // with --cytoscape: <prefix>.cyjs
};

// Writes the page, the drawings into the SVG folder (made if missing) and the
// Cytoscape network, through one output transaction: all are put in place
// together at the end, under the lock of the prefix, and an error or a signal
// before leaves none of them (and the files of an earlier report as they
// were; a folder made for the drawings is removed again). Names the files in
// result (page, svgs, cytoscape and its counts).
Status write_report_files(const ReportConfig& config, const ReportFiles& files, ReportResult& result,
                          std::FILE* notes);

// Writes the page of pairgrove-conserve's groups (<prefix>-conserved.html)
// through the output transaction, under the lock of the prefix; names it in
// `written`.
Status write_conserved_page(const std::string& prefix, const std::string& page, bool wait_for_lock,
                            std::string& written, std::FILE* notes);

}  // namespace report
