// The output files of a run.
//
// While an OutputTransaction is open, every OutputFile writes an unnamed
// file in the folder of its target, and the transaction's commit() puts them
// all into place together at the run's end. A run that stops before (an
// error, SIGINT, SIGTERM, SIGHUP, even SIGKILL) leaves no new file and the
// files of an earlier run as they were. A target that is a symbolic link is
// followed: the file it points to is replaced, not the link. A target that
// exists and is not a regular file (a device, a pipe) is written in place.
// Without a transaction (the phases' unit tests), files are written in place.
#pragma once

#include <cstdio>
#include <string>

namespace pg {

class OutputFile {
 public:
  // Opens the file; when it cannot be opened, the run stops with
  // "Can't open file" and status 253.
  explicit OutputFile(std::string name);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* get() const { return file_; }
  const std::string& name() const { return name_; }
  // Closes the file; a write or the close that failed stops the run with
  // "Can't write file" and status 253.
  void close();

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
  int pending_ = -1;  // its place among the transaction's files, or -1
};

class OutputTransaction {
 public:
  // Opens the transaction and sets the handlers of SIGINT, SIGTERM and
  // SIGHUP, which remove the files not yet in place before the process ends.
  OutputTransaction();
  // Removes the files not put in place.
  ~OutputTransaction();
  OutputTransaction(const OutputTransaction&) = delete;
  OutputTransaction& operator=(const OutputTransaction&) = delete;

  // Puts every closed file in place; one that cannot be stops the run with
  // "Can't write file" and status 253.
  void commit();
};

// Removes the files of the open transaction that are not in place (a failed
// check calls it before the process aborts; a fatal stop unwinds through the
// transaction instead).
void discard_outputs();

}  // namespace pg
