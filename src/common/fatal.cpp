#include "common/fatal.h"

#include "common/output_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace pg {

namespace {

void print_message(const char* prefix, const char* fmt, va_list args) {
  std::fputs(prefix, stdout);
  std::vprintf(fmt, args);
  std::fflush(stdout);
}

}  // namespace

void fatal_exit(int status, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  print_message("", fmt, args);
  va_end(args);
  throw RunStopped{status};
}

void fatal_error(int status, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  print_message("\n--\nERROR: ", fmt, args);
  va_end(args);
  throw RunStopped{status};
}

void check_failed(const char* condition, const char* file, int line, const char* function) {
  std::fflush(stdout);
  io::discard_outputs();
  std::fprintf(stderr, "pairgrove: %s:%d: %s: Assertion `%s' failed.\n", file, line, function, condition);
  std::abort();
}

}  // namespace pg
