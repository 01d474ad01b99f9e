// Fatal stops and internal invariant checks.
#pragma once

#include <string>

namespace pg {

// What stops a run: thrown by fatal_exit and fatal_error with the message
// that the output layer prints on standard output, caught by run_main, which
// prints it, discards the run's outputs and returns the status as the
// process's exit status. Only the calling thread of a run throws it.
struct RunStopped {
  int status;
  std::string message;  // the whole text, line ends included
  std::string what;     // the message without its error prefix
  std::string reason;   // why, when the system or the data tell more ("No such file or directory"), else empty
};

// Stops the run with the given status and the formatted message (throws
// RunStopped).
[[noreturn]] void fatal_exit(int status, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// The same for an input or data error: the message has the error prefix
// "\n--\nERROR: ".
[[noreturn]] void fatal_error(int status, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// The same with the reason beside the message: it goes with the message's
// line on standard error, not on standard output.
[[noreturn]] void fatal_error_because(int status, const std::string& reason, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// Reports a broken internal invariant on standard error, naming the condition,
// and aborts. Stays active in release builds.
[[noreturn]] void check_failed(const char* condition, const char* file, int line, const char* function);

}  // namespace pg

#define PG_CHECK(cond, text)                                             \
  do {                                                                   \
    if (!(cond)) ::pg::check_failed(text, __FILE__, __LINE__, __func__); \
  } while (0)
