#include "io/output_transaction.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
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
  std::string target;    // where the file goes: the output path, symbolic links followed
  std::string name;      // the output path as the run names it
  int fd = -1;           // the file, open (and locked) until it is in place
  bool unnamed = false;  // fd is an unnamed file (O_TMPFILE), named at commit
  char* temp = nullptr;  // its temporary name beside the target, once it has one
  bool closed = false;
};

bool g_active = false;
Pending g_pending[kMaxPending];
// The named temporary files, for the signal handler: a pointer is set before
// the count that covers it.
char* volatile g_temps[kMaxPending];
volatile sig_atomic_t g_temp_count = 0;
// While the renames of a commit run, a handled signal waits for their end.
volatile sig_atomic_t g_committing = 0;
volatile sig_atomic_t g_deferred_signal = 0;
// The lock file of the held OutputLock, for the signal handler.
char* volatile g_lock_file = nullptr;

struct sigaction g_previous[3];
constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

void on_signal(int signal) {
  if (g_committing != 0) {  // another thread took it: the commit's end raises it again
    g_deferred_signal = signal;
    return;
  }
  for (int k = 0; k < g_temp_count; ++k) {
    if (g_temps[k] != nullptr) ::unlink(g_temps[k]);
  }
  if (g_lock_file != nullptr) ::unlink(g_lock_file);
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

// This machine's name, as the named temporaries carry it.
std::string host_name() {
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0 || buffer[0] == '\0') return "localhost";
  std::string host(buffer);
  for (char& c : host) {
    if (c == '/') c = '_';
  }
  return host;
}

// The named temporary of the k-th file: ".pairgrove-<host>-<pid>-<k>" in the
// target's folder.
std::string temporary_name(const std::string& target, int k) {
  return folder_of(target) + "/.pairgrove-" + host_name() + "-" + std::to_string(::getpid()) + "-" +
         std::to_string(k);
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
    if (entry.temp != nullptr) {
      ::unlink(entry.temp);
      g_temps[k] = nullptr;
      std::free(entry.temp);
    }
    if (entry.fd >= 0) ::close(entry.fd);
    entry = Pending{};
  }
}

// Gives an unnamed file its temporary name beside its target.
bool give_name(Pending& entry, int k) {
  if (!entry.unnamed) return true;
  const std::string temp = temporary_name(entry.target, k);
  const std::string self = "/proc/self/fd/" + std::to_string(entry.fd);
  ::unlink(temp.c_str());
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
  entry.temp = ::strdup(temp.c_str());
  g_temps[k] = entry.temp;
  entry.unnamed = false;
  return true;
}

// Renames a named file onto its target.
bool put_in_place(Pending& entry, int k) {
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

// The signals held back during the renames: all that can be, but the ones
// a fault raises in the thread itself.
sigset_t held_signals() {
  sigset_t set;
  sigfillset(&set);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) sigdelset(&set, fault);
  return set;
}

// "<pid>-<n>" with both numbers whole; the pid, or -1.
long temporary_pid(std::string_view rest) {
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size() || dash > 9) return -1;
  long pid = 0;
  for (std::size_t k = 0; k < rest.size(); ++k) {
    if (k == dash) continue;
    if (rest[k] < '0' || rest[k] > '9') return -1;
    if (k < dash) pid = pid * 10 + (rest[k] - '0');
  }
  return pid;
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
  int fd = ::open(folder_of(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    entry.unnamed = true;
  } else {  // no unnamed files on this file system: a named one beside the target
    const std::string temp = temporary_name(target, k);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      entry.temp = ::strdup(temp.c_str());
      g_temps[k] = entry.temp;
    }
  }
  if (fd < 0) return system_error(name_, "cannot open", errno);
  // Held while the file waits: a later run's remove_stale_temporaries sees
  // that its writer lives.
  ::flock(fd, LOCK_EX | LOCK_NB);
  entry.fd = ::dup(fd);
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
  // What is still buffered goes out first, so that errno tells why a write
  // failed.
  const int earlier = errno;
  errno = 0;
  std::fflush(file_);
  const bool failed = std::ferror(file_) != 0;
  const int write_error = !failed ? 0 : errno != 0 ? errno : earlier;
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
  // The catchable signals are held back from the first name to the last
  // rename: one arriving between a link and the entry that lets the handler
  // remove that name would leave the temporary behind, and one among the
  // renames a mixed set. (SIGKILL cannot be held back: it can still end the
  // process among them.)
  const sigset_t held = held_signals();
  sigset_t previous;
  ::pthread_sigmask(SIG_BLOCK, &held, &previous);
  g_committing = 1;
  FileStatus status;
  // Every file gets its name beside its target: an error here changes none
  // of the targets.
  for (int k = 0; k < g_temp_count && !status; ++k) {
    Pending& entry = g_pending[k];
    if (entry.closed && !give_name(entry, k)) status = system_error(entry.name, "cannot put in place", errno);
  }
  // Then the renames.
  for (int k = 0; k < g_temp_count && !status; ++k) {
    Pending& entry = g_pending[k];
    if (entry.closed && !put_in_place(entry, k)) status = system_error(entry.name, "cannot put in place", errno);
  }
  clear_pending();
  g_committing = 0;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (g_deferred_signal != 0) {
    const int signal = g_deferred_signal;
    g_deferred_signal = 0;
    ::raise(signal);
  }
  return status;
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

namespace {

// The note of a lock that cannot be taken; none when the folder is missing,
// whose outputs then fail with their own error.
void note_unlocked(std::FILE* notes, const std::string& prefix, const std::string& path, int code) {
  if (notes == nullptr || code == ENOENT || code == ENOTDIR) return;
  std::fprintf(notes, "NOTE: cannot lock the outputs of '%s' (%s: %s): writing without the lock\n", prefix.c_str(),
               path.c_str(), std::strerror(code));
  std::fflush(notes);
}

}  // namespace

std::string OutputLock::lock_file(const std::string& output_prefix) {
  const auto slash = output_prefix.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : output_prefix.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? output_prefix : output_prefix.substr(slash + 1);
  return folder + "." + base + ".pairgrove-lock";
}

OutputLock::~OutputLock() { release(); }

void OutputLock::release() {
  if (fd_ < 0) return;
  char* const name = g_lock_file;
  g_lock_file = nullptr;
  std::free(name);
  // Removed while still held: a run waiting on this file finds, once it holds
  // it, that the name has moved on, and locks the new file instead.
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

FileStatus OutputLock::acquire(const std::string& output_prefix, bool wait, std::FILE* notes) {
  release();
  path_ = lock_file(output_prefix);
  bool noted = false;
  for (;;) {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      note_unlocked(notes, output_prefix, path_, errno);
      return std::nullopt;
    }
    int locked = ::flock(fd, LOCK_EX | LOCK_NB);
    if (locked != 0 && errno == EWOULDBLOCK) {
      if (!wait) {
        ::close(fd);
        return FileError{output_prefix, 0,
                         "another run is putting its outputs in place under this prefix (it holds " + path_ + ")"};
      }
      if (!noted && notes != nullptr) {
        std::fprintf(notes,
                     "NOTE: another run is putting its outputs in place under '%s'; waiting for it: this run's files "
                     "will then replace its files\n",
                     output_prefix.c_str());
        std::fflush(notes);
        noted = true;
      }
      do {
        locked = ::flock(fd, LOCK_EX);
      } while (locked != 0 && errno == EINTR);
    }
    if (locked != 0) {
      const int code = errno;
      ::close(fd);
      note_unlocked(notes, output_prefix, path_, code);
      return std::nullopt;
    }
    // The run before may have removed the file while this one waited on it.
    struct stat held {};
    struct stat named {};
    const bool moved = ::fstat(fd, &held) == 0 &&
                       (::stat(path_.c_str(), &named) == 0 ? held.st_ino != named.st_ino || held.st_dev != named.st_dev
                                                           : errno == ENOENT);
    if (!moved) {
      fd_ = fd;
      g_lock_file = ::strdup(path_.c_str());
      return std::nullopt;
    }
    ::close(fd);
  }
}

int remove_stale_temporaries(const std::string& output_prefix, std::FILE* notes) {
  const std::string folder = folder_of(output_prefix);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  const std::string start = ".pairgrove-" + host_name() + "-";
  int removed = 0;
  while (const dirent* item = ::readdir(dir)) {
    const std::string_view name(item->d_name);
    if (name.substr(0, start.size()) != start) continue;
    const long pid = temporary_pid(name.substr(start.size()));
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // its process lives
    const std::string path = (folder == "." ? "" : folder + "/") + std::string(name);
    // A writer holds its temporaries locked; the lock also tells a process of
    // another pid namespace that has the same host name.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev &&
        ::unlink(path.c_str()) == 0) {
      ++removed;
      if (notes != nullptr) {
        std::fprintf(notes,
                     "NOTE: removed %s (%lld bytes), a temporary file that a killed run left behind "
                     "(process %ld of this host is gone)\n",
                     path.c_str(), static_cast<long long>(opened.st_size), pid);
      }
    }
    ::close(fd);
  }
  ::closedir(dir);
  if (notes != nullptr) std::fflush(notes);
  return removed;
}

}  // namespace pg::io
