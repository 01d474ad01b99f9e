// pairgrove-evaluate: the command line around the evaluation library.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "common/limits.h"
#include "evaluate/evaluate.h"

namespace {

constexpr int kExitInputError = 1;
constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  evaluation::EvaluateConfig config;
  CLI::App app{
      "pairgrove-evaluate: compares predicted protein complexes with a reference catalogue. The reference is "
      "reduced to the proteins of the network the predictions came from; each prediction gets its best match "
      "(Jaccard, overlap score), and the summary gives precision, recall and F1 at Jaccard >= 0.5 and at overlap "
      ">= 0.2, one-to-one precision, MMR and redundancy as a metric<TAB>value table. PREDICTIONS: a pairgrove "
      "table (-complexes.tsv, -selected.tsv; --species or --column says which proteins) or any clustering, one "
      "cluster per line (as MCL writes). Files may be gzip-compressed.",
      "pairgrove-evaluate"};
  app.get_formatter()->column_width(30);
  app.set_version_flag("--version", std::string("pairgrove-evaluate ") + pg::kVersion);
  app.add_option("PREDICTIONS", config.predictions, "the predicted complexes")->required();
  app.add_option("--reference", config.reference,
                 "the reference complexes, one per line: id<TAB>size<TAB>members, or the members alone")
      ->required();
  app.add_option("--network", config.network,
                 "the network the predictions came from (pairgrove interaction file, or an edge list)")
      ->required();
  int species = 0;
  auto* species_option =
      app.add_option("--species", species, "a two-species table: the species whose proteins are evaluated")
          ->check(CLI::Range(0, 1));
  auto* column_option = app.add_option("--column", config.prediction_options.column,
                                       "a table: the column of comma-separated proteins read (e.g. species0_founder "
                                       "of -families.tsv)");
  species_option->excludes(column_option);
  std::string map;
  auto* map_option = app.add_option("--map", map, "id map: reference id, network name (2 columns)");
  std::string matches;
  auto* matches_option = app.add_option("--matches", matches, "write each prediction's best match to this TSV file");
  std::string summary;
  auto* summary_option =
      app.add_option("--summary", summary, "write the summary to this file instead of standard output");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kExitUsage;
  }
  if (species_option->count() > 0) config.prediction_options.species = species;
  if (map_option->count() > 0) config.map = map;
  if (matches_option->count() > 0) config.matches = matches;
  if (summary_option->count() > 0) config.summary = summary;

  evaluation::Evaluation result;
  if (evaluation::Status status = evaluation::run_evaluation(config, result)) {
    std::fprintf(stderr, "pairgrove-evaluate: error: %s\n", status->text().c_str());
    return kExitInputError;
  }
  std::fputs(evaluation::account_text(result).c_str(), stderr);
  if (config.matches) std::fprintf(stderr, "Wrote %s\n", config.matches->c_str());
  if (config.summary) {
    std::fprintf(stderr, "Wrote %s\n", config.summary->c_str());
  } else {
    std::fputs(result.summary.c_str(), stdout);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "pairgrove-evaluate: error: standard output: cannot write the summary\n");
    return kExitInputError;
  }
  return 0;
}
