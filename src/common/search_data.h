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

// Pair weights already computed for the current root, keyed by species and
// ordered protein pair (the weight of a pair may depend on its order on
// randomised networks). Open addressing; emptied for every root.
class PairWeightCache {
 public:
  // The cached weight, or nullptr.
  const double* find(int a, int b, int l) const;
  void insert(int a, int b, int l, double weight);
  void clear();

 private:
  static std::uint64_t key(int a, int b, int l) {
    return (static_cast<std::uint64_t>(l) << 40) | (static_cast<std::uint64_t>(a) << 20) | static_cast<std::uint64_t>(b);
  }
  static std::size_t slot_of(std::uint64_t k, std::size_t mask) {
    return static_cast<std::size_t>((k * 0x9e3779b97f4a7c15ull) >> 20) & mask;
  }
  void grow();
  std::vector<std::uint64_t> keys_;  // 0 marks an empty slot; stored keys are key + 1
  std::vector<double> values_;
  std::vector<std::size_t> used_;
};

struct SearchData {
  SolutionStore store;
  GrowthState growth;
  PairWeightCache weights;
  int i_call = 0;  // search passes so far
};

}  // namespace pg
