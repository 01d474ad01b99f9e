// The errors of pairgrove-prepare: returned as values, printed by main.
#pragma once

#include <optional>
#include <string>

namespace prep {

// An input error: the file, the line (0 when the error is about the whole
// file) and what was expected.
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

}  // namespace prep
