// Tab-separated tables with a header line, as every program of the suite
// writes them (the result tables, the selected view, the enrichment table):
// columns are found by their header names, and every field is read with a
// check whose error names the file, the line and the column.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_error.h"

namespace pg::io {

// The parts of a text between separators, empty parts kept.
std::vector<std::string_view> split(std::string_view text, char separator);

// Column name -> field index.
using ColumnPlaces = std::map<std::string, std::size_t, std::less<>>;

class TsvTable {
 public:
  // Reads the table from its whole text; `name` is used in messages. Line
  // ends may be LF or CRLF; a UTF-8 byte-order mark at the start is skipped.
  TsvTable(std::string name, std::string text);
  TsvTable(const TsvTable&) = delete;
  TsvTable& operator=(const TsvTable&) = delete;

  struct Row {
    long line;                              // from 1; the header is line 1
    std::vector<std::string_view> fields;
  };

  const std::string& name() const { return name_; }
  const std::vector<std::string_view>& header() const { return header_; }
  const std::vector<Row>& rows() const { return rows_; }
  bool has(std::string_view column) const;

  // The place of each column, or an error on line 1 naming the first missing
  // one (or the empty file).
  FileStatus locate(const std::vector<std::string>& columns, ColumnPlaces& place) const;

  // An error unless the row has as many fields as the header.
  FileStatus check_width(const Row& row) const;

 private:
  std::string name_;
  std::string text_;
  std::vector<std::string_view> header_;
  std::vector<Row> rows_;
};

// Reads the fields of one row by column name; each reader returns an error
// naming the file, the line, the column and the field.
class TsvRow {
 public:
  TsvRow(const TsvTable& table, const TsvTable::Row& row, const ColumnPlaces& place)
      : table_(table), row_(row), place_(place) {}

  long line() const { return row_.line; }
  std::string_view text(std::string_view column) const { return row_.fields[place_.find(column)->second]; }
  FileError error(const std::string& message) const { return FileError{table_.name(), row_.line, message}; }

  // A whole number of at least `minimum`.
  FileStatus integer(const std::string& column, int minimum, int& value) const;
  // A finite number (not nan nor inf).
  FileStatus number(const std::string& column, double& value) const;
  // The same, or nothing when the field is empty (`present` tells which).
  FileStatus optional_number(const std::string& column, double& value, bool& present) const;
  // A probability (0 to 1), or nothing when the field is empty.
  FileStatus optional_probability(const std::string& column, std::optional<double>& value) const;
  // A comma-separated list of whole numbers of at least 1, at least one.
  FileStatus numbers(const std::string& column, std::vector<int>& values) const;
  // A name without spaces, not empty.
  FileStatus word(const std::string& column, std::string& value) const;
  // A comma-separated list of names (none when the field is empty).
  std::vector<std::string> names(std::string_view column) const;

 private:
  const TsvTable& table_;
  const TsvTable::Row& row_;
  const ColumnPlaces& place_;
};

// Reads a whole file into text; a file that cannot be opened or read gives
// "<name>: cannot read: <reason>" (a directory: "Is a directory").
FileStatus read_file(const std::string& name, std::string& text);

}  // namespace pg::io
