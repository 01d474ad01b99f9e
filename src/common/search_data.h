// Complex-search data: the solution records and the store of one pass.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "common/limits.h"

namespace pg {

// Members (vertex indices, ascending) in slots 0..count-1, the count in slot 15;
// a discarded record has count 0. Slots from count to 14 mean nothing.
using SolutionRecord = std::array<int, kRecordSlots>;

inline int member_count(const SolutionRecord& record) { return record[kCountSlot]; }

// The solutions of one search pass, in the order they were found.
struct SolutionStore {
  std::vector<SolutionRecord> solutions;
  std::vector<double> solution_weights;
  int solution_count = 0;

  void reset() { solution_count = 0; }
  void append(const SolutionRecord& record, double weight);
  void discard(int k) { solutions[k][kCountSlot] = 0; }
  // A record counts as significant when it has members and a positive weight.
  bool is_significant(int k) const {
    return solutions[k][kCountSlot] > 0 && solution_weights[k] > 0.0;
  }
};

// The best score a growth from one root reached per complex size (index =
// size, 0.0 where none): what a randomised pass samples.
using ScoresBySize = std::array<double, kMaxComplex + 1>;

struct RootScores {
  int root = 0;
  ScoresBySize best{};
};

}  // namespace pg
