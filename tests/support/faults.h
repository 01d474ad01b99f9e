// Test support for provoked faults: runs under strace with a signal or a
// delay injected at a chosen system call, small file systems mounted for the
// test (a full tmpfs, an ext4 image through fuse2fs, which has no unnamed
// temporary files), runs in the background and processes that are gone.
// Each helper says why it cannot work here (a missing tool, no root), for the
// test to skip with that message.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "support.h"

namespace pgtest {

// The path of a program (searched in PATH, /usr/sbin and /sbin), or empty.
std::string find_program(const std::string& name);

// Runs the executable under strace, tracing the system call `syscall` and
// injecting `inject` into it (e.g. "signal=SIGTERM:when=3" on rename).
// strace must be installed (find_program("strace")).
RunResult run_injected(const std::string& syscall, const std::string& inject, const std::string& exe,
                       const std::vector<std::string>& args, const std::string& cwd);

// The argument list of such a run, for a Started run.
std::vector<std::string> injected_arguments(const std::string& syscall, const std::string& inject,
                                            const std::string& exe, const std::vector<std::string>& args);

// A file system mounted for a test on an empty folder, unmounted (and the
// folder removed) by the destructor.
class Mount {
 public:
  ~Mount();
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;

  // A tmpfs of `kilobytes` at `folder` (made here). Null, with the reason in
  // `why_not`, when it cannot be mounted (not root).
  static std::unique_ptr<Mount> tmpfs(const std::string& folder, int kilobytes, std::string& why_not);
  // An ext4 image of `megabytes` in `image`, mounted at `folder` by fuse2fs:
  // a file system without unnamed temporary files (O_TMPFILE), as NFS.
  static std::unique_ptr<Mount> fuse2fs(const std::string& image, const std::string& folder, int megabytes,
                                        std::string& why_not);

  const std::string& path() const { return folder_; }

 private:
  explicit Mount(std::string folder) : folder_(std::move(folder)) {}
  std::string folder_;
};

// A program run in the background; wait() collects its output and status,
// the destructor kills it when nobody waited.
class Started {
 public:
  Started(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd);
  ~Started();
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  pid_t pid() const { return pid_; }
  // Its standard error so far.
  std::string err_so_far() const;
  // Whether it is still running.
  bool running();
  RunResult wait();

 private:
  TempDir logs_;
  pid_t pid_ = -1;
  int status_ = -1;
};

// The pid of a process that has ended (a child made and reaped for this).
pid_t pid_of_ended_process();

// This machine's host name.
std::string host_name();

// Waits up to `seconds` for the condition; whether it came true.
template <typename Condition>
bool wait_until(Condition condition, double seconds);

// The names of the entries of a folder, hidden ones included.
std::vector<std::string> entries_of(const std::string& folder);

}  // namespace pgtest

#include <chrono>
#include <thread>

template <typename Condition>
bool pgtest::wait_until(Condition condition, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
