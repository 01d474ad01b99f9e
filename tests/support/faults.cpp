#include "faults.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pgtest {

std::string find_program(const std::string& name) {
  std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
  path += ":/usr/sbin:/sbin";
  std::istringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

std::vector<std::string> injected_arguments(const std::string& syscall, const std::string& inject,
                                            const std::string& exe, const std::vector<std::string>& args) {
  // (LeakSanitizer cannot work under ptrace: in the sanitizer build it would
  // fail every traced run that ends normally)
  std::vector<std::string> all = {"-f", "-qq", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0",
                                  "-e", "trace=" + syscall, "-e", "inject=" + syscall + ":" + inject, "--", exe};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

RunResult run_injected(const std::string& syscall, const std::string& inject, const std::string& exe,
                       const std::vector<std::string>& args, const std::string& cwd) {
  return run_program(find_program("strace"), injected_arguments(syscall, inject, exe, args), cwd);
}

Mount::~Mount() {
  if (::umount2(folder_.c_str(), 0) != 0) ::umount2(folder_.c_str(), MNT_DETACH);
  // fuse2fs ends once its file system is unmounted
  std::error_code ignored;
  std::filesystem::remove(folder_, ignored);
}

std::unique_ptr<Mount> Mount::tmpfs(const std::string& folder, int kilobytes, std::string& why_not) {
  std::filesystem::create_directories(folder);
  const std::string options = "size=" + std::to_string(kilobytes) + "k";
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    why_not = std::string("cannot mount a tmpfs (root is needed): ") + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<Mount>(new Mount(folder));
}

std::unique_ptr<Mount> Mount::fuse2fs(const std::string& image, const std::string& folder, int megabytes,
                                      std::string& why_not) {
  const std::string fuse2fs = find_program("fuse2fs");
  const std::string mke2fs = find_program("mke2fs");
  if (fuse2fs.empty() || mke2fs.empty()) {
    why_not = "fuse2fs and mke2fs are needed (Debian packages fuse2fs, e2fsprogs)";
    return nullptr;
  }
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    why_not = "/dev/fuse is not usable here";
    return nullptr;
  }
  const RunResult made =
      run_program(mke2fs, {"-q", "-t", "ext4", "-F", image, std::to_string(megabytes) + "M"}, "/");
  if (made.status != 0) {
    why_not = "mke2fs failed: " + made.err;
    return nullptr;
  }
  std::filesystem::create_directories(folder);
  const RunResult mounted = run_program(fuse2fs, {image, folder, "-o", "fakeroot"}, "/");
  struct statfs about {};
  constexpr long kFuseMagic = 0x65735546;
  if (mounted.status != 0 || ::statfs(folder.c_str(), &about) != 0 || about.f_type != kFuseMagic) {
    why_not = "fuse2fs could not mount the image: " + mounted.err;
    std::filesystem::remove(folder);
    return nullptr;
  }
  return std::unique_ptr<Mount>(new Mount(folder));
}

Started::Started(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd) {
  const std::string out_file = logs_.file("out");
  const std::string err_file = logs_.file("err");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int out_fd = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out_fd < 0 || err_fd < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0) ::_exit(127);
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    std::vector<std::string> copies(args);
    std::string path = exe;
    std::vector<char*> argv = {path.data()};
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
}

Started::~Started() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string Started::err_so_far() const { return logs_.read("err"); }

bool Started::running() {
  if (pid_ <= 0) return false;
  int wstatus = 0;
  if (::waitpid(pid_, &wstatus, WNOHANG) != pid_) return true;
  status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  pid_ = -1;
  return false;
}

RunResult Started::wait() {
  if (pid_ > 0) {
    int wstatus = 0;
    ::waitpid(pid_, &wstatus, 0);
    status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    pid_ = -1;
  }
  RunResult result;
  result.out = logs_.read("out");
  result.err = logs_.read("err");
  result.status = status_;
  return result;
}

pid_t pid_of_ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

std::string host_name() {
  char buffer[256] = {};
  ::gethostname(buffer, sizeof buffer - 1);
  return buffer;
}

std::vector<std::string> entries_of(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pgtest
