// The output files of a run, on the suite's output transaction
// (io/output_transaction.h: every file to a temporary beside it, all put in
// place together at the run's successful end), with the run's own errors: a
// file that cannot be opened stops the run with "Can't open file" and one
// that cannot be written or put in place with "Can't write file", status 253;
// a "NOTE: " line on standard error gives the system's reason (e.g. "No space
// left on device").
#pragma once

#include <cstdio>
#include <string>

#include "io/output_transaction.h"

namespace pg {

class OutputFile {
 public:
  // Opens the file; when it cannot be opened, the run stops with
  // "Can't open file" and status 253.
  explicit OutputFile(std::string name);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* get() const { return file_.get(); }
  const std::string& name() const { return file_.name(); }
  // Closes the file; a write or the close that failed stops the run with
  // "Can't write file" and status 253.
  void close();

 private:
  io::OutputFile file_;
};

class OutputTransaction {
 public:
  OutputTransaction() = default;
  OutputTransaction(const OutputTransaction&) = delete;
  OutputTransaction& operator=(const OutputTransaction&) = delete;

  // Puts every closed file in place; one that cannot be stops the run with
  // "Can't write file" and status 253.
  void commit();

 private:
  io::OutputTransaction transaction_;
};

}  // namespace pg
