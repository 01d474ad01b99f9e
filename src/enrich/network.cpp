/*
 * Turns an interaction file into a numbered list of distinct protein names. Each accepted line
 * offers its two names in turn, and a name gets the next free number the first time it appears, so
 * the numbers follow the order of the file. The name list and the index are filled together and
 * have to stay in step, since lookups return positions in the list.
 */
#include "enrich/network.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "io/fields.h"

namespace pg::enrich {

namespace {

// Whether the word begins with a finite number (as scanf's %f reads one: a
// prefix is enough).
bool starts_with_finite_number(std::string_view word) {
  // strtof needs a terminated string, and the view may end in the middle of a line, hence the
  // copy. "0.9x" is accepted for its prefix, while "nan", "inf" and "1e50", which overflows a
  // float to infinity, are refused.
  const std::string text(word);
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  return end != text.c_str() && std::isfinite(value);
}

void add(NetworkProteins& out, std::string_view name) {
  // emplace leaves an existing entry alone, so a repeated name keeps its first number. The size is
  // taken before the name is appended, which makes it the index the new name will get.
  const auto [place, added] = out.index.emplace(std::string(name), out.size());
  if (added) out.names.push_back(place->first);
}

}  // namespace

int NetworkProteins::find(std::string_view protein) const {
  const auto found = index.find(std::string(protein));
  return found == index.end() ? -1 : found->second;
}

FileStatus read_network_proteins(io::LineSource& lines, NetworkProteins& out) {
  out.name = lines.name();
  std::vector<std::string_view> words;
  std::string_view line;
  while (lines.next(line)) {
    // A UTF-8 byte order mark would otherwise become part of the first protein's name, or hide a
    // '#' at the start of the line.
    if (lines.line_number() == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (!line.empty() && line.front() == '#') continue;
    io::split_words(line, words);
    if (words.size() < 3 || words[0] == words[1] || !starts_with_finite_number(words[2])) continue;
    add(out, words[0]);
    add(out, words[1]);
  }
  if (lines.error()) return lines.error();
  return std::nullopt;
}

FileStatus read_network_proteins_file(const std::string& path, NetworkProteins& out) {
  std::unique_ptr<io::LineSource> lines;
  if (FileStatus bad = io::open_lines(path, lines)) return bad;
  return read_network_proteins(*lines, out);
}

}  // namespace pg::enrich
