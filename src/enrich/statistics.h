// The statistics of the enrichment: the one-sided hypergeometric test and the
// Benjamini-Hochberg correction, both in log space so that probabilities far
// below the smallest double keep their value.
#pragma once

#include <string>
#include <vector>

namespace pg::enrich {

// log P(X >= k) for X hypergeometric: n proteins drawn without replacement
// from a population of N of which K carry the term (0 <= k, n, K <= N). From
// GSL's upper tail (gsl_cdf_hypergeometric_Q) while it is at least 1e-300;
// below, the tail's terms (GSL's log binomial coefficients) are summed in log
// space.
double log_upper_tail(int k, int n, int K, int N);

// Benjamini-Hochberg q-values over a set of tests, in log space: q of the
// test ranked i (by p, from 1) among m is the smallest m p_j / j over j >= i,
// at most 1; tests of equal p get the same q.
class FalseDiscovery {
 public:
  // The natural logarithms of the tests' p-values, in any order.
  explicit FalseDiscovery(std::vector<double> log_p);
  long tests() const { return static_cast<long>(sorted_log_p_.size()); }
  // log q of a test whose log p is one of those given.
  double log_q(double log_p) const;
  // The largest log p among the tests whose q is at most `q` (at_most below),
  // -infinity when there is none: a test passes when its log p is at most this.
  double log_p_limit(double q) const;

 private:
  std::vector<double> sorted_log_p_;
  std::vector<double> log_q_;  // by rank
};

// Whether a value in log space is at most a threshold, allowing for rounding
// in the last bits (a q of exactly 0.05 passes 0.05).
bool at_most(double log_value, double threshold);

// A probability given by its natural logarithm as "%.6g" prints it, also
// below the smallest double (1.5e-412).
std::string probability_text(double log_value);

}  // namespace pg::enrich
