#include "io/id_map.h"

#include <algorithm>

#include "io/fields.h"

namespace pg::io {

FileStatus read_id_map(LineSource& lines, IdMap& out) {
  out.name = lines.name();
  std::vector<std::string_view> words;
  std::string_view line;
  while (lines.next(line)) {
    ++out.lines;
    if (is_blank(line) || line.front() == '#') continue;
    split_words(line, words);
    if (words.size() != 2) {
      return FileError{lines.name(), lines.line_number(),
                       "expected 2 fields (an id of the homology files and the network's name for it), found " +
                           std::to_string(words.size())};
    }
    std::vector<std::string>& names = out.names[std::string(words[0])];
    if (std::find(names.begin(), names.end(), words[1]) == names.end()) {
      names.emplace_back(words[1]);
      ++out.entries;
    }
  }
  if (lines.error()) return lines.error();
  return std::nullopt;
}

}  // namespace pg::io
