#include "common/fatal.h"

#include "io/output_transaction.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace pg {

namespace {

constexpr const char* kErrorPrefix = "\n--\nERROR: ";

std::string format_message(const char* prefix, const char* fmt, va_list args) {
  va_list counting;
  va_copy(counting, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, counting);
  va_end(counting);
  std::string text(prefix);
  if (length <= 0) return text;
  const std::size_t start = text.size();
  text.resize(start + static_cast<std::size_t>(length) + 1);
  std::vsnprintf(text.data() + start, static_cast<std::size_t>(length) + 1, fmt, args);
  text.resize(start + static_cast<std::size_t>(length));
  return text;
}

}  // namespace

void fatal_exit(int status, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string what = format_message("", fmt, args);
  va_end(args);
  throw RunStopped{status, what, what, ""};
}

void fatal_error(int status, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string what = format_message("", fmt, args);
  va_end(args);
  throw RunStopped{status, kErrorPrefix + what, what, ""};
}

void fatal_error_because(int status, const std::string& reason, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string what = format_message("", fmt, args);
  va_end(args);
  throw RunStopped{status, kErrorPrefix + what, what, reason};
}

void check_failed(const char* condition, const char* file, int line, const char* function) {
  std::fflush(stdout);
  io::discard_outputs();
  std::fprintf(stderr, "pairgrove: %s:%d: %s: Assertion `%s' failed.\n", file, line, function, condition);
  std::abort();
}

}  // namespace pg
