/*
 * Turns species numbers and protein ids into the text a reader sees, with one label map per
 * species. read_protein_names checks the command-line input against the run's tables, then fills
 * the maps from the label files first and from the node table second. Entries go in with emplace,
 * which never replaces an existing one, so this order gives the label files priority. The lookups
 * all go through find, and symbol and full fall back to the id.
 */
#include "report/names.h"

#include "io/fields.h"

namespace report {

ProteinNames::ProteinNames() {
  for (int l = 0; l < kMaxSpecies; ++l) species_[l] = "species " + std::to_string(l);
}

void ProteinNames::add_labels(int l, const io::Labels& labels, const RunTables& tables) {
  for (const Node& node : tables.nodes) {
    if (const io::ProteinLabel* label = labels.find(node.proteins[l])) labels_[l].emplace(node.proteins[l], *label);
  }
}

void ProteinNames::add_node_labels(const RunTables& tables) {
  for (const Node& node : tables.nodes) {
    for (int l = 0; l < tables.species; ++l) {
      // Without this skip a blank symbol would be stored as a label, and symbol() would return
      // empty text instead of the id.
      if (node.symbols[l].empty()) continue;
      labels_[l].emplace(node.proteins[l], io::ProteinLabel{node.symbols[l], node.descriptions[l]});
    }
  }
}

const io::ProteinLabel* ProteinNames::find(int l, std::string_view id) const {
  const auto it = labels_[l].find(std::string(id));
  return it == labels_[l].end() ? nullptr : &it->second;
}

// The reference points into the label map or at the id argument itself, so a result kept beyond
// the call needs an id that lives as long.
const std::string& ProteinNames::symbol(int l, const std::string& id) const {
  const io::ProteinLabel* label = find(l, id);
  return label != nullptr ? label->symbol : id;
}

std::string ProteinNames::full(int l, const std::string& id, bool with_description) const {
  const io::ProteinLabel* label = find(l, id);
  if (label == nullptr) return id;
  std::string text = label->symbol == id ? id : label->symbol + " (" + id + ")";
  if (with_description && !label->description.empty()) text += ", " + label->description;
  return text;
}

Status read_protein_names(const std::vector<std::string>& species_names,
                          const std::optional<std::string> (&label_files)[kMaxSpecies], const RunTables& tables,
                          ProteinNames& names) {
  if (!species_names.empty() && static_cast<int>(species_names.size()) != tables.species) {
    return Error{"--species-names", 0,
                 "expected " + std::to_string(tables.species) + (tables.species == 1 ? " name" : " names") +
                     " as the run has species, found " + std::to_string(species_names.size())};
  }
  for (std::size_t l = 0; l < species_names.size(); ++l) names.set_species(static_cast<int>(l), species_names[l]);
  for (int l = 0; l < kMaxSpecies; ++l) {
    if (!label_files[l]) continue;
    if (l >= tables.species) {
      return Error{*label_files[l], 0, "expected no labels of species 1 for a run of one species, found --labels1"};
    }
    io::Labels labels;
    if (Status s = io::read_labels_file(*label_files[l], labels)) return s;
    names.add_labels(l, labels, tables);
    // Asked before add_node_labels runs, so that labels from the node table cannot hide a file
    // that matched nothing. A run without vertices has nothing to match and passes.
    if (!tables.nodes.empty() && !names.has_labels(l)) {
      return Error{*label_files[l], 0,
                   "expected labels of species " + std::to_string(l) + "'s proteins (such as " +
                       io::quoted(tables.nodes.front().proteins[l]) + "), found none among its " +
                       std::to_string(labels.by_id.size()) + " labels"};
    }
  }
  names.add_node_labels(tables);
  return std::nullopt;
}

}  // namespace report
