#include "text.h"

#include <zlib.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace pgtest {

std::string numbered(const char* prefix, int k) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%d", prefix, k);
  return text;
}

std::string background(const char* prefix, int pairs) {
  std::string lines;
  for (int k = 0; k < pairs; ++k) lines += numbered(prefix, 2 * k) + " " + numbered(prefix, 2 * k + 1) + " 0.5\n";
  return lines;
}

std::string clique(const char* prefix, int first, int size, const char* confidence) {
  std::string lines;
  for (int i = 0; i < size; ++i) {
    for (int j = i + 1; j < size; ++j) {
      lines += numbered(prefix, first + i) + " " + numbered(prefix, first + j) + " " + confidence + "\n";
    }
  }
  return lines;
}

std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
  }
  return found;
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::vector<std::vector<std::string>> tsv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    rows.push_back(fields);
  }
  return rows;
}

std::string chain(const std::string& prefix, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    text.append(prefix).append(std::to_string(k)).append(" ").append(prefix).append(std::to_string(k + 1));
    text.append(" 0.5\n");
  }
  return text;
}

std::string gzip_bytes(const std::string& text) {
  z_stream stream{};
  // 15 bits of window, +16: a gzip header and trailer.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
  out.resize(stream.total_out);
  return out;
}

}  // namespace pgtest
