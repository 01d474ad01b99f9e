#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "report/error.h"

namespace report {

Status write_file_atomically(const std::string& name, const std::string& text) {
  std::string pattern = name + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Error{name, 0, std::string("cannot write: ") + std::strerror(errno)};
  const std::string temp_name(temp.data());
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      ::unlink(temp_name.c_str());
      return Error{name, 0, std::string("cannot write: ") + std::strerror(saved)};
    }
    done += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file private (0600): give it the permissions an
  // ordinary new file gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0 || ::close(fd) != 0) {
    const int saved = errno;
    ::unlink(temp_name.c_str());
    return Error{name, 0, std::string("cannot write: ") + std::strerror(saved)};
  }
  if (std::rename(temp_name.c_str(), name.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp_name.c_str());
    return Error{name, 0, std::string("cannot write: ") + std::strerror(saved)};
  }
  return std::nullopt;
}

}  // namespace report
