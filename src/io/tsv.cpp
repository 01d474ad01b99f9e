/*
 * Splits tab-separated text into views and converts fields to numbers, names and lists, with an
 * empty FileStatus meaning success. The text, for example from read_file, goes into a TsvTable;
 * locate then resolves the columns for the TsvRow readers. check_width must pass before a TsvRow
 * reads its row, because text() indexes the fields without a bounds check. The views point into
 * the table's own text and must not outlive it.
 */
#include "io/tsv.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "io/fields.h"
#include "io/line_source.h"

namespace pg::io {

// Never returns an empty vector: empty text gives one empty part, and "a,,b" gives "a", "" and
// "b".
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

TsvTable::TsvTable(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {
  std::string_view whole = text_;
  if (whole.substr(0, 3) == "\xEF\xBB\xBF") whole.remove_prefix(3);  // a UTF-8 byte-order mark
  std::vector<std::string_view> lines = split(whole, '\n');
  // A final newline leaves an empty last part, which must not become a row. Empty text loses its
  // only part here, while a lone newline leaves a header of one empty field; locate reports both
  // as an empty file.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string_view line = lines[k];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (k == 0) {
      header_ = split(line, '\t');
    } else {
      // Blank lines stay as rows of one empty field, which check_width refuses when the header has
      // several columns.
      rows_.push_back({static_cast<long>(k + 1), split(line, '\t')});
    }
  }
}

bool TsvTable::has(std::string_view column) const {
  return std::find(header_.begin(), header_.end(), column) != header_.end();
}

FileStatus TsvTable::locate(const std::vector<std::string>& columns, ColumnPlaces& place) const {
  if (header_.empty() || (header_.size() == 1 && header_[0].empty())) {
    std::string expected = columns.empty() ? std::string("a header line") : "a header line with a column '" + columns[0] + "'";
    return FileError{name_, 1, "expected " + expected + ", found an empty file"};
  }
  for (const std::string& column : columns) {
    // With a duplicated header name the first column wins.
    const auto it = std::find(header_.begin(), header_.end(), column);
    if (it == header_.end()) {
      std::string found;
      for (std::string_view h : header_) {
        if (!found.empty()) found += ',';
        found.append(h);
      }
      return FileError{name_, 1, "expected a column '" + column + "', found the columns '" + found + "'"};
    }
    place[column] = static_cast<std::size_t>(it - header_.begin());
  }
  return std::nullopt;
}

FileStatus TsvTable::check_width(const Row& row) const {
  if (row.fields.size() == header_.size()) return std::nullopt;
  return FileError{name_, row.line,
                   "expected " + std::to_string(header_.size()) + " tab-separated fields as in the header, found " +
                       std::to_string(row.fields.size())};
}

FileStatus TsvRow::integer(const std::string& column, int minimum, int& value) const {
  const std::string_view field = text(column);
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The end check refuses trailing characters, as in "12x", and ec catches overflow. The minimum
  // is compared last, once the parse is known to have set value. After an error, value may already
  // hold the parsed number.
  if (field.empty() || ec != std::errc() || end != field.data() + field.size() || value < minimum) {
    return error("expected a whole number of at least " + std::to_string(minimum) + " in column '" + column +
                 "', found " + quoted(field));
  }
  return std::nullopt;
}

FileStatus TsvRow::number(const std::string& column, double& value) const {
  const std::string_view field = text(column);
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || ec != std::errc() || end != field.data() + field.size()) {
    return error("expected a number in column '" + column + "', found " + quoted(field));
  }
  // from_chars accepts "inf" and "nan" as numbers, so they need their own refusal.
  if (!std::isfinite(value)) {
    return error("expected a finite number in column '" + column + "', found " + quoted(field));
  }
  return std::nullopt;
}

FileStatus TsvRow::optional_number(const std::string& column, double& value, bool& present) const {
  present = !text(column).empty();
  if (!present) return std::nullopt;
  return number(column, value);
}

FileStatus TsvRow::optional_probability(const std::string& column, std::optional<double>& value) const {
  double v = 0.0;
  bool present = false;
  if (FileStatus s = optional_number(column, v, present)) return s;
  // NaN would pass both comparisons, but number() has already refused it.
  if (present && (v < 0.0 || v > 1.0)) {
    return error("expected a probability (0 to 1) in column '" + column + "', found " + quoted(text(column)));
  }
  // An empty field leaves the caller's value as it was; it is not reset.
  if (present) value = v;
  return std::nullopt;
}

FileStatus TsvRow::numbers(const std::string& column, std::vector<int>& values) const {
  const std::string_view field = text(column);
  // An empty field splits into one empty part and so fails, which enforces at least one number.
  // Values are appended without clearing the vector, and "3,0" leaves the 3 in it despite the
  // error.
  for (std::string_view part : split(field, ',')) {
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size() || value < 1) {
      return error("expected whole numbers of at least 1 separated by commas in column '" + column + "', found " +
                   quoted(field));
    }
    values.push_back(value);
  }
  return std::nullopt;
}

FileStatus TsvRow::word(const std::string& column, std::string& value) const {
  const std::string_view field = text(column);
  if (field.empty() || field.find(' ') != std::string_view::npos) {
    return error("expected a name without spaces in column '" + column + "', found " + quoted(field));
  }
  value = std::string(field);
  return std::nullopt;
}

std::vector<std::string> TsvRow::names(std::string_view column) const {
  std::vector<std::string> out;
  const std::string_view field = text(column);
  // Without this return, split would yield one empty name.
  if (field.empty()) return out;
  for (std::string_view part : split(field, ',')) out.emplace_back(part);
  return out;
}

FileStatus read_file(const std::string& name, std::string& text) {
  // a directory opens, then reads as an empty text
  if (is_directory(name)) return FileError{name, 0, std::string("cannot read: ") + std::strerror(EISDIR)};
  // Cleared so that an old error code is not reported as the reason for this failure.
  errno = 0;
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    return FileError{name, 0, std::string("cannot read: ") + (errno != 0 ? std::strerror(errno) : "cannot open")};
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file is no error here: inserting nothing sets the fail bit on buffer, not on in. text
  // is assigned only on success.
  if (in.bad()) return FileError{name, 0, "cannot read: a read error"};
  text = buffer.str();
  return std::nullopt;
}

}  // namespace pg::io
