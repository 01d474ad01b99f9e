#include "search/filter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/fatal.h"
#include "common/key_index.h"
#include "common/sorted_sets.h"

namespace pg {

namespace {

constexpr double kOverlapRatio = 0.8;

// The kept records' distinct proteins per species (sorted), and per species-0
// protein the records that hold it, in store order.
class OverlapIndex {
 public:
  OverlapIndex(const InputView& in, const SolutionRecord* sols, int n) : species_count_(in.species_count), sols_(sols) {
    offsets_.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(species_count_) + 1, 0);
    std::vector<int> distinct;
    for (int k = 0; k < n; ++k) {
      for (int l = 0; l < species_count_; ++l) {
        distinct.clear();
        if (member_count(sols[k]) > 0) {
          for (int m = 0; m < member_count(sols[k]); ++m) distinct.push_back(in.hom.protein(sols[k][m], l));
          std::sort(distinct.begin(), distinct.end());
          distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        }
        proteins_.insert(proteins_.end(), distinct.begin(), distinct.end());
        offsets_[slot(k, l) + 1] = static_cast<int>(proteins_.size());
      }
      // Repeated species-0 proteins count as shared with any record, so a
      // record that repeats enough of them may overlap an earlier record
      // that shares nothing with it: one of at most `reach` distinct
      // species-0 proteins.
      const int reach = member_count(sols[k]) > 0 ? reach_without_sharing(member_count(sols[k]), size(k, 0)) : 0;
      if (reach > 0) repeating_[reach].push_back(k);
    }
    holders_ = KeyIndex(in.names.protein_counts[0], n, [&](int k, auto emit) {
      for (const int* p = begin(k, 0); p != end(k, 0); ++p) emit(*p);
    });
    seen_.assign(static_cast<std::size_t>(n), -1);
    common_.assign(static_cast<std::size_t>(n), 0);
  }

  // The records after i that can overlap it, ascending: those that share a
  // species-0 protein with it and pass a first test (below), and those that repeat enough species-0 proteins of
  // their own to reach i's number of them. Any other record shares no vertex
  // with i and fails the species-0 test.
  void candidates_after(int i, std::vector<int>& out) {
    out.clear();
    touched_.clear();
    for (const int* p = begin(i, 0); p != end(i, 0); ++p) {
      const auto holders = holders_.of(*p);
      for (auto j = std::upper_bound(holders.begin(), holders.end(), i); j != holders.end(); ++j) {
        const auto at = static_cast<std::size_t>(*j);
        if (seen_[at] != i) {
          seen_[at] = i;
          common_[at] = 0;
          touched_.push_back(*j);
        }
        ++common_[at];
      }
    }
    for (int j : touched_) {
      if (may_overlap(i, j, common_[j])) {
        out.push_back(j);
      }
    }
    for (int reach = size(i, 0); reach <= kMaxComplex; ++reach) {
      const std::vector<int>& group = repeating_[reach];
      for (auto j = std::upper_bound(group.begin(), group.end(), i); j != group.end(); ++j) {
        if (seen_[*j] != i) out.push_back(*j);
      }
    }
    std::sort(out.begin(), out.end());
  }

  // A first test of B after A from the number of species-0 proteins they
  // share: the species-0 part of the protein test exactly as overlap()
  // makes it. When it fails, the vertex Jaccard ratio fails too: B's members
  // on proteins A holds (shared) are at least the common vertices, and A's
  // distinct proteins plus those B brings anew are at most the vertices of
  // the union, so shared / (n_a + n_b) >= common / union, and the rounded
  // quotients keep that order. False only when overlap() is false.
  bool may_overlap(int a, int b, int shared_proteins) const {
    const int n_b = size(b, 0) - shared_proteins;
    return species_overlap(member_count(sols_[b]) - n_b, size(a, 0), n_b);
  }

  // The species test of B against A: shared / (n_a + n_b) > 0.8, shared
  // being the members of B whose protein A or an earlier member of B holds,
  // n_b the proteins B brings anew.
  static bool species_overlap(int shared, int n_a, int n_b) {
    return static_cast<double>(shared) / (n_a + n_b) > kOverlapRatio;
  }

  // The largest number of distinct species-0 proteins that an earlier
  // record sharing none of them may hold for a later record of `count`
  // members and `distinct` distinct species-0 proteins to pass the species-0
  // test against it (the test's ratio falls as that number grows); 0 if none.
  static int reach_without_sharing(int count, int distinct) {
    int reach = 0;
    for (int n_a = 1; n_a <= kMaxComplex; ++n_a) {
      if (species_overlap(count - distinct, n_a, distinct)) reach = n_a;
    }
    return reach;
  }

  // A and B overlap when in every species the proteins of B that A (or an
  // earlier member of B) already holds exceed 0.8 of the distinct proteins
  // of both, or when their vertex Jaccard ratio exceeds 0.8.
  bool overlap(int a, int b) const {
    const int count_a = member_count(sols_[a]);
    const int count_b = member_count(sols_[b]);
    bool all_flags = true;
    for (int l = 0; l < species_count_ && all_flags; ++l) {
      const int both = static_cast<int>(count_common(begin(a, l), end(a, l), begin(b, l), end(b, l)));
      const int n_a = size(a, l);
      const int n_b = size(b, l) - both;  // new proteins brought by B
      all_flags = species_overlap(count_b - n_b, n_a, n_b);
    }
    if (all_flags) return true;
    int common = 0;
    const auto& ra = sols_[a];
    const auto& rb = sols_[b];
    for (int m = 0; m < count_a; ++m) {
      if (std::find(rb.begin(), rb.begin() + count_b, ra[m]) != rb.begin() + count_b) ++common;
    }
    return static_cast<double>(common) / (count_b + count_a - common) > kOverlapRatio;
  }

 private:
  std::size_t slot(int k, int l) const {
    return static_cast<std::size_t>(k) * static_cast<std::size_t>(species_count_) + static_cast<std::size_t>(l);
  }
  const int* begin(int k, int l) const { return proteins_.data() + offsets_[slot(k, l)]; }
  const int* end(int k, int l) const { return proteins_.data() + offsets_[slot(k, l) + 1]; }
  int size(int k, int l) const { return static_cast<int>(end(k, l) - begin(k, l)); }
  int species_count_;
  const SolutionRecord* sols_;
  std::vector<int> offsets_;
  std::vector<int> proteins_;
  std::vector<int> repeating_[kMaxComplex + 1];  // by reach: the records, ascending
  std::vector<int> seen_;          // per record: the last i it shared a protein with
  std::vector<int> common_;        // per record: the species-0 proteins it shares with i
  std::vector<int> touched_;
  KeyIndex holders_;
};

}  // namespace

FilterCounts filter_sols(const InputView& in, const Thresholds& thresholds, SolutionRecord* sols,
                         const double* weights, int n) {
  FilterCounts counts;
  counts.before = n;
  int c = 0;
  for (int k = 0; k < n; ++k) {
    double t = thresholds.of_size(member_count(sols[k]));
    if (t < 0) t = 0;
    if (member_count(sols[k]) <= 3 || weights[k] < t) {
      sols[k][kCountSlot] = 0;
    } else if (weights[k] > 0) {
      ++c;
    }
  }
  counts.significant = c;
  if (c == 0 || c == 1) return counts;

  OverlapIndex index(in, sols, n);
  std::vector<int> later;
  for (int i = 0; i + 1 < n; ++i) {
    if (member_count(sols[i]) <= 0) continue;
    index.candidates_after(i, later);
    for (int j : later) {
      if (member_count(sols[j]) <= 0) continue;
      if (!index.overlap(i, j)) continue;
      --c;
      if (weights[j] > weights[i]) {
        sols[i][kCountSlot] = 0;
        break;
      }
      sols[j][kCountSlot] = 0;
    }
  }
  counts.filtered = c;
  return counts;
}

}  // namespace pg
