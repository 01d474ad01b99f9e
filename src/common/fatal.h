// Fatal stops and internal invariant checks.
#pragma once

namespace pg {

// Prints the formatted message on standard output and ends the process with the
// given status, at once and without clean-up.
[[noreturn]] void fatal_exit(int status, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// The same for an input or data error: the message is printed after the error
// prefix "\n--\nERROR: ".
[[noreturn]] void fatal_error(int status, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Reports a broken internal invariant on standard error, naming the condition,
// and aborts. Stays active in release builds.
[[noreturn]] void check_failed(const char* condition, const char* file, int line, const char* function);

}  // namespace pg

#define PG_CHECK(cond, text)                                             \
  do {                                                                   \
    if (!(cond)) ::pg::check_failed(text, __FILE__, __LINE__, __func__); \
  } while (0)
