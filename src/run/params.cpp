#include "run/params.h"

#include <cstdio>

#include "common/fatal.h"
#include "common/limits.h"

namespace pg {

namespace {

// Inside [low, high], bounds included; a NaN is outside.
bool in_range(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace

Params read_params(const std::string& i_prefix, const std::string& o_prefix) {
  Params p;
  const std::string file_name = i_prefix + "_params";
  std::FILE* file = std::fopen(file_name.c_str(), "r");
  if (file == nullptr) fatal_error(kExitInput, "Error opening param file: %s", file_name.c_str());
  double fn0 = 0.5;
  double fn1 = 0.5;
  // Each pair is a word (read whole and ignored) and a number; a number that does
  // not convert leaves its default, and the next read goes on from there.
  int ignored = std::fscanf(file, " %*s %d ", &p.KS);
  ignored += std::fscanf(file, " %*s %lf ", &p.beta);
  ignored += std::fscanf(file, " %*s %lf ", &p.blTh);
  ignored += std::fscanf(file, " %*s %lf ", &fn0);
  ignored += std::fscanf(file, " %*s %lf ", &fn1);
  (void)ignored;
  std::fclose(file);

  if (p.KS != 1 && p.KS != 2) fatal_error(kExitInput, "Illegal species number (%d), should be 1 or 2\n", p.KS);
  if (!in_range(p.beta, 0.8, 1.0)) fatal_error(kExitInput, "Illegal Beta value: %lf, can be [0.8..1.0]\n", p.beta);
  if (!in_range(p.blTh, 1e-100, 0.001)) {
    fatal_error(kExitInput, "Illegal blast threshold: %lf, can be [10e-100..1e-3]\n", p.blTh);
  }
  if (!in_range(fn0, 0.0, 0.8)) fatal_error(kExitInput, "Illegal false negatives for #0: %lf, range: [0..0.8]\n", fn0);
  if (p.KS == 2 && !in_range(fn1, 0.0, 0.8)) {
    fatal_error(kExitInput, "Illegal false negatives for #1: %lf range: [0..0.8]\n", fn1);
  }
  p.true_factor[0] = 1 / (1 - fn0);
  p.true_factor[1] = p.KS == 2 ? 1 / (1 - fn1) : -1.0;

  std::printf("Params: %s %s beta=%g factor=%g,%g,%g th=%g\n", i_prefix.c_str(), o_prefix.c_str(), p.beta,
              p.true_factor[0], p.true_factor[1], -1.0, p.blTh);
  return p;
}

}  // namespace pg
