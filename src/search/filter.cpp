#include "search/filter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/fatal.h"

namespace pg {

namespace {

constexpr double kOverlapRatio = 0.8;

int protein(const RunContext& ctx, int v, int l) { return ctx.input.hom.homologs[static_cast<std::size_t>(v)].ind[l]; }

// Whether the record holds two members with the same protein of species 0.
bool repeats_protein(const RunContext& ctx, const SolutionRecord& r) {
  for (int a = 0; a < sol_count(r); ++a) {
    for (int b = a + 1; b < sol_count(r); ++b) {
      if (protein(ctx, r[a], 0) == protein(ctx, r[b], 0)) return true;
    }
  }
  return false;
}

// The records that can overlap a given record: those sharing one of its
// species-0 proteins, and those whose own members repeat a species-0 protein
// (their repeats count as shared). Any other record shares no vertex and has
// no shared species-0 protein, so it never overlaps.
class OverlapCandidates {
 public:
  OverlapCandidates(const RunContext& ctx, const SolutionRecord* sols, int n) : ctx_(ctx), sols_(sols) {
    const int genes = ctx.input.names.n_genes[0];
    start_.assign(static_cast<std::size_t>(genes) + 1, 0);
    std::vector<int> distinct;
    for (int k = 0; k < n; ++k) {
      if (sol_count(sols[k]) <= 0) continue;
      proteins_of(k, distinct);
      for (int p : distinct) ++start_[static_cast<std::size_t>(p) + 1];
      if (repeats_protein(ctx, sols[k])) repeating_.push_back(k);
    }
    for (int p = 0; p < genes; ++p) start_[static_cast<std::size_t>(p) + 1] += start_[static_cast<std::size_t>(p)];
    records_.assign(static_cast<std::size_t>(start_.back()), 0);
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (int k = 0; k < n; ++k) {
      if (sol_count(sols[k]) <= 0) continue;
      proteins_of(k, distinct);
      for (int p : distinct) records_[static_cast<std::size_t>(fill[static_cast<std::size_t>(p)]++)] = k;
    }
  }

  // The candidates after record i, ascending.
  void after(int i, std::vector<int>& out) const {
    out.clear();
    std::vector<int> distinct;
    proteins_of(i, distinct);
    for (int p : distinct) {
      auto first = records_.begin() + start_[static_cast<std::size_t>(p)];
      auto last = records_.begin() + start_[static_cast<std::size_t>(p) + 1];
      out.insert(out.end(), std::upper_bound(first, last, i), last);
    }
    out.insert(out.end(), std::upper_bound(repeating_.begin(), repeating_.end(), i), repeating_.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }

 private:
  void proteins_of(int k, std::vector<int>& out) const {
    out.clear();
    for (int m = 0; m < sol_count(sols_[k]); ++m) out.push_back(protein(ctx_, sols_[k][m], 0));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }

  const RunContext& ctx_;
  const SolutionRecord* sols_;
  std::vector<int> start_;
  std::vector<int> records_;
  std::vector<int> repeating_;
};

}  // namespace

bool sols_overlap(const RunContext& ctx, const SolutionRecord& a, const SolutionRecord& b) {
  const int count_a = sol_count(a);
  const int count_b = sol_count(b);
  bool all_flags = true;
  for (int l = 0; l < ctx.params.KS && all_flags; ++l) {
    // Marks of the proteins seen, as in a table cleared for each species.
    int marked[2 * kMaxComplex];
    int n_marked = 0;
    auto seen = [&](int p) { return std::find(marked, marked + n_marked, p) != marked + n_marked; };
    int n_a = 0, n_b = 0, shared = 0;
    for (int m = 0; m < count_a; ++m) {
      const int p = protein(ctx, a[m], l);
      if (!seen(p)) {
        marked[n_marked++] = p;
        ++n_a;
      }
    }
    for (int m = 0; m < count_b; ++m) {
      const int p = protein(ctx, b[m], l);
      if (seen(p)) {
        ++shared;
      } else {
        marked[n_marked++] = p;
        ++n_b;
      }
    }
    all_flags = static_cast<double>(shared) / (n_a + n_b) > kOverlapRatio;
  }
  int common = 0;
  for (int m = 0; m < count_a; ++m) {
    if (std::find(b.begin(), b.begin() + count_b, a[m]) != b.begin() + count_b) ++common;
  }
  const double vertex_ratio = static_cast<double>(common) / (count_b + count_a - common);
  return vertex_ratio > kOverlapRatio || all_flags;
}

void filter_sols(const RunContext& ctx, SolutionRecord* sols, const double* weights, int n, double threshold) {
  PG_CHECK(threshold < 0, "threshold < 0");
  std::printf("before filtering %d sols\n", n);
  std::fflush(stdout);
  int c = 0;
  for (int k = 0; k < n; ++k) {
    double t = ctx.sig.random_net_th[sol_count(sols[k])];
    if (t < 0) t = 0;
    if (sol_count(sols[k]) <= 3 || weights[k] < t) {
      sols[k][kCountSlot] = 0;
    } else if (weights[k] > 0) {
      ++c;
    }
  }
  std::printf("found %d significant %s\n", c, "networks");
  if (c == 0 || c == 1) return;

  const OverlapCandidates candidates(ctx, sols, n);
  std::vector<int> later;
  for (int i = 0; i + 1 < n; ++i) {
    if (sol_count(sols[i]) <= 0) continue;
    candidates.after(i, later);
    for (int j : later) {
      if (sol_count(sols[j]) <= 0) continue;
      if (!sols_overlap(ctx, sols[i], sols[j])) continue;
      --c;
      if (weights[j] > weights[i]) {
        sols[i][kCountSlot] = 0;
        break;
      }
      sols[j][kCountSlot] = 0;
    }
  }
  std::printf("found %d filtered %s\n", c, "networks");
  std::fflush(stdout);
}

}  // namespace pg
