#include "input/file_advice.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "io/line_source.h"

namespace pg {

namespace {

// White space as the readers' scanf conversions see it.
constexpr std::string_view kSpace = " \t\n\r\v\f";

// The line that pairgrove-prepare turns an edge list into an input set with.
constexpr const char* kPrepareHint =
    "pairgrove-prepare writes an input set from edge lists, giving every interaction a confidence "
    "(pairgrove-prepare -o PREFIX --net0 EDGES [--net1 EDGES --homology BLAST6], see "
    "\"From your data to a run\" in docs/running.md)";

std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(kSpace, at)) != std::string_view::npos) {
    const std::size_t end = line.find_first_of(kSpace, at);
    words.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    at = end;
  }
  return words;
}

// Gives the lines of an input file, plain or gzip-compressed (or NAME.gz
// when NAME is missing), to on_line(name, line, number), name that of the
// file read, until it returns false. Only a regular file is looked into (a
// pipe is left whole for the reading); false when there is none to open.
template <typename OnLine>
bool for_lines(const std::string& path, OnLine on_line) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
  io::InputStream in;
  if (!in.open(path)) return false;
  char* buffer = nullptr;
  std::size_t capacity = 0;
  ssize_t length = 0;
  for (long number = 1; (length = ::getline(&buffer, &capacity, in.get())) >= 0; ++number) {
    std::string line(buffer, static_cast<std::size_t>(length));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!on_line(in.name(), line, number)) break;
  }
  std::free(buffer);
  return true;
}

// Notes an interaction file whose lines mostly hold two words: an edge list
// without confidences, every line of which would be skipped.
void advise_edge_list(const std::string& path, std::FILE* out) {
  constexpr int kLinesLooked = 100;
  int lines = 0;
  int two_words = 0;
  std::string read;  // the file read: the path or its .gz
  for_lines(path, [&](const std::string& name, const std::string& line, long) {
    read = name;
    if (!line.empty() && line[0] == '#') return true;
    const std::size_t words = words_of(line).size();
    if (words == 0) return true;
    ++lines;
    two_words += words == 2 ? 1 : 0;
    return lines < kLinesLooked;
  });
  if (2 * two_words <= lines) return;
  std::fprintf(out,
               "NOTE: %s: %d of its first %d lines hold two protein names and no confidence, as an edge list does, "
               "and pairgrove skips such lines (it reads 'protein protein confidence'); %s\n",
               read.c_str(), two_words, lines, kPrepareHint);
}

}  // namespace

void advise_params_file(const std::string& input_prefix, std::FILE* out) {
  const std::string path = input_prefix + "_params";
  for_lines(path, [&](const std::string& name, const std::string& line, long number) {
    if (line.find('=') == std::string::npos) return true;
    // The pair as it should be written: its words without the '='.
    std::string pair = line;
    for (char& c : pair) c = c == '=' ? ' ' : c;
    std::string suggested;
    for (std::string_view word : words_of(pair)) suggested.append(suggested.empty() ? "" : " ").append(word);
    std::string shown;
    for (std::string_view word : words_of(line)) shown.append(shown.empty() ? "" : " ").append(word);
    std::fprintf(out,
                 "NOTE: %s:%ld: '%s' is written key=value, but the file holds a label and its value separated by "
                 "a space, one pair per line: write '%s' (the pairs in the order species, beta, blast, fn0, "
                 "fn1)\n",
                 name.c_str(), number, shown.c_str(), suggested.c_str());
    return false;
  });
  std::fflush(out);
}

void advise_data_files(const std::string& input_prefix, int species, std::FILE* out) {
  for (int l = 0; l < species; ++l) advise_edge_list(input_prefix + std::to_string(l) + "_int", out);
  std::fflush(out);
}

}  // namespace pg
