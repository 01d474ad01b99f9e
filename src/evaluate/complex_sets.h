// The inputs of an evaluation: the proteins of a network, a reference
// catalogue of complexes reduced to them, and the predicted complexes (a
// result table of pairgrove, or any clustering written one cluster per line).
// Every reader returns an error as a value, naming the file and the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "io/file_error.h"
#include "io/id_map.h"
#include "io/line_source.h"

namespace evaluation {

using Status = pg::FileStatus;
using Error = pg::FileError;

// The smallest complex that is evaluated, on either side.
inline constexpr int kMinComplexSize = 3;

// Protein names numbered from 0: the network's proteins first, then any other
// name the predictions use.
class ProteinIndex {
 public:
  // The number of a name, adding it when new.
  int add(std::string_view name);
  // The number of a name, or -1.
  int find(std::string_view name) const;
  const std::string& name(int protein) const { return names_[protein]; }
  int size() const { return static_cast<int>(names_.size()); }

 private:
  std::unordered_map<std::string, int> numbers_;
  std::vector<std::string> names_;
};

// A complex: its id (as its file gives it, or its number there) and its
// proteins, sorted, each once.
struct NamedComplex {
  std::string id;
  long line = 0;
  std::vector<int> proteins;
};

struct NetworkRead {
  std::string name;
  long interactions = 0;
  int proteins = 0;  // numbered 0 .. proteins - 1 in the index
};

// Reads a network: an interaction file of pairgrove ("name name confidence")
// or any edge list ("name name"); the first two words of each line are
// proteins. Blank lines and lines starting with '#' are skipped, and so is a
// first line whose third field is not a number (column names).
Status read_network(pg::io::LineSource& lines, ProteinIndex& index, NetworkRead& out);

struct ReferenceRead {
  std::string name;
  bool with_ids = false;             // the id<TAB>size<TAB>members form
  long complexes = 0;                // complex lines read
  long member_names = 0;             // member names read, each complex's once
  long names_not_in_map = 0;         // of those, ids the map does not hold (with a map)
  long names_in_network = 0;         // of those, names (after the map) that are network proteins
  long too_small = 0;                // complexes with fewer than 3 network proteins
  long duplicates = 0;               // complexes equal to an earlier one once reduced
  std::vector<NamedComplex> kept;    // the reference complexes evaluated
};

// Reads a reference catalogue, one complex per line: "id<TAB>size<TAB>members"
// (told by the first line, whose second field is the number of members that
// follow) or the members alone, whitespace-separated. Each complex is reduced
// to the network's proteins (`map`, when given, first turns each member id
// into the network names it lists); complexes of 3 or more proteins are kept,
// each distinct set once (the first id stays). An empty file, or one where no
// complex keeps 3 proteins, is an error.
Status read_reference(pg::io::LineSource& lines, const ProteinIndex& index, const NetworkRead& network,
                      const pg::io::IdMap* map, ReferenceRead& out);

// Where the predicted complexes' proteins are read from.
struct PredictionOptions {
  std::optional<int> species;  // the species<l>_proteins column of a result table
  std::string column;          // or this column (any table)
};

struct PredictionsRead {
  std::string name;
  bool table = false;                // a table with a header line, else a clustering
  std::string column;                // the table's column read
  long complexes = 0;                // complexes or clusters read
  long too_small = 0;                // of those, with fewer than 3 proteins
  long names = 0;                    // protein names read, each complex's once
  long names_outside_network = 0;    // of those, names the network does not hold
  std::string first_outside;         // the first of them
  long first_outside_line = 0;       // and its line
  std::vector<NamedComplex> kept;    // the predictions evaluated
};

// Reads the predictions from the whole text of their file: a tab-separated
// table (a header line naming the column, each row's id in its first column,
// proteins comma-separated) when a species or a column is asked for, or when
// the first line holds a column species0_proteins; otherwise a clustering, one
// cluster per line, whitespace-separated (ids: 1 for the first cluster, ...).
// Names outside the network are added to the index and counted; when none of
// the names is a network protein, that is an error.
Status read_predictions(const std::string& name, std::string text, const PredictionOptions& options,
                        const NetworkRead& network, ProteinIndex& index, PredictionsRead& out);

}  // namespace evaluation
