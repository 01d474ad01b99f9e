// pairgrove-report: the command line around the report library.
#include <CLI/CLI.hpp>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/limits.h"
#include "companion/command_line.h"
#include "io/tsv.h"
#include "report/conserved.h"
#include "report/output_files.h"
#include "report/report.h"

namespace {

// A whole-number option: its text, checked here so that the message says
// whether the text is not a number or a number out of range.
struct CountOption {
  const char* name;
  int minimum;
  std::string text;
  CLI::Option* option = nullptr;
};

// The value, or a message: "--top: expected a whole number of at least 0,
// found -1 (out of range)".
bool parse_count(const CountOption& o, int& value, std::string& message) {
  const std::string& t = o.text;
  const std::string expected =
      std::string(o.name) + ": expected a whole number of at least " + std::to_string(o.minimum) + ", found ";
  long long whole = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), whole);
  if (!t.empty() && ec == std::errc() && end == t.data() + t.size()) {
    if (whole < o.minimum || whole > INT_MAX) {
      message = expected + t + " (out of range)";
      return false;
    }
    value = static_cast<int>(whole);
    return true;
  }
  char* stop = nullptr;
  const double number = t.empty() ? 0.0 : std::strtod(t.c_str(), &stop);
  const bool is_number = !t.empty() && stop == t.c_str() + t.size() && std::isfinite(number);
  if (ec == std::errc::result_out_of_range && end == t.data() + t.size()) {
    message = expected + t + " (out of range)";
  } else if (is_number) {
    message = expected + t + " (not a whole number)";
  } else {
    message = expected + "'" + t + "' (not a number)";
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  report::ReportConfig config;
  pg::companion::CommandLine command_line({
      .name = "pairgrove-report",
      .description =
          "pairgrove-report: writes PREFIX-report.html, one self-contained HTML page on the results of a pairgrove run "
          "(pairgrove -o PREFIX): a summary with the thresholds per size, the selected complexes drawn (when the run "
          "wrote PREFIX-selected.tsv), the best complex of each family drawn (laid out by Graphviz), a plot of the "
          "scores against size, a search box and a table of all complexes. It reads PREFIX-complexes.tsv, "
          "PREFIX-nodes.tsv and PREFIX-complex-edges.tsv, and PREFIX-selected.tsv, PREFIX-enrichment.tsv and "
          "PREFIX-enrichment-summary.tsv where they exist. With --conserved PREFIX instead: PREFIX-conserved.html, the "
          "groups of pairgrove-conserve -o PREFIX listed, and the --top N first drawn, one figure per species on one "
          "layout of their homologous proteins.",
      .column_width = 30,
      .version = std::string("pairgrove-report ") + pg::kVersion,
      .version_help = "print the version and exit"
  });
  CLI::App& app = command_line.app;
  auto* output_option = app.add_option("-o,--output", config.prefix, "the output prefix of the pairgrove run (its -o)");
  std::string log;
  auto* log_option = app.add_option("--log", log,
                                    "the run's standard output saved to a file (pairgrove ... > FILE): adds the "
                                    "inputs, counts and learned thresholds");
  CountOption top{"--top", 0, std::to_string(config.top)};
  top.option = app.add_option("--top", top.text,
                              "draw the N best selected cores and complexes; with --cytoscape, export the N best")
                   ->capture_default_str()
                   ->type_name("N");
  CountOption per_family{"--per-family", 0, std::to_string(config.per_family)};
  per_family.option = app.add_option("--per-family", per_family.text,
                                     "draw at most N complexes of one family (0: no limit)")
                          ->capture_default_str()
                          ->type_name("N");
  CountOption complex{"--complex", 1, ""};
  complex.option = app.add_option("--complex", complex.text, "draw this complex alone (its number), instead of the best N")
                       ->type_name("N");
  std::string svg_dir;
  auto* svg_option = app.add_option("--svg-dir", svg_dir,
                                    "also write each drawing as DIR/complex-N.svg or DIR/selected-N.svg (with its "
                                    "title and legend); the folder is made if missing");
  std::string species_names;
  auto* names_option = app.add_option("--species-names", species_names,
                                      "the species' names as the page shows them, NAME0[,NAME1] (default: species 0, "
                                      "species 1)");
  std::string labels[2];
  auto* labels0_option = app.add_option("--labels0", labels[0],
                                        "protein labels of species 0: id<TAB>symbol[<TAB>description] per line, plain "
                                        "or gzip");
  auto* labels1_option = app.add_option("--labels1", labels[1], "protein labels of species 1, as --labels0");
  app.add_flag("--cytoscape", config.cytoscape,
               "also write PREFIX.cyjs, a Cytoscape.js network of the selected cores (or the complexes), all or the "
               "--top N best, laid out as the drawings");
  std::string conserved;
  auto* conserved_option =
      app.add_option("--conserved", conserved,
                     "instead of a run's page: PREFIX-conserved.html on the groups of pairgrove-conserve -o PREFIX "
                     "(reads PREFIX-conserved.tsv and PREFIX-conserved-links.tsv), the --top N first drawn")
          ->type_name("PREFIX");
  for (CLI::Option* option : {output_option, log_option, per_family.option, complex.option, svg_option, names_option,
                              labels0_option, labels1_option, app.get_option("--cytoscape")}) {
    conserved_option->excludes(option);
  }
  command_line.add_no_wait();
  if (const std::optional<int> exit = command_line.parse(argc, argv)) return *exit;
  auto usage_error = [&command_line](const std::string& message) { return command_line.usage_error(message); };
  std::string message;
  if (conserved_option->count() > 0) {
    if (!parse_count(top, config.top, message)) return usage_error(message);
    command_line.remove_stale_temporaries(conserved);
    report::ConservedTables tables;
    std::string page;
    std::string written;
    int drawn = 0;
    if (report::Status status = report::read_conserved(conserved, tables)) return command_line.error(status->text());
    if (report::Status status = report::conserved_page(tables, config.top, "Conserved complexes", page, drawn)) {
      return command_line.error(status->text());
    }
    if (report::Status status =
            report::write_conserved_page(conserved, page, command_line.wait_for_lock(), written, stderr)) {
      return command_line.error(status->text());
    }
    std::printf("Wrote %s: %zu groups, %d drawn\n", written.c_str(), tables.groups.size(), drawn);
    return 0;
  }
  if (output_option->count() == 0) return usage_error("--output is required");
  if (!parse_count(top, config.top, message)) return usage_error(message);
  if (!parse_count(per_family, config.per_family, message)) return usage_error(message);
  config.top_given = top.option->count() > 0;
  if (complex.option->count() > 0) {
    int value = 0;
    if (!parse_count(complex, value, message)) return usage_error(message);
    config.complex = value;
  }
  if (log_option->count() > 0) config.log = log;
  if (svg_option->count() > 0) config.svg_dir = svg_dir;
  if (names_option->count() > 0) {
    for (std::string_view name : pg::io::split(species_names, ',')) {
      if (name.empty()) return usage_error("--species-names: expected NAME0[,NAME1], found '" + species_names + "'");
      config.species_names.emplace_back(name);
    }
    if (config.species_names.size() > 2) {
      return usage_error("--species-names: expected one or two names, found " +
                         std::to_string(config.species_names.size()));
    }
  }
  if (labels0_option->count() > 0) config.labels[0] = labels[0];
  if (labels1_option->count() > 0) config.labels[1] = labels[1];
  config.wait_for_lock = command_line.wait_for_lock();
  // The temporaries a killed run left beside the page, or among the drawings.
  command_line.remove_stale_temporaries(config.prefix);
  if (config.svg_dir) {
    command_line.remove_stale_temporaries((std::filesystem::path(*config.svg_dir) / "drawing").string());
  }

  report::ReportResult result;
  if (report::Status status = report::make_report(config, result, stderr)) {
    return command_line.error(status->text());
  }
  std::printf("Wrote %s: %d complexes, %d drawn\n", result.page.c_str(), result.complexes, result.drawn);
  for (const std::string& name : result.svgs) std::printf("Wrote %s\n", name.c_str());
  if (!result.cytoscape.empty()) {
    std::printf("Wrote %s: %d %s, %d nodes, %d edges\n", result.cytoscape.c_str(), result.cytoscape_complexes,
                result.cytoscape_complexes == 1 ? "drawing" : "drawings", result.cytoscape_nodes, result.cytoscape_edges);
  }
  return 0;
}
