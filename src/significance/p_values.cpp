/*
 * Builds per-size null distributions from randomised samples and turns scores into p-values and
 * q-values. null_scores collects and sorts the samples, then has fit_tails choose a tail source
 * for each size, using size_locations to align sizes that borrow. The p-value functions only read
 * the finished NullScores and rely on its ascending order. bh_q_values works on plain p-values and
 * needs none of that state.
 */
#include "significance/p_values.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace pg {

namespace {

// The samples a size needs for a location (as for a threshold).
constexpr std::size_t kLocationSamples = 20;
// The sizes with a location a missing one is extrapolated from.
constexpr int kSlopeSizes = 4;

// The number of samples of the size at or above score.
std::size_t at_least(const std::vector<double>& ascending, double score) {
  // Samples equal to score are counted: for 1, 2, 2, 3 and score 2 the result is 3.
  return static_cast<std::size_t>(ascending.end() - std::lower_bound(ascending.begin(), ascending.end(), score));
}

// The sizes kMinComplex..kMaxComplex meeting `has`, nearest to size first
// (of two as near, the smaller first).
template <class Has>
std::vector<int> nearest_sizes(int size, Has has) {
  std::vector<int> sizes;
  // Starting at distance 1 leaves out size itself, even when it meets `has`.
  for (int distance = 1; distance <= kMaxComplex - kMinComplex; ++distance) {
    for (int other : {size - distance, size + distance}) {
      if (other >= kMinComplex && other <= kMaxComplex && has(other)) sizes.push_back(other);
    }
  }
  return sizes;
}

}  // namespace

NullScores null_scores(const SampleTable& samples) {
  NullScores null;
  if (samples.sample_scores.empty()) return null;
  for (int size = kMinComplex; size <= kMaxComplex; ++size) {
    std::vector<double>& scores = null.by_size[size];
    // The table holds one row per size, starting with size 1: with 1000 columns, size 3 begins at
    // index 2000.
    const std::size_t first = static_cast<std::size_t>(size - 1) * static_cast<std::size_t>(samples.columns());
    for (int column = 0; column < samples.columns(); ++column) {
      const double value = samples.sample_scores[first + static_cast<std::size_t>(column)];
      if (value > 0.0) scores.push_back(value);
    }
    std::sort(scores.begin(), scores.end());
    null.tests_per_pass += static_cast<double>(scores.size());
  }
  null.tests_per_pass /= SampleTable::kPasses;
  fit_tails(null);
  return null;
}

std::array<double, kMaxComplex + 1> size_locations(const NullScores& null) {
  std::array<double, kMaxComplex + 1> location{};
  std::array<bool, kMaxComplex + 1> measured{};
  for (int size = kMinComplex; size <= kMaxComplex; ++size) {
    const std::vector<double>& scores = null.by_size[size];
    const std::size_t n = scores.size();
    if (n < kLocationSamples) continue;
    // With 100 samples this is index 94, which has five samples after it; with the minimum of 20
    // it is index 18, the second largest.
    location[size] = scores[n - 1 - n / kLocationSamples];
    measured[size] = true;
  }
  for (int size = kMinComplex; size <= kMaxComplex; ++size) {
    if (measured[size]) continue;
    // Only measured sizes are consulted, so an extrapolated location never feeds another one and
    // the order of this loop does not matter.
    std::vector<int> near = nearest_sizes(size, [&measured](int other) { return measured[other]; });
    if (near.empty()) continue;
    near.resize(std::min<std::size_t>(near.size(), kSlopeSizes));
    double slope = 0.0;
    if (near.size() >= 2) {
      double mean_size = 0.0;
      double mean_location = 0.0;
      for (int other : near) {
        mean_size += other;
        mean_location += location[other];
      }
      mean_size /= static_cast<double>(near.size());
      mean_location /= static_cast<double>(near.size());
      double covariance = 0.0;
      double variance = 0.0;
      for (int other : near) {
        covariance += (other - mean_size) * (location[other] - mean_location);
        variance += (other - mean_size) * (other - mean_size);
      }
      // The sizes in near are distinct, so two or more give a variance above 0. The clamp keeps a
      // falling trend from being extrapolated.
      slope = std::max(0.0, covariance / variance);
    }
    // If only sizes 5 and 6 are measured, at 10 and 12, the slope is 2 and size 8 gets 12 + 2 * 2
    // = 16.
    location[size] = location[near[0]] + slope * (size - near[0]);
  }
  return location;
}

void fit_tails(NullScores& null) {
  for (int size = kMinComplex; size <= kMaxComplex; ++size) {
    SizeTail& tail = null.tails[size];
    // Clears the result of an earlier call, so that an old model or loan cannot survive a refit.
    tail = SizeTail{};
    const TailSearch search = fit_tail(null.by_size[size]);
    tail.fits = search.fits;
    if (search.found) {
      tail.kind = SizeTail::Kind::kOwn;
      tail.model = search.model;
    }
  }
  const auto location = size_locations(null);
  // The sizes that lend: those with a model; without any, those with a
  // location (at least 20 samples); without any, those with samples. A size
  // that lends keeps its own p-values.
  const bool any_model = std::any_of(null.tails.begin(), null.tails.end(),
                                     [](const SizeTail& t) { return t.kind == SizeTail::Kind::kOwn; });
  const bool any_location = std::any_of(null.by_size.begin(), null.by_size.end(),
                                        [](const std::vector<double>& s) { return s.size() >= kLocationSamples; });
  // The loop below changes only sizes that do not lend, and to kBorrowed, so the answers stay the
  // same while it runs. A lender is therefore never a borrower, and tail_p recurses at most once.
  const auto lends = [&null, any_model, any_location](int size) {
    if (any_model) return null.tails[size].kind == SizeTail::Kind::kOwn;
    return any_location ? null.by_size[size].size() >= kLocationSamples : !null.by_size[size].empty();
  };
  for (int size = kMinComplex; size <= kMaxComplex; ++size) {
    if (lends(size)) continue;
    const std::vector<int> lenders = nearest_sizes(size, lends);
    if (lenders.empty()) continue;
    SizeTail& tail = null.tails[size];
    tail.kind = SizeTail::Kind::kBorrowed;
    tail.from = lenders[0];
    // With locations 12 here and 10 at the lender, the shift is 2 and a score of 15 is looked up
    // as 13.
    tail.shift = location[size] - location[lenders[0]];
  }
}

double empirical_p(const NullScores& null, int size, double score) {
  const std::vector<double>& scores = null.by_size.at(static_cast<std::size_t>(size));
  // The added ones keep the value above 0: with 99 samples, 4 of them reaching the score, it is 5
  // / 100 = 0.05.
  return (1.0 + static_cast<double>(at_least(scores, score))) / (1.0 + static_cast<double>(scores.size()));
}

double tail_p(const NullScores& null, int size, double score) {
  const std::vector<double>& scores = null.by_size.at(static_cast<std::size_t>(size));
  const std::size_t reaching = at_least(scores, score);
  const double empirical = empirical_p(null, size, score);
  const SizeTail& tail = null.tails[static_cast<std::size_t>(size)];
  if (reaching >= static_cast<std::size_t>(kTailCount)) return empirical;
  double p = empirical;
  switch (tail.kind) {
    case SizeTail::Kind::kEmpirical:
      break;
    case SizeTail::Kind::kOwn: {
      const TailModel& model = tail.model;
      double modelled = model.tail_probability(score);
      if (reaching == 0) {
        // Falling from 1 / (samples + 1) at the largest sample, as the model does.
        const double at_largest = model.tail_probability(model.largest);
        // With 999 samples and a model value of 0.004 at the largest, the factor is 0.001 / 0.004
        // = 0.25. The cap at 1 means scaling never raises the modelled value, and a zero at the
        // largest sample skips the division.
        if (at_largest > 0.0) modelled *= std::min(1.0, 1.0 / ((static_cast<double>(scores.size()) + 1.0) * at_largest));
      }
      p = std::min(p, modelled);
      break;
    }
    case SizeTail::Kind::kBorrowed:
      // While any sample still reaches the score, a borrowing size keeps its empirical value.
      if (reaching == 0) p = std::min(p, tail_p(null, tail.from, score - tail.shift));
      break;
  }
  return std::max(p, kLeastP);
}

std::vector<double> bh_q_values(const std::vector<double>& p, double tests) {
  const std::size_t m = p.size();
  const double made = std::max(static_cast<double>(m), tests);
  std::vector<std::size_t> order(m);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&p](std::size_t a, std::size_t b) { return p[a] < p[b]; });
  std::vector<double> q(m);
  // Starting at 1 caps every q-value.
  double least = 1.0;
  // Walks from the largest p-value down, carrying the least value so far, which keeps q from
  // falling as p rises. For 0.01, 0.04, 0.03 and no larger tests, the ranked values are 0.03,
  // 0.045, 0.04, giving q of 0.03, 0.04, 0.04 in input order. Empty input skips the loop.
  for (std::size_t k = m; k-- > 0;) {
    // made / j is at least 1 at every rank: q is never below p.
    const double value = p[order[k]] * (made / static_cast<double>(k + 1));
    least = std::min(least, value);
    q[order[k]] = least;
  }
  return q;
}

}  // namespace pg
