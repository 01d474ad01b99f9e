#include "report/cytoscape.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "common/limits.h"
#include "io/fields.h"
#include "io/table_schema.h"
#include "report/html.h"

namespace report {

namespace {

// Keys in the order written: a reader of the file sees the id first.
using json = nlohmann::ordered_json;

constexpr double kGap = 60.0;        // points between two drawings
constexpr double kRowWidth = 2400.0;  // a row of drawings ends past this width

// Positions with one decimal, as the drawings have them.
double tenth(double value) { return std::round(value * 10.0) / 10.0; }

}  // namespace

CytoscapeNetwork cytoscape_network(const std::string& title, const RunTables& tables, const ProteinNames& names,
                                   const std::vector<const Figure*>& parts) {
  CytoscapeNetwork network;
  // Each element is made and written by the JSON library, then appended to
  // its list as text: a network of all complexes of a full run (100,000
  // nodes) would take ten times its size as one document in memory.
  std::string nodes;
  std::string edges;
  auto append = [](std::string& list, const json& element) {
    list += list.empty() ? "" : ",";
    list += json_text(element);
  };
  double x0 = 0.0;
  double y0 = 0.0;
  double row_height = 0.0;
  for (const Figure* part : parts) {
    const Layout& layout = part->layout;
    if (x0 > 0.0 && x0 + layout.width > kRowWidth) {
      x0 = 0.0;
      y0 += row_height + kGap;
      row_height = 0.0;
    }
    const Complex& complex = *part->complex;
    const int family = part->core != nullptr ? part->core->family : complex.family;
    auto node_id = [&](int vertex) { return part->id + "/" + tables.nodes[vertex].name; };
    for (const PlacedVertex& v : layout.vertices) {
      const Node& node = tables.nodes[v.vertex];
      std::string label;
      for (const std::string& line : v.lines) label += (label.empty() ? "" : " / ") + line;
      json data = {{"id", node_id(v.vertex)}, {"name", label}, {"vertex", node.name}};
      for (int l = 0; l < tables.species; ++l) {
        const io::ProteinLabel* protein_label = names.find(l, node.proteins[l]);
        data[io::species_column(l, "protein")] = node.proteins[l];
        data[io::species_column(l, "symbol")] = protein_label != nullptr ? protein_label->symbol : "";
        data[io::species_column(l, "description")] = protein_label != nullptr ? protein_label->description : "";
      }
      data["complex"] = complex.number;
      if (part->core != nullptr) data["selected"] = part->core->rank;
      data["family"] = family;
      data["complexes"] = node.complexes;
      data["best_complex"] = node.best_complex;
      data["best_score"] = node.best_score;
      append(nodes, {{"data", data}, {"position", {{"x", tenth(x0 + v.x)}, {"y", tenth(y0 + v.y)}}}});
      ++network.nodes;
    }
    for (int e : layout.edges) {
      const Edge& edge = tables.edges[e];
      const EdgeKind kind = edge_kind(edge, tables.species);
      json data = {{"id", part->id + "/e" + std::to_string(e)},
                   {"source", node_id(edge.source)},
                   {"target", node_id(edge.target)},
                   {"interaction", edge_style(kind).id},
                   {"kind", legend_text(edge_style(kind), names.species(0), names.species(1))},
                   {"complex", complex.number}};
      if (part->core != nullptr) data["selected"] = part->core->rank;
      for (int l = 0; l < tables.species; ++l) {
        data[io::species_column(l, "relation")] = relation_name(edge.relation[l]);
        // Only an interaction has a confidence.
        if (!edge.confidence[l].empty()) {
          data[io::species_column(l, "confidence")] = io::to_number(edge.confidence[l]).value_or(0.0);
        }
      }
      append(edges, {{"data", data}});
      ++network.edges;
    }
    x0 += layout.width + kGap;
    row_height = std::max(row_height, layout.height);
    ++network.parts;
  }
  json species = json::array();
  for (int l = 0; l < tables.species; ++l) species.push_back(names.species(l));
  const json document = {{"format_version", "1.0"},
                         {"generated_by", std::string("pairgrove-report ") + pg::kVersion},
                         {"target_cytoscapejs_version", "~2.1"},
                         {"data", {{"name", title}, {"shared_name", title}, {"species", species}}},
                         {"elements", {{"nodes", json::array()}, {"edges", json::array()}}}};
  // The document with its two empty lists, cut where the lists' elements go.
  const std::string text = json_text(document);
  const std::string empty_lists = "\"nodes\":[],\"edges\":[]";
  const std::size_t at = text.rfind(empty_lists);
  network.pieces = {text.substr(0, at) + "\"nodes\":[", std::move(nodes), "],\"edges\":[", std::move(edges),
                    "]" + text.substr(at + empty_lists.size()) + "\n"};
  return network;
}

}  // namespace report
