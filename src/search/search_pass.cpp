#include "search/search_pass.h"

#include <algorithm>
#include <cstdio>

#include "common/limits.h"

namespace pg {

PassResult search_pass(const GrowthInput& in, const ScoringModel& model, bool debug_stop) {
  PassResult result;
  const PairWeights weights(model, in.ks, in.n_genes);
  GrowthScratch scratch;
  const int h_num = in.hom.h_num;
  const int step = std::max(1, h_num / 20);
  for (int v = 0; v < h_num; ++v) {
    if (v % step == 0) {
      std::printf("%s: %d%% completed\n", in.simulation ? "SIMULATION" : "REAL", 100 * v / h_num);
      std::fflush(stdout);
    }
    if (in.graph.degree(v) <= 1) continue;
    const GrowthResult grown = find_heaviest(in, weights, scratch, v);
    for (int k = 0; k < grown.count; ++k) {
      const GrownComplex& c = grown.complexes[static_cast<std::size_t>(k)];
      result.store.append(c.record, c.weight);
    }
    if (in.simulation && std::any_of(grown.best.begin(), grown.best.end(), [](double h) { return h > 0.0; })) {
      result.samples.push_back(RootScores{v, grown.best});
    }
    if (debug_stop && result.store.nc_sols > kDbgSolLimit) {
      std::printf("DBG MODE: reached a limit on a solutions number, stopping\n");
      break;
    }
  }
  std::printf("============================\n");
  std::fflush(stdout);
  return result;
}

}  // namespace pg
