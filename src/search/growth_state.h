// The growth's working state: what growth.cpp keeps from step to step and
// from root to root. Only the growth and its tests read this header; a
// caller owns a Growth (growth.h) and nothing more.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "search/growth.h"
#include "search/max_tree.h"

namespace pg::growth_detail {

enum Mark : unsigned char { kOutside = 0, kGrown = 1, kSeed = 2 };

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A candidate's gain in an open species l is the sum over the members of
// their shares with it: the unlisted weight of its degree class with each
// member's class (the class part, the same for every candidate of the
// class), plus, for each member whose protein is the candidate's or is
// listed with it, the difference of their weight from that unlisted weight
// (the protein part, the same for every candidate holding the protein).
// Both parts are summed as members join and leave, so that a step need not
// add up every candidate's terms again. The sums are approximate; a step
// computes the gains of the few candidates that can be the best exactly, in
// the order the gain is defined in.
struct Accumulator {
  double sum = 0.0;         // the shares, summed incrementally
  double abs = 0.0;         // their absolute values, summed
  double drift = 0.0;       // bounds the rounding of the two sums
  bool exact_only = false;  // a share was not finite: always compute exactly
};

// The most a part can add to a gain: its sum and the bound of its error;
// infinite where that is not a finite number.
double part_upper(const Accumulator& part);

struct GrowthState {
  GrowthState(const GrowthInput& in, const PassTables& tables);

  GrowthResult from_root(int root);

  // The moves: v joins the members as a seed or a grown member, or a grown
  // member leaves; every member leaves, and the tables are empty again.
  void join(int v, Mark mark);
  void leave(int v);
  void leave_all();
  // The root's neighbourhood, the only vertices a growth looks at.
  void mark_neighbourhood(int root);
  // Sets the keys of the open holders of the proteins whose parts changed.
  void set_stale_keys();

  bool is_member(int v) const { return vertices[v].mark != kOutside; }
  int present_of(int p, int l) const { return protein_parts[l][p].present; }

  const GrowthInput& in;
  const PassTables& tables;

  // hop1: the root and its neighbours, ascending; two_hops: a bit per
  // vertex, set for those within two hops of the root (a few kilobytes, so
  // marking the neighbourhood stays in the first-level cache).
  std::vector<int> hop1;
  std::vector<std::uint64_t> two_hops;
  // While the seed path is chosen: per vertex of hop1, its gain so far.
  std::vector<double> path_gains;

  // What the growth keeps per vertex.
  struct VertexState {
    int adjacent = 0;  // members whose adjacency list holds the vertex
    // Its position in open (0 or more), -2 - its position in others (-2 or
    // less), or -1 when it is no candidate (see below).
    int candidate_at = -1;
    unsigned char mark = kOutside;
  };
  std::vector<VertexState> vertices;
  bool within_two_hops(int v) const { return (two_hops[v / 64] >> (v % 64)) & 1u; }

  std::vector<int> members;  // the vertices with a non-zero mark, ascending
  int size = 0;

  // The vertices a growth step may move: within two hops of the root, not
  // seeds, and members or listed by a member; each with its record. The
  // open ones (not members, and no member holds one of their proteins) are
  // kept by the most their protein parts can add to their gain, so that a
  // step finds those that may be the best without looking at the others.
  // The others are the grown members and the candidates that share a
  // protein with a member.
  struct Candidate {
    int vertex = 0;
    VertexRecord record;
  };
  std::vector<Candidate> open;
  MaxTree open_bounds;  // per position in open: its key
  std::vector<Candidate> others;

  // A hub member whose neighbours and lists are left alone (-1: none): what
  // it adds to a candidate's gain is found per candidate, and its neighbours
  // that are no candidates of their own (no other member lists them, no
  // member shares or touched their proteins) are found in its table
  // (HubTable). Per open candidate, what the hub adds to its key.
  int deferred = -1;
  std::vector<double> open_deferred;
  // Per species, the open candidates holding each protein, linked through
  // the vertices: open_first per protein (-1: none), open_links per vertex.
  struct Links {
    int next = -1;
    int previous = -1;
  };
  std::vector<int> open_first[kSpeciesSlots];
  std::vector<Links> open_links[kSpeciesSlots];

  // Per protein: its protein part, with what else the growth keeps per
  // protein beside it.
  struct ProteinPart : Accumulator {
    std::uint16_t open_holders = 0;       // open candidates holding the protein
    std::uint16_t candidate_holders = 0;  // candidates (open or not) holding it
    std::uint8_t present = 0;             // members holding the protein
    bool touched = false;                 // the part was changed in this growth (listed in touched)
    bool stale = false;                   // its open holders' keys wait for the next step (listed in stale)
  };
  std::vector<ProteinPart> protein_parts[kSpeciesSlots];
  // Per protein: part_upper of its part, as its open holders' keys take it:
  // set as a holder opens and whenever the keys of its holders are set.
  std::vector<double> part_uppers[kSpeciesSlots];
  std::vector<int> touched[kSpeciesSlots];
  // The proteins whose parts changed since the open candidates' keys were
  // last set: a step sets the keys of their open holders once.
  std::vector<int> stale[kSpeciesSlots];
  // Per degree class: its class part, kept for the classes of the current
  // candidates (the active ones) only.
  struct ClassPart {
    Accumulator part;
    int users = 0;  // candidates of the class
    int at = -1;    // position among the active classes
  };
  std::vector<ClassPart> class_parts[kSpeciesSlots];
  std::vector<int> active[kSpeciesSlots];

  // During a step: the candidates whose gain may be the best, with the most
  // their gain can be.
  struct Possible {
    int vertex;
    double upper;
  };
  std::vector<Possible> possible;
  // The member sets held since the seed, each as its members and count.
  std::vector<SolutionRecord> held;

  // Whether a candidate is open (see above).
  bool is_open(const Candidate& candidate) const;

 private:
  struct SeedPath {
    int vertices[4] = {-1, -1, -1, -1};
    int length = 0;
  };

  double gain_of(int j) const;
  double score() const;
  SeedPath seed_path(int root);
  bool grow_from_seed(const SeedPath& path, unsigned subset, GrownComplex& out, ScoresBySize& best);
  int choose_move(double& gain_out);

  void set_membership(int v, Mark mark);
  void follow_neighbours(int v, int sign);
  void move_parts(int v, int sign, bool lists = true);
  ProteinPart& touch_protein(int q, int l);
  void rekey_holders(int q, int l);
  void use_class(int c, int l, int count = 1);
  void release_class(int c, int l, int count = 1);
  double open_key(const VertexRecord& record) const;
  void refresh_upper(int p, int l);
  double deferred_share(const VertexRecord& record) const;
  double key_at(int at) const;
  void rekey_open();
  bool deferred_lists(int v) const;
  void defer_hub(int hub);
  void undefer_hub();
  void take_from_hub(int q, int l);
  void place(const Candidate& candidate, bool fix);
  Candidate take_out(int v);
  void replace(int v);
  void close_holders(int p, int l);
  void reopen_holders(int p, int l);
  void add_candidate(int x, bool fix = false);
  void remove_candidate(int v);
};

}  // namespace pg::growth_detail
