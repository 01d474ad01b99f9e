// Protein labels: what a person reads in place of an accession or an ORF
// name. A label file has one protein per line, tab-separated: the id as the
// network names it, its symbol (a gene name such as LCK or CDC28) and
// optionally a description; plain or gzip-compressed, no header (a first line
// whose first field is "id" or starts with '#' is skipped).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "io/file_error.h"
#include "io/line_source.h"

namespace pg::io {

struct ProteinLabel {
  std::string symbol;
  std::string description;  // may be empty
};

struct Labels {
  std::string name;  // the file, for messages
  long lines = 0;
  std::unordered_map<std::string, ProteinLabel> by_id;

  // The label of a protein, or nullptr.
  const ProteinLabel* find(std::string_view id) const;
  // Its symbol, or the id itself when it has none.
  std::string symbol_or_id(std::string_view id) const;
};

// Reads the lines of a label file. A line with fewer than 2 fields, an empty
// id or symbol, or an id listed twice is an error naming the line.
FileStatus read_labels(LineSource& lines, Labels& out);

// Opens and reads a label file.
FileStatus read_labels_file(const std::string& path, Labels& out);

}  // namespace pg::io
