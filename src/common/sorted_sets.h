// Sorted sets of numbers: ascending ranges without repeats.
#pragma once

#include <cstddef>

namespace pg {

// The number of elements the two sorted ranges have in common.
template <class It>
std::size_t count_common(It a, It a_end, It b, It b_end) {
  std::size_t count = 0;
  while (a != a_end && b != b_end) {
    if (*a < *b) {
      ++a;
    } else if (*b < *a) {
      ++b;
    } else {
      ++count;
      ++a;
      ++b;
    }
  }
  return count;
}

}  // namespace pg
