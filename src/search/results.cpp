#include "search/results.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "common/fatal.h"
#include "common/limits.h"
#include "common/output_file.h"
#include "search/coverage.h"
#include "search/filter.h"

namespace pg {

bool SolWeightComp::operator()(std::size_t idx1, std::size_t idx2) const {
  PG_CHECK(idx1 < m_sz && idx2 < m_sz, "idx1 < m_sz && idx2 < m_sz");
  return weight[idx1] > weight[idx2];
}

std::vector<int> rank_complexes(const SolutionStore& store) {
  std::vector<std::size_t> sol_ids(static_cast<std::size_t>(store.nc_sols));
  std::iota(sol_ids.begin(), sol_ids.end(), std::size_t{0});
  std::stable_sort(sol_ids.begin(), sol_ids.end(),
                   SolWeightComp{store.c_weights.data(), static_cast<std::size_t>(store.nc_sols)});
  std::vector<int> ranked;
  for (std::size_t k : sol_ids) {
    if (store.is_significant(static_cast<int>(k))) ranked.push_back(static_cast<int>(k));
  }
  return ranked;
}

void list_complexes(const InputView& in, const SolutionStore& store, std::FILE* file) {
  const int h_num = in.hom.h_num;
  const int ks = in.ks;
  std::vector<std::vector<int>> sgenes(static_cast<std::size_t>(h_num));
  int number = 1;
  for (int k : rank_complexes(store)) {
    std::printf("Complex %d score: %f\n", number, store.c_weights[static_cast<std::size_t>(k)]);
    const SolutionRecord& r = store.c_sols[static_cast<std::size_t>(k)];
    for (int m = 0; m < sol_count(r); ++m) {
      std::vector<int>& list = sgenes[static_cast<std::size_t>(r[m])];
      if (list.size() >= static_cast<std::size_t>(kMaxSgenes)) fatal_error(kExitStop, "sgenes full");
      list.push_back(number);
    }
    ++number;
  }

  for (int i = 0; i < h_num; ++i) {
    std::vector<int>& list = sgenes[static_cast<std::size_t>(i)];
    if (list.empty()) continue;
    const hom_s& h = in.hom.homologs[static_cast<std::size_t>(i)];
    for (int l = 0; l < ks - 1; ++l) std::fprintf(file, "%s|", h.names[l].c_str());
    std::fprintf(file, "%s = (%d", h.names[ks - 1].c_str(), list[0]);
    for (std::size_t m = 1; m < list.size(); ++m) std::fprintf(file, "::%d", list[m]);
    std::fputs(")\n", file);
    std::vector<int>().swap(list);
  }
}

void report_complexes(const InputView& in, const Thresholds& thresholds, SolutionStore& store,
                      const std::string& prefix) {
  OutputFile file(prefix + "-network.prop");
  std::fputs("network\n", file.get());
  std::printf("Before filtering, significant complexes coverage:\n");
  content_sig(in, store);
  filter_sols(in, thresholds, store.c_sols.data(), store.c_weights.data(), store.nc_sols, -1.0);
  list_complexes(in, store, file.get());
  file.close();
  content_sig(in, store);
}

}  // namespace pg
