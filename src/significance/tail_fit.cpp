#include "significance/tail_fit.h"

#include <gsl/gsl_multimin.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>

namespace pg {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Below this |shape| the GPD is taken as its exponential limit: (1 / shape) *
// log1p(shape * z) differs from z by about shape * z^2 / 2, far below a
// double's precision for the excesses met here.
constexpr double kExponentialShape = 1e-12;

// The negative log-likelihood, finite everywhere for the simplex: infeasible
// points (shape <= -1, or an excess beyond the end of the tail) get a value
// above any feasible one.
constexpr double kInfeasible = 1e300;

struct Excesses {
  const std::vector<double>* values;
};

double objective(const gsl_vector* x, void* params) {
  const auto* data = static_cast<const Excesses*>(params);
  const Gpd gpd{std::exp(gsl_vector_get(x, 0)), gsl_vector_get(x, 1)};
  if (!(gpd.shape > -1.0) || !std::isfinite(gpd.scale) || !(gpd.scale > 0.0)) return kInfeasible;
  const double value = gpd_negative_log_likelihood(gpd, *data->values);
  return std::isfinite(value) ? value : kInfeasible;
}

struct MinimizerDeleter {
  void operator()(gsl_multimin_fminimizer* s) const { gsl_multimin_fminimizer_free(s); }
};
struct VectorDeleter {
  void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};

// One run of the simplex from start; returns whether it settled.
bool simplex(const Excesses& data, Gpd& best) {
  gsl_multimin_function f{&objective, 2, const_cast<Excesses*>(&data)};
  std::unique_ptr<gsl_vector, VectorDeleter> x(gsl_vector_alloc(2));
  std::unique_ptr<gsl_vector, VectorDeleter> step(gsl_vector_alloc(2));
  gsl_vector_set(x.get(), 0, std::log(best.scale));
  gsl_vector_set(x.get(), 1, best.shape);
  gsl_vector_set(step.get(), 0, 0.2);
  gsl_vector_set(step.get(), 1, 0.1);
  std::unique_ptr<gsl_multimin_fminimizer, MinimizerDeleter> s(
      gsl_multimin_fminimizer_alloc(gsl_multimin_fminimizer_nmsimplex2, 2));
  gsl_multimin_fminimizer_set(s.get(), &f, x.get(), step.get());
  bool settled = false;
  for (int iteration = 0; iteration < 1000 && !settled; ++iteration) {
    if (gsl_multimin_fminimizer_iterate(s.get()) != GSL_SUCCESS) break;
    settled = gsl_multimin_test_size(gsl_multimin_fminimizer_size(s.get()), 1e-7) == GSL_SUCCESS;
  }
  const gsl_vector* at = gsl_multimin_fminimizer_x(s.get());
  best = Gpd{std::exp(gsl_vector_get(at, 0)), gsl_vector_get(at, 1)};
  return settled;
}

// log(1 - exp(a)) for a <= 0, accurate near both ends.
double log1mexp(double a) { return a > -0.693 ? std::log(-std::expm1(a)) : std::log1p(-std::exp(a)); }

}  // namespace

double gpd_log_survival(const Gpd& gpd, double y) {
  if (std::fabs(gpd.shape) < kExponentialShape) return -y / gpd.scale;
  const double z = gpd.shape * y / gpd.scale;
  if (z <= -1.0) return -kInfinity;
  return -std::log1p(z) / gpd.shape;
}

double gpd_survival(const Gpd& gpd, double y) { return std::exp(gpd_log_survival(gpd, y)); }

double gpd_negative_log_likelihood(const Gpd& gpd, const std::vector<double>& excesses) {
  if (!(gpd.scale > 0.0)) return kInfinity;
  const double n = static_cast<double>(excesses.size());
  double sum = 0.0;
  if (std::fabs(gpd.shape) < kExponentialShape) {
    for (double y : excesses) sum += y;
    return n * std::log(gpd.scale) + sum / gpd.scale;
  }
  for (double y : excesses) {
    const double z = gpd.shape * y / gpd.scale;
    if (z <= -1.0) return kInfinity;
    sum += std::log1p(z);
  }
  return n * std::log(gpd.scale) + (1.0 + 1.0 / gpd.shape) * sum;
}

GpdFit fit_gpd(const std::vector<double>& excesses) {
  GpdFit fit;
  const std::size_t n = excesses.size();
  if (n < 3) return fit;
  double mean = 0.0;
  for (double y : excesses) mean += y;
  mean /= static_cast<double>(n);
  double variance = 0.0;
  double largest = 0.0;
  for (double y : excesses) {
    variance += (y - mean) * (y - mean);
    largest = std::max(largest, y);
  }
  variance /= static_cast<double>(n - 1);
  if (!(mean > 0.0) || !(variance > 0.0)) return fit;
  // The method of moments, its shape held inside (-0.45, 0.45) and its
  // scale moved so that every excess lies inside the tail.
  const double ratio = mean * mean / variance;
  Gpd start{0.5 * mean * (ratio + 1.0), std::clamp(0.5 * (1.0 - ratio), -0.45, 0.45)};
  if (start.shape < 0.0) start.scale = std::max(start.scale, -start.shape * largest * 1.05);
  // The exponential (shape 0, scale the mean) is a second start; the better
  // is refined, and the simplex is started again where it settled (the
  // usual guard against a simplex that collapsed early).
  const Gpd exponential{mean, 0.0};
  if (gpd_negative_log_likelihood(exponential, excesses) < gpd_negative_log_likelihood(start, excesses)) {
    start = exponential;
  }
  const Excesses data{&excesses};
  Gpd best = start;
  fit.converged = simplex(data, best) && simplex(data, best);
  fit.gpd = best;
  return fit;
}

double anderson_darling(const Gpd& gpd, std::vector<double> excesses) {
  std::sort(excesses.begin(), excesses.end());
  const std::size_t n = excesses.size();
  // log F and log (1 - F) at each excess, ascending.
  std::vector<double> log_cdf(n);
  std::vector<double> log_sf(n);
  constexpr double kLeast = -745.0;  // about log of the least double: a point at an end weighs as much as it can
  for (std::size_t i = 0; i < n; ++i) {
    log_sf[i] = std::max(gpd_log_survival(gpd, excesses[i]), kLeast);
    log_cdf[i] = std::max(log1mexp(log_sf[i]), kLeast);
  }
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    sum += static_cast<double>(2 * i + 1) * (log_cdf[i] + log_sf[n - 1 - i]);
  }
  return -static_cast<double>(n) - sum / static_cast<double>(n);
}

double anderson_darling_critical_value(int n, double shape) {
  // The 95% point of A^2 of 20,000 samples of n excesses of a GPD of scale 1
  // and the shape of the column, each against its own maximum-likelihood
  // fit: tests/significance/ad_table.cpp makes the table, the test
  // GpdTail.AndersonDarlingTableHoldsBySimulation checks cells of it.
  static constexpr double kPoints[std::size(kAndersonDarlingSizes)][kAndersonDarlingShapeCount] = {
      {2.007, 1.928, 1.743, 1.590, 1.406, 1.245, 1.146, 1.042, 0.965, 0.932, 0.879, 0.856, 0.828, 0.825, 0.815, 0.778},  // 20 excesses
      {1.369, 1.253, 1.149, 1.081, 1.033, 0.984, 0.948, 0.911, 0.893, 0.857, 0.853, 0.821, 0.806, 0.790, 0.788, 0.773},  // 40 excesses
      {1.189, 1.141, 1.070, 1.045, 1.011, 0.976, 0.932, 0.907, 0.881, 0.846, 0.855, 0.821, 0.805, 0.786, 0.778, 0.757},  // 100 excesses
      {1.201, 1.136, 1.084, 1.050, 1.004, 0.970, 0.942, 0.883, 0.873, 0.843, 0.833, 0.820, 0.797, 0.779, 0.766, 0.759},  // 250 excesses
  };
  // Linear in the shape within a row.
  const auto in_row = [shape](const double* row) {
    if (!(shape > kAndersonDarlingShapes[0])) return row[0];
    if (shape >= kAndersonDarlingShapes[kAndersonDarlingShapeCount - 1]) return row[kAndersonDarlingShapeCount - 1];
    int k = 0;
    while (kAndersonDarlingShapes[k + 1] < shape) ++k;
    const double w = (shape - kAndersonDarlingShapes[k]) / (kAndersonDarlingShapes[k + 1] - kAndersonDarlingShapes[k]);
    return row[k] + w * (row[k + 1] - row[k]);
  };
  constexpr std::size_t kRows = std::size(kAndersonDarlingSizes);
  if (n <= kAndersonDarlingSizes[0]) return in_row(kPoints[0]);
  if (n >= kAndersonDarlingSizes[kRows - 1]) return in_row(kPoints[kRows - 1]);
  std::size_t r = 0;
  while (kAndersonDarlingSizes[r + 1] < n) ++r;
  // Linear in 1 / n between rows.
  const double inverse = 1.0 / n;
  const double lower = 1.0 / kAndersonDarlingSizes[r];
  const double upper = 1.0 / kAndersonDarlingSizes[r + 1];
  const double w = (lower - inverse) / (lower - upper);
  return in_row(kPoints[r]) + w * (in_row(kPoints[r + 1]) - in_row(kPoints[r]));
}

double TailModel::tail_probability(double score) const {
  const double share = static_cast<double>(exceedances) / static_cast<double>(samples);
  const double y = score - threshold;
  double log_sf = gpd_log_survival(gpd, y);
  if (gpd.shape < 0.0 && score > largest) {
    const double y_largest = largest - threshold;
    log_sf = std::max(log_sf, gpd_log_survival(gpd, y_largest) - (y - y_largest) / mean_excess);
  }
  return share * std::exp(log_sf);
}

TailSearch fit_tail(const std::vector<double>& ascending) {
  TailSearch search;
  const int count = static_cast<int>(ascending.size());
  // The k-th largest sample, from 1.
  const auto largest = [&ascending, count](int k) { return ascending[static_cast<std::size_t>(count - k)]; };
  int tried = 0;  // the exceedances of the last fit
  for (int n = std::min(kMostExceedances, count / kExceedanceShareDivisor); n >= kFewestExceedances;
       n -= kExceedanceStep) {
    int exceedances = n;
    while (exceedances >= kFewestExceedances && largest(exceedances) == largest(exceedances + 1)) --exceedances;
    if (exceedances < kFewestExceedances || exceedances == tried) continue;
    tried = exceedances;
    TailModel model;
    model.threshold = 0.5 * (largest(exceedances) + largest(exceedances + 1));
    std::vector<double> excesses;
    excesses.reserve(static_cast<std::size_t>(exceedances));
    for (int k = 1; k <= exceedances; ++k) excesses.push_back(largest(k) - model.threshold);
    ++search.fits;
    const GpdFit fit = fit_gpd(excesses);
    if (!fit.converged) continue;
    model.gpd = fit.gpd;
    model.exceedances = exceedances;
    model.samples = count;
    model.largest = largest(1);
    double sum = 0.0;
    for (double y : excesses) sum += y;
    model.mean_excess = sum / static_cast<double>(exceedances);
    model.anderson_darling = anderson_darling(fit.gpd, excesses);
    if (model.anderson_darling <= anderson_darling_critical_value(exceedances, fit.gpd.shape)) {
      search.found = true;
      search.model = model;
      return search;
    }
  }
  return search;
}

}  // namespace pg
