// pairgrove-report: the command line around the report library.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "report/report.h"

namespace {

constexpr int kExitInputError = 1;
constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  report::ReportConfig config;
  CLI::App app{
      "pairgrove-report: writes PREFIX-report.html, one self-contained HTML page on the results of a pairgrove run "
      "(pairgrove -o PREFIX): a summary with the thresholds per size, a plot of the scores against size, a "
      "drawing of each of the best complexes (laid out by Graphviz) and a sortable table of all complexes. It "
      "reads PREFIX-complexes.tsv, PREFIX-nodes.tsv and PREFIX-complex-edges.tsv.",
      "pairgrove-report"};
  app.get_formatter()->column_width(30);
  app.add_option("-o,--output", config.prefix, "the output prefix of the pairgrove run (its -o)")->required();
  std::string log;
  auto* log_option = app.add_option("--log", log,
                                    "the run's standard output saved to a file (pairgrove ... > FILE): adds the "
                                    "inputs, counts and learned thresholds");
  app.add_option("--top", config.top, "draw the N best complexes")->capture_default_str()->check(CLI::NonNegativeNumber);
  int complex = 0;
  auto* complex_option =
      app.add_option("--complex", complex, "draw this complex alone (its number), instead of the best N")->check(CLI::PositiveNumber);
  std::string svg_dir;
  auto* svg_option = app.add_option("--svg-dir", svg_dir,
                                    "also write each drawing as DIR/complex-N.svg (with its title and legend); the "
                                    "folder is made if missing");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kExitUsage;
  }
  if (log_option->count() > 0) config.log = log;
  if (complex_option->count() > 0) config.complex = complex;
  if (svg_option->count() > 0) config.svg_dir = svg_dir;

  report::ReportResult result;
  if (report::Status status = report::make_report(config, result)) {
    std::fprintf(stderr, "pairgrove-report: error: %s\n", status->text().c_str());
    return kExitInputError;
  }
  std::printf("Wrote %s: %d complexes, %d drawn\n", result.page.c_str(), result.complexes, result.drawn);
  for (const std::string& name : result.svgs) std::printf("Wrote %s\n", name.c_str());
  return 0;
}
