// One-to-one matchings between two sets (predicted complexes and reference
// complexes): the largest one, and the one of the largest total weight. Both
// are exact; the graphs are sparse (a pair is an edge only when the two
// complexes share proteins).
#pragma once

#include <vector>

namespace evaluation {

// An edge between left item `left` and right item `right`.
struct MatchEdge {
  int left = 0;
  int right = 0;
  double weight = 1.0;  // used by the weighted matching only; must be > 0
};

// A matching: for every left item its right partner, or -1.
struct Matching {
  std::vector<int> partner_of_left;
  int size = 0;
  double weight = 0.0;  // the sum of the matched edges' weights
};

// A matching with the largest number of edges (augmenting paths from every
// left item in turn).
Matching maximum_matching(int left_count, int right_count, const std::vector<MatchEdge>& edges);

// A matching with the largest sum of edge weights (not necessarily the most
// edges): shortest augmenting paths on reduced costs, each raising the
// weight by as much as any path can, until none raises it. Exact up to the
// rounding of the weights' sums.
Matching maximum_weight_matching(int left_count, int right_count, const std::vector<MatchEdge>& edges);

}  // namespace evaluation
