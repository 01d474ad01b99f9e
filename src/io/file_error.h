// Errors returned as values by the companion programs' readers and writers:
// the file, the line and what was expected and found.
#pragma once

#include <optional>
#include <string>

namespace pg {

// An input or output error: the file, the line (0 when the error is about the
// whole file) and what was expected and found.
struct FileError {
  std::string file;
  long line = 0;
  std::string message;

  // "<file>:<line>: <message>", or "<file>: <message>" without a line.
  std::string text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
  }
};

// Success, or the error that stopped the work.
using FileStatus = std::optional<FileError>;

namespace io {
using ::pg::FileError;
using ::pg::FileStatus;
}  // namespace io

}  // namespace pg
