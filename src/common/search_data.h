// Complex-search data: the solution store and the working state of the growth.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// The working state of one growth, reused from call to call; every table is
// back to its empty state between calls.
struct GrowthState {
  // Sizes the tables for the current vertices and proteins.
  void fit(int h_num, const int* n_genes);
  std::vector<int> present[kSpeciesSlots];  // members holding each protein
  std::vector<unsigned char> member_marks;  // 0 outside, 1 added by the growth, 2 seed
  std::vector<int> adjacent;                // members whose adjacency list holds the vertex
  std::vector<int> members;                 // the vertices with a non-zero mark, ascending
  int size = 0;

  // The vertices a growth step may move, in no particular order: within two
  // hops of the root, not seeds, and members or listed by a member.
  std::vector<int> candidates;
  std::vector<int> candidate_at;  // per vertex: its position in candidates, or -1

  // Pair weights between the root's two-hop vertices and the vertices that
  // have been members (or path vertices) from this root: one column per such
  // vertex, one entry per two-hop vertex and species. The networks do not
  // change during a search pass, so an entry is the very weight computed again.
  std::vector<int> local;     // per vertex: its position among the root's two-hop vertices
  std::vector<int> column;    // per vertex: its column for this root, or -1
  std::vector<int> columned;  // the vertices holding a column
  std::vector<std::vector<double>> terms;
  std::vector<std::vector<std::uint32_t>> filled;  // per entry: the stamp of the root that computed it
  std::uint32_t stamp = 0;
};

struct SearchData {
  SolutionStore store;
  GrowthState growth;
  int i_call = 0;  // search passes so far
};

}  // namespace pg
