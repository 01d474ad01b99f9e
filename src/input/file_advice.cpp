#include "input/file_advice.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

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

bool is_file(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Whether the file starts with the two bytes of the gzip format.
bool is_gzip(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[2] = {0, 0};
  return in.read(magic, 2) && magic[0] == '\x1f' && magic[1] == '\x8b';
}

// Notes a missing file whose NAME.gz is there, or a gzip-compressed file under
// the plain name; returns whether the file is there as text to look into.
bool advise_presence(const std::string& path, std::FILE* out) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    if (is_file(path + ".gz")) {
      std::fprintf(out,
                   "NOTE: %s is missing, but %s.gz is there: pairgrove reads plain text only; decompress it first "
                   "(gunzip -k %s.gz)\n",
                   path.c_str(), path.c_str(), path.c_str());
    }
    return false;
  }
  if (!is_file(path)) return false;
  if (is_gzip(path)) {
    std::fprintf(out,
                 "NOTE: %s: the file is gzip-compressed, and pairgrove reads plain text only; decompress it first "
                 "(mv %s %s.gz && gunzip %s.gz)\n",
                 path.c_str(), path.c_str(), path.c_str(), path.c_str());
    return false;
  }
  return true;
}

// Notes an interaction file whose lines mostly hold two words: an edge list
// without confidences, every line of which would be skipped.
void advise_edge_list(const std::string& path, std::FILE* out) {
  constexpr int kLinesLooked = 100;
  std::ifstream in(path, std::ios::binary);
  int lines = 0;
  int two_words = 0;
  for (std::string line; lines < kLinesLooked && std::getline(in, line);) {
    if (!line.empty() && line[0] == '#') continue;
    const std::size_t words = words_of(line).size();
    if (words == 0) continue;
    ++lines;
    two_words += words == 2 ? 1 : 0;
  }
  if (2 * two_words <= lines) return;
  std::fprintf(out,
               "NOTE: %s: %d of its first %d lines hold two protein names and no confidence, as an edge list does, "
               "and pairgrove skips such lines (it reads 'protein protein confidence'); %s\n",
               path.c_str(), two_words, lines, kPrepareHint);
}

}  // namespace

void advise_params_file(const std::string& input_prefix, std::FILE* out) {
  const std::string path = input_prefix + "_params";
  if (!advise_presence(path, out)) {
    std::fflush(out);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  long number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.find('=') == std::string::npos) continue;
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
                 path.c_str(), number, shown.c_str(), suggested.c_str());
    break;
  }
  std::fflush(out);
}

void advise_data_files(const std::string& input_prefix, int species, std::FILE* out) {
  if (species == 2) advise_presence(input_prefix + "_blast", out);
  for (int l = 0; l < species; ++l) {
    const std::string path = input_prefix + std::to_string(l) + "_int";
    if (advise_presence(path, out)) advise_edge_list(path, out);
  }
  std::fflush(out);
}

}  // namespace pg
