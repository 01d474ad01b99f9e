// The output transaction of every program: all files of a run put in place
// together, only on success.
//
// While an OutputTransaction is open, every OutputFile writes an unnamed file
// in the folder of its target (O_TMPFILE), or, where the file system has no
// unnamed files (NFS, FUSE and some cluster file systems), a named temporary
// ".pairgrove-<host>-<pid>-<n>" beside the target. The transaction's commit()
// puts them all into place at the run's end: first every file gets its
// temporary name (a failure there changes nothing), then the temporaries are
// renamed onto their targets with the catchable signals held back, so that
// SIGINT, SIGTERM or SIGHUP arriving meanwhile takes effect only once the
// whole set is in place.
//
// A run that stops before the commit (an error, SIGINT, SIGTERM, SIGHUP)
// leaves no new file and the files of an earlier run as they were. SIGKILL
// cannot be caught: with unnamed files it still leaves nothing, but a named
// temporary stays behind (remove_stale_temporaries clears it at the start of
// the next run in that folder), and a SIGKILL among the renames leaves the
// files renamed so far new and the others old; nothing can prevent that. A
// rename that fails among the renames (a rare file-system error) leaves the
// same mix and is reported.
//
// A target that is a symbolic link is followed: the file it points to is
// replaced, not the link, and a replaced file keeps its mode. A target that
// exists and is not a regular file (a device, a pipe) is written in place.
// Without a transaction (the phases' unit tests), files are written in place.
//
// Two runs that write the same output prefix at once (two workflow jobs, two
// shells) would each put a whole set in place, but their renames could
// interleave into a mixed set: an OutputLock on the prefix, held around the
// commit, puts the sets in place one after the other.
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
  // Closes the file; a write or the close that failed is an error giving the
  // system's reason (e.g. "No space left on device"). Within a transaction,
  // the file is then ready to be put in place.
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
  // be and gives the system's reason.
  FileStatus commit();
};

// Writes a whole text as one output file (within the open transaction, if
// any).
FileStatus write_output(const std::string& name, std::string_view text);

// Removes the files of the open transaction that are not in place (a failed
// check calls it before the process aborts).
void discard_outputs();

// An advisory lock on an output prefix, held while a run puts its files in
// place (writing goes to the run's own temporaries and needs none). Take it
// just before the commit and keep it until the commit has returned:
//
//   io::OutputTransaction outputs;
//   ... write the files ...
//   io::OutputLock lock;
//   if (FileStatus busy = lock.acquire(prefix, !no_wait, stderr)) { ... refuse ... }
//   if (FileStatus bad = outputs.commit()) { ... }
//
// The lock is flock(2) on the file ".<name>.pairgrove-lock" in the prefix's
// folder (for the prefix "out/yh", "out/.yh.pairgrove-lock"), which exists
// only while a run holds it (the transaction's signal handler removes it too;
// after a SIGKILL within the commit it stays, empty, and the next run on the
// prefix takes it over). A second run waits for the first, with a "NOTE: "
// line saying so, or, with wait false, returns at once with an error. The
// lock ends with the process, whatever ends it. Where no lock can be taken
// (a folder that cannot be written, a file system without locks), acquire
// says so in a "NOTE: " line (nothing for a missing folder, whose outputs fail
// with their own error) and returns success: the run goes on unlocked.
class OutputLock {
 public:
  OutputLock() = default;
  // Releases the lock, if held.
  ~OutputLock();
  OutputLock(const OutputLock&) = delete;
  OutputLock& operator=(const OutputLock&) = delete;

  // Locks the prefix. When another run holds it: waits (with a note on
  // `notes`, which may be null) or, with wait false, returns an error naming
  // the prefix.
  FileStatus acquire(const std::string& output_prefix, bool wait, std::FILE* notes);
  // Removes the lock file and releases the lock.
  void release();

  // The lock file of a prefix.
  static std::string lock_file(const std::string& output_prefix);

 private:
  std::string path_;
  int fd_ = -1;
};

// Every program calls this at the start of a run, before it opens outputs:
// removes the named temporaries ".pairgrove-<host>-<pid>-<n>" in the folder
// of the output prefix that a run on this host left behind when it was
// killed (SIGKILL, a power cut): those whose process is gone and that no
// process holds. Writes a "NOTE: " line on `notes` for each file removed.
// Returns how many were removed.
int remove_stale_temporaries(const std::string& output_prefix, std::FILE* notes);

}  // namespace pg::io
