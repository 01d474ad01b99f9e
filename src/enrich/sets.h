// The protein sets an enrichment tests: the complexes of a run
// (<o>-complexes.tsv) and the cores of its selected view (<o>-selected.tsv),
// each as the numbers of its proteins in each species' network.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "enrich/network.h"
#include "io/file_error.h"
#include "io/tsv.h"

namespace pg::enrich {

inline constexpr int kMaxSpecies = 2;

struct ProteinSet {
  int complex = 0;  // the complex's number (for a core, the complex it came from)
  long line = 0;    // its row in the table
  // Per species, its proteins' numbers in the network, in the table's order.
  std::array<std::vector<int>, kMaxSpecies> proteins;
  // The row's score, p_value and q_value cells as written (empty where the
  // table has no such column), its family (0: no family column) and per
  // species its symbols column (empty: none, a run without label files).
  std::string score;
  std::string p_value;
  std::string q_value;
  int family = 0;
  std::array<std::string, kMaxSpecies> symbols;
};

enum class ViewKind { kComplexes, kSelected };

struct SetView {
  ViewKind kind = ViewKind::kComplexes;
  std::string file;
  std::vector<ProteinSet> sets;
};

// The word of the enrichment table's view column.
const char* view_word(ViewKind kind);

// The number of species of a run, told by its complexes table's columns.
FileStatus species_of_run(const io::TsvTable& complexes, int& species);

// Reads the sets of a complexes or selected table of a run of `networks.size()`
// species: the complex number and the species' protein columns, and where the
// table has them the score, p-value, q-value, family and symbol columns. A protein
// that is not in its species' network is an error naming the line (the tables
// and the input prefix belong to different runs).
FileStatus read_sets(const io::TsvTable& table, ViewKind kind, const std::vector<const NetworkProteins*>& networks,
                     SetView& out);

}  // namespace pg::enrich
