// The selected view of a run's complexes: each complex trimmed to its dense
// core, the cores ranked, and kept greedily while they overlap no kept core.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "common/limits.h"

namespace pg {

// One member (alignment vertex) of a complex: its protein in every species
// and its name (the proteins joined by '|'), which breaks ties.
struct CoreMember {
  int vertex = 0;
  std::array<int, kSpeciesSlots> protein{};
  std::string name;
};

// Whether the network of species l lists the pair of proteins a != b.
using ListedPair = std::function<bool(int l, int a, int b)>;

// A set of members and what its density is made of. The density of species_count
// species pools them: the listed pairs among the distinct proteins of every
// species, summed over the species, over the possible pairs of those
// proteins, summed likewise (0 when no pair is possible).
struct Core {
  std::vector<CoreMember> members;                         // by name, byte order
  std::array<std::vector<int>, kSpeciesSlots> proteins;    // distinct, ascending
  std::array<int, kSpeciesSlots> interactions{};           // listed pairs among them
  double density = 0.0;
};

// The fewest members a trimmed core keeps.
constexpr int kMinCoreMembers = 3;

// Trims the members to their dense core: while more than kMinCoreMembers are
// left and the density is below min_density, removes the member with the
// fewest interactions inside (the proteins of the other members its own
// protein is listed with, summed over the species); of several, the one whose
// name sorts last.
Core trim_to_core(std::vector<CoreMember> members, int species_count, const ListedPair& listed, double min_density);

// A reported complex as the selection reads it, in rank order.
struct SelectionComplex {
  double score = 0.0;
  double threshold = 0.0;  // of its size
  std::vector<CoreMember> members;
};

struct SelectionOptions {
  double core_density = 0.0;    // the density a core is trimmed to
  double select_jaccard = 0.0;  // a core is kept when its overlap with every kept one is below this
};

// A selected core and the complex (index into the complexes) it came from.
struct SelectedCore {
  std::size_t complex = 0;
  Core core;
};

// The figure the cores are ranked by, highest first: the complex's score over
// its threshold; +infinity for a threshold of 0 or below.
double selection_figure(const SelectionComplex& complex);

// The indices of the sets kept, in the order given: a set is kept when its
// Jaccard ratio with every set kept before it is below max_jaccard. The sets
// are sorted and hold no repeats.
std::vector<std::size_t> select_greedily(const std::vector<std::vector<int>>& sets, double max_jaccard);

// The selected view: every complex trimmed to its core, the cores ranked by
// selection_figure (ties: the complex listed first) and kept greedily by the
// Jaccard ratio of their proteins, species told apart; best first.
std::vector<SelectedCore> select_cores(const std::vector<SelectionComplex>& complexes, int species_count, const ListedPair& listed,
                                       const SelectionOptions& options);

}  // namespace pg
