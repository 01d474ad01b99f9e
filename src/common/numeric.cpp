#include "common/numeric.h"

#include <climits>
#include <cmath>

namespace pg {

int to_int_trunc(double value) {
  // The open interval (INT_MIN - 1, INT_MAX + 1) truncates into range.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace pg
