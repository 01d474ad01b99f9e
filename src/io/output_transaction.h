// The output transaction of every program: all files of a run put in place
// together, only on success.
//
// While an OutputTransaction is open, every OutputFile writes an unnamed file
// in the folder of its target (O_TMPFILE; a named temporary ".pairgrove-<pid>-
// <n>" beside the target where the file system has no unnamed files), and the
// transaction's commit() puts them all into place at the run's end. A run that
// stops before (an error, SIGINT, SIGTERM, SIGHUP) leaves no new file and the
// files of an earlier run as they were; SIGKILL leaves none either with
// unnamed files, but cannot remove a named temporary. A target that is a
// symbolic link is followed: the file it points to is replaced, not the link,
// and a replaced file keeps its mode. A target that exists and is not a
// regular file (a device, a pipe) is written in place. Without a transaction
// (the phases' unit tests), files are written in place.
//
// One transaction per process at a time: a signal handler must find the named
// temporaries, so the table of pending files is the process's own. Only one
// thread opens, closes and commits outputs.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "io/file_error.h"

namespace pg::io {

// The most files one transaction holds; a program that writes more must say
// so before it starts writing (past it, files are written in place).
inline constexpr int kMaxOutputFiles = 4096;

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens the file (a temporary within a transaction); the error gives the
  // system's reason.
  FileStatus open(const std::string& name);
  std::FILE* get() const { return file_; }
  const std::string& name() const { return name_; }
  // Closes the file; a write or the close that failed is an error. Within a
  // transaction, the file is then ready to be put in place.
  FileStatus close();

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
  // Removes the files not put in place and restores the handlers.
  ~OutputTransaction();
  OutputTransaction(const OutputTransaction&) = delete;
  OutputTransaction& operator=(const OutputTransaction&) = delete;

  // Puts every closed file in place; the error names the file that could not
  // be.
  FileStatus commit();
};

// Writes a whole text as one output file (within the open transaction, if
// any).
FileStatus write_output(const std::string& name, std::string_view text);

// Removes the files of the open transaction that are not in place (a failed
// check calls it before the process aborts).
void discard_outputs();

}  // namespace pg::io
