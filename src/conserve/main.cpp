// pairgrove-conserve: the command line around the grouping of pair runs.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/limits.h"
#include "companion/command_line.h"
#include "conserve/conserve.h"

// Turns the command line into a ConserveConfig, runs the grouping on it and prints the summary.
// The options write into `config` and the local strings during the parse, so nothing may read
// these before it. Runs from the --pairs table are listed first, then those from --pair, and the
// joined list is checked as a whole before the grouping starts. A failing step returns at once
// through usage_error or error, so the summary appears only after run_conserve has succeeded.
int main(int argc, char** argv) {
  pg::conserve::ConserveConfig config;
  pg::companion::CommandLine command_line({
      .name = "pairgrove-conserve",
      .description =
          "pairgrove-conserve: complexes conserved across three or more species, from the selected views of several "
          "pairgrove runs, each of two species (PREFIX-selected.tsv, and PREFIX-nodes.tsv for the symbols). Two "
          "cores of different runs that share a species are linked when their proteins in it overlap at Jaccard >= "
          "--jaccard; groups grow from the strongest core, one core per run, and a species joins a group only "
          "through a core that overlaps the group's first core. Each group gets the species it spans, its supporting "
          "runs, its proteins per species (those held by at least half of its cores there), a p-value "
          "(that all the runs among its species share it: the largest of their p-values, a run without a core "
          "counting as 1; with --missing-pairs K, Fisher's combination of the K + 1 largest), Fisher's combination of "
          "its cores' p-values (p_fisher) and a Benjamini-Hochberg q-value. "
          "Writes PREFIX-conserved.tsv and PREFIX-conserved-members.tsv.",
      .column_width = 32,
      .version = std::string("pairgrove-conserve ") + pg::kVersion
  });
  CLI::App& app = command_line.app;
  app.add_option("-o,--output", config.output_prefix, "the output prefix: writes PREFIX-conserved.tsv and "
                                                      "PREFIX-conserved-members.tsv")
      ->required();
  std::vector<std::string> pair_words;
  auto* pair_option = app.add_option("--pair", pair_words,
                                     "a run: SPECIES0,SPECIES1=PREFIX (its species 0 and 1, and its -o prefix); "
                                     "repeated, one per run");
  std::string pair_table;
  auto* table_option = app.add_option("--pairs", pair_table,
                                      "a table of runs, one per line: species0<TAB>species1<TAB>prefix");
  // Both checks have to pass, so the range is above 0 and up to 1. At 0, cores sharing a species
  // but no protein would count as linked, while group_cores only looks at cores with a common
  // protein.
  app.add_option("--jaccard", config.jaccard,
                 "the least Jaccard index of two cores' proteins in a shared species for a link")
      ->capture_default_str()
      ->check(CLI::Range(0.0, 1.0).description("") & CLI::PositiveNumber.description(""));
  // Every core spans two species, so 2 already lets all groups through.
  app.add_option("--min-species", config.min_species, "write only the groups spanning at least this many species")
      ->capture_default_str()
      ->check(CLI::Range(2, 1000));
  app.add_option("--missing-pairs", config.missing_pairs,
                 "the runs among a group's species that may miss it: its p-value is for at least all but this many "
                 "of them sharing it")
      ->capture_default_str()
      ->check(CLI::Range(0, 1000));
  command_line.add_no_wait();
  if (const std::optional<int> exit = command_line.parse(argc, argv)) return *exit;
  if (pair_option->count() == 0 && table_option->count() == 0) {
    return command_line.usage_error("--pair or --pairs is required");
  }
  // Both sources may be used together. Their order matters: it sets the numbers of the species,
  // and the pairs' order breaks ties between cores of equal strength.
  if (table_option->count() > 0) {
    if (pg::FileStatus status = pg::conserve::read_pair_table_file(pair_table, config.pairs)) {
      return command_line.error(status->text());
    }
  }
  for (const std::string& word : pair_words) {
    pg::conserve::PairRun pair;
    if (std::optional<std::string> bad = pg::conserve::parse_pair(word, pair)) {
      return command_line.usage_error("--pair: " + *bad);
    }
    config.pairs.push_back(pair);
  }
  // Runs after both sources are joined, so a pair given in the table and again with --pair is
  // caught.
  if (std::optional<std::string> bad = pg::conserve::check_pairs(config.pairs)) {
    return command_line.usage_error(*bad);
  }
  config.wait_for_lock = command_line.wait_for_lock();
  command_line.remove_stale_temporaries(config.output_prefix);

  pg::conserve::ConserveRun run;
  if (pg::FileStatus status = pg::conserve::run_conserve(config, run, stderr)) {
    return command_line.error(status->text());
  }
  std::fputs(pg::conserve::summary_text(config, run).c_str(), stdout);
  // Standard output is buffered, so a failed write may show only at the flush; without this test a
  // truncated summary would still end with exit code 0.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    return command_line.error("standard output: cannot write the summary");
  }
  return 0;
}
