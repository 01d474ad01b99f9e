// The selected view of a run, "<prefix>-selected.tsv" when the run wrote it:
// one row per selected core (a reported complex trimmed to its dense part),
// best first. Read and checked against the run's other tables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/error.h"
#include "report/tables.h"

namespace report {

struct SelectedCore {
  int rank = 0;      // 1 for the best
  int complex = 0;   // the complex the core came from
  double score = 0.0;
  double threshold = 0.0;
  std::optional<double> p_value;  // empty in debug runs (-d)
  std::optional<double> q_value;
  int vertices = 0;
  double density = 0.0;
  std::vector<int> members;  // indices into RunTables::nodes
  int protein_count[kMaxSpecies] = {0, 0};
  int interactions[kMaxSpecies] = {0, 0};
  std::vector<std::string> proteins[kMaxSpecies];
  int family = 0;
};

std::string selected_file(const std::string& prefix);

// Reads "<prefix>-selected.tsv" when it exists (`cores` stays empty and
// `present` false when it does not). A core must come from a complex of the
// complexes table and hold vertices of that complex.
Status read_selected(const std::string& prefix, const RunTables& tables, std::vector<SelectedCore>& cores,
                     bool& present);

// The same from a text in memory; the name is used in messages.
Status parse_selected(const std::string& name, const std::string& text, const RunTables& tables,
                      std::vector<SelectedCore>& cores);

}  // namespace report
