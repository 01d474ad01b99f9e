#include "io/output_transaction.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pg::io {

namespace {

// The transaction's files. A signal handler must find the named temporary
// files to remove them, so this table is the process's own (one transaction
// per process); only one thread opens, closes and commits outputs.
constexpr int kMaxPending = kMaxOutputFiles;

struct Pending {
  std::string target;  // where the file goes: the output path, symbolic links followed
  std::string name;    // the output path as the run names it
  int fd = -1;         // an unnamed file (O_TMPFILE), linked at commit
  char* temp = nullptr;  // or a named temporary file beside the target
  bool closed = false;
};

bool g_active = false;
Pending g_pending[kMaxPending];
// The named temporary files, for the signal handler: a pointer is set before
// the count that covers it.
char* volatile g_temps[kMaxPending];
volatile sig_atomic_t g_temp_count = 0;

struct sigaction g_previous[3];
constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

void on_signal(int signal) {
  for (int k = 0; k < g_temp_count; ++k) {
    if (g_temps[k] != nullptr) ::unlink(g_temps[k]);
  }
  // Then as the signal would have ended the process.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  ::raise(signal);
}

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The path with its symbolic links followed (to a target that may not
// exist yet); the path itself after too many links.
std::string follow_links(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0) return current;
    link.resize(static_cast<std::size_t>(length));
    current = link.front() == '/' ? link : folder_of(current) + "/" + link;
  }
  return path;
}

// Removes what is not in place; frees the entries.
void clear_pending() {
  const int count = g_temp_count;
  g_temp_count = 0;
  for (int k = 0; k < count; ++k) {
    Pending& entry = g_pending[k];
    if (entry.fd >= 0) ::close(entry.fd);
    if (entry.temp != nullptr) {
      ::unlink(entry.temp);
      g_temps[k] = nullptr;
      std::free(entry.temp);
    }
    entry = Pending{};
  }
}

// Puts one closed file in place: the unnamed file gets a temporary name
// beside its target, then the name of the target.
bool put_in_place(Pending& entry, int k) {
  if (entry.fd >= 0) {
    std::string temp = folder_of(entry.target) + "/.pairgrove-" + std::to_string(::getpid()) + "-" + std::to_string(k);
    const std::string self = "/proc/self/fd/" + std::to_string(entry.fd);
    ::unlink(temp.c_str());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
    entry.temp = ::strdup(temp.c_str());
    g_temps[k] = entry.temp;
    ::close(entry.fd);
    entry.fd = -1;
  }
  if (entry.temp == nullptr) return true;  // written in place
  if (::rename(entry.temp, entry.target.c_str()) != 0) return false;
  g_temps[k] = nullptr;
  std::free(entry.temp);
  entry.temp = nullptr;
  return true;
}

FileError system_error(const std::string& name, const char* what, int code) {
  return FileError{name, 0, std::string(what) + ": " + std::strerror(code)};
}

}  // namespace

FileStatus OutputFile::open(const std::string& name) {
  name_ = name;
  if (!g_active || g_temp_count >= kMaxPending) {
    file_ = std::fopen(name_.c_str(), "w");
    if (file_ == nullptr) return system_error(name_, "cannot open", errno);
    return std::nullopt;
  }
  const std::string target = follow_links(name_);
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) {  // a device or a pipe: written in place
    file_ = std::fopen(name_.c_str(), "w");
    if (file_ == nullptr) return system_error(name_, "cannot open", errno);
    return std::nullopt;
  }
  const mode_t mode = exists ? (status.st_mode & 07777) : 0666;
  const int k = g_temp_count;
  Pending& entry = g_pending[k];
  entry = Pending{};
  entry.target = target;
  entry.name = name_;
  int fd = ::open(folder_of(target).c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd >= 0) {
    entry.fd = ::dup(fd);
  } else {  // no unnamed files on this file system: a named one beside the target
    const std::string temp = folder_of(target) + "/.pairgrove-" + std::to_string(::getpid()) + "-" + std::to_string(k);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
      entry.temp = ::strdup(temp.c_str());
      g_temps[k] = entry.temp;
    }
  }
  if (fd < 0) return system_error(name_, "cannot open", errno);
  // The mode a new file would get (or the replaced file's).
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, exists ? mode : (mode & ~mask));
  g_temp_count = k + 1;
  pending_ = k;
  file_ = ::fdopen(fd, "w");
  if (file_ == nullptr) return system_error(name_, "cannot open", errno);
  return std::nullopt;
}

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

FileStatus OutputFile::close() {
  const bool failed = std::ferror(file_) != 0;
  const int write_error = failed ? errno : 0;
  const bool closed = std::fclose(file_) == 0;
  const int close_error = errno;
  file_ = nullptr;
  if (failed) return system_error(name_, "cannot write", write_error != 0 ? write_error : EIO);
  if (!closed) return system_error(name_, "cannot write", close_error);
  if (pending_ >= 0) g_pending[pending_].closed = true;
  return std::nullopt;
}

OutputTransaction::OutputTransaction() {
  clear_pending();
  g_active = true;
  for (int k = 0; k < 3; ++k) {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    ::sigaction(kSignals[k], &action, &g_previous[k]);
  }
}

OutputTransaction::~OutputTransaction() {
  clear_pending();
  g_active = false;
  for (int k = 0; k < 3; ++k) ::sigaction(kSignals[k], &g_previous[k], nullptr);
}

FileStatus OutputTransaction::commit() {
  // SIGINT, SIGTERM and SIGHUP wait while the set is put in place (and a
  // temporary name exists between a link and its rename): a run changes none
  // of its files or all of them. SIGKILL cannot be held back: a kill among
  // the renames leaves some files new and the others as they were.
  struct HeldSignals {
    sigset_t previous;
    HeldSignals() {
      sigset_t held;
      sigemptyset(&held);
      for (int signal : kSignals) sigaddset(&held, signal);
      ::sigprocmask(SIG_BLOCK, &held, &previous);
    }
    ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &previous, nullptr); }
  } held;
  for (int k = 0; k < g_temp_count; ++k) {
    Pending& entry = g_pending[k];
    if (!entry.closed) continue;
    if (!put_in_place(entry, k)) {
      const int code = errno;
      const std::string name = entry.name;
      clear_pending();
      return system_error(name, "cannot put in place", code);
    }
  }
  clear_pending();
  return std::nullopt;
}

FileStatus write_output(const std::string& name, std::string_view text) {
  OutputFile file;
  if (FileStatus bad = file.open(name)) return bad;
  std::fwrite(text.data(), 1, text.size(), file.get());
  return file.close();
}

void discard_outputs() {
  if (g_active) clear_pending();
}

}  // namespace pg::io
