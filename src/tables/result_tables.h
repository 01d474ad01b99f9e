// What the result tables show, computed from the real pass: the reported
// complexes in rank order, their families, the vertices in them, the listed
// pairs inside each, their p-values and q-values and the selected view.
// output/table_files.h writes them, looking up nothing but names and labels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/input_data.h"
#include "common/limits.h"
#include "common/search_data.h"
#include "common/significance_data.h"
#include "select/selection.h"
#include "significance/p_values.h"

namespace pg {

// A reported complex: its number, score, the threshold of its size and its
// members, and per species its distinct proteins and how many distinct pairs
// of them the species' network lists.
struct ReportedComplex {
  int number = 0;
  double score = 0.0;
  double threshold = 0.0;
  std::vector<int> vertices;
  std::vector<int> proteins[kSpeciesSlots];  // ascending protein index
  std::array<int, kSpeciesSlots> listed_pairs{};
};

// A family of complexes: its members, best first (the founder), and per
// species the proteins that every member holds (its core) and those that
// some member holds (its union).
struct ComplexFamily {
  std::vector<int> members;                        // complex indices, ascending
  std::vector<int> core_proteins[kSpeciesSlots];   // ascending protein index
  std::vector<int> union_proteins[kSpeciesSlots];  // ascending protein index
};

// A vertex in some complex, with the numbers of the complexes holding it.
struct VertexComplexes {
  int vertex = 0;
  std::vector<int> complex_numbers;  // ascending: the first is the best
};

// A pair of members of a complex that some species lists (a pair the graph
// file shows), with the pair's relation (PairCode) in each species and the
// listed confidence where the relation is a direct interaction.
struct ComplexPair {
  int complex_number = 0;
  int source = 0;  // the member listed first in the complex
  int target = 0;
  std::array<std::uint8_t, kSpeciesSlots> relation{};  // PairCode
  std::array<double, kSpeciesSlots> confidence{};
};

// The p-value and q-value of every complex, when the run has a null
// distribution: p refined in the tail (tail_p), q of p, and the empirical
// p-value (empirical_p).
struct Significance {
  std::vector<double> p;
  std::vector<double> q;
  std::vector<double> p_empirical;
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
  std::vector<ComplexFamily> families;     // family f at f, in the order of their founders
  std::vector<VertexComplexes> vertices;   // ascending vertex, those in no complex left out
  std::vector<ComplexPair> pairs;          // complex after complex, each in member order
  Significance significance;               // empty without a null distribution
  std::vector<SelectedCore> selected;      // the selected view, best first
};

// The tables of the significant records of the (filtered) store, numbered as
// they are listed. The p-values and q-values are those against null, none
// without one (no randomised passes). The networks' rows must be sorted.
ResultTables compute_result_tables(const InputView& in, const Thresholds& thresholds, const NullScores* null,
                                   const SolutionStore& store, const TableOptions& options);

}  // namespace pg
