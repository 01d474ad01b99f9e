// The Gene Ontology enrichment of a run, when pairgrove-enrich wrote it:
// "<prefix>-enrichment.tsv" (the enriched terms of each complex and each
// selected core, best first within each) and
// "<prefix>-enrichment-summary.tsv" (per view, species and namespace, the
// share of sets with an enriched term beside that of random sets).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "report/error.h"
#include "report/tables.h"

namespace report {

enum class View { kComplex, kSelected };

struct EnrichedTerm {
  View view = View::kComplex;
  int complex = 0;  // for a selected core, the complex it came from
  int species = 0;
  std::string name_space;  // cellular_component, biological_process, molecular_function
  std::string term;        // GO:0000000
  std::string name;
  int k = 0, n = 0, K = 0, N = 0;
  double p = 0.0;
  double q = 0.0;
};

struct EnrichmentSummaryRow {
  View view = View::kComplex;
  int species = 0;
  std::string name_space;
  long sets = 0;
  long enriched_sets = 0;
  double enriched_share = 0.0;
  long random_sets = 0;
  long random_enriched_sets = 0;
  double random_enriched_share = 0.0;
  long tests = 0;
};

struct Enrichment {
  bool terms_present = false;    // the files exist
  bool summary_present = false;
  std::vector<EnrichedTerm> terms;                              // in file order
  std::map<std::pair<View, int>, std::vector<int>> by_complex;  // (view, complex) -> indices into terms, best (lowest q) first
  std::vector<EnrichmentSummaryRow> summary;                    // cellular component first, then as in the file

  // The terms of a complex or core, best first (none when it has none).
  const std::vector<int>& of(View view, int complex) const;
};

std::string enrichment_file(const std::string& prefix);
std::string enrichment_summary_file(const std::string& prefix);

// Reads the two files where they exist.
Status read_enrichment(const std::string& prefix, const RunTables& tables, Enrichment& enrichment);

// The same from texts in memory (an empty name: that file is absent).
Status parse_enrichment(const std::string& terms_name, const std::string& terms_text, const std::string& summary_name,
                        const std::string& summary_text, const RunTables& tables, Enrichment& enrichment);

// "component", "process", "function".
const char* short_namespace(const std::string& name_space);

}  // namespace report
