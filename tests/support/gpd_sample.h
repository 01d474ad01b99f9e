// Samples of a generalized Pareto distribution drawn with GSL's generators,
// by inversion of its survival function.
#pragma once

#include <gsl/gsl_rng.h>

#include <cmath>
#include <vector>

#include "significance/tail_fit.h"

namespace pgtest {

// n excesses of gpd: scale * ((1 - U)^-shape - 1) / shape, or -scale * log(1 - U)
// at shape 0, U uniform in (0, 1) from rng.
inline std::vector<double> gpd_sample(gsl_rng* rng, const pg::Gpd& gpd, int n) {
  std::vector<double> y(static_cast<std::size_t>(n));
  for (double& v : y) {
    const double u = gsl_rng_uniform_pos(rng);  // in (0, 1): 1 - U has the same law
    v = gpd.shape == 0.0 ? -gpd.scale * std::log(u) : gpd.scale * std::expm1(-gpd.shape * std::log(u)) / gpd.shape;
  }
  return y;
}

}  // namespace pgtest
