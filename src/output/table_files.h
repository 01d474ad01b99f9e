// The result tables of the real pass, tab-separated with a header line, next
// to the graph and membership files: the complexes, their families, the
// vertices in them, the pairs of vertices inside each complex and the
// selected view (their contents, computed: tables/result_tables.h).
#pragma once

#include <array>
#include <string>

#include "common/input_data.h"
#include "io/labels.h"
#include "tables/result_tables.h"

namespace pg {

// The protein labels of species 0 and 1 (an empty table: no label file).
using SpeciesLabels = std::array<io::Labels, kMaxSpecies>;

// Writes "<prefix>-complexes.tsv", "<prefix>-families.tsv", "<prefix>-nodes.tsv",
// "<prefix>-complex-edges.tsv" and "<prefix>-selected.tsv"; p-values and
// q-values are left empty when the tables have none. Proteins and vertices
// are named from the input's name tables; the node table gives each protein
// its symbol and description from the species' labels, and when the run has
// a label file the complexes and selected tables end with each species'
// symbols (the protein's name where it has no label). A file that cannot be
// opened or written stops the run with status 253.
void write_result_tables(const InputView& in, const ResultTables& tables, const std::string& prefix,
                         const SpeciesLabels& labels);

}  // namespace pg
