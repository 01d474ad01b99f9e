/*
 * Runs one search pass and, when simulation is 0, turns its store into the printed ranking and the
 * membership file. bfs_search drives the order: optional shuffle, store reset, growth from the
 * roots, then filtering and listing. The stages share ctx.search.store, so each one depends on
 * what the previous one left there. A simulation pass ends after the growth, with its records
 * still in the store.
 */
#include "search/search_driver.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "common/fatal.h"
#include "common/limits.h"
#include "search/coverage.h"
#include "search/filter.h"
#include "search/growth.h"
#include "significance/randomise.h"

namespace pg {

bool SolWeightComp::operator()(std::size_t idx1, std::size_t idx2) const {
  PG_CHECK(idx1 < m_sz && idx2 < m_sz, "idx1 < m_sz && idx2 < m_sz");
  // Strict comparison, so equal weights count as equivalent and a stable sort keeps their store
  // order.
  return weight[idx1] > weight[idx2];
}

namespace {

void search_roots(RunContext& ctx) {
  SolutionStore& store = ctx.search.store;
  const int h_num = ctx.input.hom.h_num;
  const bool simulation = ctx.run.simulation != 0;
  // At least 1, since h_num / 20 is 0 below 20 vertices and v % step would divide by zero. With
  // 1000 vertices, step is 50.
  const int step = std::max(1, h_num / 20);
  Neighbourhood hood;
  SolutionRecord results[5] = {};
  double weights[5] = {};
  for (int v = 0; v < h_num; ++v) {
    if (v % step == 0) {
      std::printf("%s: %d%% completed\n", simulation ? "SIMULATION" : "REAL", 100 * v / h_num);
      std::fflush(stdout);
    }
    // Skipped after the progress line, so such vertices still count towards the percentage.
    if (ctx.graph.degG[static_cast<std::size_t>(v)] <= 1) continue;
    hood.mark(ctx, v);
    const int n = find_heaviest(ctx, hood, results, weights, v, ctx.search.i_call);
    for (int k = 0; k < n; ++k) store.append(results[k], weights[k]);
    // Tested once a root's records are all appended, so the store can end more than one record
    // past the limit.
    if (ctx.run.dbg_fast_results_opt && store.nc_sols > kDbgSolLimit) {
      std::printf("DBG MODE: reached a limit on a solutions number, stopping\n");
      break;
    }
  }
  std::printf("============================\n");
  std::fflush(stdout);
}

void close_output(std::FILE* file, const std::string& name) {
  // Read before fclose, after which the stream may not be touched. fclose can fail by itself while
  // flushing buffered output, so both results count.
  const bool failed = std::ferror(file) != 0;
  if (std::fclose(file) != 0 || failed) fatal_exit(kExitFile, "\n--\nERROR: Can't write file: %s\n", name.c_str());
}

// Lists the significant records by descending weight and writes every
// vertex's complex numbers to the membership file.
void list_complexes(RunContext& ctx, std::FILE* file) {
  const SolutionStore& store = ctx.search.store;
  const int h_num = ctx.input.hom.h_num;
  const int ks = ctx.params.KS;
  std::vector<std::vector<int>> sgenes(static_cast<std::size_t>(h_num));

  std::vector<std::size_t> sol_ids(static_cast<std::size_t>(store.nc_sols));
  std::iota(sol_ids.begin(), sol_ids.end(), std::size_t{0});
  std::stable_sort(sol_ids.begin(), sol_ids.end(),
                   SolWeightComp{store.c_weights.data(), static_cast<std::size_t>(store.nc_sols)});

  int number = 1;
  for (std::size_t k : sol_ids) {
    // A skipped record uses up no number. With weights 5, 9 and 7, the 9 not significant, 7
    // becomes complex 1 and 5 becomes complex 2.
    if (!store.is_significant(static_cast<int>(k))) continue;
    std::printf("Complex %d score: %f\n", number, store.c_weights[k]);
    const SolutionRecord& r = store.c_sols[k];
    for (int m = 0; m < sol_count(r); ++m) {
      std::vector<int>& list = sgenes[static_cast<std::size_t>(r[m])];
      if (list.size() >= static_cast<std::size_t>(kMaxSgenes)) fatal_exit(kExitStop, "\n--\nERROR: sgenes full");
      // Numbers are handed out in rising order, so every list is ascending without a sort.
      list.push_back(number);
    }
    ++number;
  }

  for (int i = 0; i < h_num; ++i) {
    std::vector<int>& list = sgenes[static_cast<std::size_t>(i)];
    if (list.empty()) continue;
    const hom_s& h = ctx.input.hom.homologs[static_cast<std::size_t>(i)];
    // With ks 2, names A and B and complexes 1 and 4, the line reads A|B = (1::4).
    for (int l = 0; l < ks - 1; ++l) std::fprintf(file, "%s|", h.names[l].c_str());
    std::fprintf(file, "%s = (%d", h.names[ks - 1].c_str(), list[0]);
    for (std::size_t m = 1; m < list.size(); ++m) std::fprintf(file, "::%d", list[m]);
    std::fputs(")\n", file);
    std::vector<int>().swap(list);
  }
}

}  // namespace

void bfs_search(RunContext& ctx, const std::string& prefix) {
  // Raised before the shuffle, which is told by a 1 that this is the first call.
  ++ctx.search.i_call;
  if (ctx.run.simulation != 0) shuffle_graphs(ctx, ctx.search.i_call == 1 ? 1 : 0);
  ctx.search.store.reset();
  search_roots(ctx);
  if (ctx.run.simulation != 0) return;

  const std::string file_name = prefix + "-network.prop";
  std::FILE* file = std::fopen(file_name.c_str(), "w");
  if (file == nullptr) fatal_exit(kExitFile, "\n--\nERROR: Can't open file: %s\n", file_name.c_str());
  std::fputs("network\n", file);
  std::printf("Before filtering, significant complexes coverage:\n");
  content_sig(ctx);
  SolutionStore& store = ctx.search.store;
  filter_sols(ctx, store.c_sols.data(), store.c_weights.data(), store.nc_sols, -1.0);
  list_complexes(ctx, file);
  close_output(file, file_name);
  content_sig(ctx);
}

}  // namespace pg
