// The run's random stream: the standard 48-bit linear congruential generator
// of POSIX (its recurrence, constants and seeding), held as a value.
#pragma once

#include <cstdint>

namespace pg {

// A source of doubles in [0, 1). The randomisation draws from one; tests
// script their own.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double draw() = 0;
};

// X(n+1) = (0x5DEECE66D X(n) + 0xB) mod 2^48, each draw X / 2^48. Seeding
// with s sets X to the 32 low bits of s followed by 0x330E, so a stream seeded
// with s gives, draw for draw, the doubles of the C library's 48-bit stream
// seeded with s.
class Random48 final : public RandomSource {
 public:
  explicit Random48(std::uint32_t seed = 0) { this->seed(seed); }
  void seed(std::uint32_t seed) { state_ = (static_cast<std::uint64_t>(seed) << 16) | 0x330Eu; }
  double draw() override;

 private:
  std::uint64_t state_ = 0;
};

}  // namespace pg
