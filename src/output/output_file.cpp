#include "output/output_file.h"

#include <cstdio>
#include <string>

#include "common/fatal.h"
#include "common/limits.h"

namespace pg {

namespace {

// The system's reason beside the run's own error: "NOTE: <file>: cannot
// write: No space left on device".
void note_reason(const FileError& error) {
  std::fflush(stdout);
  std::fprintf(stderr, "NOTE: %s\n", error.text().c_str());
  std::fflush(stderr);
}

// The system's words alone, for the line of the stop on standard error:
// "No space left on device" of "cannot write: No space left on device".
std::string system_reason(const FileError& error) {
  const std::size_t at = error.message.find(": ");
  return at == std::string::npos ? error.message : error.message.substr(at + 2);
}

}  // namespace

OutputFile::OutputFile(std::string name) {
  if (const FileStatus bad = file_.open(name)) {
    note_reason(*bad);
    fatal_error_because(kExitFile, system_reason(*bad), "Can't open file: %s\n", name.c_str());
  }
}

void OutputFile::close() {
  if (const FileStatus bad = file_.close()) {
    note_reason(*bad);
    fatal_error_because(kExitFile, system_reason(*bad), "Can't write file: %s\n", file_.name().c_str());
  }
}

void OutputTransaction::commit() {
  if (const FileStatus bad = transaction_.commit()) {
    note_reason(*bad);
    fatal_error_because(kExitFile, system_reason(*bad), "Can't write file: %s\n", bad->file.c_str());
  }
}

}  // namespace pg
