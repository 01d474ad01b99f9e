#include "common/vertices.h"

#include <algorithm>
#include <functional>

namespace pg {

namespace {

std::uint32_t name_hash(const std::string& name) {
  std::uint32_t h = 0;
  for (char c : name) {
    h = 5u * h + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  }
  return h;
}

}  // namespace

std::uint32_t TupleHash::operator()(const VertexTuple& h) const {
  return name_hash(h.names[0]) + name_hash(h.names[1]) + name_hash(h.names[2]);
}

bool TupleEqual::operator()(const VertexTuple& a, const VertexTuple& b) const {
  return a.names[0] == b.names[0] && a.names[1] == b.names[1] && a.names[2] == b.names[2];
}

std::size_t TupleBucketHash::operator()(const VertexTuple& h) const {
  // The tuple hash is a plain sum and gives equal values to many tuples of
  // systematic names (A000123|B000456 and A000456|B000123), so the bucket hash
  // mixes it with a strong hash of each name, position by position.
  std::uint64_t x = TupleHash()(h);
  for (const std::string& name : h.names) {
    x ^= std::hash<std::string>()(name) + 0x9e3779b97f4a7c15ull + (x << 6) + (x >> 2);
  }
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return static_cast<std::size_t>(x ^ (x >> 31));
}

int TupleIndex::find(const VertexTuple& h, const std::vector<VertexTuple>& homologs) const {
  if (slots_.empty()) return -1;
  const std::size_t hash = TupleBucketHash()(h);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.index < 0) return -1;
    if (slot.hash == hash && TupleEqual()(homologs[slot.index], h)) return slot.index;
  }
}

void TupleIndex::insert(int index, const std::vector<VertexTuple>& homologs) {
  if (2 * (used_ + 1) > static_cast<int>(slots_.size())) grow();
  const std::size_t hash = TupleBucketHash()(homologs[index]);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at].index >= 0) at = (at + 1) & mask;
  slots_[at] = Slot{hash, index};
  ++used_;
}

void TupleIndex::grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
  used_ = 0;
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.index < 0) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].index >= 0) at = (at + 1) & mask;
    slots_[at] = slot;
    ++used_;
  }
}

void TupleIndex::clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  used_ = 0;
}

}  // namespace pg
