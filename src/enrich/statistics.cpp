#include "enrich/statistics.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_sf_gamma.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pg::enrich {

namespace {

// Below this, the tail is summed in log space.
constexpr double kSmallestDirect = 1e-300;

// log P(X = i).
double log_pmf(int i, int n, int K, int N) {
  const auto u = [](int value) { return static_cast<unsigned>(value); };
  return gsl_sf_lnchoose(u(K), u(i)) + gsl_sf_lnchoose(u(N - K), u(n - i)) - gsl_sf_lnchoose(u(N), u(n));
}

}  // namespace

double log_upper_tail(int k, int n, int K, int N) {
  const int fewest = std::max(0, n - (N - K));  // the counts a draw can give
  const int most = std::min(n, K);
  if (k <= fewest) return 0.0;
  if (k > most) return -INFINITY;
  const double direct = gsl_cdf_hypergeometric_Q(static_cast<unsigned>(k - 1), static_cast<unsigned>(K),
                                                 static_cast<unsigned>(N - K), static_cast<unsigned>(n));
  if (direct >= kSmallestDirect) return std::log(direct);
  // The terms fall from the first on (the tail lies beyond the mode).
  const double first = log_pmf(k, n, K, N);
  double sum = 0.0;
  for (int i = k; i <= most; ++i) {
    const double term = std::exp(log_pmf(i, n, K, N) - first);
    sum += term;
    if (term < 1e-17 * sum) break;
  }
  return first + std::log(sum);
}

FalseDiscovery::FalseDiscovery(std::vector<double> log_p) : sorted_log_p_(std::move(log_p)) {
  std::sort(sorted_log_p_.begin(), sorted_log_p_.end());
  const std::size_t m = sorted_log_p_.size();
  log_q_.resize(m);
  const double log_m = std::log(static_cast<double>(m));
  double running = 0.0;  // log 1
  for (std::size_t j = m; j-- > 0;) {
    running = std::min(running, log_m + sorted_log_p_[j] - std::log(static_cast<double>(j + 1)));
    log_q_[j] = running;
  }
}

double FalseDiscovery::log_q(double log_p) const {
  // The last of the tests with this p: its q holds for all of them.
  const auto after = std::upper_bound(sorted_log_p_.begin(), sorted_log_p_.end(), log_p);
  if (after == sorted_log_p_.begin()) return log_q_.empty() ? 0.0 : log_q_.front();
  return log_q_[static_cast<std::size_t>(after - sorted_log_p_.begin()) - 1];
}

double FalseDiscovery::log_p_limit(double q) const {
  // q grows with the rank: the passing tests come first.
  const auto passing = std::partition_point(log_q_.begin(), log_q_.end(),
                                            [q](double log_q) { return at_most(log_q, q); });
  if (passing == log_q_.begin()) return -INFINITY;
  return sorted_log_p_[static_cast<std::size_t>(passing - log_q_.begin()) - 1];
}

bool at_most(double log_value, double threshold) {
  return threshold > 0.0 && log_value <= std::log(threshold) + 1e-12;
}

std::string probability_text(double log_value) {
  char text[64];
  if (log_value >= std::log(kSmallestDirect) || log_value == -INFINITY) {
    std::snprintf(text, sizeof text, "%.6g", std::exp(log_value));
    return text;
  }
  const double log10_value = log_value / std::log(10.0);
  int exponent = static_cast<int>(std::floor(log10_value));
  double mantissa = std::pow(10.0, log10_value - exponent);
  std::snprintf(text, sizeof text, "%.6g", mantissa);
  if (std::string(text) == "10") {  // rounded up to the next power
    ++exponent;
    mantissa = 1.0;
    std::snprintf(text, sizeof text, "%.6g", mantissa);
  }
  return std::string(text) + "e" + std::to_string(exponent);
}

}  // namespace pg::enrich
