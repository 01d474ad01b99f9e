#include "search/coverage.h"

#include <algorithm>
#include <cstdio>
#include <vector>


namespace pg {

namespace {

int protein(const RunContext& ctx, int v, int l) { return ctx.input.hom.homologs[static_cast<std::size_t>(v)].ind[l]; }

// For one species: every protein's significant records, in store order.
class RecordsByProtein {
 public:
  RecordsByProtein(const RunContext& ctx, const std::vector<int>& significant, int l) : ctx_(ctx), l_(l) {
    const int genes = ctx.input.names.n_genes[l];
    start_.assign(static_cast<std::size_t>(genes) + 1, 0);
    std::vector<int> distinct;
    for (int k : significant) {
      proteins_of(k, distinct);
      for (int p : distinct) ++start_[static_cast<std::size_t>(p) + 1];
    }
    for (int p = 0; p < genes; ++p) start_[static_cast<std::size_t>(p) + 1] += start_[static_cast<std::size_t>(p)];
    records_.assign(static_cast<std::size_t>(start_.back()), 0);
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (int k : significant) {
      proteins_of(k, distinct);
      for (int p : distinct) records_[static_cast<std::size_t>(fill[static_cast<std::size_t>(p)]++)] = k;
    }
  }
  const int* begin(int p) const { return records_.data() + start_[static_cast<std::size_t>(p)]; }
  const int* end(int p) const { return records_.data() + start_[static_cast<std::size_t>(p) + 1]; }
  std::size_t size(int p) const { return static_cast<std::size_t>(end(p) - begin(p)); }

 private:
  void proteins_of(int k, std::vector<int>& out) const {
    const SolutionRecord& r = ctx_.search.store.c_sols[static_cast<std::size_t>(k)];
    out.clear();
    for (int m = 0; m < sol_count(r); ++m) out.push_back(protein(ctx_, r[m], l_));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }
  const RunContext& ctx_;
  int l_;
  std::vector<int> start_;
  std::vector<int> records_;
};

bool holds_protein(const RunContext& ctx, const SolutionRecord& r, int p, int l) {
  for (int m = 0; m < sol_count(r); ++m) {
    if (protein(ctx, r[m], l) == p) return true;
  }
  return false;
}

// Whether some record holds both proteins p and q of species l.
bool covered_pair(const RunContext& ctx, const RecordsByProtein& index, int p, int q, int l) {
  const int from = index.size(p) <= index.size(q) ? p : q;
  const int other = from == p ? q : p;
  for (const int* k = index.begin(from); k != index.end(from); ++k) {
    if (holds_protein(ctx, ctx.search.store.c_sols[static_cast<std::size_t>(*k)], other, l)) return true;
  }
  return false;
}

// Whether the row of protein a of species l holds an entry for protein b.
bool row_holds(const RunContext& ctx, int a, int b, int l) {
  const auto& row = ctx.input.net.s_graph[l][static_cast<std::size_t>(a)];
  const int length = ctx.input.net.degS[l][static_cast<std::size_t>(a)];
  for (int k = 0; k < length; ++k) {
    if (row[static_cast<std::size_t>(k)].gene == b) return true;
  }
  return false;
}

}  // namespace

void content_sig(const RunContext& ctx) {
  const SolutionStore& store = ctx.search.store;
  const int ks = ctx.params.KS;
  std::vector<int> significant;
  for (int k = 0; k < store.nc_sols; ++k) {
    if (store.is_significant(k)) significant.push_back(k);
  }

  for (int l = 0; l < ks; ++l) {
    std::vector<char> marked(static_cast<std::size_t>(ctx.input.names.n_genes[l]), 0);
    for (int k : significant) {
      const SolutionRecord& r = store.c_sols[static_cast<std::size_t>(k)];
      for (int m = 0; m < sol_count(r); ++m) marked[static_cast<std::size_t>(protein(ctx, r[m], l))] = 1;
    }
    std::printf("species %d: %d distinct proteins in complexes\n", l,
                static_cast<int>(std::count(marked.begin(), marked.end(), 1)));
  }

  std::vector<RecordsByProtein> index;
  for (int l = 0; l < ks; ++l) index.emplace_back(ctx, significant, l);

  for (int l = 0; l < ks; ++l) {
    int covered = 0;
    for (const interaction_s& rec : ctx.input.net.interactions[l]) {
      covered += covered_pair(ctx, index[static_cast<std::size_t>(l)], rec.gene1, rec.gene2, l) ? 1 : 0;
    }
    std::printf("species %d: %d interactions covered by significant complexes\n", l, covered);
  }

  // All-one edges: pairs of vertices whose proteins differ and interact in
  // every species. The species-0 rows give every candidate partner.
  const int h_num = ctx.input.hom.h_num;
  std::vector<int> start(static_cast<std::size_t>(ctx.input.names.n_genes[0]) + 1, 0);
  for (int v = 0; v < h_num; ++v) ++start[static_cast<std::size_t>(protein(ctx, v, 0)) + 1];
  for (std::size_t p = 1; p < start.size(); ++p) start[p] += start[p - 1];
  std::vector<int> by_protein(static_cast<std::size_t>(h_num));
  std::vector<int> fill(start.begin(), start.end() - 1);
  for (int v = 0; v < h_num; ++v) by_protein[static_cast<std::size_t>(fill[static_cast<std::size_t>(protein(ctx, v, 0))]++)] = v;

  int total = 0;
  int covered = 0;
  std::vector<int> partners;
  for (int i = 0; i < h_num; ++i) {
    const int a = protein(ctx, i, 0);
    const auto& row = ctx.input.net.s_graph[0][static_cast<std::size_t>(a)];
    const int length = ctx.input.net.degS[0][static_cast<std::size_t>(a)];
    partners.clear();
    for (int k = 0; k < length; ++k) {
      const int q = row[static_cast<std::size_t>(k)].gene;
      if (q == a) continue;
      auto first = by_protein.begin() + start[static_cast<std::size_t>(q)];
      auto last = by_protein.begin() + start[static_cast<std::size_t>(q) + 1];
      partners.insert(partners.end(), std::upper_bound(first, last, i), last);
    }
    std::sort(partners.begin(), partners.end());
    partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
    for (int j : partners) {
      bool all_one = true;
      for (int l = 1; l < ks && all_one; ++l) {
        const int pi = protein(ctx, i, l);
        const int pj = protein(ctx, j, l);
        all_one = pi != pj && row_holds(ctx, pi, pj, l);
      }
      if (!all_one) continue;
      ++total;
      const RecordsByProtein& first_index = index[0];
      const int from = first_index.size(a) <= first_index.size(protein(ctx, j, 0)) ? a : protein(ctx, j, 0);
      for (const int* k = first_index.begin(from); k != first_index.end(from); ++k) {
        const SolutionRecord& r = store.c_sols[static_cast<std::size_t>(*k)];
        bool holds_all = true;
        for (int l = 0; l < ks && holds_all; ++l) {
          holds_all = holds_protein(ctx, r, protein(ctx, i, l), l) && holds_protein(ctx, r, protein(ctx, j, l), l);
        }
        if (holds_all) {
          ++covered;
          break;
        }
      }
    }
  }
  std::printf("%d all-one edges out of %d covered by sig. complexes\n", covered, total);
}

}  // namespace pg
