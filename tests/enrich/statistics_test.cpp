// The hypergeometric tail against values worked out by hand and, in the far
// tail, against a log-space sum of exact binomial coefficients; the
// Benjamini-Hochberg q-values on hand-worked sets; probabilities printed
// below the smallest double.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "enrich/statistics.h"

namespace {

using pg::enrich::FalseDiscovery;
using pg::enrich::log_upper_tail;
using pg::enrich::probability_text;

// log C(a, b) as the sum of log((a - i) / (b - i)), in long double.
long double reference_log_choose(long a, long b) {
  b = std::min(b, a - b);
  long double sum = 0.0L;
  for (long i = 0; i < b; ++i) sum += std::log(static_cast<long double>(a - i) / static_cast<long double>(b - i));
  return sum;
}

// log P(X >= k), every term of the tail summed in log space.
long double reference_log_tail(long k, long n, long K, long N) {
  std::vector<long double> terms;
  for (long i = k; i <= std::min(n, K); ++i) {
    if (n - i > N - K) continue;
    terms.push_back(reference_log_choose(K, i) + reference_log_choose(N - K, n - i) - reference_log_choose(N, n));
  }
  long double top = terms.front();
  for (long double term : terms) top = std::max(top, term);
  long double sum = 0.0L;
  for (long double term : terms) sum += std::exp(term - top);
  return top + std::log(sum);
}

struct HandCase {
  int k, n, K, N;
  double p;  // worked out by hand
};

TEST(HypergeometricTail, SmallUniversesWorkedOutByHand) {
  const HandCase cases[] = {
      // (C(4,2) C(6,1) + C(4,3) C(6,0)) / C(10,3) = (36 + 4) / 120
      {2, 3, 4, 10, 1.0 / 3.0},
      // C(4,3) / C(10,3)
      {3, 3, 4, 10, 4.0 / 120.0},
      // the whole set is the term's: 1 / C(20,5)
      {5, 5, 5, 20, 1.0 / 15504.0},
      // (C(6,4) C(6,2) + C(6,5) C(6,1) + C(6,6)) / C(12,6) = (225 + 36 + 1) / 924
      {4, 6, 6, 12, 262.0 / 924.0},
      // 1 - C(8,3) / C(10,3)
      {1, 3, 2, 10, 64.0 / 120.0},
      // every draw of 6 from 8 holds at least 3 of the 5 marked
      {3, 6, 5, 8, 1.0},
      // (C(6,3) C(2,1) + C(6,4)) / C(8,4) = (40 + 15) / 70
      {3, 4, 6, 8, 55.0 / 70.0},
      // (C(4,2) C(4,2) + C(4,3) C(4,1) + C(4,4)) / C(8,4) = (36 + 16 + 1) / 70
      {2, 4, 4, 8, 53.0 / 70.0},
      // more than the term has: impossible
      {3, 3, 2, 10, 0.0},
  };
  for (const HandCase& c : cases) {
    const double p = std::exp(log_upper_tail(c.k, c.n, c.K, c.N));
    EXPECT_NEAR(p, c.p, 1e-14 * std::max(c.p, 1e-300)) << c.k << " " << c.n << " " << c.K << " " << c.N;
  }
}

TEST(HypergeometricTail, FarTailMatchesAnExactLogSpaceSum) {
  // log p from an exact rational computation of each tail.
  const struct {
    int k, n, K, N;
    double log_p;
  } cases[] = {
      {15, 15, 15, 5000, -99.837606157951496},      // 4.376e-44
      {60, 100, 200, 100000, -318.01073216386243},  // 7.757e-139, a tail of 41 terms
      {80, 80, 80, 100000, -647.32930453459445},    // 7.387e-282, near the end of GSL's range
      {100, 100, 100, 100000, -787.50365451578697}, // 9.806e-343, below the smallest double
      {110, 120, 150, 100000, -739.28113353045215}, // 8.596e-322, a tail of 11 terms
  };
  for (const auto& c : cases) {
    const double log_p = log_upper_tail(c.k, c.n, c.K, c.N);
    EXPECT_NEAR(log_p, c.log_p, 1e-9) << c.k << " " << c.n << " " << c.K << " " << c.N;
    EXPECT_NEAR(log_p, static_cast<double>(reference_log_tail(c.k, c.n, c.K, c.N)), 1e-9);
  }
  EXPECT_EQ(probability_text(log_upper_tail(100, 100, 100, 100000)), "9.80637e-343");
  EXPECT_EQ(probability_text(log_upper_tail(110, 120, 150, 100000)), "8.59574e-322");
}

TEST(HypergeometricTail, LibraryAgreesWithTheLogSpaceSumOnRandomTails) {
  std::mt19937_64 random(7);
  int far = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const int N = 10 + static_cast<int>(random() % 20000);
    const int K = 1 + static_cast<int>(random() % std::min(N, 400));
    const int n = 1 + static_cast<int>(random() % std::min(N, 120));
    const int most = std::min(n, K);
    const int fewest = std::max(0, n - (N - K));
    // The tests ask for k >= 2 (GSL's complement of the lower tail, taken
    // below the mean, loses digits for k = 1 on large populations).
    const int lowest = std::max(2, fewest + 1);
    if (most < lowest) continue;
    const int k = lowest + static_cast<int>(random() % static_cast<unsigned>(most - lowest + 1));
    const long double expected = reference_log_tail(k, n, K, N);
    if (expected < -300) ++far;
    // p to 1e-9 of its value
    EXPECT_NEAR(log_upper_tail(k, n, K, N), static_cast<double>(expected), 1e-9)
        << "k=" << k << " n=" << n << " K=" << K << " N=" << N;
  }
  EXPECT_GT(far, 20);  // the draws reach below 1e-130 often enough to try the log-space branch
}

TEST(ProbabilityText, AsPrintfBelowTheSmallestDouble) {
  EXPECT_EQ(probability_text(std::log(1.0 / 56.0)), "0.0178571");
  EXPECT_EQ(probability_text(0.0), "1");
  EXPECT_EQ(probability_text(std::log(1e-300)), "1e-300");
  EXPECT_EQ(probability_text(-700.0), "9.85968e-305");
  EXPECT_EQ(probability_text(-1000.0), "5.07596e-435");
  EXPECT_EQ(probability_text(-INFINITY), "0");
}

// The q-values of the tests given by their p-values.
std::vector<double> q_values(const std::vector<double>& p) {
  std::vector<double> log_p;
  for (double value : p) log_p.push_back(std::log(value));
  const FalseDiscovery discovery(log_p);
  std::vector<double> q;
  for (double value : log_p) q.push_back(std::exp(discovery.log_q(value)));
  return q;
}

void expect_near_all(const std::vector<double>& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-12) << i;
}

TEST(BenjaminiHochberg, WorkedOutByHand) {
  // ranks 0.005 (1), 0.01 (2), 0.03 (3), 0.04 (4): 4p/r = 0.02, 0.02, 0.04, 0.04
  expect_near_all(q_values({0.01, 0.04, 0.03, 0.005}), {0.02, 0.04, 0.04, 0.02});
  // 3p/r = 0.03, 0.0165, 0.5: a better test later lowers an earlier q
  expect_near_all(q_values({0.01, 0.011, 0.5}), {0.0165, 0.0165, 0.5});
  // ties take the q of the last of them: 4p/r = 0.04, 0.02, 0.0267, 0.5
  expect_near_all(q_values({0.01, 0.02, 0.01, 0.5}), {0.02, 0.08 / 3.0, 0.02, 0.5});
  // at most 1: 2p/r = 1.8, 0.95
  expect_near_all(q_values({0.9, 0.95}), {0.95, 0.95});
  // the whole run twice over: every q as in one copy
  expect_near_all(q_values({0.01, 0.04, 0.03, 0.005, 0.01, 0.04, 0.03, 0.005}),
                  {0.02, 0.04, 0.04, 0.02, 0.02, 0.04, 0.04, 0.02});
}

TEST(BenjaminiHochberg, LimitOfPassingP) {
  const FalseDiscovery discovery({std::log(0.01), std::log(0.04), std::log(0.03), std::log(0.005)});
  EXPECT_EQ(discovery.tests(), 4);
  EXPECT_DOUBLE_EQ(discovery.log_p_limit(0.02), std::log(0.01));  // q exactly 0.02 passes
  EXPECT_DOUBLE_EQ(discovery.log_p_limit(0.05), std::log(0.04));
  EXPECT_EQ(discovery.log_p_limit(0.019), -INFINITY);
  EXPECT_EQ(FalseDiscovery({}).log_p_limit(1.0), -INFINITY);
}

}  // namespace
