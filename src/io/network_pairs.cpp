#include "io/network_pairs.h"

#include <string>
#include <vector>

#include "io/fields.h"

namespace pg::io {

FileStatus read_network_pairs(LineSource& lines, NetworkLines form,
                              const std::function<void(std::string_view, std::string_view)>& on_pair) {
  std::vector<std::string_view> words;
  std::string_view line;
  bool first = true;
  while (lines.next(line)) {
    if (form == NetworkLines::kPairgrove) {
      if (!line.empty() && line.front() == '#') continue;
      split_words(line, words);
      if (words.size() < 3 || words[0] == words[1] || !leading_float(words[2])) continue;
      on_pair(words[0], words[1]);
      continue;
    }
    if (is_blank(line) || line.front() == '#') continue;
    split_words(line, words);
    if (first) {
      first = false;
      if (words.size() >= 3 && !to_number(words[2])) continue;  // column names
    }
    if (words.size() < 2) {
      return FileError{lines.name(), lines.line_number(),
                       "expected two protein names (and an optional confidence), found " + std::to_string(words.size()) +
                           (words.size() == 1 ? " field" : " fields")};
    }
    on_pair(words[0], words[1]);
  }
  if (lines.error()) return lines.error();
  return std::nullopt;
}

}  // namespace pg::io
