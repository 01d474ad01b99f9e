// Shared pieces of the fuzzing harnesses: a scratch folder for the files a
// harness writes from its input, standard output silenced (the readers print
// their counts there), and splitting an input into parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace pgfuzz {

// The scratch folder of this process, made on first use.
inline const std::string& scratch() {
  static const std::string dir = [] {
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/pgfuzz.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return dir;
}

// Writes the bytes to scratch()/name and returns its path.
inline std::string write_file(const std::string& name, std::string_view bytes) {
  const std::string path = scratch() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Standard output to /dev/null: the harnesses run many inputs per second.
inline void silence_stdout() {
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
}

// The input split at the lines "%%" (a seed's files joined that way): at
// most `count` parts, the last one taking the rest; missing parts are empty.
inline std::vector<std::string_view> parts(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> out;
  while (out.size() + 1 < count) {
    const std::size_t at = rest.find("\n%%\n");
    if (at == std::string_view::npos) break;
    out.push_back(rest.substr(0, at + 1));
    rest.remove_prefix(at + 4);
  }
  out.push_back(rest);
  out.resize(count);
  return out;
}

}  // namespace pgfuzz
