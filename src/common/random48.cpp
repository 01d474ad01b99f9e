#include "common/random48.h"

namespace pg {

double Random48::draw() {
  constexpr std::uint64_t kMultiplier = 0x5DEECE66Dull;
  constexpr std::uint64_t kIncrement = 0xBull;
  constexpr std::uint64_t kMask = (std::uint64_t{1} << 48) - 1;
  state_ = (kMultiplier * state_ + kIncrement) & kMask;
  // A 48-bit integer times 2^-48 is exact in a double.
  return static_cast<double>(state_) * 0x1p-48;
}

}  // namespace pg
