// What the result tables show, computed from the real pass: the reported
// complexes in rank order, their families, their p-values and q-values and the
// selected view. output/table_files.h writes them.
#pragma once

#include <vector>

#include "common/input_data.h"
#include "common/limits.h"
#include "common/search_data.h"
#include "common/significance_data.h"
#include "select/selection.h"
#include "significance/p_values.h"

namespace pg {

// A reported complex: its number, score and members, and its distinct
// proteins per species.
struct ReportedComplex {
  int number = 0;
  double score = 0.0;
  std::vector<int> vertices;
  std::vector<int> proteins[kSpeciesSlots];  // ascending protein index
};

// The p-value and q-value of every complex, when the run has a null
// distribution.
struct Significance {
  std::vector<double> p;
  std::vector<double> q;
  bool known() const { return !p.empty(); }
};

struct TableOptions {
  double family_jaccard = kDefaultFamilyJaccard;  // of the families
  SelectionOptions selection;                     // of the selected view
};

// Everything the five tables show.
struct ResultTables {
  std::vector<ReportedComplex> complexes;  // complex k at k - 1
  std::vector<int> family;                 // per complex, its family from 0
  Significance significance;               // empty without a null distribution
  std::vector<SelectedCore> selected;      // the selected view, best first
};

// The tables of the significant records of the (filtered) store, numbered as
// they are listed. The p-values and q-values are those against null, none
// without one (no randomised passes). The networks' rows must be sorted.
ResultTables compute_result_tables(const InputView& in, const Thresholds& thresholds, const NullScores* null,
                                   const SolutionStore& store, const TableOptions& options);

}  // namespace pg
