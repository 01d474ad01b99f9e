// Id maps: a two-column file from the ids one source uses (the sequences'
// accessions, an annotation file's ids) to the names of a species' network.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "io/file_error.h"
#include "io/line_source.h"

namespace pg::io {

// An id may map to several names; each (id, name) pair is kept once.
struct IdMap {
  std::string name;
  long lines = 0;
  long entries = 0;
  std::unordered_map<std::string, std::vector<std::string>> names;
};

// Reads "id name" lines (spaces or tabs); blank lines and lines starting with
// '#' are skipped. A line of another number of fields is an error naming it.
FileStatus read_id_map(LineSource& lines, IdMap& out);

}  // namespace pg::io
