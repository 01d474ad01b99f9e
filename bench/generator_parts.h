// What the input generators share: their random stream and samplers (the same
// numbers on every platform: splitmix64 + xoshiro256**, integer decisions,
// power-law weights cut to multiples of 2^-24), a species' interaction list,
// and confidences in thousandths.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pgbench {

inline std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// xoshiro256**, seeded through splitmix64; one stream per purpose so that a
// part of the input does not shift when another part changes size.
class Rng {
 public:
  Rng(std::uint64_t seed, std::uint64_t purpose) {
    std::uint64_t state = seed ^ (purpose * 0xd1342543de82ef95ULL);
    for (auto& word : s_) word = splitmix64(state);
  }

  std::uint64_t next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

  // Uniform in [0, n), unbiased; n > 0.
  std::uint64_t below(std::uint64_t n) {
    const std::uint64_t threshold = (0 - n) % n;  // 2^64 mod n
    for (;;) {
      const std::uint64_t r = next();
      if (r >= threshold) return r % n;
    }
  }

  int below_int(long long n) { return static_cast<int>(below(static_cast<std::uint64_t>(n))); }
  bool chance(int permille) { return below(1000) < static_cast<std::uint64_t>(permille); }

  template <class T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[below(i)]);
  }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
};

// Samples indices by integer weights.
class WeightedSampler {
 public:
  explicit WeightedSampler(const std::vector<std::uint64_t>& weights) {
    cumulative_.reserve(weights.size());
    std::uint64_t total = 0;
    for (auto w : weights) cumulative_.push_back(total += w);
  }
  int sample(Rng& rng) const {
    const std::uint64_t r = rng.below(cumulative_.back());
    return static_cast<int>(std::upper_bound(cumulative_.begin(), cumulative_.end(), r) - cumulative_.begin());
  }

 private:
  std::vector<std::uint64_t> cumulative_;
};

// Integer weights of a power law: floor(2^24 * (i + shift)^-exponent) + 1. The
// rounding to a coarse integer makes the sampling independent of the last bits
// of pow, which differ between C libraries: a weight could only change if pow's
// result lay within its error of a multiple of 2^-24.
inline std::vector<std::uint64_t> power_weights(int count, double shift, double exponent) {
  std::vector<std::uint64_t> weights(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double w = std::ldexp(std::pow(static_cast<double>(i) + shift, -exponent), 24);
    weights[i] = static_cast<std::uint64_t>(w) + 1;
  }
  return weights;
}

inline std::uint64_t pair_key(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

inline std::uint64_t ordered_key(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

struct Edge {
  int a;
  int b;
  int milli;  // confidence in thousandths, 1..1000
};

// One species' interaction list without duplicates or self-interactions.
class EdgeSet {
 public:
  explicit EdgeSet(int proteins) : degree_(static_cast<std::size_t>(proteins), 0) {}
  bool add(int a, int b, int milli) {
    if (a == b || !keys_.insert(pair_key(a, b)).second) return false;
    edges_.push_back(Edge{a, b, milli});
    ++degree_[a];
    ++degree_[b];
    return true;
  }
  std::vector<Edge>& edges() { return edges_; }
  long long size() const { return static_cast<long long>(edges_.size()); }
  int degree(int p) const { return degree_[p]; }

 private:
  std::unordered_set<std::uint64_t> keys_;
  std::vector<Edge> edges_;
  std::vector<int> degree_;
};

// A confidence spread evenly over the five weight bins (0,0.2] ... (0.8,1].
inline int any_confidence(Rng& rng) { return rng.below_int(5) * 200 + 1 + rng.below_int(200); }
// A confidence of the two upper bins, for the planted complexes.
inline int high_confidence(Rng& rng) { return 601 + rng.below_int(400); }

inline std::string confidence_text(int milli) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%03d", milli / 1000, milli % 1000);
  return text;
}

}  // namespace pgbench
