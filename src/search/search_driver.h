// One pass of the complex search over every root, and the results of the real pass.
#pragma once

#include <cstddef>
#include <string>

#include "common/context.h"

namespace pg {

// Ranks record indices by descending weight.
struct SolWeightComp {
  const double* weight;
  std::size_t m_sz;
  bool operator()(std::size_t idx1, std::size_t idx2) const;
};

// Searches complexes from every root. In the real pass (simulation 0) it
// reports coverage, filters, ranks and lists the complexes and writes the
// membership file "<prefix>-network.prop".
void bfs_search(RunContext& ctx, const std::string& prefix);

}  // namespace pg
