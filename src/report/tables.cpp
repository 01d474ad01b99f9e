#include "report/tables.h"

#include "io/fields.h"
#include "io/table_schema.h"
#include "io/tsv.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <string_view>
#include <unordered_map>

namespace report {

namespace {

using io::TsvRow;
using io::TsvTable;
using Table = TsvTable;
using RowReader = TsvRow;

std::string species_column(int l, const char* what) { return io::species_column(l, what); }

Status read_complexes(const Table& table, RunTables& tables, std::vector<long>& lines) {
  tables.species = table.has("species1_proteins") || table.has("species1_protein_count") ? 2 : 1;
  std::vector<std::string> columns = {"complex", "score", "threshold", "vertices", "family"};
  for (int l = 0; l < tables.species; ++l) {
    for (const char* what : {"protein_count", "interactions", "proteins"}) columns.push_back(species_column(l, what));
  }
  for (const char* optional : {"p_value", "q_value"}) {
    if (table.has(optional)) columns.emplace_back(optional);
  }
  io::ColumnPlaces place;
  if (Status s = table.locate(columns, place)) return s;
  std::map<int, long> seen;
  for (const Table::Row& row : table.rows()) {
    if (Status s = table.check_width(row)) return s;
    const RowReader r(table, row, place);
    Complex c;
    if (Status s = r.integer("complex", 1, c.number)) return s;
    if (Status s = r.number("score", c.score)) return s;
    if (Status s = r.number("threshold", c.threshold)) return s;
    if (Status s = r.integer("vertices", 1, c.vertices)) return s;
    if (Status s = r.integer("family", 1, c.family)) return s;
    for (auto [column, value] : {std::pair{"p_value", &c.p_value}, std::pair{"q_value", &c.q_value}}) {
      if (!table.has(column)) continue;
      double v = 0.0;
      bool present = false;
      if (Status s = r.optional_number(column, v, present)) return s;
      if (present && (v < 0.0 || v > 1.0)) {
        return r.error("expected a probability (0 to 1) in column '" + std::string(column) + "', found " +
                       io::quoted(r.text(column)));
      }
      if (present) *value = v;
    }
    for (int l = 0; l < tables.species; ++l) {
      if (Status s = r.integer(species_column(l, "protein_count"), 0, c.protein_count[l])) return s;
      if (Status s = r.integer(species_column(l, "interactions"), 0, c.interactions[l])) return s;
      const std::string_view list = r.text(species_column(l, "proteins"));
      if (!list.empty()) {
        for (std::string_view p : io::split(list, ',')) c.proteins[l].emplace_back(p);
      }
      if (static_cast<int>(c.proteins[l].size()) != c.protein_count[l]) {
        return r.error("expected " + std::to_string(c.protein_count[l]) + " proteins in column '" +
                       species_column(l, "proteins") + "' as column '" + species_column(l, "protein_count") +
                       "' says, found " + std::to_string(c.proteins[l].size()));
      }
    }
    const auto [it, inserted] = seen.emplace(c.number, row.line);
    if (!inserted) {
      return r.error("expected each complex once, found complex " + std::to_string(c.number) +
                     " again (first on line " + std::to_string(it->second) + ")");
    }
    tables.complexes.push_back(std::move(c));
    lines.push_back(row.line);
  }
  return std::nullopt;
}

Status read_nodes(const Table& table, const std::string& complexes_name, RunTables& tables,
                  std::unordered_map<std::string, int>& index) {
  std::vector<std::string> columns = {"name", "complexes", "best_complex", "best_score"};
  std::vector<std::string> label_columns;
  for (int l = 0; l < tables.species; ++l) {
    columns.push_back(species_column(l, "protein"));
    for (const char* what : {"symbol", "description"}) {
      if (table.has(species_column(l, what))) label_columns.push_back(species_column(l, what));
    }
  }
  columns.insert(columns.end(), label_columns.begin(), label_columns.end());
  io::ColumnPlaces place;
  if (Status s = table.locate(columns, place)) return s;
  if (tables.species == 1 && table.has("species1_protein")) {
    return Error{table.name(), 1,
                 "expected the columns of a one-species run as in " + complexes_name +
                     ", found a column 'species1_protein'"};
  }
  for (const Table::Row& row : table.rows()) {
    if (Status s = table.check_width(row)) return s;
    const RowReader r(table, row, place);
    Node node;
    if (Status s = r.word("name", node.name)) return s;
    for (int l = 0; l < tables.species; ++l) {
      if (Status s = r.word(species_column(l, "protein"), node.proteins[l])) return s;
    }
    if (Status s = r.numbers("complexes", node.complexes)) return s;
    if (Status s = r.integer("best_complex", 1, node.best_complex)) return s;
    if (Status s = r.number("best_score", node.best_score)) return s;
    for (int l = 0; l < tables.species; ++l) {
      if (place.count(species_column(l, "symbol")) > 0) node.symbols[l] = std::string(r.text(species_column(l, "symbol")));
      if (place.count(species_column(l, "description")) > 0) {
        node.descriptions[l] = std::string(r.text(species_column(l, "description")));
      }
    }
    for (int number : node.complexes) {
      if (tables.find(number) == nullptr) {
        return r.error("expected complex numbers of " + complexes_name + ", found complex " + std::to_string(number));
      }
    }
    if (std::find(node.complexes.begin(), node.complexes.end(), node.best_complex) == node.complexes.end()) {
      return r.error("expected one of the vertex's complexes in column 'best_complex', found " +
                     std::to_string(node.best_complex));
    }
    const int k = static_cast<int>(tables.nodes.size());
    if (!index.emplace(node.name, k).second) {
      return r.error("expected each vertex once, found " + io::quoted(node.name) + " again");
    }
    tables.nodes.push_back(std::move(node));
  }
  return std::nullopt;
}

Status read_relation(const RowReader& r, int l, Edge& e) {
  static const std::pair<const char*, Relation> kNames[] = {{"interaction", Relation::kInteraction},
                                                            {"shared neighbour", Relation::kSharedNeighbour},
                                                            {"same protein", Relation::kSameProtein},
                                                            {"none", Relation::kNone}};
  const std::string column = species_column(l, "relation");
  const std::string_view field = r.text(column);
  for (const auto& [name, relation] : kNames) {
    if (field == name) {
      e.relation[l] = relation;
      const std::string confidence_column = species_column(l, "confidence");
      e.confidence[l] = std::string(r.text(confidence_column));
      if (relation == Relation::kInteraction) {
        double value = 0.0;
        if (Status s = r.number(confidence_column, value)) return s;
      }
      return std::nullopt;
    }
  }
  return r.error("expected 'interaction', 'shared neighbour', 'same protein' or 'none' in column '" + column +
                 "', found " + io::quoted(field));
}

Status read_edges(const Table& table, const std::string& nodes_name, RunTables& tables,
                  const std::unordered_map<std::string, int>& index) {
  std::vector<std::string> columns = {"source", "target", "complex"};
  for (int l = 0; l < tables.species; ++l) {
    columns.push_back(species_column(l, "relation"));
    columns.push_back(species_column(l, "confidence"));
  }
  io::ColumnPlaces place;
  if (Status s = table.locate(columns, place)) return s;
  for (const Table::Row& row : table.rows()) {
    if (Status s = table.check_width(row)) return s;
    const RowReader r(table, row, place);
    Edge e;
    if (Status s = r.integer("complex", 1, e.complex)) return s;
    for (const char* end : {"source", "target"}) {
      const std::string_view name = r.text(end);
      const auto it = index.find(std::string(name));
      if (it == index.end()) {
        return r.error("expected a vertex of " + nodes_name + " in column '" + end + "', found " + io::quoted(name));
      }
      const Node& node = tables.nodes[it->second];
      if (std::find(node.complexes.begin(), node.complexes.end(), e.complex) == node.complexes.end()) {
        return r.error("expected a vertex of complex " + std::to_string(e.complex) + " in column '" + end +
                       "', found " + io::quoted(name) + ", which " + nodes_name + " does not list in it");
      }
      (std::string_view(end) == "source" ? e.source : e.target) = it->second;
    }
    for (int l = 0; l < tables.species; ++l) {
      if (Status s = read_relation(r, l, e)) return s;
    }
    tables.edges.push_back(std::move(e));
  }
  return std::nullopt;
}

}  // namespace

const Complex* RunTables::find(int number) const {
  // Complexes are numbered 1, 2, ... in table order; fall back to a search
  // for tables that are not.
  const std::size_t k = static_cast<std::size_t>(number - 1);
  if (number >= 1 && k < complexes.size() && complexes[k].number == number) return &complexes[k];
  for (const Complex& c : complexes) {
    if (c.number == number) return &c;
  }
  return nullptr;
}

std::string complexes_file(const std::string& prefix) { return io::kComplexesTable.file(prefix); }
std::string nodes_file(const std::string& prefix) { return io::kNodesTable.file(prefix); }
std::string edges_file(const std::string& prefix) { return io::kComplexEdgesTable.file(prefix); }

const char* relation_name(Relation relation) {
  switch (relation) {
    case Relation::kInteraction: return "interaction";
    case Relation::kSharedNeighbour: return "shared neighbour";
    case Relation::kSameProtein: return "same protein";
    case Relation::kNone: break;
  }
  return "none";
}

Status parse_tables(const std::string& complexes_name, const std::string& complexes_text,
                    const std::string& nodes_name, const std::string& nodes_text, const std::string& edges_name,
                    const std::string& edges_text, RunTables& tables) {
  tables = RunTables{};
  std::vector<long> lines;
  if (Status s = read_complexes(Table(complexes_name, complexes_text), tables, lines)) return s;
  std::unordered_map<std::string, int> index;
  if (Status s = read_nodes(Table(nodes_name, nodes_text), complexes_name, tables, index)) return s;
  std::unordered_map<int, std::size_t> by_number;
  for (std::size_t k = 0; k < tables.complexes.size(); ++k) by_number[tables.complexes[k].number] = k;
  for (std::size_t v = 0; v < tables.nodes.size(); ++v) {
    for (int number : tables.nodes[v].complexes) {
      tables.complexes[by_number.at(number)].members.push_back(static_cast<int>(v));
    }
  }
  for (std::size_t k = 0; k < tables.complexes.size(); ++k) {
    const Complex& c = tables.complexes[k];
    if (static_cast<int>(c.members.size()) != c.vertices) {
      return Error{complexes_name, lines[k],
                   "expected complex " + std::to_string(c.number) + " to have its " + std::to_string(c.vertices) +
                       " vertices in " + nodes_name + ", found " + std::to_string(c.members.size())};
    }
  }
  if (Status s = read_edges(Table(edges_name, edges_text), nodes_name, tables, index)) return s;
  for (std::size_t e = 0; e < tables.edges.size(); ++e) {
    tables.complexes[by_number.at(tables.edges[e].complex)].edges.push_back(static_cast<int>(e));
  }
  return std::nullopt;
}

Status read_tables(const std::string& prefix, RunTables& tables) {
  const std::string names[3] = {complexes_file(prefix), nodes_file(prefix), edges_file(prefix)};
  std::string texts[3];
  for (int k = 0; k < 3; ++k) {
    if (Status s = io::read_file(names[k], texts[k])) return s;
  }
  return parse_tables(names[0], texts[0], names[1], texts[1], names[2], texts[2], tables);
}

}  // namespace report
