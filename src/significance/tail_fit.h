// The upper tail of a null distribution as a generalized Pareto distribution
// (GPD): the maximum-likelihood fit to the excesses over a threshold, the
// Anderson-Darling test of that fit, and the choice of the threshold among
// the largest samples (Knijnenburg et al. 2009, Bioinformatics 25:i161).
#pragma once

#include <vector>

namespace pg {

// A GPD of the excess y >= 0 over a threshold: survival
// (1 + shape * y / scale)^(-1 / shape), exp(-y / scale) at shape 0; with a
// negative shape the tail ends at scale / -shape.
struct Gpd {
  double scale = 1.0;
  double shape = 0.0;
};

// The log of the survival function at y >= 0: -infinity at or beyond the end
// of a bounded tail.
double gpd_log_survival(const Gpd& gpd, double y);
double gpd_survival(const Gpd& gpd, double y);

// Minus the log-likelihood of the excesses (all >= 0); +infinity where a
// excess lies beyond the end of the tail or the scale is not positive.
double gpd_negative_log_likelihood(const Gpd& gpd, const std::vector<double>& excesses);

// The maximum-likelihood GPD of the excesses (at least 3, not all equal),
// found by GSL's Nelder-Mead simplex over (log scale, shape) with shape > -1,
// started from the method of moments; converged is false when the simplex
// did not settle.
struct GpdFit {
  Gpd gpd;
  bool converged = false;
};
GpdFit fit_gpd(const std::vector<double>& excesses);

// The Anderson-Darling statistic A^2 of the excesses against the GPD.
double anderson_darling(const Gpd& gpd, std::vector<double> excesses);

// The 5% point of A^2 for n excesses of a GPD against the GPD fitted to them
// by maximum likelihood, by n and the fitted shape: interpolated in a table
// made by simulation (linearly in the shape and in 1 / n between its rows,
// held at its edges outside).
double anderson_darling_critical_value(int n, double shape);
inline constexpr int kAndersonDarlingSizes[] = {20, 40, 100, 250};
inline constexpr int kAndersonDarlingShapeCount = 16;
inline constexpr double kAndersonDarlingShapes[kAndersonDarlingShapeCount] = {
    -0.5, -0.4, -0.3, -0.2, -0.1, 0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};

// The tail of one size's samples: the GPD of the excesses over threshold of
// the `exceedances` largest of `samples` samples, and what the p-values
// beyond the largest sample need.
struct TailModel {
  double threshold = 0.0;  // halfway between the smallest exceedance and the next sample
  Gpd gpd;
  int exceedances = 0;
  int samples = 0;
  double largest = 0.0;        // the largest sample
  double mean_excess = 0.0;    // the exponential continuation's scale (a bounded tail's)
  double anderson_darling = 0.0;

  // The tail's share of the samples above score: exceedances / samples times
  // the GPD's survival at score - threshold. Beyond the largest sample, a
  // bounded tail (negative shape) falls no faster than exp(-excess /
  // mean_excess) from its value there, so that it never reaches 0.
  double tail_probability(double score) const;
};

// The fit of Knijnenburg et al. to ascending samples: the exceedances are
// the largest min(250, samples / 4), lowered by 10 until the GPD fitted to
// their excesses passes the Anderson-Darling test at 5% or fewer than 20 are
// left (no model then). The threshold lies halfway between the smallest
// exceedance and the next sample, which must differ: with ties there, the
// exceedances are fewer.
struct TailSearch {
  bool found = false;
  TailModel model;
  int fits = 0;  // the fits tried
};
TailSearch fit_tail(const std::vector<double>& ascending);

inline constexpr int kMostExceedances = 250;
inline constexpr int kFewestExceedances = 20;
inline constexpr int kExceedanceStep = 10;
// The share of a size's samples that the exceedances may be at most: a
// quarter (1 / 4).
inline constexpr int kExceedanceShareDivisor = 4;

}  // namespace pg
