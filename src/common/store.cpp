#include "common/fatal.h"
#include "common/search_data.h"

namespace pg {

void SolutionStore::append(const SolutionRecord& record, double weight) {
  PG_CHECK(nc_sols < kMaxSols, "nc_sols < MAX_SOLS");
  const auto at = static_cast<std::size_t>(nc_sols);
  if (c_sols.size() <= at) {
    c_sols.resize(at + 1);
    c_weights.resize(at + 1);
  }
  c_sols[at] = record;
  c_weights[at] = weight;
  ++nc_sols;
}

}  // namespace pg
