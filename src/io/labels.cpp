#include "io/labels.h"

#include <memory>
#include <vector>

#include "io/fields.h"

namespace pg::io {

const ProteinLabel* Labels::find(std::string_view id) const {
  const auto it = by_id.find(std::string(id));
  return it == by_id.end() ? nullptr : &it->second;
}

std::string Labels::symbol_or_id(std::string_view id) const {
  const ProteinLabel* label = find(id);
  return label != nullptr ? label->symbol : std::string(id);
}

FileStatus read_labels(LineSource& lines, Labels& out) {
  out.name = lines.name();
  std::vector<std::string_view> fields;
  std::string_view line;
  while (lines.next(line)) {
    ++out.lines;
    if (is_blank(line) || line.front() == '#') continue;
    split_tabs(line, fields);
    if (out.lines == 1 && fields[0] == "id") continue;  // a header
    if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) {
      return FileError{lines.name(), lines.line_number(),
                       "expected a protein id, a tab and its symbol (then optionally a tab and a description), found " +
                           quoted(line)};
    }
    ProteinLabel label{std::string(fields[1]), fields.size() > 2 ? std::string(fields[2]) : std::string()};
    if (!out.by_id.emplace(std::string(fields[0]), std::move(label)).second) {
      return FileError{lines.name(), lines.line_number(),
                       "expected each protein once, found " + quoted(fields[0]) + " again"};
    }
  }
  if (lines.error()) return lines.error();
  return std::nullopt;
}

FileStatus read_labels_file(const std::string& path, Labels& out) {
  std::unique_ptr<LineSource> lines;
  if (FileStatus bad = open_lines(path, lines)) return bad;
  return prefer_damage_error(*lines, read_labels(*lines, out));
}

}  // namespace pg::io
