// The greedy growth, generic over the pair weight: the run scores pairs with
// compute_vp_weight; tests may score them from a table.
//
// From a root, the growth picks a seed path of four vertices, then grows each
// seed (a subset of the path) by best-improvement moves: add a vertex listed
// by a member, or drop a grown member, while the score rises. The best state
// of 4 to 15 members that may be kept is the complex of that seed.
#pragma once

#include <algorithm>
#include <set>
#include <span>
#include <vector>

#include "common/fatal.h"
#include "search/growth.h"

namespace pg {
namespace growth_detail {

enum Mark : unsigned char { kOutside = 0, kGrown = 1, kSeed = 2 };

// The seeds, as masks over the four path vertices: bit k takes path vertex k.
// With two species a complex is also grown from three of the four, leaving
// out the third (0b1011) or the second (0b1101) path vertex, before the whole
// path (0b1111); with one species only from the whole path.
constexpr unsigned kSeedMasks[3] = {0b1011, 0b1101, 0b1111};

inline int protein(const GrowthInput& in, int v, int l) { return in.hom.protein(v, l); }

inline int& present(const GrowthInput& in, GrowthScratch& s, int v, int l) {
  return s.present[l][static_cast<std::size_t>(protein(in, v, l))];
}

inline bool may_keep(const GrowthInput& in, int size, double h) {
  return in.simulation || h >= in.thresholds.of_size(size);
}

// The member set after moving j in or out.
inline std::vector<int> moved_set(const GrowthScratch& s, int j) {
  std::vector<int> next(s.members);
  auto at = std::lower_bound(next.begin(), next.end(), j);
  if (s.member_marks[static_cast<std::size_t>(j)] != kOutside) {
    next.erase(at);
  } else {
    next.insert(at, j);
  }
  return next;
}

// The weight of the pair (protein of j, protein of i) in species l, from the
// root's columns: computed once per root, j within two hops of the root.
template <class Weight>
class Terms {
 public:
  Terms(const GrowthInput& in, GrowthScratch& s, const Weight& weight)
      : in_(in), s_(s), weight_(weight), entries_(s.hood.hop2.size() * static_cast<std::size_t>(in.ks)) {
    if (++s.stamp == 0) {  // stamps wrapped around: forget every entry
      for (auto& stamps : s.filled) std::fill(stamps.begin(), stamps.end(), 0u);
      s.stamp = 1;
    }
    for (std::size_t k = 0; k < s.hood.hop2.size(); ++k) {
      s.local[static_cast<std::size_t>(s.hood.hop2[k])] = static_cast<int>(k);
    }
  }
  ~Terms() {
    for (int v : s_.columned) s_.column[static_cast<std::size_t>(v)] = -1;
    s_.columned.clear();
  }
  Terms(const Terms&) = delete;
  Terms& operator=(const Terms&) = delete;

  double operator()(int j, int i, int l) {
    int c = s_.column[static_cast<std::size_t>(i)];
    if (c < 0) c = open_column(i);
    const std::size_t at = static_cast<std::size_t>(s_.local[static_cast<std::size_t>(j)]) *
                               static_cast<std::size_t>(in_.ks) + static_cast<std::size_t>(l);
    double& value = s_.terms[static_cast<std::size_t>(c)][at];
    std::uint32_t& filled = s_.filled[static_cast<std::size_t>(c)][at];
    if (filled != s_.stamp) {
      value = weight_(protein(in_, j, l), protein(in_, i, l), l);
      filled = s_.stamp;
    }
    return value;
  }

 private:
  int open_column(int i) {
    const int c = static_cast<int>(s_.columned.size());
    s_.column[static_cast<std::size_t>(i)] = c;
    s_.columned.push_back(i);
    if (s_.terms.size() <= static_cast<std::size_t>(c)) {
      s_.terms.emplace_back();
      s_.filled.emplace_back();
    }
    if (s_.terms[static_cast<std::size_t>(c)].size() < entries_) {
      s_.terms[static_cast<std::size_t>(c)].resize(entries_);
      s_.filled[static_cast<std::size_t>(c)].resize(entries_, 0u);
    }
    return c;
  }

  const GrowthInput& in_;
  GrowthScratch& s_;
  const Weight& weight_;
  std::size_t entries_;
};

inline void add_candidate(GrowthScratch& s, int v) {
  int& at = s.candidate_at[static_cast<std::size_t>(v)];
  if (at >= 0) return;
  at = static_cast<int>(s.candidates.size());
  s.candidates.push_back(v);
}

inline void remove_candidate(GrowthScratch& s, int v) {
  int& at = s.candidate_at[static_cast<std::size_t>(v)];
  if (at < 0) return;
  const int last = s.candidates.back();
  s.candidates[static_cast<std::size_t>(at)] = last;
  s.candidate_at[static_cast<std::size_t>(last)] = at;
  s.candidates.pop_back();
  at = -1;
}

// v joins the members as a seed or a grown member.
inline void join(const GrowthInput& in, GrowthScratch& s, int v, Mark mark) {
  s.member_marks[static_cast<std::size_t>(v)] = mark;
  s.members.insert(std::lower_bound(s.members.begin(), s.members.end(), v), v);
  for (int l = 0; l < in.ks; ++l) ++present(in, s, v, l);
  ++s.size;
  if (mark == kSeed) remove_candidate(s, v);
  const int* list = in.graph.neighbours(v);
  for (int k = 0; k < in.graph.degree(v); ++k) {
    const int x = list[k];
    if (++s.adjacent[static_cast<std::size_t>(x)] == 1 && s.hood.hop2_marks[static_cast<std::size_t>(x)] != 0 &&
        s.member_marks[static_cast<std::size_t>(x)] == kOutside) {
      add_candidate(s, x);
    }
  }
}

// A grown member leaves; it stays a candidate while a member lists it.
inline void leave(const GrowthInput& in, GrowthScratch& s, int v) {
  s.member_marks[static_cast<std::size_t>(v)] = kOutside;
  s.members.erase(std::lower_bound(s.members.begin(), s.members.end(), v));
  for (int l = 0; l < in.ks; ++l) --present(in, s, v, l);
  --s.size;
  const int* list = in.graph.neighbours(v);
  for (int k = 0; k < in.graph.degree(v); ++k) {
    const int x = list[k];
    if (--s.adjacent[static_cast<std::size_t>(x)] == 0 && s.member_marks[static_cast<std::size_t>(x)] == kOutside) {
      remove_candidate(s, x);
    }
  }
  if (s.adjacent[static_cast<std::size_t>(v)] == 0) remove_candidate(s, v);
}

// Every member leaves: the tables are empty again.
inline void leave_all(const GrowthInput& in, GrowthScratch& s) {
  for (int v : s.members) {
    s.member_marks[static_cast<std::size_t>(v)] = kOutside;
    for (int l = 0; l < in.ks; ++l) --present(in, s, v, l);
    const int* list = in.graph.neighbours(v);
    for (int k = 0; k < in.graph.degree(v); ++k) --s.adjacent[static_cast<std::size_t>(list[k])];
  }
  s.members.clear();
  s.size = 0;
  for (int v : s.candidates) s.candidate_at[static_cast<std::size_t>(v)] = -1;
  s.candidates.clear();
}

// The gain of moving j: adding it (outside) or dropping it (member). A species
// whose protein of j is held by another member adds nothing; each member's
// term is shared among the members holding its protein.
template <class Term>
double w_addition_with(const GrowthInput& in, GrowthScratch& s, int j, Term& term) {
  const bool member = s.member_marks[static_cast<std::size_t>(j)] != kOutside;
  bool closed[kSpeciesSlots] = {false, false, false};
  for (int l = 0; l < in.ks; ++l) {
    const int count = present(in, s, j, l);
    closed[l] = member ? count > 1 : count > 0;
  }
  double g = 0;
  for (int i : s.members) {
    if (i == j) continue;
    for (int l = 0; l < in.ks; ++l) {
      if (closed[l]) continue;
      g += term(j, i, l) / present(in, s, i, l);
    }
  }
  return member ? -g : g;
}

// The score of the members: per species, the weights of all pairs of their
// distinct proteins, in ascending protein order.
template <class Weight>
double compute_sgw_with(const GrowthInput& in, const GrowthScratch& s, const Weight& weight) {
  double sum = 0;
  int proteins[kMaxComplex + 1];
  for (int l = 0; l < in.ks; ++l) {
    int n = 0;
    for (int v : s.members) {
      const int p = protein(in, v, l);
      if (std::find(proteins, proteins + n, p) == proteins + n) proteins[n++] = p;
    }
    std::sort(proteins, proteins + n);
    for (int x = 0; x < n; ++x) {
      for (int y = x + 1; y < n; ++y) sum += weight(proteins[x], proteins[y], l);
    }
  }
  return sum;
}

struct SeedPath {
  int vertices[4] = {-1, -1, -1, -1};
  int length = 0;
};

// The root and up to three of its neighbours, chosen greedily: each step takes
// the neighbour of largest positive gain (the lowest on ties) that shares no
// protein with the path.
template <class Term>
SeedPath seed_path(const GrowthInput& in, GrowthScratch& s, Term& term, int root) {
  SeedPath path;
  path.vertices[0] = root;
  path.length = 1;
  for (int l = 0; l < in.ks; ++l) present(in, s, root, l) = 1;
  while (path.length < 4) {
    int best = -1;
    double best_gain = 0;
    for (int j : s.hood.hop1) {
      if (std::find(path.vertices, path.vertices + path.length, j) != path.vertices + path.length) continue;
      bool shares = false;
      for (int l = 0; l < in.ks; ++l) shares = shares || present(in, s, j, l) != 0;
      if (shares) continue;
      double gain = 0;
      for (int k = 0; k < path.length; ++k) {
        for (int l = 0; l < in.ks; ++l) gain += term(j, path.vertices[k], l) / present(in, s, path.vertices[k], l);
      }
      if (gain > best_gain) {
        best_gain = gain;
        best = j;
      }
    }
    if (best < 0) break;
    path.vertices[path.length++] = best;
    for (int l = 0; l < in.ks; ++l) ++present(in, s, best, l);
  }
  for (int k = 0; k < path.length; ++k) {
    for (int l = 0; l < in.ks; ++l) present(in, s, path.vertices[k], l) = 0;
  }
  return path;
}

// Grows the seed of the path that the mask selects. Returns whether a state
// was kept; the best kept state goes to out, and every kept state's score
// raises best[its size].
template <class Term, class Weight>
bool grow_from_seed(const GrowthInput& in, GrowthScratch& s, Term& term, const Weight& weight, const SeedPath& path,
                    unsigned mask, GrownComplex& out, ScoresBySize& best) {
  for (int position = 0; position < 4; ++position) {
    if ((mask >> position) & 1u) join(in, s, path.vertices[position], kSeed);
  }
  double h = compute_sgw_with(in, s, weight);
  if (h < 0) {
    leave_all(in, s);
    return false;
  }
  double t = 0;  // the score of the best state kept so far
  auto keep = [&]() {
    out.record = SolutionRecord{};
    std::copy(s.members.begin(), s.members.end(), out.record.begin());
    out.record[kCountSlot] = static_cast<int>(s.members.size());
    t = h;
    double& best_of_size = best[static_cast<std::size_t>(s.size)];
    if (h > best_of_size) best_of_size = h;
  };
  if (s.size >= kMinComplex && h > 0 && may_keep(in, s.size, h)) keep();

  // A growth never returns to a member set it has held: on randomised
  // networks the weight of a pair can depend on its order, and a cycle of
  // moves whose gains are all positive would never end.
  std::set<std::vector<int>> held{s.members};
  while (true) {
    // The largest gain above 0, the lowest vertex on ties: the choice of a
    // scan in ascending order, made over the candidates in any order.
    int chosen = -1;
    double chosen_gain = 0;
    for (int j : s.candidates) {
      if (s.member_marks[static_cast<std::size_t>(j)] == kOutside && s.size > kMaxComplex - 1) continue;
      const double gain = w_addition_with(in, s, j, term);
      if (gain > chosen_gain || (gain == chosen_gain && chosen >= 0 && j < chosen)) {
        chosen_gain = gain;
        chosen = j;
      }
    }
    if (chosen < 0) break;
    if (!held.insert(moved_set(s, chosen)).second) break;
    if (s.member_marks[static_cast<std::size_t>(chosen)] == kOutside) {
      join(in, s, chosen, kGrown);
    } else {
      leave(in, s, chosen);
    }
    h = h + chosen_gain;
    if (s.size >= kMinComplex && h > t && may_keep(in, s.size, h)) keep();
  }
  leave_all(in, s);
  out.weight = t;
  return t > 0;
}

}  // namespace growth_detail

// Grows complexes from the root.
template <class Weight>
GrowthResult find_heaviest_with(const GrowthInput& in, const Weight& weight, GrowthScratch& s, int root) {
  using namespace growth_detail;
  s.fit(in);
  s.hood.mark(in.graph, in.hom.h_num, root);
  Terms<Weight> term(in, s, weight);
  GrowthResult result;
  const SeedPath path = seed_path(in, s, term, root);
  if (path.length < 4) return result;
  const std::span<const unsigned> masks = in.ks == 1 ? std::span(kSeedMasks).last(1) : std::span(kSeedMasks);
  for (unsigned mask : masks) {
    GrownComplex grown;
    if (grow_from_seed(in, s, term, weight, path, mask, grown, result.best)) {
      result.complexes[static_cast<std::size_t>(result.count++)] = grown;
    }
  }
  return result;
}

}  // namespace pg
