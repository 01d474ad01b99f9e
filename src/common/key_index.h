// Items grouped by key: for every key, the items that hold it, in the order
// the items were enumerated. Built in two passes (count, then fill) over a
// function that lists an item's keys.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace pg {

class KeyIndex {
 public:
  KeyIndex() = default;

  // keys_of(item, emit) calls emit(key) for each key of the item, each key at
  // most once per item, every key in [0, keys). Items are 0 .. items - 1.
  template <class KeysOf>
  KeyIndex(int keys, int items, KeysOf&& keys_of) {
    start_.assign(static_cast<std::size_t>(keys) + 1, 0);
    for (int item = 0; item < items; ++item) {
      keys_of(item, [&](int key) { ++start_[static_cast<std::size_t>(key) + 1]; });
    }
    for (std::size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
    items_.assign(static_cast<std::size_t>(start_.back()), 0);
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (int item = 0; item < items; ++item) {
      keys_of(item, [&](int key) { items_[fill[static_cast<std::size_t>(key)]++] = item; });
    }
  }

  // The items that hold the key, ascending.
  std::span<const int> of(int key) const {
    const auto k = static_cast<std::size_t>(key);
    return {items_.data() + start_[k], items_.data() + start_[k + 1]};
  }

 private:
  std::vector<int> start_;  // per key, its first position in items_
  std::vector<int> items_;
};

}  // namespace pg
