#include "common/fatal.h"
#include "common/search_data.h"

namespace pg {

void SolutionStore::append(const SolutionRecord& record, double weight) {
  PG_CHECK(solution_count < kMaxSolutions, "nc_sols < MAX_SOLS");
  const auto at = static_cast<std::size_t>(solution_count);
  if (solutions.size() <= at) {
    solutions.resize(at + 1);
    solution_weights.resize(at + 1);
  }
  solutions[at] = record;
  solution_weights[at] = weight;
  ++solution_count;
}

}  // namespace pg
