// The p-values of complex scores against the randomised passes' samples:
// the empirical value, and the value refined in the tail by a generalized
// Pareto distribution; Benjamini-Hochberg q-values.
#pragma once

#include <array>
#include <limits>
#include <vector>

#include "common/limits.h"
#include "common/significance_data.h"
#include "significance/tail_fit.h"

namespace pg {

// Where a size's p-values in the tail come from.
struct SizeTail {
  enum class Kind {
    kEmpirical,  // no tail model: the empirical value throughout
    kOwn,        // a GPD fitted to the size's own samples
    kBorrowed,   // beyond the size's samples, another size's p-values at the score shifted
  };
  Kind kind = Kind::kEmpirical;
  TailModel model;   // kOwn
  int from = 0;      // kBorrowed: the size lent from
  double shift = 0;  // kBorrowed: taken off the score before it is looked up in size `from`
  int fits = 0;      // the GPD fits tried on the size's samples
};

// The null distribution of each size: the samples of the sample table above
// 0.0 (each a root of a randomised pass whose growth kept a state of that
// size with a positive score), ascending. Cells left at 0.0 (roots that never
// reached the size with a positive score, or were never grown) are no sample:
// the same samples the thresholds are learned from. With them, the tail of
// each size (fit_tails).
struct NullScores {
  std::array<std::vector<double>, kMaxComplex + 1> by_size;
  std::array<SizeTail, kMaxComplex + 1> tails;
  // The tests one search pass makes: the root and size pairs that reached the
  // size with a positive score, counted in the randomised passes (all their
  // samples, over the number of passes). The q-values count them all, not
  // only the complexes that passed a threshold.
  double tests_per_pass = 0.0;
};

NullScores null_scores(const SampleTable& samples);

// Sets null.tails from null.by_size (ascending). A size gets its own tail
// model when fit_tail finds one (at least 4 x kFewestExceedances samples, a
// fit that passes its test). Every other size borrows from the nearest size
// that lends (the smaller of two as near), the score shifted by the
// difference of their locations (size_locations). The sizes that lend are
// those with a model; without any, those with a location (at least 20
// samples); without any, those with samples. A size that lends, or that
// finds none to borrow from, keeps the empirical value.
void fit_tails(NullScores& null);

// Each size's location: the top 5% point of its samples (the value at
// descending index samples / 20, as the thresholds are learned) when it has
// at least 20; else the location of the nearest size that has one, moved by
// the least-squares slope (never below 0) of the locations of the (at most)
// four sizes with one nearest to it, times the distance. All 0 without any.
std::array<double, kMaxComplex + 1> size_locations(const NullScores& null);

// (1 + the samples of the size that are >= score) / (1 + the samples of the
// size); 1 for a size without samples.
double empirical_p(const NullScores& null, int size, double score);

// Below this many samples at or above the score, the p-value comes from the
// tail.
inline constexpr int kTailCount = 10;

// The p-value: empirical_p where at least kTailCount samples of the size
// reach the score. Below that, with the size's own tail model, the model's
// tail probability (TailModel::tail_probability) when smaller than the
// empirical value; beyond the largest sample, that probability times
// min(1, 1 / ((samples + 1) x its value at the largest sample)), so that it
// falls from 1 / (samples + 1) there. A size that borrows takes, beyond its
// largest sample (or for any score when it has none), the lending size's
// p-value at the score minus the shift when smaller than its empirical value.
// Never below kLeastP; non-increasing in the score within a size.
double tail_p(const NullScores& null, int size, double score);

// The least p-value given: the least positive normal double, which only a
// tail probability that underflows would go below.
inline constexpr double kLeastP = std::numeric_limits<double>::min();

// Benjamini-Hochberg q-values of the p-values, in their order: q of the k-th
// smallest is the least of m * p(j) / j over j >= k, at most 1, m being the
// number of tests made: the number of values, or `tests` when larger (the
// values given are then the smallest p-values of that many tests, ranked
// among themselves). Equal p-values get equal q-values.
std::vector<double> bh_q_values(const std::vector<double>& p, double tests = 0.0);

}  // namespace pg
