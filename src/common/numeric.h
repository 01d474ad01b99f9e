// Conversions of doubles to ints that are defined for every input.
#pragma once

namespace pg {

// Truncates toward zero. A NaN or a value outside the int range gives INT_MIN,
// the value the x86 conversion instruction yields, on every platform.
int to_int_trunc(double value);

// An expected count made an integer: add 0.5, then truncate.
inline int round_count(double value) { return to_int_trunc(value + 0.5); }

}  // namespace pg
