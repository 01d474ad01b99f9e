// The result tables of the real pass, tab-separated with a header line, next
// to the graph and membership files: the complexes, their families, the
// vertices in them, and the pairs of vertices inside each complex.
#pragma once

#include <array>
#include <string>

#include "common/input_data.h"
#include "common/search_data.h"
#include "common/significance_data.h"
#include "io/labels.h"
#include "select/selection.h"
#include "significance/p_values.h"

namespace pg {

// The protein labels of species 0 and 1 (an empty table: no label file).
using SpeciesLabels = std::array<io::Labels, 2>;

struct TableOptions {
  double family_jaccard = kDefaultFamilyJaccard;  // of the families
  SelectionOptions selection;                     // of the selected view
};

// Writes "<prefix>-complexes.tsv", "<prefix>-families.tsv", "<prefix>-nodes.tsv",
// "<prefix>-complex-edges.tsv" and "<prefix>-selected.tsv" for the significant
// records of the (filtered) store, numbered as they are listed. The p-values
// and q-values are those against null, left empty without one (no randomised
// passes); the node table gives each protein its symbol and description from
// the species' labels. A file that cannot be opened or written stops the run
// with status 253. The networks' rows must be sorted.
void write_result_tables(const InputView& in, const Thresholds& thresholds, const NullScores* null,
                         const SolutionStore& store, const std::string& prefix, const TableOptions& options,
                         const SpeciesLabels& labels);

}  // namespace pg
