// pairgrove-evaluate: the command line around the evaluation library.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

#include "common/limits.h"
#include "companion/command_line.h"
#include "evaluate/evaluate.h"

// Turns the options into an EvaluateConfig, runs the evaluation, and reports. The account of the
// inputs and the names of written files go to standard error, so standard output carries the
// summary table alone and can be piped.
int main(int argc, char** argv) {
  evaluation::EvaluateConfig config;
  pg::companion::CommandLine command_line({
      .name = "pairgrove-evaluate",
      .description =
          "pairgrove-evaluate: compares predicted protein complexes with a reference catalogue. The reference is "
          "reduced to the proteins of the network the predictions came from; each prediction gets its best match "
          "(Jaccard, overlap score), and the summary gives precision, recall and F1 at Jaccard >= 0.5 and at overlap "
          ">= 0.2, one-to-one precision, MMR and redundancy as a metric<TAB>value table. PREDICTIONS: a pairgrove "
          "table (-complexes.tsv, -selected.tsv; --species or --column says which proteins) or any clustering, one "
          "cluster per line (as MCL writes). Files may be gzip-compressed.",
      .column_width = 30,
      .version = std::string("pairgrove-evaluate ") + pg::kVersion
  });
  CLI::App& app = command_line.app;
  app.add_option("PREDICTIONS", config.predictions, "the predicted complexes")->required();
  app.add_option("--reference", config.reference,
                 "the reference complexes, one per line: id<TAB>size<TAB>members, or the members alone")
      ->required();
  app.add_option("--network", config.network,
                 "the network the predictions came from (pairgrove interaction file, or an edge list)")
      ->required();
  // The option fills a plain int whose default, 0, is also a valid species. Whether it was given
  // is therefore read from the option's count after parsing, not from the value.
  int species = 0;
  auto* species_option =
      app.add_option("--species", species, "a two-species table: the species whose proteins are evaluated")
          ->check(CLI::Range(0, 1));
  auto* column_option = app.add_option("--column", config.prediction_options.column,
                                       "a table: the column of comma-separated proteins read (e.g. species0_founder "
                                       "of -families.tsv)");
  // Both options say which proteins of a table are read, so giving the two together is a usage
  // error.
  species_option->excludes(column_option);
  std::string map;
  auto* map_option = app.add_option("--map", map, "id map: reference id, network name (2 columns)");
  std::string matches;
  auto* matches_option = app.add_option("--matches", matches, "write each prediction's best match to this TSV file");
  std::string summary;
  auto* summary_option =
      app.add_option("--summary", summary, "write the summary to this file instead of standard output");
  command_line.add_no_wait(
      "when another run is putting its files in place under the same --summary file (without --summary, the same "
      "--matches file), stop with an error instead of waiting for it");
  // A value here is the exit code of a run that ends at the command line, before any input is
  // read.
  if (const std::optional<int> exit = command_line.parse(argc, argv)) return *exit;
  // The optional fields are set only for options that were given. An empty one keeps its meaning:
  // no map, no matches table, or the summary on standard output.
  if (species_option->count() > 0) config.prediction_options.species = species;
  if (map_option->count() > 0) config.map = map;
  if (matches_option->count() > 0) config.matches = matches;
  if (summary_option->count() > 0) config.summary = summary;
  config.wait_for_lock = command_line.wait_for_lock();
  // Called before the evaluation starts, when this run has not yet written anything beside these
  // outputs.
  for (const std::optional<std::string>& output : {config.matches, config.summary}) {
    if (output) command_line.remove_stale_temporaries(*output);
  }

  evaluation::Evaluation result;
  // A status that holds a value is an error. It ends the run before the account or the summary is
  // printed.
  if (evaluation::Status status = evaluation::run_evaluation(config, result, stderr)) {
    return command_line.error(status->text());
  }
  std::fputs(evaluation::account_text(result).c_str(), stderr);
  if (config.matches) std::fprintf(stderr, "Wrote %s\n", config.matches->c_str());
  // The summary goes to one place: the file when --summary names one, else standard output.
  if (config.summary) {
    std::fprintf(stderr, "Wrote %s\n", config.summary->c_str());
  } else {
    std::fputs(result.summary.c_str(), stdout);
  }
  // Standard output is buffered, so a full disk or a failed device may show only at the flush.
  // Without this test a cut-off summary would still end with exit code 0.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    return command_line.error("standard output: cannot write the summary");
  }
  return 0;
}
