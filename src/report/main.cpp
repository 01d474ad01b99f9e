// pairgrove-report: the command line around the report library.
#include <CLI/CLI.hpp>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/limits.h"
#include "report/report.h"

namespace {

constexpr int kExitInputError = 1;
constexpr int kExitUsage = 2;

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
  CLI::App app{
      "pairgrove-report: writes PREFIX-report.html, one self-contained HTML page on the results of a pairgrove run "
      "(pairgrove -o PREFIX): a summary with the thresholds per size, a plot of the scores against size, a "
      "drawing of each of the best complexes (laid out by Graphviz) and a sortable table of all complexes. It "
      "reads PREFIX-complexes.tsv, PREFIX-nodes.tsv and PREFIX-complex-edges.tsv.",
      "pairgrove-report"};
  app.get_formatter()->column_width(30);
  app.set_version_flag("--version", std::string("pairgrove-report ") + pg::kVersion, "print the version and exit");
  auto* output_option = app.add_option("-o,--output", config.prefix, "the output prefix of the pairgrove run (its -o)");
  std::string log;
  auto* log_option = app.add_option("--log", log,
                                    "the run's standard output saved to a file (pairgrove ... > FILE): adds the "
                                    "inputs, counts and learned thresholds");
  CountOption top{"--top", 0, std::to_string(config.top)};
  top.option = app.add_option("--top", top.text, "draw the N best complexes")
                   ->capture_default_str()
                   ->type_name("N");
  CountOption complex{"--complex", 1, ""};
  complex.option = app.add_option("--complex", complex.text, "draw this complex alone (its number), instead of the best N")
                       ->type_name("N");
  std::string svg_dir;
  auto* svg_option = app.add_option("--svg-dir", svg_dir,
                                    "also write each drawing as DIR/complex-N.svg (with its title and legend); the "
                                    "folder is made if missing");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kExitUsage;
  }
  auto usage_error = [](const std::string& message) {
    std::fprintf(stderr, "pairgrove-report: error: %s\nRun with --help for more information.\n", message.c_str());
    return kExitUsage;
  };
  if (output_option->count() == 0) return usage_error("--output is required");
  std::string message;
  if (!parse_count(top, config.top, message)) return usage_error(message);
  if (complex.option->count() > 0) {
    int value = 0;
    if (!parse_count(complex, value, message)) return usage_error(message);
    config.complex = value;
  }
  if (log_option->count() > 0) config.log = log;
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
