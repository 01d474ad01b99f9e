#include "common/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace pg {

void fatal_exit(int status, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::vprintf(fmt, args);
  va_end(args);
  std::fflush(stdout);
  std::exit(status);
}

void check_failed(const char* condition, const char* file, int line, const char* function) {
  std::fflush(stdout);
  std::fprintf(stderr, "pairgrove: %s:%d: %s: Assertion `%s' failed.\n", file, line, function,
               condition);
  std::abort();
}

}  // namespace pg
