// Complex-search data: the solution store and the working state of the growth.
#pragma once

#include <array>
#include <vector>

#include "common/limits.h"

namespace pg {

// Members (vertex indices, ascending) in slots 0..count-1, the count in slot 15;
// a discarded record has count 0. Slots from count to 14 mean nothing.
using SolutionRecord = std::array<int, kSolSlots>;

inline int sol_count(const SolutionRecord& record) { return record[kCountSlot]; }

// The solutions of one search pass, in the order they were found.
struct SolutionStore {
  std::vector<SolutionRecord> c_sols;
  std::vector<double> c_weights;
  int nc_sols = 0;

  void reset() { nc_sols = 0; }
  void append(const SolutionRecord& record, double weight);
  void discard(int k) { c_sols[static_cast<std::size_t>(k)][kCountSlot] = 0; }
  // A record counts as significant when it has members and a positive weight.
  bool is_significant(int k) const {
    return c_sols[static_cast<std::size_t>(k)][kCountSlot] > 0 && c_weights[static_cast<std::size_t>(k)] > 0.0;
  }
};

// The working state of one growth, reused from call to call. Every table is
// back to zero between calls.
struct GrowthState {
  // Sizes the tables for the current vertices and proteins.
  void fit(int h_num, const int* n_genes);
  std::vector<int> present[kSpeciesSlots];  // members holding each protein
  std::vector<unsigned char> member_marks;  // 0 outside, 1 added by the growth, 2 seed
  std::vector<int> adjacent;                // members whose adjacency list holds the vertex
  std::vector<int> members;                 // the vertices with a non-zero mark, ascending
  int size = 0;
};

struct SearchData {
  SolutionStore store;
  GrowthState growth;
  int i_call = 0;  // search passes so far
};

}  // namespace pg
