// The proteins of a species' network: every name of the interaction file
// pairgrove read (<input prefix><l>_int), the population of the enrichment
// tests and of the random protein sets.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "io/file_error.h"
#include "io/line_source.h"

namespace pg::enrich {

struct NetworkProteins {
  std::string name;                         // the file, for messages
  std::vector<std::string> names;           // in the order the file first names them
  std::unordered_map<std::string, int> index;

  // The protein's number, or -1.
  int find(std::string_view protein) const;
  int size() const { return static_cast<int>(names.size()); }
};

// Reads the names of an interaction file as pairgrove does: lines of two names
// and a finite confidence (words separated by spaces or tabs); '#' comments,
// lines without a confidence and lines whose two names are equal name no
// protein. Never fails but on a read error.
FileStatus read_network_proteins(io::LineSource& lines, NetworkProteins& out);

FileStatus read_network_proteins_file(const std::string& path, NetworkProteins& out);

}  // namespace pg::enrich
