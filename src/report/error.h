// The errors of pairgrove-report: returned as values, printed by main.
#pragma once

#include <optional>
#include <string>

namespace report {

// An input or output error: the file, the line (0 when the error is about the
// whole file) and what was expected and found.
struct Error {
  std::string file;
  long line = 0;
  std::string message;

  // "<file>:<line>: <message>", or "<file>: <message>" without a line.
  std::string text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
  }
};

// Success, or the error that stopped the work.
using Status = std::optional<Error>;

// Reads a whole file into text; a file that cannot be opened or read gives
// "<name>: cannot read: <reason>".
Status read_file(const std::string& name, std::string& text);

// Writes text to a temporary file beside the target, then renames it over
// the target: a reader never sees a half-written file, and a failure leaves
// no file behind.
Status write_file_atomically(const std::string& name, const std::string& text);

}  // namespace report
