// Unit tests of the tail model of the p-values: the generalized Pareto
// distribution, its fit and test, the choice of the exceedances, and the
// p-values it gives, with the rule for sizes with few or no samples.
#include <gsl/gsl_rng.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "gpd_sample.h"
#include "significance/p_values.h"
#include "significance/tail_fit.h"

namespace {

struct RngDeleter {
  void operator()(gsl_rng* r) const { gsl_rng_free(r); }
};
using Rng = std::unique_ptr<gsl_rng, RngDeleter>;

Rng rng_seeded(unsigned long seed) {
  Rng rng(gsl_rng_alloc(gsl_rng_mt19937));
  gsl_rng_set(rng.get(), seed);
  return rng;
}

// n draws of base + a GPD, ascending.
std::vector<double> ascending_sample(unsigned long seed, const pg::Gpd& gpd, int n, double base = 0.0) {
  const Rng rng = rng_seeded(seed);
  std::vector<double> x = pgtest::gpd_sample(rng.get(), gpd, n);
  for (double& v : x) v += base;
  std::sort(x.begin(), x.end());
  return x;
}

TEST(GpdTail, SurvivalByHand) {
  struct Case {
    pg::Gpd gpd;
    double y;
    double survival;
  } cases[] = {
      {{2.0, 0.5}, 2.0, 1.0 / (1.5 * 1.5)},          // (1 + 0.5 * 2 / 2)^-2
      {{2.0, 0.0}, 2.0, std::exp(-1.0)},             // the exponential
      {{2.0, 1e-13}, 2.0, std::exp(-1.0)},           // taken as the exponential
      {{2.0, -0.5}, 2.0, 0.25},                      // (1 - 0.5)^2: a bounded tail
      {{2.0, -0.5}, 4.0, 0.0},                       // its end, scale / -shape
      {{2.0, -0.5}, 9.0, 0.0},                       // beyond it
      {{1.0, 1.0}, 3.0, 0.25},                       // (1 + 3)^-1
      {{3.0, 0.0}, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(pg::gpd_survival(c.gpd, c.y), c.survival, 1e-14) << c.gpd.scale << " " << c.gpd.shape << " " << c.y;
  }
  // A small shape is close to the exponential, from both sides.
  EXPECT_NEAR(pg::gpd_survival({2.0, 1e-7}, 2.0), std::exp(-1.0), 1e-7);
  EXPECT_NEAR(pg::gpd_survival({2.0, -1e-7}, 2.0), std::exp(-1.0), 1e-7);
  // The likelihood: an excess beyond a bounded tail's end is impossible.
  EXPECT_TRUE(std::isinf(pg::gpd_negative_log_likelihood({2.0, -0.5}, {1.0, 4.5})));
  // Exponential, scale 2, excesses 1 and 3: 2 log 2 + 4 / 2.
  EXPECT_NEAR(pg::gpd_negative_log_likelihood({2.0, 0.0}, {1.0, 3.0}), 2.0 * std::log(2.0) + 2.0, 1e-14);
}

TEST(GpdTail, AndersonDarlingByHand) {
  // Three excesses of the exponential of scale 1 at F = 0.2, 0.5, 0.8:
  // A^2 = -3 - (1 * 2 log 0.2 + 3 * 2 log 0.5 + 5 * 2 log 0.8) / 3.
  const std::vector<double> y{-std::log(0.5), -std::log(0.8), -std::log(0.2)};  // unsorted on purpose
  const double expected = -3.0 - (2.0 * std::log(0.2) + 6.0 * std::log(0.5) + 10.0 * std::log(0.8)) / 3.0;
  EXPECT_NEAR(pg::anderson_darling({1.0, 0.0}, y), expected, 1e-12);
  EXPECT_NEAR(expected, 0.2031, 1e-4);
}

// Samples drawn from known GPDs give back their parameters: within about three
// standard errors of the maximum-likelihood estimates for 5000 excesses
// (shape: (1 + shape) / sqrt(n), about 0.017; scale: about 3.5%).
TEST(GpdTail, FitRecoversKnownParameters) {
  const pg::Gpd cases[] = {{2.0, 0.3}, {1.5, 0.0}, {3.0, -0.2}, {0.5, 0.1}};
  unsigned long seed = 11;
  for (const pg::Gpd& truth : cases) {
    const Rng rng = rng_seeded(seed++);
    const std::vector<double> y = pgtest::gpd_sample(rng.get(), truth, 5000);
    const pg::GpdFit fit = pg::fit_gpd(y);
    ASSERT_TRUE(fit.converged) << truth.scale << " " << truth.shape;
    EXPECT_NEAR(fit.gpd.shape, truth.shape, 0.06) << truth.scale << " " << truth.shape;
    EXPECT_NEAR(fit.gpd.scale / truth.scale, 1.0, 0.1) << truth.scale << " " << truth.shape;
    // The fit is the likelihood's minimum: a step away from it in either
    // parameter is no better.
    const double at = pg::gpd_negative_log_likelihood(fit.gpd, y);
    for (double ds : {-1e-3, 1e-3}) {
      EXPECT_GE(pg::gpd_negative_log_likelihood({fit.gpd.scale * (1 + ds), fit.gpd.shape}, y), at - 1e-9);
      EXPECT_GE(pg::gpd_negative_log_likelihood({fit.gpd.scale, fit.gpd.shape + ds}, y), at - 1e-9);
    }
  }
  // Too few, or all equal: no fit.
  EXPECT_FALSE(pg::fit_gpd({1.0, 2.0}).converged);
  EXPECT_FALSE(pg::fit_gpd({1.0, 1.0, 1.0, 1.0}).converged);
}

// The table of the test's 5% points against fresh simulations: samples of a
// GPD fitted by maximum likelihood exceed the point in about 5% of cases
// (1000 samples: a standard error of 0.7%).
TEST(GpdTail, AndersonDarlingTableHoldsBySimulation) {
  struct Cell {
    int n;
    double shape;
  } cells[] = {{40, 0.0}, {100, -0.3}, {250, 0.4}, {60, 0.15}};  // the last between rows and columns
  unsigned long seed = 101;
  for (const Cell& cell : cells) {
    const Rng rng = rng_seeded(seed++);
    int above = 0;
    int fitted = 0;
    for (int k = 0; k < 1000; ++k) {
      const std::vector<double> y = pgtest::gpd_sample(rng.get(), {1.0, cell.shape}, cell.n);
      const pg::GpdFit fit = pg::fit_gpd(y);
      if (!fit.converged) continue;
      ++fitted;
      if (pg::anderson_darling(fit.gpd, y) > pg::anderson_darling_critical_value(cell.n, fit.gpd.shape)) ++above;
    }
    EXPECT_GE(fitted, 990) << cell.n << " " << cell.shape;
    const double share = static_cast<double>(above) / fitted;
    EXPECT_GT(share, 0.03) << cell.n << " " << cell.shape;
    EXPECT_LT(share, 0.075) << cell.n << " " << cell.shape;
  }
}

TEST(GpdTail, ExceedancesAndThresholdAsKnijnenburg) {
  // 4000 samples of 10 + GPD(2, 0.2): the largest min(250, 4000 / 4) = 250
  // pass. Over any threshold t, the excesses of a GPD are a GPD of the same
  // shape and scale 2 + 0.2 (t - 10).
  const std::vector<double> x = ascending_sample(5, {2.0, 0.2}, 4000, 10.0);
  const pg::TailSearch search = pg::fit_tail(x);
  ASSERT_TRUE(search.found);
  const pg::TailModel& m = search.model;
  EXPECT_EQ(search.fits, 1);
  EXPECT_EQ(m.exceedances, 250);
  EXPECT_EQ(m.samples, 4000);
  EXPECT_EQ(m.threshold, 0.5 * (x[4000 - 250] + x[4000 - 251]));
  EXPECT_EQ(m.largest, x.back());
  EXPECT_NEAR(m.gpd.shape, 0.2, 0.2);
  EXPECT_NEAR(m.gpd.scale / (2.0 + 0.2 * (m.threshold - 10.0)), 1.0, 0.25);

  // 600 samples: a quarter, 150, are the exceedances (the fit to these
  // passes the test at once, as it does for 95% of such samples).
  const pg::TailSearch fewer = pg::fit_tail(ascending_sample(7, {1.0, 0.0}, 600));
  ASSERT_TRUE(fewer.found);
  EXPECT_EQ(fewer.fits, 1);
  EXPECT_EQ(fewer.model.exceedances, 150);

  // A tie at the 150th and 151st largest moves the threshold up to the next
  // gap: the exceedances are the 149 above it.
  std::vector<double> tied = ascending_sample(7, {1.0, 0.0}, 600);
  tied[600 - 151] = tied[600 - 150];
  const pg::TailSearch moved = pg::fit_tail(tied);
  ASSERT_TRUE(moved.found);
  EXPECT_EQ(moved.model.exceedances, 149);
  EXPECT_EQ(moved.model.threshold, 0.5 * (tied[600 - 149] + tied[600 - 150]));

  // Fewer than 4 x 20 samples: no fit is tried.
  EXPECT_FALSE(pg::fit_tail(ascending_sample(7, {1.0, 0.0}, 79)).found);
  EXPECT_EQ(pg::fit_tail(ascending_sample(7, {1.0, 0.0}, 79)).fits, 0);
  EXPECT_EQ(pg::fit_tail(ascending_sample(7, {1.0, 0.0}, 80)).fits, 1);
}

TEST(GpdTail, BadFitLowersTheExceedancesUntilTheTestPasses) {
  // Below, an exponential body; the largest 100 of 1000 are a sharply bounded
  // uniform block far above it. Fitted to 250 exceedances (150 of the body and
  // the block) the GPD fails the test; the count is lowered by 10 until the
  // exceedances lie in the block alone (100 and fewer) or the test passes.
  std::vector<double> x = ascending_sample(8, {1.0, 0.0}, 900);
  for (int k = 0; k < 100; ++k) x.push_back(30.0 + k * 0.01);
  const pg::TailSearch search = pg::fit_tail(x);
  ASSERT_TRUE(search.found);
  EXPECT_GT(search.fits, 1);
  EXPECT_LE(search.model.exceedances, 100);
  EXPECT_EQ((250 - search.model.exceedances) % 10, 0);
  EXPECT_LE(search.model.anderson_darling,
            pg::anderson_darling_critical_value(search.model.exceedances, search.model.gpd.shape));
}

// A null of one size (size 6) from the samples.
pg::NullScores one_size(const std::vector<double>& ascending, int size = 6) {
  pg::NullScores null;
  null.by_size[size] = ascending;
  pg::fit_tails(null);
  return null;
}

TEST(TailP, EmpiricalWhereTenSamplesReachTheScoreTailBeyond) {
  const std::vector<double> x = ascending_sample(21, {1.0, 0.0}, 2000);  // exp(1)
  const pg::NullScores null = one_size(x);
  ASSERT_EQ(null.tails[6].kind, pg::SizeTail::Kind::kOwn);
  const double n = 2000.0;
  // At the 10th largest sample and below, the empirical value.
  for (int k : {10, 11, 50, 400, 2000}) {
    const double score = x[2000 - k];
    EXPECT_EQ(pg::tail_p(null, 6, score), pg::empirical_p(null, 6, score)) << k;
  }
  // Above it, never more than the empirical value.
  for (int k = 1; k < 10; ++k) {
    const double score = x[2000 - k];
    EXPECT_LE(pg::tail_p(null, 6, score), pg::empirical_p(null, 6, score)) << k;
  }
  // Beyond every sample, below 1 / (samples + 1), however little beyond.
  for (double beyond : {1e-9, 0.01, 1.0, 10.0}) {
    EXPECT_LT(pg::tail_p(null, 6, x.back() + beyond), 1.0 / (n + 1.0)) << beyond;
    EXPECT_GT(pg::tail_p(null, 6, x.back() + beyond), 0.0) << beyond;
  }
  // The exponential's own tail: P(X >= 12) = e^-12; the fit extrapolates
  // about 10 scales past its threshold, within a factor of 3.
  const double p12 = pg::tail_p(null, 6, 12.0);
  EXPECT_GT(p12, std::exp(-12.0) / 3.0);
  EXPECT_LT(p12, std::exp(-12.0) * 3.0);
  // The empirical p-value stays as it was.
  EXPECT_EQ(pg::empirical_p(null, 6, 12.0), 1.0 / (n + 1.0));
}

TEST(TailP, NonIncreasingInTheScoreForEveryKindOfTail) {
  const pg::Gpd tails[] = {{1.0, 0.3}, {1.0, 0.0}, {1.0, -0.25}};
  unsigned long seed = 31;
  for (const pg::Gpd& gpd : tails) {
    for (int n : {300, 3000}) {
      const std::vector<double> x = ascending_sample(seed++, gpd, n, 5.0);
      const pg::NullScores null = one_size(x);
      ASSERT_EQ(null.tails[6].kind, pg::SizeTail::Kind::kOwn) << gpd.shape << " " << n;
      double previous = 1.0;
      // Every sample, the points between, and far beyond.
      std::vector<double> scores = x;
      for (std::size_t k = 1; k < x.size(); ++k) scores.push_back(0.5 * (x[k - 1] + x[k]));
      for (double beyond = 0.001; beyond < 1e4; beyond *= 1.5) scores.push_back(x.back() + beyond);
      std::sort(scores.begin(), scores.end());
      for (double score : scores) {
        const double p = pg::tail_p(null, 6, score);
        ASSERT_LE(p, previous) << gpd.shape << " " << n << " " << score;
        ASSERT_GE(p, pg::kLeastP);
        previous = p;
      }
    }
  }
}

TEST(TailP, BoundedTailNeverReachesZero) {
  // Samples of a GPD of shape -0.25 and scale 1: the tail ends at 5 + 4.
  const std::vector<double> x = ascending_sample(41, {1.0, -0.25}, 3000, 5.0);
  const pg::NullScores null = one_size(x);
  ASSERT_EQ(null.tails[6].kind, pg::SizeTail::Kind::kOwn);
  const pg::TailModel& m = null.tails[6].model;
  ASSERT_LT(m.gpd.shape, 0.0);
  const double end = m.threshold + m.gpd.scale / -m.gpd.shape;
  EXPECT_GT(end, x.back());
  EXPECT_NEAR(end, 9.0, 1.5);  // an end point is known far less well than the shape
  // Beyond the fitted end, the tail falls as exp(-excess / mean excess), the
  // mean excess computed here from the samples themselves.
  double mean_excess = 0.0;
  for (int k = 1; k <= m.exceedances; ++k) mean_excess += x[x.size() - k] - m.threshold;
  mean_excess /= m.exceedances;
  const double p1 = pg::tail_p(null, 6, end + 0.5);
  const double p2 = pg::tail_p(null, 6, end + 1.5);
  EXPECT_GT(p2, 0.0);
  EXPECT_LT(p1, 1.0 / 3001.0);
  EXPECT_NEAR(std::log(p1 / p2), 1.0 / mean_excess, 1e-9 / mean_excess);
  // Far beyond, the floor.
  EXPECT_EQ(pg::tail_p(null, 6, 1e6), pg::kLeastP);
}

// Sizes 8, 9 and 10 hold the same 1000 samples moved up by 0, 5 and 10: their
// locations (top 5% points) climb by 5 a size. Size 11 has no sample, size 12
// five, size 7 none: none can be fitted; each borrows from the nearest fitted
// size, its score shifted by the difference of the locations, extrapolated at
// the slope of 5.
TEST(TailP, SizesWithFewOrNoSamplesBorrowFromTheNearestFittedSize) {
  const std::vector<double> base = ascending_sample(51, {2.0, 0.1}, 1000, 20.0);
  pg::NullScores null;
  for (int size : {8, 9, 10}) {
    for (double v : base) null.by_size[size].push_back(v + 5.0 * (size - 8));
  }
  null.by_size[12] = {50.0, 55.0, 60.0, 65.0, 70.0};
  pg::fit_tails(null);
  const double l8 = base[1000 - 1 - 50];
  const auto location = pg::size_locations(null);
  EXPECT_DOUBLE_EQ(location[8], l8);
  EXPECT_NEAR(location[10], l8 + 10.0, 1e-12);
  EXPECT_NEAR(location[11], l8 + 15.0, 1e-9);
  EXPECT_NEAR(location[12], l8 + 20.0, 1e-9);
  EXPECT_NEAR(location[7], l8 - 5.0, 1e-9);
  EXPECT_NEAR(location[4], l8 - 20.0, 1e-9);
  for (int size : {8, 9, 10}) EXPECT_EQ(null.tails[size].kind, pg::SizeTail::Kind::kOwn) << size;
  struct Lend {
    int size;
    int from;
    double shift;
  } lends[] = {{11, 10, 5.0}, {12, 10, 10.0}, {13, 10, 15.0}, {7, 8, -5.0}, {4, 8, -20.0}};
  for (const Lend& lend : lends) {
    const pg::SizeTail& tail = null.tails[lend.size];
    EXPECT_EQ(tail.kind, pg::SizeTail::Kind::kBorrowed) << lend.size;
    EXPECT_EQ(tail.from, lend.from) << lend.size;
    EXPECT_NEAR(tail.shift, lend.shift, 1e-9) << lend.size;
  }
  const double top = base.back() + 10.0;  // the largest sample of size 10
  for (double score : {top - 20.0, top - 3.0, top + 4.0, top + 30.0}) {
    // No sample of size 11: size 10's p-value 5 lower, whatever the score.
    EXPECT_EQ(pg::tail_p(null, 11, score), pg::tail_p(null, 10, score - 5.0)) << score;
    EXPECT_EQ(pg::tail_p(null, 7, score - 15.0), pg::tail_p(null, 8, score - 10.0)) << score;
  }
  // Beyond everything the null made, never 1: below 1 / (samples + 1) of the
  // size lent from.
  EXPECT_LT(pg::tail_p(null, 11, top + 5.0 + 1e-6), 1.0 / 1001.0);
  EXPECT_LT(pg::tail_p(null, 15, top + 25.0 + 1e-6), 1.0 / 1001.0);
  // Size 12: the empirical value where one of its five samples reaches the
  // score; beyond them the smaller of 1/6 and size 10's p-value 10 lower.
  EXPECT_EQ(pg::tail_p(null, 12, 60.0), 4.0 / 6.0);
  EXPECT_EQ(pg::tail_p(null, 12, 70.0), 2.0 / 6.0);
  for (double score : {70.5, 75.0, top + 40.0}) {
    EXPECT_EQ(pg::tail_p(null, 12, score), std::min(1.0 / 6.0, pg::tail_p(null, 10, score - 10.0))) << score;
  }
}

TEST(TailP, WithoutAnyFitSizesBorrowTheEmpiricalValueOfASizeWithALocation) {
  // Size 9 holds 30 samples (a location, too few for a fit), size 5 three,
  // size 12 one; no size has a model. The others take size 9's empirical
  // value beyond their own samples (one location: no slope, no shift); size
  // 9 keeps its own.
  pg::NullScores null;
  for (int k = 1; k <= 30; ++k) null.by_size[9].push_back(k);
  null.by_size[5] = {1.0, 2.0, 3.0};
  null.by_size[12] = {40.0};
  pg::fit_tails(null);
  EXPECT_EQ(null.tails[9].kind, pg::SizeTail::Kind::kEmpirical);
  for (int size : {4, 5, 10, 12, 15}) {
    EXPECT_EQ(null.tails[size].kind, pg::SizeTail::Kind::kBorrowed) << size;
    EXPECT_EQ(null.tails[size].from, 9) << size;
    EXPECT_EQ(null.tails[size].shift, 0.0) << size;
  }
  EXPECT_EQ(pg::tail_p(null, 9, 100.0), 1.0 / 31.0);
  EXPECT_EQ(pg::tail_p(null, 10, 15.5), 16.0 / 31.0);  // no sample of size 10
  EXPECT_EQ(pg::tail_p(null, 10, 100.0), 1.0 / 31.0);
  EXPECT_EQ(pg::tail_p(null, 5, 2.0), 3.0 / 4.0);       // two of its own samples reach 2
  EXPECT_EQ(pg::tail_p(null, 5, 3.5), 1.0 / 4.0);       // min(1 / 4, 27 / 31)
  EXPECT_EQ(pg::tail_p(null, 5, 100.0), 1.0 / 31.0);    // min(1 / 4, 1 / 31)
  EXPECT_EQ(pg::tail_p(null, 12, 35.0), 2.0 / 2.0);
  EXPECT_EQ(pg::tail_p(null, 12, 45.0), 1.0 / 31.0);
  // Without a location anywhere, the sizes without samples borrow from the
  // nearest size with some; those keep their own values.
  pg::NullScores few;
  few.by_size[6] = {5.0, 6.0};
  few.by_size[9] = {9.0};
  pg::fit_tails(few);
  EXPECT_EQ(few.tails[6].kind, pg::SizeTail::Kind::kEmpirical);
  EXPECT_EQ(few.tails[9].kind, pg::SizeTail::Kind::kEmpirical);
  EXPECT_EQ(few.tails[7].from, 6);
  EXPECT_EQ(few.tails[8].from, 9);
  EXPECT_EQ(few.tails[4].from, 6);
  EXPECT_EQ(few.tails[15].from, 9);
  EXPECT_EQ(pg::tail_p(few, 7, 50.0), 1.0 / 3.0);
  EXPECT_EQ(pg::tail_p(few, 8, 50.0), 1.0 / 2.0);
  EXPECT_EQ(pg::tail_p(few, 9, 50.0), 1.0 / 2.0);
  // A null without any sample knows nothing: 1.
  pg::NullScores empty;
  pg::fit_tails(empty);
  EXPECT_EQ(pg::tail_p(empty, 7, 50.0), 1.0);
}

}  // namespace
