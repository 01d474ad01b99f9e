// Values at dense positions 0 .. size - 1, with the largest value of every
// range of positions that a node of a complete binary tree covers: a value
// changes in log(capacity) steps, and the positions of large values are
// found without looking at the others.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace pg {

class MaxTree {
 public:
  static constexpr double kNone = -std::numeric_limits<double>::infinity();  // an empty position

  int size() const { return size_; }
  double at(int position) const { return node_[leaf(position)]; }

  // Appends a value; the ranges above it are set by fix_from.
  void push_back(double value) {
    if (size_ == capacity_) grow();
    node_[leaf(size_++)] = value;
  }

  // Sets the ranges above the positions from first on.
  void fix_from(int first) {
    if (first >= size_) return;
    std::size_t low = leaf(first) / 2;
    std::size_t high = leaf(size_ - 1) / 2;
    for (; low >= 1; low /= 2, high /= 2) {
      for (std::size_t node = low; node <= high; ++node) node_[node] = std::max(node_[2 * node], node_[2 * node + 1]);
    }
  }

  // Sets the value at a position in use; the ranges above it are set by
  // fix_from (cheaper than set when many positions change at once).
  void assign(int position, double value) { node_[leaf(position)] = value; }

  void set(int position, double value) {
    std::size_t node = leaf(position);
    node_[node] = value;
    for (node /= 2; node >= 1; node /= 2) {
      const double larger = std::max(node_[2 * node], node_[2 * node + 1]);
      if (node_[node] == larger) break;
      node_[node] = larger;
    }
  }

  // The last value moves to `position`, which it replaces; size - 1.
  void remove(int position) {
    const int last = size_ - 1;
    if (position != last) set(position, node_[leaf(last)]);
    set(last, kNone);
    size_ = last;
  }

  // Empties the positions in use.
  void clear() {
    if (size_ == 0) return;
    const int used = size_;
    for (int position = 0; position < used; ++position) node_[leaf(position)] = kNone;
    fix_from(0);
    size_ = 0;
  }

  // Calls visit(position) for the positions whose value `keep` accepts,
  // larger values first within each range, skipping every range whose
  // largest value `keep` refuses. keep must refuse kNone, and refuse a
  // value whenever it refuses a larger one; it may refuse more as visit
  // goes on.
  template <class Keep, class Visit>
  void visit_large(Keep&& keep, Visit&& visit) const {
    if (size_ == 0) return;
    std::size_t stack[64];
    int depth = 0;
    stack[depth++] = 1;
    while (depth > 0) {
      const std::size_t node = stack[--depth];
      if (!keep(node_[node])) continue;
      if (node >= static_cast<std::size_t>(capacity_)) {
        visit(static_cast<int>(node - static_cast<std::size_t>(capacity_)));
        continue;
      }
      const std::size_t left = 2 * node;
      const bool left_larger = node_[left] >= node_[left + 1];
      stack[depth++] = left_larger ? left + 1 : left;
      stack[depth++] = left_larger ? left : left + 1;
    }
  }

 private:
  std::size_t leaf(int position) const { return static_cast<std::size_t>(capacity_) + static_cast<std::size_t>(position); }

  void grow() {
    const int old_capacity = capacity_;
    capacity_ = std::max(64, 2 * capacity_);
    std::vector<double> grown(2 * static_cast<std::size_t>(capacity_), kNone);
    for (int position = 0; position < size_; ++position) {
      grown[leaf(position)] = node_[static_cast<std::size_t>(old_capacity) + static_cast<std::size_t>(position)];
    }
    node_.swap(grown);
    fix_from(0);
  }

  int capacity_ = 0;
  int size_ = 0;
  std::vector<double> node_;  // node 1 covers every position; node k covers what 2k and 2k + 1 cover
};

}  // namespace pg
