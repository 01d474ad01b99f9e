// pairgrove-enrich: the Gene Ontology enrichment of every complex of a run
// (and of every core of its selected view), offline: reads the run's tables,
// its input networks, the ontology and each species' annotations; writes
// <o>-enrichment.tsv, <o>-enrichment-summary.tsv and <o>-answer.tsv together.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "enrich/annotations.h"
#include "enrich/answer.h"
#include "enrich/enrichment.h"
#include "enrich/network.h"
#include "enrich/ontology.h"
#include "enrich/sets.h"
#include "io/file_error.h"
#include "io/labels.h"

namespace pg::enrich {

struct EnrichConfig {
  std::string output_prefix;  // the run's -o
  std::string input_prefix;   // the run's -i
  std::string go;             // the OBO file
  std::array<std::string, kMaxSpecies> annotations;  // empty: none for that species
  std::array<std::string, kMaxSpecies> maps;         // id maps, empty: none
  std::array<GafId, kMaxSpecies> gaf_ids{GafId::kObjectId, GafId::kObjectId};
  std::array<std::string, kMaxSpecies> labels;       // label files, empty: none
  std::vector<std::string> excluded_evidence;
  std::vector<std::string> species_names;  // empty: "species 0", "species 1"
  double max_q = 0.05;
  EnrichmentSettings settings;
  bool wait_for_lock = true;  // another run putting files in place under the prefix: wait (--no-wait: stop)
};

struct SpeciesInputs {
  NetworkProteins network;
  std::optional<SpeciesAnnotations> annotations;
  SpeciesAnnotation annotation;  // propagated; empty without annotations
  std::optional<io::Labels> labels;
};

// Everything a run read and found, for the files and the summary.
struct EnrichRun {
  Ontology ontology;
  int species = 1;
  std::array<SpeciesInputs, kMaxSpecies> inputs;
  std::vector<SetView> views;  // the complexes, then the selected cores when the run has them
  std::vector<ViewEnrichment> results;
  // The answer table's rows: of the selected view when the run has one, else
  // of the complexes' family founders (`answer_view` is its place in views).
  std::size_t answer_view = 0;
  Answer answer;
  long rows = 0;  // rows of the enrichment table
  std::vector<std::string> written;
};

// Reads, tests and writes the three tables (all or nothing). Errors name the file
// and line. The tables are put in place under the lock of the output prefix:
// another run holding it goes first (a note on `notes` says that this run
// waits), or is an error without wait_for_lock.
FileStatus run_enrichment(const EnrichConfig& config, EnrichRun& run, std::FILE* notes);

// The species' name for a person.
std::string species_name(const EnrichConfig& config, int species);

// The short summary on standard output.
void print_summary(std::FILE* out, const EnrichConfig& config, const EnrichRun& run);

// The text of the summary table.
std::string summary_table_text(const EnrichRun& run);

}  // namespace pg::enrich
