#include "search/growth.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "search/growth_state.h"

namespace pg {

namespace growth_detail {

namespace {

// The seeds, as subsets of the four path vertices: bit k takes path vertex k.
// With two species a complex is also grown from three of the four, leaving
// out the third (0b1011) or the second (0b1101) path vertex, before the whole
// path (0b1111); with one species only from the whole path.
constexpr unsigned kSeedSubsets[3] = {0b1011, 0b1101, 0b1111};

// A gain's own sum of at most 30 shares errs by less than 30 x 2^-53 of the
// shares' absolute sum; kSlack covers it, the sums over the parts and
// species, the differences from the unlisted weights and the bounds' own
// rounding, with room to spare; kFloor covers subnormal shares.
constexpr double kSlack = 0x1p-40;
constexpr double kFloor = 0x1p-1000;

// An update rounds the sum and the absolute sum each by at most 2^-53 of
// (previous absolute sum + the share); 2^-50 covers both with room to spare.
constexpr double kUpdateRounding = 0x1p-50;

// Keys set at once, times this, from which set_stale_keys sets the tree's
// ranges in one sweep.
constexpr int kBatchKeys = 8;

// weight / count, as the gain divides it; a count of 1 or 2 needs no
// division (x / 1 is x, x / 2 is x * 0.5: the same correctly rounded value).
double share_of(double weight, int count) {
  if (count == 1) return weight;
  if (count == 2) return weight * 0.5;
  return weight / count;
}

// Adds (sign +1) or removes (sign -1) a share of the part's gains.
void add_share(Accumulator& part, double share, int sign) {
  if (!std::isfinite(share)) part.exact_only = true;
  part.drift += kUpdateRounding * (part.abs + std::fabs(share));
  if (sign > 0) {
    part.sum += share;
    part.abs += std::fabs(share);
  } else {
    part.sum -= share;
    part.abs -= std::fabs(share);
  }
}

// A member's weight w with a candidate, as member v of a protein then held by
// `with_v` members (v counted) joins (sign +1) or leaves (sign -1): v's share
// comes or goes, and the shares of the protein's `with_v - 1` other holders
// change their divisor between with_v - 1 and with_v.
void move_share(Accumulator& part, double w, int sign, int with_v) {
  const int without_v = with_v - 1;
  add_share(part, share_of(w, with_v), sign);
  if (without_v == 0) return;
  const double before = share_of(w, sign > 0 ? without_v : with_v);
  const double after = share_of(w, sign > 0 ? with_v : without_v);
  for (int holder = 0; holder < without_v; ++holder) {
    add_share(part, before, -1);
    add_share(part, after, +1);
  }
}

// The most hub vertex `hub` adds, as the only holder of its proteins, to the
// gain of a vertex whose proteins are not the hub's: per species, the
// difference of the vertex's protein in the hub protein's list, with the
// bound of its rounding.
double hub_key(const PairWeights& weights, int species_count, const VertexRecord& hub, const VertexRecord& record) {
  double key = 0.0;
  for (int l = 0; l < species_count; ++l) {
    const double difference = weights.listed_difference(hub.protein[l], record.protein[l], l);
    key += difference + kSlack * std::fabs(difference);
  }
  return std::isfinite(key) ? key : kInfinity;
}

}  // namespace

double part_upper(const Accumulator& part) {
  if (part.exact_only) return kInfinity;
  const double upper = part.sum + (kSlack * part.abs + 2.0 * part.drift);
  return std::isfinite(upper) ? upper : kInfinity;
}

GrowthState::GrowthState(const GrowthInput& input, const PassTables& pass_tables) : in(input), tables(pass_tables) {
  const int vertex_count = in.hom.vertex_count;
  for (int l = 0; l < in.species_count; ++l) {
    const auto proteins = static_cast<std::size_t>(in.protein_counts[l]);
    protein_parts[l].resize(proteins);
    open_first[l].assign(proteins, -1);
    open_links[l].resize(static_cast<std::size_t>(vertex_count));
    class_parts[l].resize(static_cast<std::size_t>(tables.weights.classes(l)));
    part_uppers[l].resize(proteins);
  }
  vertices.resize(static_cast<std::size_t>(vertex_count));
  two_hops.assign((static_cast<std::size_t>(vertex_count) + 63) / 64, 0);
}

void GrowthState::mark_neighbourhood(int root) {
  std::fill(two_hops.begin(), two_hops.end(), 0);
  std::uint64_t* const bits = two_hops.data();
  auto mark = [bits](int v) { bits[v / 64] |= std::uint64_t{1} << (v % 64); };
  const int* neighbours = in.graph.neighbours(root);
  const int degree = in.graph.degree(root);
  hop1.assign(neighbours, neighbours + degree);
  hop1.push_back(root);
  // The seed path takes the first of equal gains: ascending order.
  std::sort(hop1.begin(), hop1.end());
  mark(root);
  for (int k = 0; k < degree; ++k) {
    const int u = neighbours[k];
    mark(u);
    const int* second = in.graph.neighbours(u);
    for (int m = 0; m < in.graph.degree(u); ++m) mark(second[m]);
  }
}

// The gain of moving j: adding it (outside) or dropping it (member): over the
// members i in ascending order and the species, the weight of (protein of j,
// protein of i) shared among the members holding i's protein; a species whose
// protein of j another member holds adds nothing. This is the gain's
// definition: a step's choice is made on these values.
double GrowthState::gain_of(int j) const {
  const bool member = is_member(j);
  const VertexRecord& moved = tables.vertices[j];
  bool closed[kSpeciesSlots] = {false, false, false};
  for (int l = 0; l < in.species_count; ++l) {
    const int count = present_of(moved.protein[l], l);
    closed[l] = member ? count > 1 : count > 0;
  }
  double g = 0;
  for (int i : members) {
    if (i == j) continue;
    const VertexRecord& other = tables.vertices[i];
    for (int l = 0; l < in.species_count; ++l) {
      if (closed[l]) continue;
      g += tables.weights.weight(moved.protein[l], other.protein[l], l) / present_of(other.protein[l], l);
    }
  }
  return member ? -g : g;
}

// The score of the members: per species, the weights of all pairs of their
// distinct proteins, in ascending protein order.
double GrowthState::score() const {
  double sum = 0;
  int proteins[kMaxComplex + 1];
  for (int l = 0; l < in.species_count; ++l) {
    int n = 0;
    for (int v : members) {
      const int p = tables.vertices[v].protein[l];
      if (std::find(proteins, proteins + n, p) == proteins + n) proteins[n++] = p;
    }
    std::sort(proteins, proteins + n);
    for (int x = 0; x < n; ++x) {
      for (int y = x + 1; y < n; ++y) sum += tables.weights.weight(proteins[x], proteins[y], l);
    }
  }
  return sum;
}

// The protein part of protein q of species l, to be changed: it is cleared
// with the growth's other tables.
GrowthState::ProteinPart& GrowthState::touch_protein(int q, int l) {
  ProteinPart& part = protein_parts[l][q];
  if (!part.touched) {
    part.touched = true;
    touched[l].push_back(q);
  }
  return part;
}

// A candidate of class c in species l comes: the class's part is summed over
// the members as they are when the class has no other candidate.
void GrowthState::use_class(int c, int l, int count) {
  ClassPart& class_part = class_parts[l][c];
  const bool active_already = class_part.users > 0;
  class_part.users += count;
  if (active_already) return;
  class_part.part = Accumulator{};
  for (int i : members) {
    const VertexRecord& member = tables.vertices[i];
    add_share(class_part.part,
              share_of(tables.weights.unlisted(c, member.degree_class[l], l), present_of(member.protein[l], l)), +1);
  }
  class_part.at = static_cast<int>(active[l].size());
  active[l].push_back(c);
}

void GrowthState::release_class(int c, int l, int count) {
  ClassPart& class_part = class_parts[l][c];
  class_part.users -= count;
  if (class_part.users > 0) return;
  const int last = active[l].back();
  active[l][class_part.at] = last;
  class_parts[l][last].at = class_part.at;
  active[l].pop_back();
  class_part.at = -1;
}

// An open candidate's key: the most its protein parts can add (as
// part_uppers holds them).
double GrowthState::open_key(const VertexRecord& record) const {
  double key = 0.0;
  for (int l = 0; l < in.species_count; ++l) key += part_uppers[l][record.protein[l]];
  return std::isfinite(key) ? key : kInfinity;
}

void GrowthState::refresh_upper(int p, int l) { part_uppers[l][p] = part_upper(protein_parts[l][p]); }

// What the deferred hub adds to an open candidate's key.
double GrowthState::deferred_share(const VertexRecord& record) const {
  if (deferred < 0) return 0.0;
  return hub_key(tables.weights, in.species_count, tables.vertices[deferred], record);
}

// The key of the open candidate at `at`: the most its protein parts and the
// deferred hub can add.
double GrowthState::key_at(int at) const {
  const double key = open_key(open[at].record) + open_deferred[at];
  return std::isfinite(key) ? key : kInfinity;
}

// Sets every open candidate's key again, the deferred hub having come or
// gone.
void GrowthState::rekey_open() {
  for (int at = 0; at < static_cast<int>(open.size()); ++at) {
    for (int l = 0; l < in.species_count; ++l) refresh_upper(open[at].record.protein[l], l);
    open_deferred[at] = deferred_share(open[at].record);
    open_bounds.set(at, key_at(at));
  }
}

// Whether the deferred hub lists v.
bool GrowthState::deferred_lists(int v) const { return deferred >= 0 && tables.hub(deferred)->lists(v); }

// Whether a candidate is open: not a member, and no member holds one of its
// proteins.
bool GrowthState::is_open(const Candidate& candidate) const {
  if (is_member(candidate.vertex)) return false;
  for (int l = 0; l < in.species_count; ++l) {
    if (present_of(candidate.record.protein[l], l) > 0) return false;
  }
  return true;
}

// Appends a candidate to the open ones or the others; an open one's key is
// set in the tree only with fix (else by the caller's fix_from).
void GrowthState::place(const Candidate& candidate, bool fix) {
  int& at = vertices[candidate.vertex].candidate_at;
  for (int l = 0; l < in.species_count; ++l) ++protein_parts[l][candidate.record.protein[l]].candidate_holders;
  if (is_open(candidate)) {
    at = static_cast<int>(open.size());
    open.push_back(candidate);
    for (int l = 0; l < in.species_count; ++l) refresh_upper(candidate.record.protein[l], l);
    open_deferred.push_back(deferred_share(candidate.record));
    open_bounds.push_back(key_at(at));
    if (fix) open_bounds.fix_from(at);
    for (int l = 0; l < in.species_count; ++l) {
      const int p = candidate.record.protein[l];
      ++protein_parts[l][p].open_holders;
      int& first = open_first[l][p];
      open_links[l][candidate.vertex] = Links{first, -1};
      if (first >= 0) open_links[l][first].previous = candidate.vertex;
      first = candidate.vertex;
    }
  } else {
    at = -2 - static_cast<int>(others.size());
    others.push_back(candidate);
  }
}

// Takes candidate v out of its list (the last of the list takes its place).
GrowthState::Candidate GrowthState::take_out(int v) {
  const int at = vertices[v].candidate_at;
  Candidate taken;
  if (at >= 0) {
    taken = open[at];
    for (int l = 0; l < in.species_count; ++l) {
      const int p = taken.record.protein[l];
      --protein_parts[l][p].open_holders;
      const Links links = open_links[l][v];
      if (links.previous >= 0) {
        open_links[l][links.previous].next = links.next;
      } else {
        open_first[l][p] = links.next;
      }
      if (links.next >= 0) open_links[l][links.next].previous = links.previous;
    }
    open[at] = open.back();
    vertices[open.back().vertex].candidate_at = at;
    open.pop_back();
    open_deferred[at] = open_deferred.back();
    open_deferred.pop_back();
    open_bounds.remove(at);
  } else {
    const int position = -2 - at;
    taken = others[position];
    others[position] = others.back();
    vertices[others.back().vertex].candidate_at = at;
    others.pop_back();
  }
  for (int l = 0; l < in.species_count; ++l) --protein_parts[l][taken.record.protein[l]].candidate_holders;
  vertices[v].candidate_at = -1;
  return taken;
}

// Moves candidate v to the list it belongs to now, if that has changed.
void GrowthState::replace(int v) {
  const int at = vertices[v].candidate_at;
  if (at == -1) return;
  const Candidate& candidate = at >= 0 ? open[at] : others[-2 - at];
  if (is_open(candidate) == (at >= 0)) return;
  place(take_out(v), true);
}

// Protein p of species l has its first holder among the members: its open
// holders are open no longer.
void GrowthState::close_holders(int p, int l) {
  for (int x; (x = open_first[l][p]) >= 0;) replace(x);
}

// Protein p of species l has no holder among the members any more: its
// holders among the candidates may be open again. Only candidates move, and
// none comes or goes here: the walk stops once all of them are looked at.
void GrowthState::reopen_holders(int p, int l) {
  int left = protein_parts[l][p].candidate_holders;
  const std::span<const int> holders = tables.holders[l].of(p);
  for (auto x = holders.begin(); left > 0 && x != holders.end(); ++x) {
    if (vertices[*x].candidate_at == -1) continue;
    replace(*x);
    --left;
  }
}

void GrowthState::add_candidate(int x, bool fix) {
  const Candidate candidate{x, tables.vertices[x]};
  for (int l = 0; l < in.species_count; ++l) use_class(candidate.record.degree_class[l], l);
  place(candidate, fix);
}

void GrowthState::remove_candidate(int v) {
  if (vertices[v].candidate_at == -1) return;
  const Candidate gone = take_out(v);
  for (int l = 0; l < in.species_count; ++l) release_class(gone.record.degree_class[l], l);
}

// Protein q's part of species l changed: so did the keys of the open
// candidates holding it, set by the next step (set_stale_keys).
void GrowthState::rekey_holders(int q, int l) {
  ProteinPart& part = protein_parts[l][q];
  if (part.open_holders == 0 || part.stale) return;
  part.stale = true;
  stale[l].push_back(q);
}

// The stale parts' bounds are found first, once each, and then the keys of
// their open holders. When those keys are many against the open candidates,
// they are assigned first and the tree's ranges set once above the lowest of
// them, rather than a walk to the top for each.
void GrowthState::set_stale_keys() {
  int keys = 0;
  for (int l = 0; l < in.species_count; ++l) {
    for (int q : stale[l]) {
      keys += protein_parts[l][q].open_holders;
      refresh_upper(q, l);
    }
  }
  const bool batch = keys * kBatchKeys >= open_bounds.size();
  int lowest = open_bounds.size();
  for (int l = 0; l < in.species_count; ++l) {
    for (int q : stale[l]) {
      protein_parts[l][q].stale = false;
      for (int x = open_first[l][q]; x >= 0; x = open_links[l][x].next) {
        const int at = vertices[x].candidate_at;
        if (batch) {
          open_bounds.assign(at, key_at(at));
          lowest = std::min(lowest, at);
        } else {
          open_bounds.set(at, key_at(at));
        }
      }
    }
    stale[l].clear();
  }
  if (batch) open_bounds.fix_from(lowest);
}

// Moves the parts as member v joins (sign +1) or leaves (sign -1), once its
// membership is set: in every species, the part of every active class by the
// unlisted weight of that class with v's class, and, by walking the list of
// v's protein, the part of each protein listed with it by their weight's
// difference from the unlisted weight; a protein's weight with itself is 0,
// so its own part moves by the negated unlisted weight of its class with
// itself.
void GrowthState::move_parts(int v, int sign, bool lists) {
  const VertexRecord& record = tables.vertices[v];
  for (int l = 0; l < in.species_count; ++l) {
    const int p = record.protein[l];
    const int own_class = record.degree_class[l];
    const int with_v = present_of(p, l) + (sign > 0 ? 0 : 1);
    for (int c : active[l]) move_share(class_parts[l][c].part, tables.weights.unlisted(c, own_class, l), sign, with_v);
    const double itself = 0.0 - tables.weights.unlisted(own_class, own_class, l);
    if (itself != 0.0) {
      move_share(touch_protein(p, l), itself, sign, with_v);
      rekey_holders(p, l);
    }
    if (!lists) continue;
    for (const PairWeights::Listed& listed : tables.weights.listed_with(p, l)) {
      if (listed.difference == 0.0) continue;
      move_share(touch_protein(listed.protein, l), listed.difference, sign, with_v);
      rekey_holders(listed.protein, l);
    }
  }
}

// v becomes a member with the mark, or no member (kOutside): the member
// list, the counts of the proteins' holders and the size follow.
void GrowthState::set_membership(int v, Mark mark) {
  const int sign = mark != kOutside ? +1 : -1;
  vertices[v].mark = mark;
  if (sign > 0) {
    members.insert(std::lower_bound(members.begin(), members.end(), v), v);
  } else {
    members.erase(std::lower_bound(members.begin(), members.end(), v));
  }
  for (int l = 0; l < in.species_count; ++l) protein_parts[l][tables.vertices[v].protein[l]].present += sign;
  size += sign;
}

// Member v's neighbours as v joins (sign +1: those that were no candidates
// become candidates) or leaves (sign -1: those no other member lists go).
void GrowthState::follow_neighbours(int v, int sign) {
  const int first_new = open_bounds.size();
  const int* list = in.graph.neighbours(v);
  for (int k = 0; k < in.graph.degree(v); ++k) {
    const int x = list[k];
    VertexState& state = vertices[x];
    state.adjacent += sign;
    if (sign > 0 && state.adjacent == 1 && within_two_hops(x) && !is_member(x) && state.candidate_at == -1) {
      add_candidate(x);
    } else if (sign < 0 && state.adjacent == 0 && !is_member(x) && !deferred_lists(x)) {
      remove_candidate(x);
    }
  }
  if (sign > 0) open_bounds.fix_from(first_new);
}

// The deferred hub's neighbours holding protein q of species l that its
// table held become candidates of their own: q is now held by a member or its
// part was touched.
void GrowthState::take_from_hub(int q, int l) {
  for (int x : tables.holders[l].of(q)) {
    const VertexState& state = vertices[x];
    if (state.candidate_at == -1 && state.mark == kOutside && deferred_lists(x)) add_candidate(x, true);
  }
}

// Hub member d (just joined, its proteins held by no other member, its
// neighbours within two hops) is deferred: its neighbours are counted by
// class, its share joins the open candidates' keys, and its neighbours that
// do not qualify for its table (sharing a protein with a member, or holding
// a touched protein) become candidates of their own.
void GrowthState::defer_hub(int d) {
  deferred = d;
  const HubTable& hub = *tables.hub(d);
  for (int l = 0; l < in.species_count; ++l) {
    for (const HubTable::ClassCount& counted : hub.classes[l]) use_class(counted.degree_class, l, counted.count);
  }
  rekey_open();
  for (int i : members) {
    for (int l = 0; l < in.species_count; ++l) take_from_hub(tables.vertices[i].protein[l], l);
  }
  for (int l = 0; l < in.species_count; ++l) {
    for (std::size_t k = 0; k < touched[l].size(); ++k) take_from_hub(touched[l][k], l);
  }
}

// The deferred hub becomes a member like any other: its lists move the
// protein parts, its neighbours are counted and become candidates.
void GrowthState::undefer_hub() {
  const int d = deferred;
  const VertexRecord& record = tables.vertices[d];
  for (int l = 0; l < in.species_count; ++l) {
    const int with_d = present_of(record.protein[l], l);
    for (const PairWeights::Listed& listed : tables.weights.listed_with(record.protein[l], l)) {
      if (listed.difference != 0.0) move_share(touch_protein(listed.protein, l), listed.difference, +1, with_d);
    }
  }
  deferred = -1;
  follow_neighbours(d, +1);
  rekey_open();
  const HubTable& hub = *tables.hub(d);
  for (int l = 0; l < in.species_count; ++l) {
    for (const HubTable::ClassCount& counted : hub.classes[l]) release_class(counted.degree_class, l, counted.count);
  }
}

// A join and a leave take the same steps, in an order that keeps the
// parts to follow as few: a leaving member's neighbours that no other member
// lists go first, a joining member's neighbours come last. A hub near the
// root is deferred as it joins, when no other hub is and no other member
// holds its proteins.
void GrowthState::join(int v, Mark mark) {
  const VertexRecord& record = tables.vertices[v];
  if (deferred >= 0) {
    const VertexRecord& hub = tables.vertices[deferred];
    bool shares = false;
    for (int l = 0; l < in.species_count; ++l) shares = shares || record.protein[l] == hub.protein[l];
    if (shares) undefer_hub();
  }
  set_membership(v, mark);
  // A seed is no candidate; a grown member is one of the others.
  if (mark == kSeed) {
    remove_candidate(v);
  } else if (vertices[v].candidate_at == -1) {
    add_candidate(v, true);  // a neighbour the deferred hub's table held
  } else {
    replace(v);
  }
  for (int l = 0; l < in.species_count; ++l) {
    if (present_of(record.protein[l], l) == 1) close_holders(record.protein[l], l);
  }
  bool defer = deferred < 0 && tables.hub(v) != nullptr && std::binary_search(hop1.begin(), hop1.end(), v);
  for (int l = 0; l < in.species_count && defer; ++l) defer = present_of(record.protein[l], l) == 1;
  move_parts(v, +1, !defer);
  if (defer) {
    defer_hub(v);
    return;
  }
  if (deferred >= 0) {
    // The hub's neighbours that now share v's proteins or hold a protein
    // that v's lists touched leave its table.
    for (int l = 0; l < in.species_count; ++l) {
      take_from_hub(record.protein[l], l);
      for (const PairWeights::Listed& listed : tables.weights.listed_with(record.protein[l], l)) {
        if (listed.difference != 0.0) take_from_hub(listed.protein, l);
      }
    }
  }
  follow_neighbours(v, +1);
}

void GrowthState::leave(int v) {
  if (v == deferred) undefer_hub();
  follow_neighbours(v, -1);
  set_membership(v, kOutside);
  // It stays a candidate while a member lists it.
  if (vertices[v].adjacent == 0 && !deferred_lists(v)) {
    remove_candidate(v);
  } else {
    replace(v);
  }
  const VertexRecord& record = tables.vertices[v];
  for (int l = 0; l < in.species_count; ++l) {
    if (present_of(record.protein[l], l) == 0) reopen_holders(record.protein[l], l);
  }
  move_parts(v, -1);
}

void GrowthState::leave_all() {
  for (int v : members) {
    vertices[v].mark = kOutside;
    for (int l = 0; l < in.species_count; ++l) --protein_parts[l][tables.vertices[v].protein[l]].present;
    if (v == deferred) continue;  // its neighbours were not counted
    const int* list = in.graph.neighbours(v);
    for (int k = 0; k < in.graph.degree(v); ++k) --vertices[list[k]].adjacent;
  }
  members.clear();
  size = 0;
  deferred = -1;
  for (const Candidate& gone : open) {
    vertices[gone.vertex].candidate_at = -1;
    for (int l = 0; l < in.species_count; ++l) {
      ProteinPart& part = protein_parts[l][gone.record.protein[l]];
      part.open_holders = part.candidate_holders = 0;
      open_first[l][gone.record.protein[l]] = -1;
    }
  }
  for (const Candidate& gone : others) {
    vertices[gone.vertex].candidate_at = -1;
    for (int l = 0; l < in.species_count; ++l) protein_parts[l][gone.record.protein[l]].candidate_holders = 0;
  }
  open.clear();
  open_deferred.clear();
  open_bounds.clear();
  others.clear();
  for (int l = 0; l < in.species_count; ++l) {
    for (int c : active[l]) class_parts[l][c] = ClassPart{};
    active[l].clear();
    for (int q : touched[l]) {
      ProteinPart& part = protein_parts[l][q];
      static_cast<Accumulator&>(part) = Accumulator{};
      part.touched = part.stale = false;
    }
    touched[l].clear();
    stale[l].clear();
  }
}

// The move of a growth step: the candidate of the largest gain above 0, the
// lowest vertex on ties, as a scan of all candidates in ascending order would
// choose it; -1 when no gain is above 0. The parts bound every candidate's
// gain; only a candidate whose upper bound is above 0 and reaches every lower
// bound can be chosen, and only those candidates' gains are computed. The
// open candidates are looked at in the order of their keys, and only while
// a key and the largest class parts can reach the best lower bound so far.
int GrowthState::choose_move(double& gain_out) {
  set_stale_keys();
  const bool full = size > kMaxComplex - 1;
  double best_lower = -kInfinity;
  possible.clear();
  auto consider = [&](const Candidate& candidate, bool member) {
    double approx = 0.0;
    double magnitude = 0.0;
    double drift = 0.0;
    bool exact_only = false;
    for (int l = 0; l < in.species_count; ++l) {
      const int p = candidate.record.protein[l];
      const ProteinPart& own = protein_parts[l][p];
      const int count = own.present;
      if (member ? count > 1 : count > 0) continue;
      const Accumulator& shared = class_parts[l][candidate.record.degree_class[l]].part;
      approx += own.sum + shared.sum;
      magnitude += own.abs + shared.abs;
      drift += own.drift + shared.drift;
      exact_only = exact_only || own.exact_only || shared.exact_only;
      if (deferred >= 0) {
        // The deferred hub's share: the only holder of its protein.
        const double difference = tables.weights.listed_difference(tables.vertices[deferred].protein[l], p, l);
        approx += difference;
        magnitude += std::fabs(difference);
      }
    }
    if (member) approx = -approx;
    const double error = kSlack * magnitude + 2.0 * drift + kFloor;
    if (exact_only || !std::isfinite(approx) || !std::isfinite(error)) {
      possible.push_back({candidate.vertex, kInfinity});
      return;
    }
    const double upper = approx + error;
    best_lower = std::max(best_lower, approx - error);
    // Bounds only rise: one below the best lower bound so far stays below.
    if (upper > 0.0 && upper >= best_lower) possible.push_back({candidate.vertex, upper});
  };
  for (const Candidate& candidate : others) {
    const bool member = is_member(candidate.vertex);
    if (!member && full) continue;
    consider(candidate, member);
  }
  if (!full) {
    // An open candidate's gain is at most its key plus, per species, the
    // largest part of an active class.
    double classes_upper = kFloor;
    for (int l = 0; l < in.species_count; ++l) {
      double largest = -kInfinity;
      for (int c : active[l]) largest = std::max(largest, part_upper(class_parts[l][c].part));
      classes_upper += largest;
    }
    if (!std::isfinite(classes_upper)) classes_upper = kInfinity;
    open_bounds.visit_large(
        [&](double key) {
          if (key == MaxTree::kNone) return false;
          const double upper = key + classes_upper;
          return upper > 0.0 && upper >= best_lower;
        },
        [&](int position) { consider(open[position], false); });
    if (deferred >= 0) {
      // The deferred hub's neighbours in its table's order, as long as they
      // can reach the best lower bound; those with a place of their own were
      // looked at above.
      for (const HubTable::Entry& entry : tables.hub(deferred)->by_key) {
        const double upper = entry.key + classes_upper;
        if (entry.key == -kInfinity || !(upper > 0.0 && upper >= best_lower)) break;
        const VertexState& state = vertices[entry.vertex];
        if (state.candidate_at != -1 || state.mark != kOutside) continue;
        consider(Candidate{entry.vertex, tables.vertices[entry.vertex]}, false);
      }
    }
  }
  int chosen = -1;
  double chosen_gain = 0;
  for (const Possible& candidate : possible) {
    if (candidate.upper < best_lower) continue;
    const int j = candidate.vertex;
    const double gain = gain_of(j);
    if (gain > chosen_gain || (gain == chosen_gain && chosen >= 0 && j < chosen)) {
      chosen_gain = gain;
      chosen = j;
    }
  }
  gain_out = chosen_gain;
  return chosen;
}

// The root and up to three of its neighbours, chosen greedily: each step takes
// the neighbour of largest positive gain (the lowest on ties) that shares no
// protein with the path.
GrowthState::SeedPath GrowthState::seed_path(int root) {
  SeedPath path;
  path.vertices[0] = root;
  path.length = 1;
  auto count_holders = [&](int v, int sign) {
    for (int l = 0; l < in.species_count; ++l) protein_parts[l][tables.vertices[v].protein[l]].present += sign;
  };
  count_holders(root, +1);
  // A neighbour's gain is summed over the path in its order, one path vertex
  // after the other: each step adds the newest one's terms to the sum of
  // the step before (a neighbour left out once is left out for good, as the
  // path's proteins only grow).
  path_gains.assign(hop1.size(), 0.0);
  while (path.length < 4) {
    int best = -1;
    double best_gain = 0;
    const VertexRecord& newest = tables.vertices[path.vertices[path.length - 1]];
    for (std::size_t at = 0; at < hop1.size(); ++at) {
      const int j = hop1[at];
      if (std::find(path.vertices, path.vertices + path.length, j) != path.vertices + path.length) continue;
      const VertexRecord& record = tables.vertices[j];
      bool shares = false;
      for (int l = 0; l < in.species_count; ++l) shares = shares || present_of(record.protein[l], l) != 0;
      if (shares) continue;
      double& gain = path_gains[at];
      for (int l = 0; l < in.species_count; ++l) {
        gain += tables.weights.weight(record.protein[l], newest.protein[l], l) / present_of(newest.protein[l], l);
      }
      if (gain > best_gain) {
        best_gain = gain;
        best = j;
      }
    }
    if (best < 0) break;
    path.vertices[path.length++] = best;
    count_holders(best, +1);
  }
  for (int k = 0; k < path.length; ++k) count_holders(path.vertices[k], -1);
  return path;
}

// Grows the seed of the path that the subset selects. Returns whether a
// state was kept; the best kept state goes to out, and every kept state's
// score raises best[its size].
bool GrowthState::grow_from_seed(const SeedPath& path, unsigned subset, GrownComplex& out, ScoresBySize& best) {
  for (int position = 0; position < 4; ++position) {
    if ((subset >> position) & 1u) join(path.vertices[position], kSeed);
  }
  double h = score();
  if (h < 0) {
    leave_all();
    return false;
  }
  double t = 0;  // the score of the best state kept so far
  auto may_keep = [&] { return in.simulation || h >= in.thresholds.of_size(size); };
  auto keep = [&]() {
    out.record = SolutionRecord{};
    std::copy(members.begin(), members.end(), out.record.begin());
    out.record[kCountSlot] = static_cast<int>(members.size());
    t = h;
    double& best_of_size = best[size];
    if (h > best_of_size) best_of_size = h;
  };
  if (size >= kMinComplex && h > 0 && may_keep()) keep();

  // The member set after moving j in or out (as it is for j < 0): the
  // members ascending, their count in the count slot, zeros between.
  auto moved_set = [&](int j) {
    SolutionRecord next{};
    int n = 0;
    bool placed = j < 0 || is_member(j);
    for (int i : members) {
      if (!placed && j < i) {
        next[n++] = j;
        placed = true;
      }
      if (i != j) next[n++] = i;
    }
    if (!placed) next[n++] = j;
    next[kCountSlot] = n;
    return next;
  };
  // A growth never returns to a member set it has held: on randomised
  // networks the weight of a pair can depend on its order, and a cycle of
  // moves whose gains are all positive would never end.
  held.clear();
  held.push_back(moved_set(-1));
  while (true) {
    double chosen_gain = 0;
    const int chosen = choose_move(chosen_gain);
    if (chosen < 0) break;
    const SolutionRecord next = moved_set(chosen);
    if (std::find(held.begin(), held.end(), next) != held.end()) break;
    held.push_back(next);
    if (is_member(chosen)) {
      leave(chosen);
    } else {
      join(chosen, kGrown);
    }
    h = h + chosen_gain;
    if (size >= kMinComplex && h > t && may_keep()) keep();
  }
  leave_all();
  out.weight = t;
  return t > 0;
}

GrowthResult GrowthState::from_root(int root) {
  mark_neighbourhood(root);
  GrowthResult result;
  const SeedPath path = seed_path(root);
  if (path.length < 4) return result;
  const std::span<const unsigned> subsets =
      in.species_count == 1 ? std::span(kSeedSubsets).last(1) : std::span(kSeedSubsets);
  for (unsigned subset : subsets) {
    GrownComplex grown;
    if (grow_from_seed(path, subset, grown, result.best)) result.complexes[result.count++] = grown;
  }
  return result;
}

}  // namespace growth_detail

PassTables::PassTables(const GrowthInput& in, const ScoringModel& model, int max_classes, int hub_degree)
    : PassTables(in, PairWeights(model, in.species_count, in.protein_counts, max_classes), hub_degree) {}

PassTables::PassTables(const GrowthInput& in, PairWeights pair_weights, int hub_degree)
    : weights(std::move(pair_weights)), vertices(static_cast<std::size_t>(in.hom.vertex_count)) {
  for (int v = 0; v < in.hom.vertex_count; ++v) {
    VertexRecord& record = vertices[v];
    for (int l = 0; l < in.species_count; ++l) {
      const int p = in.hom.protein(v, l);
      record.protein[l] = static_cast<std::uint16_t>(p);
      record.degree_class[l] = static_cast<std::uint16_t>(weights.class_of(p, l));
    }
  }
  for (int l = 0; l < in.species_count; ++l) {
    holders[l] = KeyIndex(in.protein_counts[l], in.hom.vertex_count, [&](int v, auto emit) { emit(in.hom.protein(v, l)); });
  }
  hub_of.assign(static_cast<std::size_t>(in.hom.vertex_count), -1);
  for (int v = 0; v < in.hom.vertex_count; ++v) {
    const int degree = in.graph.degree(v);
    if (degree < hub_degree || degree == 0) continue;
    hub_of[v] = static_cast<int>(hubs.size());
    HubTable& table = hubs.emplace_back();
    const VertexRecord& hub = vertices[v];
    std::vector<int> counts[kSpeciesSlots];
    for (int l = 0; l < in.species_count; ++l) counts[l].assign(static_cast<std::size_t>(weights.classes(l)), 0);
    table.neighbours.assign((static_cast<std::size_t>(in.hom.vertex_count) + 63) / 64, 0);
    const int* list = in.graph.neighbours(v);
    for (int k = 0; k < degree; ++k) {
      const int x = list[k];
      table.neighbours[x / 64] |= std::uint64_t{1} << (x % 64);
      const VertexRecord& record = vertices[x];
      bool shares = false;
      for (int l = 0; l < in.species_count; ++l) {
        shares = shares || record.protein[l] == hub.protein[l];
        ++counts[l][record.degree_class[l]];
      }
      // A neighbour sharing a protein with the hub is never left to the table.
      table.by_key.push_back({x, shares ? -growth_detail::kInfinity
                                        : growth_detail::hub_key(weights, in.species_count, hub, record)});
    }
    std::sort(table.by_key.begin(), table.by_key.end(), [](const HubTable::Entry& a, const HubTable::Entry& b) {
      return a.key != b.key ? a.key > b.key : a.vertex < b.vertex;
    });
    for (int l = 0; l < in.species_count; ++l) {
      for (int c = 0; c < weights.classes(l); ++c) {
        if (counts[l][c] > 0) table.classes[l].push_back({c, counts[l][c]});
      }
    }
  }
}

Growth::Growth(const GrowthInput& in, const PassTables& tables)
    : state_(std::make_unique<growth_detail::GrowthState>(in, tables)) {}
Growth::~Growth() = default;
Growth::Growth(Growth&&) noexcept = default;
Growth& Growth::operator=(Growth&&) noexcept = default;

GrowthResult Growth::from_root(int root) { return state_->from_root(root); }

}  // namespace pg
