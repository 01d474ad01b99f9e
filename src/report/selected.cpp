#include "report/selected.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "io/fields.h"
#include "io/table_schema.h"
#include "io/tsv.h"

namespace report {

std::string selected_file(const std::string& prefix) { return prefix + "-selected.tsv"; }

Status parse_selected(const std::string& name, const std::string& text, const RunTables& tables,
                      std::vector<SelectedCore>& cores) {
  cores.clear();
  const io::TsvTable table(name, text);
  std::vector<std::string> columns = {"selected", "complex", "score",   "threshold", "p_value",
                                      "q_value",  "vertices", "density", "members",   "family"};
  for (int l = 0; l < tables.species; ++l) {
    for (const char* what : {"protein_count", "interactions", "proteins"}) columns.push_back(io::species_column(l, what));
  }
  io::ColumnPlaces place;
  if (Status s = table.locate(columns, place)) return s;
  std::unordered_map<std::string_view, int> vertex_index;
  for (std::size_t v = 0; v < tables.nodes.size(); ++v) vertex_index.emplace(tables.nodes[v].name, static_cast<int>(v));
  std::map<int, long> ranks;
  for (const io::TsvTable::Row& row : table.rows()) {
    if (Status s = table.check_width(row)) return s;
    const io::TsvRow r(table, row, place);
    SelectedCore core;
    if (Status s = r.integer("selected", 1, core.rank)) return s;
    if (Status s = r.integer("complex", 1, core.complex)) return s;
    if (Status s = r.number("score", core.score)) return s;
    if (Status s = r.number("threshold", core.threshold)) return s;
    if (Status s = r.optional_probability("p_value", core.p_value)) return s;
    if (Status s = r.optional_probability("q_value", core.q_value)) return s;
    if (Status s = r.integer("vertices", 1, core.vertices)) return s;
    if (Status s = r.number("density", core.density)) return s;
    if (core.density < 0.0 || core.density > 1.0) {
      return r.error("expected a density (0 to 1) in column 'density', found " + io::quoted(r.text("density")));
    }
    if (Status s = r.integer("family", 1, core.family)) return s;
    const auto [it, inserted] = ranks.emplace(core.rank, row.line);
    if (!inserted) {
      return r.error("expected each rank once in column 'selected', found " + std::to_string(core.rank) +
                     " again (first on line " + std::to_string(it->second) + ")");
    }
    if (tables.find(core.complex) == nullptr) {
      return r.error("expected the number of a reported complex in column 'complex', found " +
                     std::to_string(core.complex));
    }
    for (const std::string& member : r.names("members")) {
      const auto v = vertex_index.find(member);
      if (v == vertex_index.end()) {
        return r.error("expected vertices of the node table in column 'members', found " + io::quoted(member));
      }
      const Node& node = tables.nodes[v->second];
      if (std::find(node.complexes.begin(), node.complexes.end(), core.complex) == node.complexes.end()) {
        return r.error("expected vertices of complex " + std::to_string(core.complex) + " in column 'members', found " +
                       io::quoted(member) + ", which the node table does not list in it");
      }
      core.members.push_back(v->second);
    }
    if (static_cast<int>(core.members.size()) != core.vertices) {
      return r.error("expected " + std::to_string(core.vertices) + " vertices in column 'members' as column 'vertices' "
                     "says, found " + std::to_string(core.members.size()));
    }
    for (int l = 0; l < tables.species; ++l) {
      const std::string count_column = io::species_column(l, "protein_count");
      const std::string list_column = io::species_column(l, "proteins");
      if (Status s = r.integer(count_column, 0, core.protein_count[l])) return s;
      if (Status s = r.integer(io::species_column(l, "interactions"), 0, core.interactions[l])) return s;
      core.proteins[l] = r.names(list_column);
      if (static_cast<int>(core.proteins[l].size()) != core.protein_count[l]) {
        return r.error("expected " + std::to_string(core.protein_count[l]) + " proteins in column '" + list_column +
                       "' as column '" + count_column + "' says, found " + std::to_string(core.proteins[l].size()));
      }
      std::vector<std::string> of_members;
      for (int v : core.members) of_members.push_back(tables.nodes[v].proteins[l]);
      std::sort(of_members.begin(), of_members.end());
      of_members.erase(std::unique(of_members.begin(), of_members.end()), of_members.end());
      std::vector<std::string> listed = core.proteins[l];
      std::sort(listed.begin(), listed.end());
      if (listed != of_members) {
        return r.error("expected the proteins of the members in column '" + list_column + "', found " +
                       io::quoted(r.text(list_column)));
      }
    }
    cores.push_back(std::move(core));
  }
  std::sort(cores.begin(), cores.end(), [](const SelectedCore& a, const SelectedCore& b) { return a.rank < b.rank; });
  return std::nullopt;
}

Status read_selected(const std::string& prefix, const RunTables& tables, std::vector<SelectedCore>& cores,
                     bool& present) {
  cores.clear();
  const std::string name = selected_file(prefix);
  std::error_code ec;
  present = std::filesystem::exists(name, ec);
  if (!present) return std::nullopt;
  std::string text;
  if (Status s = io::read_file(name, text)) return s;
  return parse_selected(name, text, tables, cores);
}

}  // namespace report
