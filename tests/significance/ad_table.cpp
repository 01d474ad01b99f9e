// Makes the table of anderson_darling_critical_value (significance/tail_fit.cpp):
// for each number of excesses and each shape, the 95% point of A^2 of
// samples of a GPD of scale 1 against their own maximum-likelihood fits. A
// development tool, not installed:
//   pairgrove-ad-table [samples per cell (20000)] [seed (1)]
#include <gsl/gsl_rng.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gpd_sample.h"
#include "significance/tail_fit.h"

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::atoi(argv[1]) : 20000;
  const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
  gsl_rng* rng = gsl_rng_alloc(gsl_rng_mt19937);
  gsl_rng_set(rng, seed);
  for (int n : pg::kAndersonDarlingSizes) {
    std::printf("    {");
    for (int row = 0; row < pg::kAndersonDarlingShapeCount; ++row) {
      const double shape = pg::kAndersonDarlingShapes[row];
      std::vector<double> statistics;
      for (int k = 0; k < samples; ++k) {
        const std::vector<double> y = pgtest::gpd_sample(rng, pg::Gpd{1.0, shape}, n);
        const pg::GpdFit fit = pg::fit_gpd(y);
        if (fit.converged) statistics.push_back(pg::anderson_darling(fit.gpd, y));
      }
      std::sort(statistics.begin(), statistics.end());
      const double point = statistics[static_cast<std::size_t>(0.95 * static_cast<double>(statistics.size() - 1))];
      std::printf("%s%.3f", row == 0 ? "" : ", ", point);
      std::fflush(stdout);
    }
    std::printf("},  // %d excesses\n", n);
  }
  gsl_rng_free(rng);
  return 0;
}
