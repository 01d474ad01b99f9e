#include "evaluate/matching.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <utility>

namespace evaluation {

namespace {

struct Neighbour {
  int right;
  double weight;
};

std::vector<std::vector<Neighbour>> left_adjacency(int left_count, const std::vector<MatchEdge>& edges) {
  std::vector<std::vector<Neighbour>> adjacent(static_cast<std::size_t>(left_count));
  for (const MatchEdge& edge : edges) adjacent[edge.left].push_back({edge.right, edge.weight});
  return adjacent;
}

// Kuhn's augmenting path from `left`, depth first; `seen` holds the stamp of
// the right items visited in this search.
bool augment(int left, const std::vector<std::vector<Neighbour>>& adjacent, std::vector<int>& partner_of_left,
             std::vector<int>& partner_of_right, std::vector<int>& seen, int stamp) {
  for (const Neighbour& n : adjacent[left]) {
    int& mark = seen[n.right];
    if (mark == stamp) continue;
    mark = stamp;
    const int other = partner_of_right[n.right];
    if (other < 0 || augment(other, adjacent, partner_of_left, partner_of_right, seen, stamp)) {
      partner_of_left[left] = n.right;
      partner_of_right[n.right] = left;
      return true;
    }
  }
  return false;
}

}  // namespace

Matching maximum_matching(int left_count, int right_count, const std::vector<MatchEdge>& edges) {
  const auto adjacent = left_adjacency(left_count, edges);
  Matching out;
  out.partner_of_left.assign(static_cast<std::size_t>(left_count), -1);
  std::vector<int> partner_of_right(static_cast<std::size_t>(right_count), -1);
  std::vector<int> seen(static_cast<std::size_t>(right_count), -1);
  for (int left = 0; left < left_count; ++left) {
    if (augment(left, adjacent, out.partner_of_left, partner_of_right, seen, left)) ++out.size;
  }
  for (int left = 0; left < left_count; ++left) {
    if (out.partner_of_left[left] >= 0) out.weight += 1.0;
  }
  return out;
}

// The residual graph of a matching has the nodes source, the left items, the
// right items and sink: source -> each free left item (cost 0), left -> right
// for each unmatched edge (cost -weight), right -> left for each matched edge
// (cost +weight), each free right item -> sink (cost 0). A shortest
// source-sink path of negative cost is an augmenting path that raises the
// matching's weight the most; once none has a negative cost, the matching has
// the largest weight (the best weight of k edges is concave in k). Dijkstra
// runs on costs reduced by node potentials, which keep every residual cost
// non-negative.
Matching maximum_weight_matching(int left_count, int right_count, const std::vector<MatchEdge>& edges) {
  const auto adjacent = left_adjacency(left_count, edges);
  const int source = left_count + right_count;
  const int sink = source + 1;
  const auto node_count = static_cast<std::size_t>(sink + 1);
  const auto right_node = [left_count](int right) { return left_count + right; };
  constexpr double kInfinity = std::numeric_limits<double>::infinity();

  Matching out;
  out.partner_of_left.assign(static_cast<std::size_t>(left_count), -1);
  std::vector<int> partner_of_right(static_cast<std::size_t>(right_count), -1);
  std::vector<double> weight_of_right(static_cast<std::size_t>(right_count), 0.0);  // of its matched edge

  // Potentials valid for the empty matching: 0 on source and left items, the
  // cheapest incoming cost on each right item, their minimum on the sink.
  std::vector<double> potential(node_count, 0.0);
  for (const MatchEdge& edge : edges) {
    double& p = potential[right_node(edge.right)];
    p = std::min(p, -edge.weight);
  }
  for (int right = 0; right < right_count; ++right) {
    potential[sink] =
        std::min(potential[sink], potential[right_node(right)]);
  }

  std::vector<double> distance(node_count);
  std::vector<int> previous(node_count);
  std::vector<char> done(node_count);
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
  for (;;) {
    std::fill(distance.begin(), distance.end(), kInfinity);
    std::fill(previous.begin(), previous.end(), -1);
    std::fill(done.begin(), done.end(), 0);
    const auto relax = [&](int from, int to, double cost) {
      const double reduced = std::max(0.0, cost + potential[from] -
                                               potential[to]);
      const double candidate = distance[from] + reduced;
      if (candidate < distance[to]) {
        distance[to] = candidate;
        previous[to] = from;
        queue.emplace(candidate, to);
      }
    };
    distance[source] = 0.0;
    queue.emplace(0.0, source);
    while (!queue.empty()) {
      const auto [d, node] = queue.top();
      queue.pop();
      if (done[node] || d > distance[node]) continue;
      done[node] = 1;
      if (node == sink) break;
      if (node == source) {
        for (int left = 0; left < left_count; ++left) {
          if (out.partner_of_left[left] < 0) relax(source, left, 0.0);
        }
      } else if (node < left_count) {
        const int matched = out.partner_of_left[node];
        for (const Neighbour& n : adjacent[node]) {
          if (n.right != matched) relax(node, right_node(n.right), -n.weight);
        }
      } else {
        const int right = node - left_count;
        const int matched = partner_of_right[right];
        if (matched < 0) {
          relax(node, sink, 0.0);
        } else {
          relax(node, matched, weight_of_right[right]);
        }
      }
    }
    while (!queue.empty()) queue.pop();
    const double to_sink = distance[sink];
    if (to_sink == kInfinity) break;
    // The path's true cost: the reduced distance plus the potentials' difference.
    const double gain = -(to_sink + potential[sink] - potential[source]);
    if (!(gain > 0.0)) break;
    for (std::size_t node = 0; node < node_count; ++node) potential[node] += std::min(distance[node], to_sink);
    // Flip the path: sink <- right <- left <- right <- ... <- left <- source.
    for (int node = previous[sink]; node != source;) {
      const int right = node - left_count;
      const int left = previous[node];
      double weight = 0.0;
      for (const Neighbour& n : adjacent[left]) {
        if (n.right == right) weight = std::max(weight, n.weight);
      }
      out.partner_of_left[left] = right;
      partner_of_right[right] = left;
      weight_of_right[right] = weight;
      node = previous[left];
    }
  }
  for (int left = 0; left < left_count; ++left) {
    const int right = out.partner_of_left[left];
    if (right < 0) continue;
    ++out.size;
    out.weight += weight_of_right[right];
  }
  return out;
}

}  // namespace evaluation
