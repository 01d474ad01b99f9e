// Test support: scratch directories, files and runs of the real executable.
#pragma once

#include <string>
#include <vector>

namespace pgtest {

// A fresh directory under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

struct RunResult {
  std::string out;   // everything the run printed on standard output
  std::string err;   // standard error
  int status = -1;   // exit status, or 128 + signal
};

// Runs the pairgrove executable with the arguments, inside the directory.
RunResult run_tool(const std::vector<std::string>& args, const std::string& cwd);

// Runs the given executable with the arguments, inside the directory.
RunResult run_program(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd);

// Runs the pairgrove executable and sends it the signal as soon as its
// standard output holds the marker (never, with an empty marker).
RunResult run_tool_until(const std::vector<std::string>& args, const std::string& cwd, const std::string& marker,
                         int signal);

// The banner every run prints first.
std::string banner();

// The warnings that -d prints.
std::string debug_warnings();

// The note of a -d run on standard error.
std::string debug_note();

// The error that ends a run whose alignment graph has no vertex, prefix
// included.
std::string empty_graph_error();

}  // namespace pgtest
