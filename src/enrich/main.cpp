// pairgrove-enrich: the command line around the enrichment library.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/limits.h"
#include "companion/command_line.h"
#include "enrich/enrich.h"
#include "io/tsv.h"

namespace {

// The three keys are the same words that CLI::IsMember admits for --gaf-id0 and --gaf-id1, so the
// at() after parsing finds whatever passed the check. A word added to the option checks but not
// here would make at() throw std::out_of_range.
const std::map<std::string, pg::enrich::GafId> kGafIds = {{"id", pg::enrich::GafId::kObjectId},
                                                          {"symbol", pg::enrich::GafId::kSymbol},
                                                          {"synonym", pg::enrich::GafId::kSynonym}};

}  // namespace

int main(int argc, char** argv) {
  // The options below bind references to fields of this object, so it has to be declared before
  // them and stay in place until parsing is done; parse() fills it, and whatever was not given on
  // the command line keeps its default.
  pg::enrich::EnrichConfig config;
  pg::companion::CommandLine command_line({
      .name = "pairgrove-enrich",
      .description =
          "pairgrove-enrich: Gene Ontology enrichment of every complex of a pairgrove run (pairgrove -i INPUT -o "
          "PREFIX), and of every core of PREFIX-selected.tsv when the run has one: per species and namespace, a "
          "hypergeometric test of each term annotated to at least 2 of the proteins against the network's annotated "
          "proteins, Benjamini-Hochberg q-values over all tests. Writes PREFIX-enrichment.tsv, "
          "PREFIX-enrichment-summary.tsv (the share of complexes with a term at q <= 0.05, beside random protein sets "
          "of the same sizes) and PREFIX-answer.tsv (per selected core, or family founder, best first: its symbols "
          "and best component and process terms per species, and whether both species share a component term).",
      .column_width = 34,
      .version = std::string("pairgrove-enrich ") + pg::kVersion
  });
  CLI::App& app = command_line.app;
  app.add_option("-o,--output", config.output_prefix, "the run's output prefix (its -o): reads PREFIX-complexes.tsv")
      ->required();
  app.add_option("-i,--input", config.input_prefix,
                 "the run's input prefix (its -i): the networks PREFIX0_int, PREFIX1_int are the population")
      ->required();
  app.add_option("--go", config.go, "the Gene Ontology in OBO format (go-basic.obo, plain or gzip)")->required();
  auto* annotations0 = app.add_option("--annotations0", config.annotations[0],
                                      "GO annotations of species 0: GAF 2.x, or a table protein<TAB>GO id[<TAB>...] "
                                      "(plain or gzip)");
  auto* annotations1 = app.add_option("--annotations1", config.annotations[1], "GO annotations of species 1");
  app.add_option("--map0", config.maps[0],
                 "id map of species 0: annotation-file id, network name (2 columns), where they differ");
  app.add_option("--map1", config.maps[1], "id map of species 1");
  // The "id" defaults are set before the options are added because capture_default_str() reads the
  // bound string at that moment to show it in the help. They are kept as text here and turned into
  // GafId values after parsing.
  std::string gaf_id[2] = {"id", "id"};
  app.add_option("--gaf-id0", gaf_id[0],
                 "GAF column naming species 0's proteins: id (column 2), symbol (column 3) or synonym (each "
                 "synonym of column 11)")
      ->capture_default_str()
      ->check(CLI::IsMember({"id", "symbol", "synonym"}));
  app.add_option("--gaf-id1", gaf_id[1], "the same for species 1")
      ->capture_default_str()
      ->check(CLI::IsMember({"id", "symbol", "synonym"}));
  std::vector<std::string> excluded;
  app.add_option("--exclude-evidence", excluded,
                 "leave out annotations with these evidence codes (comma-separated or repeated, e.g. IEA)")
      ->delimiter(',');
  // The range includes both ends. This limit is applied when the table is written, to the tests
  // that --top has kept, so --max-q 1 with --top 5 still gives at most five rows per set, species
  // and namespace.
  app.add_option("--max-q", config.max_q, "write the tests whose q is at most this (1: every test)")
      ->capture_default_str()
      ->check(CLI::Range(0.0, 1.0));
  app.add_option("--top", config.settings.top,
                 "write at most the N best tests of each complex (or core), species and namespace (0: all)")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  app.add_option("--labels0", config.labels[0], "label file of species 0 (id<TAB>symbol[<TAB>description]): fills the symbols column");
  app.add_option("--labels1", config.labels[1], "label file of species 1");
  std::string species_names;
  app.add_option("--species-names", species_names, "names of the species on standard output: NAME0[,NAME1]");
  app.add_option("--seed", config.settings.seed, "seed of the random protein sets")->capture_default_str();
  command_line.add_no_wait();
  // parse() yields an exit code when the program has to end here and nothing when it should go on.
  // The code below reads option counts and bound variables, which hold the user's values only from
  // this point.
  if (const std::optional<int> exit = command_line.parse(argc, argv)) return *exit;
  // Either species alone is enough, which required() on the single options cannot express, so the
  // check counts both after parsing.
  if (annotations0->count() == 0 && annotations1->count() == 0) {
    return command_line.stop(pg::companion::kExitUsage, "--annotations0 or --annotations1 is required");
  }
  for (int l = 0; l < 2; ++l) config.gaf_ids[l] = kGafIds.at(gaf_id[l]);
  config.excluded_evidence = excluded;
  // Without the option the list stays as EnrichConfig made it; "human,yeast" appends two names, in
  // species order.
  if (!species_names.empty()) {
    for (std::string_view name : pg::io::split(species_names, ',')) config.species_names.emplace_back(name);
  }

  config.wait_for_lock = command_line.wait_for_lock();
  command_line.remove_stale_temporaries(config.output_prefix);

  pg::enrich::EnrichRun run;
  // A FileStatus that holds a value is an error, so the condition is true on failure. Notes go to
  // stderr, and the summary is printed to standard output only after the run has succeeded.
  if (pg::FileStatus status = pg::enrich::run_enrichment(config, run, stderr)) {
    return command_line.error(status->text());
  }
  pg::enrich::print_summary(stdout, config, run);
  return 0;
}
