// The greedy growth, generic over the pair weight (a functor of two proteins
// and a species): the run scores pairs with the pass's PairWeights; tests may
// score them from a table.
//
// From a root, the growth picks a seed path of four vertices, then grows each
// seed (a subset of the path) by best-improvement moves: add a vertex listed
// by a member, or drop a grown member, while the score rises. The best state
// of 4 to 15 members that may be kept is the complex of that seed.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <span>
#include <vector>

#include "common/fatal.h"
#include "graph/pair_weights.h"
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

// The members holding protein p of species l.
inline int& present_of(GrowthScratch& s, int p, int l) { return s.present[l][static_cast<std::size_t>(p)]; }

inline int& present(const GrowthInput& in, GrowthScratch& s, int v, int l) {
  return present_of(s, protein(in, v, l), l);
}

inline bool may_keep(const GrowthInput& in, int size, double h) {
  return in.simulation || h >= in.thresholds.of_size(size);
}

inline bool is_member(const GrowthScratch& s, int v) {
  return s.member_marks[static_cast<std::size_t>(v)] != kOutside;
}

// The member set after moving j in or out.
inline std::vector<int> moved_set(const GrowthScratch& s, int j) {
  std::vector<int> next(s.members);
  auto at = std::lower_bound(next.begin(), next.end(), j);
  if (is_member(s, j)) {
    next.erase(at);
  } else {
    next.insert(at, j);
  }
  return next;
}

// The gain of moving j: adding it (outside) or dropping it (member): over the
// members i in ascending order and the species, the weight of (protein of j,
// protein of i) shared among the members holding i's protein; a species whose
// protein of j another member holds adds nothing. This is the gain's
// definition: a step's choice is made on these values.
template <class Weight>
double w_addition_with(const GrowthInput& in, GrowthScratch& s, int j, const Weight& weight) {
  const bool member = is_member(s, j);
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
      g += weight(protein(in, j, l), protein(in, i, l), l) / present(in, s, i, l);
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

// The candidates' gains, kept up to date as members join and leave, so that
// a step need not add up every candidate's terms again. Each update adds or
// removes a share (weight / present) of a gain; the sums differ from the
// gains only by rounding, which the accumulators' drift bounds.
namespace sums {

using Accumulator = GrowthScratch::Accumulator;

// An update rounds the sum and the absolute sum each by at most 2^-53 of
// (previous absolute sum + the share); 2^-50 covers both with room to spare.
constexpr double kUpdateRounding = 0x1p-50;

// weight / count, as the gain divides it; a count of 1 or 2 needs no
// division (x / 1 is x, x / 2 is x * 0.5: the same correctly rounded value).
inline double share_of(double weight, int count) {
  if (count == 1) return weight;
  if (count == 2) return weight * 0.5;
  return weight / count;
}

inline void add(Accumulator& part, double share) {
  if (!std::isfinite(share)) part.exact_only = true;
  part.drift += kUpdateRounding * (part.abs + std::fabs(share));
  part.sum += share;
  part.abs += std::fabs(share);
}

inline void remove(Accumulator& part, double share) {
  if (!std::isfinite(share)) part.exact_only = true;
  part.drift += kUpdateRounding * (part.abs + std::fabs(share));
  part.sum -= share;
  part.abs -= std::fabs(share);
}

// A member's weight w with a candidate, as member v of a protein now held by
// `with_v` members (v counted) joins (sign +1) or leaves (sign -1): v's share
// comes or goes, and the shares of the protein's `with_v - 1` other holders
// change their divisor between with_v - 1 and with_v.
inline void move(Accumulator& part, double w, int sign, int with_v) {
  const int without_v = with_v - 1;
  if (sign > 0) {
    add(part, share_of(w, with_v));
  } else {
    remove(part, share_of(w, with_v));
  }
  for (int holder = 0; holder < without_v; ++holder) {
    remove(part, share_of(w, sign > 0 ? without_v : with_v));
    add(part, share_of(w, sign > 0 ? with_v : without_v));
  }
}

}  // namespace sums

// The run's weights: PairWeights with the vertices holding each protein.
template <class Weight>
constexpr bool kTabled = requires(const Weight& weight) { weight.table(); };

// Whether species l's sums are split by degree class: with the run's tabled
// weights, where the species' unlisted weights are tabled.
template <class Weight>
bool by_class(const Weight& weight, int l) {
  if constexpr (kTabled<Weight>) {
    return weight.table().tabled(l);
  } else {
    return false;
  }
}

// Calls visit(weigh) with weigh(q) == weight(q, p, l) for every protein q of
// species l. With the run's tabled weights and p's neighbours few against
// the number of uses, weigh marks them once and then needs no search.
template <class Weight, class Visit>
void with_partner(const Weight& weight, GrowthScratch& s, int p, int l, std::size_t uses, Visit&& visit) {
  if constexpr (kTabled<Weight>) {
    const PairWeights& table = weight.table();
    if (static_cast<std::size_t>(table.degree(p, l)) <= 4 * uses) {
      const PairWeights::Partner partner(table, p, l, s.partner_marks[l]);
      visit(partner);
      return;
    }
  }
  visit([&weight, p, l](int q) { return weight(q, p, l); });
}

// A class's shares over the members as they are: every member's weight of an
// unlisted pair between the class and the member's protein's class.
template <class Weight>
void activate_class(const GrowthInput& in, GrowthScratch& s, const Weight& weight, int c, int l) {
  GrowthScratch::ClassSums& cls = s.classes[l][static_cast<std::size_t>(c)];
  if (cls.users++ > 0) return;
  cls.part = sums::Accumulator{};
  const PairWeights& table = weight.table();
  const double* row = table.class_row(c, l);
  for (int i : s.members) {
    const int p = protein(in, i, l);
    sums::add(cls.part, sums::share_of(row[table.class_of(p, l)], present_of(s, p, l)));
  }
  cls.at = static_cast<int>(s.active[l].size());
  s.active[l].push_back(c);
}

inline void release_class(GrowthScratch& s, int c, int l) {
  GrowthScratch::ClassSums& cls = s.classes[l][static_cast<std::size_t>(c)];
  if (--cls.users > 0) return;
  const int last = s.active[l].back();
  s.active[l][static_cast<std::size_t>(cls.at)] = last;
  s.classes[l][static_cast<std::size_t>(last)].at = cls.at;
  s.active[l].pop_back();
  cls.at = -1;
}

inline void remove_candidate(GrowthScratch& s, int ks, bool classed[], int v) {
  int& at = s.candidate_at[static_cast<std::size_t>(v)];
  if (at < 0) return;
  for (int l = 0; l < ks; ++l) {
    const GrowthScratch::Sums& gone = s.sums[static_cast<std::size_t>(at)];
    --s.candidates_of[l][static_cast<std::size_t>(gone.protein[l])];
    if (classed[l]) release_class(s, gone.cls[l], l);
  }
  const int last = s.candidates.back();
  s.candidates[static_cast<std::size_t>(at)] = last;
  s.sums[static_cast<std::size_t>(at)] = s.sums.back();
  s.candidate_at[static_cast<std::size_t>(last)] = at;
  s.candidates.pop_back();
  s.sums.pop_back();
  at = -1;
}

// The per-class form of an update of species l as member v joins (+1) or
// leaves (-1): each active class by the unlisted weight of its class and v's,
// and the candidates whose protein is v's protein or listed with it by the
// difference of their weight with v's protein from that unlisted weight.
// A candidate's shares are then its class's part plus its own part, every
// member counted (a candidate's share with itself, weight 0, is the unlisted
// weight plus its negative).
template <class Weight>
void update_class_sums(const GrowthInput& in, GrowthScratch& s, const Weight& weight, int v, int sign, int l) {
  const PairWeights& table = weight.table();
  const int p = protein(in, v, l);
  const int with_v = present_of(s, p, l);
  const int cp = table.class_of(p, l);
  const double* row = table.class_row(cp, l);
  for (int c : s.active[l]) sums::move(s.classes[l][static_cast<std::size_t>(c)].part, row[c], sign, with_v);

  if (++s.protein_stamp == 0) {
    for (auto& stamps : s.protein_stamps) std::fill(stamps.begin(), stamps.end(), 0u);
    s.protein_stamp = 1;
  }
  std::vector<std::uint32_t>& seen = s.protein_stamps[l];
  const std::vector<int>& wanted = s.candidates_of[l];
  auto visit = [&](int q, double w) {
    if (wanted[static_cast<std::size_t>(q)] == 0 || seen[static_cast<std::size_t>(q)] == s.protein_stamp) return;
    seen[static_cast<std::size_t>(q)] = s.protein_stamp;
    const double difference = w - row[table.class_of(q, l)];
    if (difference == 0.0) return;
    for (int x : weight.holders(l).of(q)) {
      const int at = s.candidate_at[static_cast<std::size_t>(x)];
      if (at >= 0) sums::move(s.sums[static_cast<std::size_t>(at)].part[l], difference, sign, with_v);
    }
  };
  visit(p, 0.0);  // a protein's weight with itself
  const auto& neighbours = table.row(p, l);
  for (int k = 0; k < table.degree(p, l); ++k) {
    const int q = neighbours[static_cast<std::size_t>(k)].gene;
    // Its first position comes first: the one that gives the weight.
    if (wanted[static_cast<std::size_t>(q)] != 0 && seen[static_cast<std::size_t>(q)] != s.protein_stamp) {
      visit(q, table.listed_with(p, k, l));
    }
  }
}

// Moves every candidate's sums as member v joins (sign +1, after v is counted
// in present) or leaves (sign -1, before v is uncounted).
template <class Weight>
void update_sums(const GrowthInput& in, GrowthScratch& s, const Weight& weight, int v, int sign) {
  for (int l = 0; l < in.ks; ++l) {
    if constexpr (kTabled<Weight>) {
      if (by_class(weight, l)) {
        update_class_sums(in, s, weight, v, sign, l);
        continue;
      }
    }
    // Every candidate by its weight with v's protein: v's own share, and the
    // change of the shares of the other members that hold v's protein, whose
    // divisor goes between the count without v and the count with v. A
    // candidate's gain leaves out its own share.
    const int p = protein(in, v, l);
    const int with_v = present_of(s, p, l);
    with_partner(weight, s, p, l, s.candidates.size(), [&](const auto& weigh) {
      for (std::size_t k = 0; k < s.candidates.size(); ++k) {
        const int j = s.candidates[k];
        GrowthScratch::Sums& sums = s.sums[k];
        const double w = weigh(sums.protein[l]);
        int others = with_v - 1;  // the holders of p other than v
        if (j != v) {
          if (sign > 0) {
            sums::add(sums.part[l], sums::share_of(w, with_v));
          } else {
            sums::remove(sums.part[l], sums::share_of(w, with_v));
          }
          if (others > 0 && is_member(s, j) && sums.protein[l] == p) --others;  // j's own share stays out
        }
        for (int holder = 0; holder < others; ++holder) {
          sums::remove(sums.part[l], sums::share_of(w, sign > 0 ? with_v - 1 : with_v));
          sums::add(sums.part[l], sums::share_of(w, sign > 0 ? with_v : with_v - 1));
        }
      }
    });
  }
}

// Member i's contribution to the own parts in species l of the candidates
// from position first on (new ones): what its weight with each of them adds
// to the unlisted weight of their classes, for those whose protein is i's or
// listed with it. Through the marks of i's protein's neighbours when those
// are few against the candidates, else by search.
template <class Weight>
void init_class_parts(const GrowthInput& in, GrowthScratch& s, const Weight& weight, int i, int l, std::size_t first) {
  const PairWeights& table = weight.table();
  const int p = protein(in, i, l);
  const int count = present_of(s, p, l);
  const int cp = table.class_of(p, l);
  const std::size_t uses = s.candidates.size() - first;
  if (static_cast<std::size_t>(table.degree(p, l)) <= 4 * uses) {
    const PairWeights::Partner partner(table, p, l, s.partner_marks[l]);
    for (std::size_t k = first; k < s.candidates.size(); ++k) {
      GrowthScratch::Sums& fresh = s.sums[k];
      if (!partner.special(fresh.protein[l])) continue;
      const double difference = partner(fresh.protein[l]) - table.class_row(fresh.cls[l], l)[cp];
      if (difference != 0.0) sums::add(fresh.part[l], sums::share_of(difference, count));
    }
    return;
  }
  for (std::size_t k = first; k < s.candidates.size(); ++k) {
    GrowthScratch::Sums& fresh = s.sums[k];
    const double difference = weight(fresh.protein[l], p, l) - table.class_row(fresh.cls[l], l)[cp];
    if (difference != 0.0) sums::add(fresh.part[l], sums::share_of(difference, count));
  }
}

// v joins the members as a seed or a grown member. The vertices it lists
// that were no candidates become candidates, their sums taken over the
// members as they are now.
template <class Weight>
void join(const GrowthInput& in, GrowthScratch& s, const Weight& weight, int v, Mark mark) {
  bool classed[kSpeciesSlots] = {false, false, false};
  for (int l = 0; l < in.ks; ++l) classed[l] = by_class(weight, l);
  s.member_marks[static_cast<std::size_t>(v)] = mark;
  s.members.insert(std::lower_bound(s.members.begin(), s.members.end(), v), v);
  for (int l = 0; l < in.ks; ++l) ++present(in, s, v, l);
  ++s.size;
  if (mark == kSeed) remove_candidate(s, in.ks, classed, v);
  update_sums(in, s, weight, v, +1);

  const std::size_t first_new = s.candidates.size();
  const int* list = in.graph.neighbours(v);
  for (int k = 0; k < in.graph.degree(v); ++k) {
    const int x = list[k];
    if (++s.adjacent[static_cast<std::size_t>(x)] == 1 && s.hood.within_two_hops(x) && !is_member(s, x) &&
        s.candidate_at[static_cast<std::size_t>(x)] < 0) {
      s.candidate_at[static_cast<std::size_t>(x)] = static_cast<int>(s.candidates.size());
      s.candidates.push_back(x);
      GrowthScratch::Sums& fresh = s.sums.emplace_back();
      for (int l = 0; l < in.ks; ++l) {
        fresh.protein[l] = protein(in, x, l);
        ++s.candidates_of[l][static_cast<std::size_t>(fresh.protein[l])];
        if constexpr (kTabled<Weight>) {
          if (classed[l]) {
            fresh.cls[l] = weight.table().class_of(fresh.protein[l], l);
            activate_class(in, s, weight, fresh.cls[l], l);
          }
        }
      }
    }
  }
  const std::size_t added = s.candidates.size() - first_new;
  if (added == 0) return;
  for (int i : s.members) {
    for (int l = 0; l < in.ks; ++l) {
      if constexpr (kTabled<Weight>) {
        if (classed[l]) {
          init_class_parts(in, s, weight, i, l, first_new);
          continue;
        }
      }
      const int p = protein(in, i, l);
      const int count = present_of(s, p, l);
      with_partner(weight, s, p, l, added, [&](const auto& weigh) {
        for (std::size_t k = first_new; k < s.candidates.size(); ++k) {
          GrowthScratch::Sums& fresh = s.sums[k];
          sums::add(fresh.part[l], sums::share_of(weigh(fresh.protein[l]), count));
        }
      });
    }
  }
}

// A grown member leaves; it stays a candidate while a member lists it.
template <class Weight>
void leave(const GrowthInput& in, GrowthScratch& s, const Weight& weight, int v) {
  bool classed[kSpeciesSlots] = {false, false, false};
  for (int l = 0; l < in.ks; ++l) classed[l] = by_class(weight, l);
  update_sums(in, s, weight, v, -1);
  s.member_marks[static_cast<std::size_t>(v)] = kOutside;
  s.members.erase(std::lower_bound(s.members.begin(), s.members.end(), v));
  for (int l = 0; l < in.ks; ++l) --present(in, s, v, l);
  --s.size;
  const int* list = in.graph.neighbours(v);
  for (int k = 0; k < in.graph.degree(v); ++k) {
    const int x = list[k];
    if (--s.adjacent[static_cast<std::size_t>(x)] == 0 && !is_member(s, x)) remove_candidate(s, in.ks, classed, x);
  }
  if (s.adjacent[static_cast<std::size_t>(v)] == 0) remove_candidate(s, in.ks, classed, v);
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
  for (const GrowthScratch::Sums& gone : s.sums) {
    for (int l = 0; l < in.ks; ++l) s.candidates_of[l][static_cast<std::size_t>(gone.protein[l])] = 0;
  }
  for (int v : s.candidates) s.candidate_at[static_cast<std::size_t>(v)] = -1;
  s.candidates.clear();
  s.sums.clear();
  for (int l = 0; l < in.ks; ++l) {
    for (int c : s.active[l]) s.classes[l][static_cast<std::size_t>(c)] = GrowthScratch::ClassSums{};
    s.active[l].clear();
  }
}

// The move of a growth step: the candidate of the largest gain above 0, the
// lowest vertex on ties, as a scan of all candidates in ascending order would
// choose it; -1 when no gain is above 0. The sums bound every candidate's
// gain; only a candidate whose upper bound is above 0 and reaches every lower
// bound can be chosen, and only those candidates' gains are computed.
template <class Weight>
int choose_move(const GrowthInput& in, GrowthScratch& s, const Weight& weight, double& gain_out) {
  // The gain's own sum of at most 30 shares errs by less than 30 x 2^-53 of
  // the shares' absolute sum; kSlack covers it, the sums over the parts and
  // species, the differences from the unlisted weights and the bounds' own
  // rounding, with room to spare; kFloor covers subnormal shares.
  constexpr double kSlack = 0x1p-40;
  constexpr double kFloor = 0x1p-1000;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  bool classed[kSpeciesSlots] = {false, false, false};
  for (int l = 0; l < in.ks; ++l) classed[l] = by_class(weight, l);
  const bool full = s.size > kMaxComplex - 1;
  const std::size_t n = s.candidates.size();
  s.upper.resize(n);
  double best_lower = -kInfinity;
  for (std::size_t k = 0; k < n; ++k) {
    const bool member = is_member(s, s.candidates[k]);
    if (!member && full) {
      s.upper[k] = -kInfinity;
      continue;
    }
    const GrowthScratch::Sums& sums = s.sums[k];
    double approx = 0.0;
    double magnitude = 0.0;
    double drift = 0.0;
    bool exact_only = false;
    for (int l = 0; l < in.ks; ++l) {
      const int count = present_of(s, sums.protein[l], l);
      if (member ? count > 1 : count > 0) continue;
      const sums::Accumulator& own = sums.part[l];
      approx += own.sum;
      magnitude += own.abs;
      drift += own.drift;
      exact_only = exact_only || own.exact_only;
      if (classed[l]) {
        const sums::Accumulator& shared = s.classes[l][static_cast<std::size_t>(sums.cls[l])].part;
        approx += shared.sum;
        magnitude += shared.abs;
        drift += shared.drift;
        exact_only = exact_only || shared.exact_only;
      }
    }
    if (member) approx = -approx;
    const double error = kSlack * magnitude + 2.0 * drift + kFloor;
    if (exact_only || !std::isfinite(approx) || !std::isfinite(error)) {
      s.upper[k] = kInfinity;
      continue;
    }
    s.upper[k] = approx + error;
    best_lower = std::max(best_lower, approx - error);
  }
  int chosen = -1;
  double chosen_gain = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (!(s.upper[k] > 0.0) || s.upper[k] < best_lower) continue;
    const int j = s.candidates[k];
    const double gain = w_addition_with(in, s, j, weight);
    if (gain > chosen_gain || (gain == chosen_gain && chosen >= 0 && j < chosen)) {
      chosen_gain = gain;
      chosen = j;
    }
  }
  gain_out = chosen_gain;
  return chosen;
}

struct SeedPath {
  int vertices[4] = {-1, -1, -1, -1};
  int length = 0;
};

// The root and up to three of its neighbours, chosen greedily: each step takes
// the neighbour of largest positive gain (the lowest on ties) that shares no
// protein with the path.
template <class Weight>
SeedPath seed_path(const GrowthInput& in, GrowthScratch& s, const Weight& weight, int root) {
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
        const int on_path = path.vertices[k];
        for (int l = 0; l < in.ks; ++l) {
          gain += weight(protein(in, j, l), protein(in, on_path, l), l) / present(in, s, on_path, l);
        }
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
template <class Weight>
bool grow_from_seed(const GrowthInput& in, GrowthScratch& s, const Weight& weight, const SeedPath& path,
                    unsigned mask, GrownComplex& out, ScoresBySize& best) {
  for (int position = 0; position < 4; ++position) {
    if ((mask >> position) & 1u) join(in, s, weight, path.vertices[position], kSeed);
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
    double chosen_gain = 0;
    const int chosen = choose_move(in, s, weight, chosen_gain);
    if (chosen < 0) break;
    if (!held.insert(moved_set(s, chosen)).second) break;
    if (is_member(s, chosen)) {
      leave(in, s, weight, chosen);
    } else {
      join(in, s, weight, chosen, kGrown);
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
  if constexpr (kTabled<Weight>) {
    for (int l = 0; l < in.ks; ++l) {
      const auto count = static_cast<std::size_t>(weight.table().classes(l));
      if (by_class(weight, l) && s.classes[l].size() < count) s.classes[l].resize(count);
    }
  }
  s.hood.mark(in.graph, in.hom.h_num, root);
  GrowthResult result;
  const SeedPath path = seed_path(in, s, weight, root);
  if (path.length < 4) return result;
  const std::span<const unsigned> masks = in.ks == 1 ? std::span(kSeedMasks).last(1) : std::span(kSeedMasks);
  for (unsigned mask : masks) {
    GrownComplex grown;
    if (grow_from_seed(in, s, weight, path, mask, grown, result.best)) {
      result.complexes[static_cast<std::size_t>(result.count++)] = grown;
    }
  }
  return result;
}

}  // namespace pg
