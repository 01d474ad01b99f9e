// The greedy growth, generic over the pair weights: the run scores pairs with
// the pass's tables (growth.cpp); tests may score them from tables of their
// own. The weights give
//   weight(a, b, l)      the weight of proteins a and b of species l, the
//                        candidate's protein first; 0.0 when a == b;
//   classes(l)           the number of classes of species l's proteins;
//   unlisted(c, d, l)    the weight of every pair that is not listed, a of
//                        class c and b of class d, a != b;
//   listed_with(p, l)    the proteins q listed with p, each once, with
//                        weight(q, p, l) - unlisted(class of q, class of p, l);
//   vertex(v)            v's protein and class per species (VertexRecord);
//   holders(p, l)        the vertices whose protein of species l is p.
//
// From a root, the growth picks a seed path of four vertices, then grows each
// seed (a subset of the path) by best-improvement moves: add a vertex listed
// by a member, or drop a grown member, while the score rises. The best state
// of 4 to 15 members that may be kept is the complex of that seed.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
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

// A gain's own sum of at most 30 shares errs by less than 30 x 2^-53 of the
// shares' absolute sum; kSlack covers it, the sums over the parts and
// species, the differences from the unlisted weights and the bounds' own
// rounding, with room to spare; kFloor covers subnormal shares.
constexpr double kSlack = 0x1p-40;
constexpr double kFloor = 0x1p-1000;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The members holding protein p of species l.
inline std::uint8_t& present_of(GrowthScratch& s, int p, int l) {
  return s.protein_parts[l][p].present;
}

// The members holding vertex v's protein of species l.
template <class Weight>
std::uint8_t& present(GrowthScratch& s, const Weight& weight, int v, int l) {
  return present_of(s, weight.vertex(v).protein[l], l);
}

inline bool may_keep(const GrowthInput& in, int size, double h) {
  return in.simulation || h >= in.thresholds.of_size(size);
}

inline bool is_member(const GrowthScratch& s, int v) {
  return s.vertices[v].mark != kOutside;
}

// The member set after moving j in or out (as it is for j < 0): the members
// ascending, their count in the count slot, zeros between.
inline SolutionRecord moved_set(const GrowthScratch& s, int j) {
  SolutionRecord next{};
  int n = 0;
  bool placed = j < 0 || is_member(s, j);
  for (int i : s.members) {
    if (!placed && j < i) {
      next[n++] = j;
      placed = true;
    }
    if (i != j) next[n++] = i;
  }
  if (!placed) next[n++] = j;
  next[kCountSlot] = n;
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
  const VertexRecord& moved = weight.vertex(j);
  bool closed[kSpeciesSlots] = {false, false, false};
  for (int l = 0; l < in.species_count; ++l) {
    const int count = present_of(s, moved.protein[l], l);
    closed[l] = member ? count > 1 : count > 0;
  }
  double g = 0;
  for (int i : s.members) {
    if (i == j) continue;
    const VertexRecord& other = weight.vertex(i);
    for (int l = 0; l < in.species_count; ++l) {
      if (closed[l]) continue;
      g += weight(moved.protein[l], other.protein[l], l) / present_of(s, other.protein[l], l);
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
  for (int l = 0; l < in.species_count; ++l) {
    int n = 0;
    for (int v : s.members) {
      const int p = weight.vertex(v).protein[l];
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
// a step need not add up every candidate's terms again (see
// GrowthScratch::Accumulator). Each update adds or removes a share
// (weight / present) of a gain; the sums differ from the gains only by
// rounding, which the accumulators' drift bounds.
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

template <class Part>
void add(Part& part, double share) {
  if (!std::isfinite(share)) part.exact_only = true;
  part.drift += kUpdateRounding * (part.abs + std::fabs(share));
  part.sum += share;
  part.abs += std::fabs(share);
}

template <class Part>
void remove(Part& part, double share) {
  if (!std::isfinite(share)) part.exact_only = true;
  part.drift += kUpdateRounding * (part.abs + std::fabs(share));
  part.sum -= share;
  part.abs -= std::fabs(share);
}

// A member's weight w with a candidate, as member v of a protein now held by
// `with_v` members (v counted) joins (sign +1) or leaves (sign -1): v's share
// comes or goes, and the shares of the protein's `with_v - 1` other holders
// change their divisor between with_v - 1 and with_v.
template <class Part>
void move(Part& part, double w, int sign, int with_v) {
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

// The protein part of protein q of species l, to be changed: it is cleared
// with the growth's other tables.
inline GrowthScratch::ProteinPart& touch_protein(GrowthScratch& s, int q, int l) {
  GrowthScratch::ProteinPart& part = s.protein_parts[l][q];
  if (!part.touched) {
    part.touched = true;
    s.touched[l].push_back(q);
  }
  return part;
}

// A candidate of class c in species l comes: the class's part is summed over
// the members as they are when the class has no other candidate.
template <class Weight>
void use_class(GrowthScratch& s, const Weight& weight, int c, int l) {
  GrowthScratch::ClassSums& cls = s.classes[l][c];
  if (cls.users++ > 0) return;
  cls.part = sums::Accumulator{};
  for (int i : s.members) {
    const VertexRecord& member = weight.vertex(i);
    sums::add(cls.part, sums::share_of(weight.unlisted(c, member.cls[l], l), present_of(s, member.protein[l], l)));
  }
  cls.at = static_cast<int>(s.active[l].size());
  s.active[l].push_back(c);
}

inline void release_class(GrowthScratch& s, int c, int l) {
  GrowthScratch::ClassSums& cls = s.classes[l][c];
  if (--cls.users > 0) return;
  const int last = s.active[l].back();
  s.active[l][cls.at] = last;
  s.classes[l][last].at = cls.at;
  s.active[l].pop_back();
  cls.at = -1;
}

// The most a part can add to a gain: its sum and the bound of its error;
// infinite where that is not a finite number.
template <class Part>
double part_upper(const Part& part) {
  if (part.exact_only) return kInfinity;
  const double upper = part.sum + (kSlack * part.abs + 2.0 * part.drift);
  return std::isfinite(upper) ? upper : kInfinity;
}

// An open candidate's key: the most its protein parts can add.
inline double open_key(const GrowthInput& in, const GrowthScratch& s, const VertexRecord& record) {
  double key = 0.0;
  for (int l = 0; l < in.species_count; ++l) key += part_upper(s.protein_parts[l][record.protein[l]]);
  return std::isfinite(key) ? key : kInfinity;
}

// Whether a candidate is open: not a member, and no member holds one of its
// proteins.
inline bool is_open(const GrowthInput& in, const GrowthScratch& s, const GrowthScratch::Candidate& candidate) {
  if (is_member(s, candidate.vertex)) return false;
  for (int l = 0; l < in.species_count; ++l) {
    if (s.protein_parts[l][candidate.record.protein[l]].present > 0) return false;
  }
  return true;
}

// Appends a candidate to the open ones or the others; an open one's key is
// set in the tree only with fix (else by the caller's fix_from).
inline void place(const GrowthInput& in, GrowthScratch& s, const GrowthScratch::Candidate& candidate, bool fix) {
  int& at = s.vertices[candidate.vertex].candidate_at;
  for (int l = 0; l < in.species_count; ++l) ++s.protein_parts[l][candidate.record.protein[l]].candidate_holders;
  if (is_open(in, s, candidate)) {
    at = static_cast<int>(s.open.size());
    s.open.push_back(candidate);
    s.open_bounds.push_back(open_key(in, s, candidate.record));
    if (fix) s.open_bounds.fix_from(at);
    for (int l = 0; l < in.species_count; ++l) {
      const auto p = static_cast<std::size_t>(candidate.record.protein[l]);
      ++s.protein_parts[l][p].open_holders;
      int& first = s.open_first[l][p];
      s.open_links[l][candidate.vertex] = GrowthScratch::Links{first, -1};
      if (first >= 0) s.open_links[l][first].previous = candidate.vertex;
      first = candidate.vertex;
    }
  } else {
    at = -2 - static_cast<int>(s.others.size());
    s.others.push_back(candidate);
  }
}

// Takes candidate v out of its list (the last of the list takes its place).
inline GrowthScratch::Candidate take_out(const GrowthInput& in, GrowthScratch& s, int v) {
  const int at = s.vertices[v].candidate_at;
  GrowthScratch::Candidate taken;
  if (at >= 0) {
    taken = s.open[at];
    for (int l = 0; l < in.species_count; ++l) {
      const auto p = static_cast<std::size_t>(taken.record.protein[l]);
      --s.protein_parts[l][p].open_holders;
      const GrowthScratch::Links links = s.open_links[l][v];
      if (links.previous >= 0) {
        s.open_links[l][links.previous].next = links.next;
      } else {
        s.open_first[l][p] = links.next;
      }
      if (links.next >= 0) s.open_links[l][links.next].previous = links.previous;
    }
    s.open[at] = s.open.back();
    s.vertices[s.open.back().vertex].candidate_at = at;
    s.open.pop_back();
    s.open_bounds.remove(at);
  } else {
    const int position = -2 - at;
    taken = s.others[position];
    s.others[position] = s.others.back();
    s.vertices[s.others.back().vertex].candidate_at = at;
    s.others.pop_back();
  }
  for (int l = 0; l < in.species_count; ++l) --s.protein_parts[l][taken.record.protein[l]].candidate_holders;
  s.vertices[v].candidate_at = -1;
  return taken;
}

// Moves candidate v to the list it belongs to now, if that has changed.
inline void replace(const GrowthInput& in, GrowthScratch& s, int v) {
  const int at = s.vertices[v].candidate_at;
  if (at == -1) return;
  const GrowthScratch::Candidate& candidate = at >= 0 ? s.open[at] : s.others[-2 - at];
  if (is_open(in, s, candidate) == (at >= 0)) return;
  place(in, s, take_out(in, s, v), true);
}

// Protein p of species l has its first holder among the members: its open
// holders are open no longer.
inline void close_holders(const GrowthInput& in, GrowthScratch& s, int p, int l) {
  for (int x; (x = s.open_first[l][p]) >= 0;) replace(in, s, x);
}

// Protein p of species l has no holder among the members any more: its
// holders among the candidates may be open again. Only candidates move, and
// none comes or goes here: the walk stops once all of them are looked at.
template <class Weight>
void reopen_holders(const GrowthInput& in, GrowthScratch& s, const Weight& weight, int p, int l) {
  int left = s.protein_parts[l][p].candidate_holders;
  const auto holders = weight.holders(p, l);
  for (auto x = holders.begin(); left > 0 && x != holders.end(); ++x) {
    if (s.vertices[*x].candidate_at == -1) continue;
    replace(in, s, *x);
    --left;
  }
}

template <class Weight>
void add_candidate(const GrowthInput& in, GrowthScratch& s, const Weight& weight, int x) {
  const GrowthScratch::Candidate candidate{x, weight.vertex(x)};
  for (int l = 0; l < in.species_count; ++l) use_class(s, weight, candidate.record.cls[l], l);
  place(in, s, candidate, false);
}

inline void remove_candidate(const GrowthInput& in, GrowthScratch& s, int v) {
  if (s.vertices[v].candidate_at == -1) return;
  const GrowthScratch::Candidate gone = take_out(in, s, v);
  for (int l = 0; l < in.species_count; ++l) release_class(s, gone.record.cls[l], l);
}

// Protein q's part of species l changed: so did the keys of the open
// candidates holding it, set by the next step (set_stale_keys).
inline void rekey_holders(GrowthScratch& s, int q, int l) {
  GrowthScratch::ProteinPart& part = s.protein_parts[l][q];
  if (part.open_holders == 0 || part.stale) return;
  part.stale = true;
  s.stale[l].push_back(q);
}

// Sets the keys of the open holders of the proteins whose parts changed.
inline void set_stale_keys(const GrowthInput& in, GrowthScratch& s) {
  for (int l = 0; l < in.species_count; ++l) {
    for (int q : s.stale[l]) {
      GrowthScratch::ProteinPart& part = s.protein_parts[l][q];
      part.stale = false;
      for (int x = s.open_first[l][q]; x >= 0; x = s.open_links[l][x].next) {
        const int at = s.vertices[x].candidate_at;
        s.open_bounds.set(at, open_key(in, s, s.open[at].record));
      }
    }
    s.stale[l].clear();
  }
}

// Moves the parts as member v joins (sign +1, after v is counted in present)
// or leaves (sign -1, before v is uncounted): in every species, the part of
// every active class by the unlisted weight of that class with v's class,
// and, by walking the list of v's protein, the part of each protein listed
// with it by their weight's difference from the unlisted weight; a protein's
// weight with itself is 0, so its own part moves by the negated unlisted
// weight of its class with itself.
template <class Weight>
void move_member(const GrowthInput& in, GrowthScratch& s, const Weight& weight, int v, int sign) {
  const VertexRecord& record = weight.vertex(v);
  for (int l = 0; l < in.species_count; ++l) {
    const int p = record.protein[l];
    const int cp = record.cls[l];
    const int with_v = present_of(s, p, l);
    for (int c : s.active[l]) {
      sums::move(s.classes[l][c].part, weight.unlisted(c, cp, l), sign, with_v);
    }
    const double itself = 0.0 - weight.unlisted(cp, cp, l);
    if (itself != 0.0) {
      sums::move(touch_protein(s, p, l), itself, sign, with_v);
      rekey_holders(s, p, l);
    }
    for (const auto& listed : weight.listed_with(p, l)) {
      if (listed.difference == 0.0) continue;
      sums::move(touch_protein(s, listed.protein, l), listed.difference, sign, with_v);
      rekey_holders(s, listed.protein, l);
    }
  }
}

// v joins the members as a seed or a grown member. The vertices it lists
// that were no candidates become candidates.
template <class Weight>
void join(const GrowthInput& in, GrowthScratch& s, const Weight& weight, int v, Mark mark) {
  s.vertices[v].mark = mark;
  s.members.insert(std::lower_bound(s.members.begin(), s.members.end(), v), v);
  for (int l = 0; l < in.species_count; ++l) ++present(s, weight, v, l);
  ++s.size;
  if (mark == kSeed) {
    remove_candidate(in, s, v);
  } else {
    replace(in, s, v);
  }
  const VertexRecord& record = weight.vertex(v);
  for (int l = 0; l < in.species_count; ++l) {
    if (present_of(s, record.protein[l], l) == 1) close_holders(in, s, record.protein[l], l);
  }
  move_member(in, s, weight, v, +1);
  const int first_new = s.open_bounds.size();
  const int* list = in.graph.neighbours(v);
  for (int k = 0; k < in.graph.degree(v); ++k) {
    const int x = list[k];
    if (++s.vertices[x].adjacent == 1 && s.within_two_hops(x) && !is_member(s, x) &&
        s.vertices[x].candidate_at == -1) {
      add_candidate(in, s, weight, x);
    }
  }
  s.open_bounds.fix_from(first_new);
}

// A grown member leaves; it stays a candidate while a member lists it. The
// vertices no other member lists go first, so that their parts need not
// follow.
template <class Weight>
void leave(const GrowthInput& in, GrowthScratch& s, const Weight& weight, int v) {
  const int* list = in.graph.neighbours(v);
  for (int k = 0; k < in.graph.degree(v); ++k) {
    const int x = list[k];
    if (--s.vertices[x].adjacent == 0 && !is_member(s, x)) remove_candidate(in, s, x);
  }
  move_member(in, s, weight, v, -1);
  s.vertices[v].mark = kOutside;
  s.members.erase(std::lower_bound(s.members.begin(), s.members.end(), v));
  for (int l = 0; l < in.species_count; ++l) --present(s, weight, v, l);
  --s.size;
  const VertexRecord& record = weight.vertex(v);
  for (int l = 0; l < in.species_count; ++l) {
    if (present_of(s, record.protein[l], l) == 0) reopen_holders(in, s, weight, record.protein[l], l);
  }
  if (s.vertices[v].adjacent == 0) {
    remove_candidate(in, s, v);
  } else {
    replace(in, s, v);
  }
}

// Every member leaves: the tables are empty again.
template <class Weight>
void leave_all(const GrowthInput& in, GrowthScratch& s, const Weight& weight) {
  for (int v : s.members) {
    s.vertices[v].mark = kOutside;
    for (int l = 0; l < in.species_count; ++l) --present(s, weight, v, l);
    const int* list = in.graph.neighbours(v);
    for (int k = 0; k < in.graph.degree(v); ++k) --s.vertices[list[k]].adjacent;
  }
  s.members.clear();
  s.size = 0;
  for (const GrowthScratch::Candidate& gone : s.open) {
    s.vertices[gone.vertex].candidate_at = -1;
    for (int l = 0; l < in.species_count; ++l) {
      GrowthScratch::ProteinPart& part = s.protein_parts[l][gone.record.protein[l]];
      part.open_holders = part.candidate_holders = 0;
      s.open_first[l][gone.record.protein[l]] = -1;
    }
  }
  for (const GrowthScratch::Candidate& gone : s.others) {
    s.vertices[gone.vertex].candidate_at = -1;
    for (int l = 0; l < in.species_count; ++l) s.protein_parts[l][gone.record.protein[l]].candidate_holders = 0;
  }
  s.open.clear();
  s.open_bounds.clear();
  s.others.clear();
  for (int l = 0; l < in.species_count; ++l) {
    for (int c : s.active[l]) s.classes[l][c] = GrowthScratch::ClassSums{};
    s.active[l].clear();
    for (int q : s.touched[l]) {
      GrowthScratch::ProteinPart& part = s.protein_parts[l][q];
      part.sum = part.abs = part.drift = 0.0;
      part.exact_only = part.touched = part.stale = false;
    }
    s.touched[l].clear();
    s.stale[l].clear();
  }
}

// The move of a growth step: the candidate of the largest gain above 0, the
// lowest vertex on ties, as a scan of all candidates in ascending order would
// choose it; -1 when no gain is above 0. The parts bound every candidate's
// gain; only a candidate whose upper bound is above 0 and reaches every lower
// bound can be chosen, and only those candidates' gains are computed. The
// open candidates are looked at in the order of their keys, and only while
// a key and the largest class parts can reach the best lower bound so far.
template <class Weight>
int choose_move(const GrowthInput& in, GrowthScratch& s, const Weight& weight, double& gain_out) {
  set_stale_keys(in, s);
  const bool full = s.size > kMaxComplex - 1;
  double best_lower = -kInfinity;
  s.possible.clear();
  auto consider = [&](const GrowthScratch::Candidate& candidate, bool member) {
    double approx = 0.0;
    double magnitude = 0.0;
    double drift = 0.0;
    bool exact_only = false;
    for (int l = 0; l < in.species_count; ++l) {
      const int p = candidate.record.protein[l];
      const int count = present_of(s, p, l);
      if (member ? count > 1 : count > 0) continue;
      const GrowthScratch::ProteinPart& own = s.protein_parts[l][p];
      const sums::Accumulator& shared = s.classes[l][candidate.record.cls[l]].part;
      approx += own.sum + shared.sum;
      magnitude += own.abs + shared.abs;
      drift += own.drift + shared.drift;
      exact_only = exact_only || own.exact_only || shared.exact_only;
    }
    if (member) approx = -approx;
    const double error = kSlack * magnitude + 2.0 * drift + kFloor;
    if (exact_only || !std::isfinite(approx) || !std::isfinite(error)) {
      s.possible.push_back({candidate.vertex, kInfinity});
      return;
    }
    const double upper = approx + error;
    best_lower = std::max(best_lower, approx - error);
    // Bounds only rise: one below the best lower bound so far stays below.
    if (upper > 0.0 && upper >= best_lower) s.possible.push_back({candidate.vertex, upper});
  };
  for (const GrowthScratch::Candidate& candidate : s.others) {
    const bool member = is_member(s, candidate.vertex);
    if (!member && full) continue;
    consider(candidate, member);
  }
  if (!full) {
    // An open candidate's gain is at most its key plus, per species, the
    // largest part of an active class.
    double classes_upper = kFloor;
    for (int l = 0; l < in.species_count; ++l) {
      double largest = -kInfinity;
      for (int c : s.active[l]) largest = std::max(largest, part_upper(s.classes[l][c].part));
      classes_upper += largest;
    }
    if (!std::isfinite(classes_upper)) classes_upper = kInfinity;
    s.open_bounds.visit_large(
        [&](double key) {
          if (key == MaxTree::kNone) return false;
          const double upper = key + classes_upper;
          return upper > 0.0 && upper >= best_lower;
        },
        [&](int position) { consider(s.open[position], false); });
  }
  int chosen = -1;
  double chosen_gain = 0;
  for (const GrowthScratch::Possible& possible : s.possible) {
    if (possible.upper < best_lower) continue;
    const int j = possible.vertex;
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
  for (int l = 0; l < in.species_count; ++l) present(s, weight, root, l) = 1;
  while (path.length < 4) {
    int best = -1;
    double best_gain = 0;
    for (int j : s.hop1) {
      if (std::find(path.vertices, path.vertices + path.length, j) != path.vertices + path.length) continue;
      bool shares = false;
      for (int l = 0; l < in.species_count; ++l) shares = shares || present(s, weight, j, l) != 0;
      if (shares) continue;
      double gain = 0;
      for (int k = 0; k < path.length; ++k) {
        const int on_path = path.vertices[k];
        for (int l = 0; l < in.species_count; ++l) {
          gain += weight(weight.vertex(j).protein[l], weight.vertex(on_path).protein[l], l) / present(s, weight, on_path, l);
        }
      }
      if (gain > best_gain) {
        best_gain = gain;
        best = j;
      }
    }
    if (best < 0) break;
    path.vertices[path.length++] = best;
    for (int l = 0; l < in.species_count; ++l) ++present(s, weight, best, l);
  }
  for (int k = 0; k < path.length; ++k) {
    for (int l = 0; l < in.species_count; ++l) present(s, weight, path.vertices[k], l) = 0;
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
    leave_all(in, s, weight);
    return false;
  }
  double t = 0;  // the score of the best state kept so far
  auto keep = [&]() {
    out.record = SolutionRecord{};
    std::copy(s.members.begin(), s.members.end(), out.record.begin());
    out.record[kCountSlot] = static_cast<int>(s.members.size());
    t = h;
    double& best_of_size = best[s.size];
    if (h > best_of_size) best_of_size = h;
  };
  if (s.size >= kMinComplex && h > 0 && may_keep(in, s.size, h)) keep();

  // A growth never returns to a member set it has held: on randomised
  // networks the weight of a pair can depend on its order, and a cycle of
  // moves whose gains are all positive would never end.
  s.held.clear();
  s.held.push_back(moved_set(s, -1));
  while (true) {
    double chosen_gain = 0;
    const int chosen = choose_move(in, s, weight, chosen_gain);
    if (chosen < 0) break;
    const SolutionRecord next = moved_set(s, chosen);
    if (std::find(s.held.begin(), s.held.end(), next) != s.held.end()) break;
    s.held.push_back(next);
    if (is_member(s, chosen)) {
      leave(in, s, weight, chosen);
    } else {
      join(in, s, weight, chosen, kGrown);
    }
    h = h + chosen_gain;
    if (s.size >= kMinComplex && h > t && may_keep(in, s.size, h)) keep();
  }
  leave_all(in, s, weight);
  out.weight = t;
  return t > 0;
}

}  // namespace growth_detail

// Grows complexes from the root.
template <class Weight>
GrowthResult find_heaviest_with(const GrowthInput& in, const Weight& weight, GrowthScratch& s, int root) {
  using namespace growth_detail;
  int classes[kSpeciesSlots] = {};
  for (int l = 0; l < in.species_count; ++l) classes[l] = weight.classes(l);
  s.fit(in, classes);
  s.mark_neighbourhood(in.graph, root);
  GrowthResult result;
  const SeedPath path = seed_path(in, s, weight, root);
  if (path.length < 4) return result;
  const std::span<const unsigned> masks = in.species_count == 1 ? std::span(kSeedMasks).last(1) : std::span(kSeedMasks);
  for (unsigned mask : masks) {
    GrownComplex grown;
    if (grow_from_seed(in, s, weight, path, mask, grown, result.best)) {
      result.complexes[result.count++] = grown;
    }
  }
  return result;
}

}  // namespace pg
