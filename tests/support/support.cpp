#include "support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pgtest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pgtest.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& content) const {
  std::ofstream out(file(name), std::ios::binary);
  out << content;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TempDir::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

RunResult run_tool(const std::vector<std::string>& args, const std::string& cwd) {
  return run_program(PAIRGROVE_EXE, args, cwd);
}

namespace {

RunResult run_with_signal(const std::string& exe_path, const std::vector<std::string>& args, const std::string& cwd,
                          const std::string& marker, int signal);

}  // namespace

RunResult run_tool_until(const std::vector<std::string>& args, const std::string& cwd, const std::string& marker,
                         int signal) {
  return run_with_signal(PAIRGROVE_EXE, args, cwd, marker, signal);
}

RunResult run_program(const std::string& exe_path, const std::vector<std::string>& args, const std::string& cwd) {
  return run_with_signal(exe_path, args, cwd, "", 0);
}

namespace {

RunResult run_with_signal(const std::string& exe_path, const std::vector<std::string>& args, const std::string& cwd,
                          const std::string& marker, int signal) {
  int out_pipe[2];
  if (::pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
  const std::string err_file = cwd + "/.stderr";
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out_pipe[1], 1);
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    int err_fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err_fd >= 0) ::dup2(err_fd, 2);
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    std::string exe = exe_path;
    argv.push_back(exe.data());
    std::vector<std::string> copies(args);
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  RunResult result;
  char buffer[65536];
  ssize_t got;
  bool sent = marker.empty();
  while ((got = ::read(out_pipe[0], buffer, sizeof buffer)) > 0) {
    result.out.append(buffer, static_cast<std::size_t>(got));
    if (!sent && result.out.find(marker) != std::string::npos) {
      ::kill(child, signal);
      sent = true;
    }
  }
  ::close(out_pipe[0]);
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);
  if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  else if (WIFSIGNALED(wstatus)) result.status = 128 + WTERMSIG(wstatus);
  std::ifstream err(err_file, std::ios::binary);
  std::ostringstream text;
  text << err.rdbuf();
  result.err = text.str();
  std::remove(err_file.c_str());
  return result;
}

}  // namespace

std::string banner() {
  return "Pairgrove v1.15\n"
         "A tool for finding conserved protein complexes across interaction networks\n"
         "Comparative network analysis\n"
         "\n";
}

std::string debug_warnings() {
  return "WARNING: DBG mode, stopping after getting 1st 200 clusters\n"
         "WARNING: Simulations disabled\n";
}

std::string debug_note() {
  return "NOTE: -d (debug) is a quick smoke test: it skips the randomised passes (built-in thresholds) and stops "
         "after about 200 complexes, so its thresholds and ranking are not those of a full run; for results, run "
         "without -d\n";
}

std::string empty_graph_error() {
  return "\n--\nERROR: The alignment graph size is 0.\n"
         "Most probably you have a problem with input files.\n\n"
         "Please check that your interactions and homology data files\n"
         "contain corresponding proteins names. Specifically,\n"
         "interactions file #0 should contain proteins names \n"
         "corresponding to proteins from the 1st column of the BLAST file,\n"
         "and the interactions file #1 should contain proteins names\n"
         "corresponding to the 2nd column in the BLAST file.\n";
}

}  // namespace pgtest
