// What a person reads for a species and a protein: the species' names
// (--species-names) and each protein's label, its symbol and description
// (--labels0/--labels1, or the label columns of the node table).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "io/labels.h"
#include "report/error.h"
#include "report/tables.h"

namespace report {

class ProteinNames {
 public:
  // "species 0" and "species 1" until set.
  ProteinNames();

  const std::string& species(int l) const { return species_[l]; }
  void set_species(int l, std::string name) { species_[l] = std::move(name); }

  // Takes the labels of one species (those of the proteins it knows are
  // kept, the others dropped).
  void add_labels(int l, const io::Labels& labels, const RunTables& tables);
  // Takes the label columns of the node table, for the proteins that have
  // no label yet.
  void add_node_labels(const RunTables& tables);

  // The label of a protein, or nullptr.
  const io::ProteinLabel* find(int l, std::string_view id) const;
  // Its symbol, or the id when it has none.
  const std::string& symbol(int l, const std::string& id) const;
  // "CDC28 (YBR160W)", or "YBR160W" without a label; with its description
  // after a comma when asked.
  std::string full(int l, const std::string& id, bool with_description) const;
  bool has_labels(int l) const { return !labels_[l].empty(); }

 private:
  std::string species_[kMaxSpecies];
  std::unordered_map<std::string, io::ProteinLabel> labels_[kMaxSpecies];
};

// Reads the label files and the species names into names; a label file that
// names none of the run's proteins of its species is an error (the wrong
// species, or ids of another kind).
Status read_protein_names(const std::vector<std::string>& species_names,
                          const std::optional<std::string> (&label_files)[kMaxSpecies],
                          const RunTables& tables, ProteinNames& names);

}  // namespace report
