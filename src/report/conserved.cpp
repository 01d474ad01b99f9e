#include "report/conserved.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>

#include "io/fields.h"
#include "io/table_schema.h"
#include "io/tsv.h"
#include "report/drawing.h"
#include "report/html.h"

namespace report {

namespace {

namespace cc = io::conserved_columns;
namespace lc = io::conserved_links_columns;

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::vector<std::string> list(std::string_view field) {
  std::vector<std::string> out;
  if (field.empty()) return out;
  for (std::string_view part : io::split(field, ',')) out.emplace_back(part);
  return out;
}

// The colours of the species' figures (Okabe-Ito), in turn.
constexpr const char* kColours[] = {"#D55E00", "#0072B2", "#009E73", "#CC79A7", "#E69F00", "#56B4E9"};

constexpr double kPointsPerInch = 72.0;
constexpr double kPad = 11.0;

// The label of a place in one species: its proteins' symbols.
std::string place_label(const ConservedGroupRow& row, const ConservedPlace& place, std::size_t species) {
  std::string text;
  for (int p : place.proteins[species]) {
    if (!text.empty()) text += ", ";
    text += row.symbols[species][p];
  }
  return text;
}

// Where the segment from the centre of a box towards (dx, dy) leaves it.
void border_point(const ConservedPlace& v, double dx, double dy, double& x, double& y) {
  double t = 1.0;
  if (std::fabs(dx) > 1e-9) t = std::min(t, v.width / 2.0 / std::fabs(dx));
  if (std::fabs(dy) > 1e-9) t = std::min(t, v.height / 2.0 / std::fabs(dy));
  x = v.x + dx * t;
  y = v.y + dy * t;
}

std::string figure_svg(const ConservedTables& tables, std::size_t group, const ConservedLayout& layout,
                       std::size_t species) {
  const ConservedGroupRow& row = tables.groups[group];
  const std::string colour = kColours[species % (sizeof kColours / sizeof kColours[0])];
  const std::string w = number(std::ceil(layout.width));
  const std::string h = number(std::ceil(layout.height));
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"conserved-svg\" viewBox=\"0 0 " + w + " " + h +
                    "\" width=\"" + w + "\" height=\"" + h + "\">\n";
  for (const auto& [a, b] : layout.edges[species]) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const ConservedPlace& pa = layout.places[a];
    const ConservedPlace& pb = layout.places[b];
    border_point(pa, pb.x - pa.x, pb.y - pa.y, x1, y1);
    border_point(pb, pa.x - pb.x, pa.y - pb.y, x2, y2);
    svg += "<path class=\"interaction\" stroke=\"" + colour + "\" d=\"M" + number(x1) + "," + number(y1) + "L" +
           number(x2) + "," + number(y2) + "\"><title>" +
           escape_html(tables.species[species] + ": " + place_label(row, pa, species) + " \u2013 " +
                       place_label(row, pb, species) + " interaction") +
           "</title></path>\n";
  }
  for (const ConservedPlace& place : layout.places) {
    const bool empty = place.proteins[species].empty();
    std::string title = tables.species[species] + ": ";
    if (empty) {
      title += "no protein of the group here";
    } else {
      for (int p : place.proteins[species]) {
        title += row.symbols[species][p] + (row.symbols[species][p] != row.proteins[species][p]
                                                ? " (" + row.proteins[species][p] + ")" : std::string()) + " ";
      }
    }
    svg += std::string("<g class=\"place") + (empty ? " absent" : "") + "\"><title>" + escape_html(title) +
           "</title><rect x=\"" + number(place.x - place.width / 2) + "\" y=\"" + number(place.y - place.height / 2) +
           "\" width=\"" + number(place.width) + "\" height=\"" + number(place.height) + "\" rx=\"5\"/>";
    if (!empty) {
      svg += "<text x=\"" + number(place.x) + "\" y=\"" + number(place.y + 4) + "\" fill=\"" + colour + "\">" +
             escape_html(place_label(row, place, species)) + "</text>";
    }
    svg += "</g>\n";
  }
  return svg + "</svg>";
}

}  // namespace

std::string conserved_page_file(const std::string& prefix) { return prefix + "-conserved.html"; }

Status parse_conserved(const std::string& groups_name, const std::string& groups_text, const std::string& links_name,
                       const std::string& links_text, ConservedTables& out) {
  out = ConservedTables{};
  const io::TsvTable groups(groups_name, groups_text);
  for (std::string_view column : groups.header()) {
    if (!ends_with(column, cc::kProteinsSuffix)) continue;
    out.species.emplace_back(column.substr(0, column.size() - cc::kProteinsSuffix.size()));
  }
  std::vector<std::string> columns = {std::string(cc::kGroup), std::string(cc::kSpecies),
                                      std::string(cc::kSupportingPairs), std::string(cc::kPairs),
                                      std::string(cc::kPValue), std::string(cc::kQValue), std::string(cc::kCores)};
  for (const std::string& name : out.species) {
    for (std::string_view suffix : {cc::kProteinsSuffix, cc::kSymbolsSuffix, cc::kComponentSuffix}) {
      columns.push_back(name + std::string(suffix));
    }
  }
  io::ColumnPlaces place;
  if (Status s = groups.locate(columns, place)) return s;
  std::map<std::string, int, std::less<>> species_index;
  for (std::size_t s = 0; s < out.species.size(); ++s) species_index[out.species[s]] = static_cast<int>(s);
  std::map<int, std::size_t> group_index;
  for (const io::TsvTable::Row& line : groups.rows()) {
    if (Status s = groups.check_width(line)) return s;
    const io::TsvRow r(groups, line, place);
    ConservedGroupRow row;
    if (Status s = r.integer(std::string(cc::kGroup), 1, row.group)) return s;
    if (Status s = r.integer(std::string(cc::kSupportingPairs), 1, row.supporting_pairs)) return s;
    if (Status s = r.integer(std::string(cc::kPairs), 1, row.pairs)) return s;
    for (const std::string& name : list(r.text(cc::kSpecies))) {
      const auto found = species_index.find(name);
      if (found == species_index.end()) {
        return r.error("expected species with columns " + name + "_proteins etc. in column 'species', found " +
                       io::quoted(name));
      }
      row.species.push_back(found->second);
    }
    row.p_value = std::string(r.text(cc::kPValue));
    row.q_value = std::string(r.text(cc::kQValue));
    row.cores = std::string(r.text(cc::kCores));
    for (const std::string& name : out.species) {
      row.proteins.push_back(list(r.text(name + std::string(cc::kProteinsSuffix))));
      row.symbols.push_back(list(r.text(name + std::string(cc::kSymbolsSuffix))));
      row.component.emplace_back(r.text(name + std::string(cc::kComponentSuffix)));
      if (row.symbols.back().size() != row.proteins.back().size()) {
        return r.error("expected as many symbols as proteins in column '" + name + std::string(cc::kSymbolsSuffix) +
                       "'");
      }
    }
    if (!group_index.emplace(row.group, out.groups.size()).second) {
      return r.error("expected each group once in column 'group', found " + std::to_string(row.group) + " again");
    }
    out.groups.push_back(std::move(row));
  }
  out.links.assign(out.groups.size(), {});
  const io::TsvTable links(links_name, links_text);
  const std::vector<std::string> link_columns = {std::string(lc::kGroup),    std::string(lc::kKind),
                                                 std::string(lc::kSpeciesA), std::string(lc::kProteinA),
                                                 std::string(lc::kSpeciesB), std::string(lc::kProteinB)};
  io::ColumnPlaces link_place;
  if (Status s = links.locate(link_columns, link_place)) return s;
  for (const io::TsvTable::Row& line : links.rows()) {
    if (Status s = links.check_width(line)) return s;
    const io::TsvRow r(links, line, link_place);
    int group = 0;
    if (Status s = r.integer(std::string(lc::kGroup), 1, group)) return s;
    const auto g = group_index.find(group);
    if (g == group_index.end()) return r.error("expected a group of " + groups_name + ", found " + std::to_string(group));
    ConservedLink link;
    const std::string_view kind = r.text(lc::kKind);
    if (kind != "homology" && kind != "interaction") {
      return r.error("expected homology or interaction in column 'kind', found " + io::quoted(kind));
    }
    link.interaction = kind == "interaction";
    const auto a = species_index.find(r.text(lc::kSpeciesA));
    const auto b = species_index.find(r.text(lc::kSpeciesB));
    if (a == species_index.end() || b == species_index.end()) {
      return r.error("expected species of " + groups_name + " in columns 'species_a' and 'species_b'");
    }
    link.species_a = a->second;
    link.species_b = b->second;
    link.protein_a = std::string(r.text(lc::kProteinA));
    link.protein_b = std::string(r.text(lc::kProteinB));
    out.links[g->second].push_back(std::move(link));
  }
  return std::nullopt;
}

Status read_conserved(const std::string& prefix, ConservedTables& out) {
  const std::string groups_name = prefix + std::string(io::kConservedSuffix);
  const std::string links_name = prefix + std::string(io::kConservedLinksSuffix);
  std::string groups_text;
  std::string links_text;
  if (Status s = io::read_file(groups_name, groups_text)) return s;
  if (Status s = io::read_file(links_name, links_text)) return s;
  return parse_conserved(groups_name, groups_text, links_name, links_text, out);
}

struct GroupLayouter::Context {
  GVC_t* gvc = nullptr;
};

GroupLayouter::GroupLayouter() : context_(std::make_unique<Context>()) {
  agseterr(AGERR);
  context_->gvc = gvContext();
}

GroupLayouter::~GroupLayouter() {
  if (context_->gvc != nullptr) gvFreeContext(context_->gvc);
}

Status GroupLayouter::lay_out(const ConservedTables& tables, std::size_t group, ConservedLayout& layout) {
  layout = ConservedLayout{};
  const ConservedGroupRow& row = tables.groups[group];
  const std::size_t species_count = tables.species.size();
  // Every protein of the group, numbered: species after species.
  std::vector<std::pair<int, int>> items;  // (species, index in the row's proteins)
  std::map<std::pair<int, std::string>, int> number;
  for (std::size_t s = 0; s < species_count; ++s) {
    for (std::size_t p = 0; p < row.proteins[s].size(); ++p) {
      number[{static_cast<int>(s), row.proteins[s][p]}] = static_cast<int>(items.size());
      items.emplace_back(static_cast<int>(s), static_cast<int>(p));
    }
  }
  std::vector<int> parent(items.size());
  std::iota(parent.begin(), parent.end(), 0);
  const auto root = [&](int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  const auto find = [&](int species, const std::string& protein) {
    const auto it = number.find({species, protein});
    return it == number.end() ? -1 : it->second;
  };
  for (const ConservedLink& link : tables.links[group]) {
    if (link.interaction) continue;
    const int a = find(link.species_a, link.protein_a);
    const int b = find(link.species_b, link.protein_b);
    if (a >= 0 && b >= 0) parent[root(a)] = root(b);
  }
  // The places, in the order of their first protein.
  std::vector<int> place_of(items.size(), -1);
  std::map<int, int> place_of_root;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const auto [it, added] = place_of_root.emplace(root(static_cast<int>(k)), static_cast<int>(layout.places.size()));
    if (added) {
      ConservedPlace place;
      place.proteins.assign(species_count, {});
      layout.places.push_back(std::move(place));
    }
    place_of[k] = it->second;
    layout.places[it->second].proteins[items[k].first].push_back(items[k].second);
  }
  layout.edges.assign(species_count, {});
  std::set<std::pair<int, int>> all_edges;
  for (const ConservedLink& link : tables.links[group]) {
    if (!link.interaction) continue;
    const int a = find(link.species_a, link.protein_a);
    const int b = find(link.species_b, link.protein_b);
    if (a < 0 || b < 0 || place_of[a] == place_of[b]) continue;
    const std::pair<int, int> edge = std::minmax(place_of[a], place_of[b]);
    std::vector<std::pair<int, int>>& edges = layout.edges[link.species_a];
    if (std::find(edges.begin(), edges.end(), edge) == edges.end()) edges.push_back(edge);
    all_edges.insert(edge);
  }

  GVC_t* gvc = context_->gvc;
  if (gvc == nullptr) return Error{"Graphviz", 0, "cannot start its context"};
  std::string graph_name = "group";
  Agraph_t* graph = agopen(mutable_text(graph_name), Agstrictundirected, nullptr);
  set(graph, "overlap", "prism");
  set(graph, "sep", "+6");
  set(graph, "splines", "false");
  set(graph, "start", "1");
  std::vector<Agnode_t*> nodes;
  for (std::size_t k = 0; k < layout.places.size(); ++k) {
    std::string name = "p" + std::to_string(k);
    Agnode_t* node = agnode(graph, mutable_text(name), 1);
    // The box fits the longest label of the place in any species.
    std::string longest;
    for (std::size_t s = 0; s < species_count; ++s) {
      const std::string label = place_label(row, layout.places[k], s);
      if (label.size() > longest.size()) longest = label;
    }
    std::string label;
    for (char c : display_text(longest)) {
      if (c == '\\') label += '\\';
      label += c;
    }
    set(node, "shape", "box");
    set(node, "margin", "0.08,0.04");
    set(node, "fontname", "Helvetica,Arial,sans-serif");
    set(node, "fontsize", "11");
    set(node, "label", label);
    nodes.push_back(node);
  }
  for (const auto& [a, b] : all_edges) agedge(graph, nodes[a], nodes[b], nullptr, 1);
  Status status;
  if (gvLayout(gvc, graph, "neato") != 0) {
    status = Error{"Graphviz", 0,
                   "cannot lay out group " + std::to_string(row.group) + " (is graphviz with its neato layout installed?)"};
  } else {
    const boxf box = GD_bb(graph);
    layout.width = box.UR.x - box.LL.x + 2 * kPad;
    layout.height = box.UR.y - box.LL.y + 2 * kPad;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      ConservedPlace& place = layout.places[k];
      place.x = ND_coord(nodes[k]).x - box.LL.x + kPad;
      place.y = box.UR.y - ND_coord(nodes[k]).y + kPad;
      place.width = ND_width(nodes[k]) * kPointsPerInch;
      place.height = ND_height(nodes[k]) * kPointsPerInch;
    }
    gvFreeLayout(gvc, graph);
  }
  agclose(graph);
  return status;
}

Status conserved_page(const ConservedTables& tables, int top, const std::string& title, std::string& page,
                      int& drawn) {
  drawn = 0;
  page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escape_html(title) +
         "</title>\n<style>\n"
         "body{font-family:Helvetica,Arial,sans-serif;margin:1.5em;color:#222}"
         "table{border-collapse:collapse;font-size:13px}td,th{border:1px solid #ccc;padding:3px 6px;"
         "vertical-align:top;text-align:left}"
         ".figures{display:flex;flex-wrap:wrap;gap:1.5em;align-items:flex-start}"
         ".figure{border:1px solid #ddd;padding:6px}.figure h4{margin:0 0 4px 0}"
         ".conserved-svg{font-family:Helvetica,Arial,sans-serif}"
         ".place rect{fill:#fff;stroke:#8a8a8a;stroke-width:1.2}"
         ".place.absent rect{fill:#f4f4f4;stroke:#bbb;stroke-dasharray:4 3}"
         ".place text{font-size:11px;text-anchor:middle}"
         ".interaction{fill:none;stroke-width:1.8}\n"
         "</style>\n</head>\n<body>\n<h1>" +
         escape_html(title) + "</h1>\n";
  page += "<p>" + std::to_string(tables.groups.size()) +
          " groups of cores from the pair runs, best first: more species, more supporting runs, smaller p-value "
          "(that the runs among their species all share the group). Each drawn group has one figure per species on one layout: a box holds the proteins "
          "its runs align as homologues; an empty dashed box is a place where the species has none in the group; "
          "lines are the interactions each species' network lists.</p>\n";
  page += "<h2>Groups</h2>\n<table>\n<tr><th>group</th><th>species</th><th>runs</th><th>p</th><th>q</th>";
  for (const std::string& name : tables.species) page += "<th>" + escape_html(name) + "</th>";
  page += "</tr>\n";
  for (const ConservedGroupRow& row : tables.groups) {
    std::string names;
    for (int s : row.species) names += (names.empty() ? "" : ", ") + tables.species[s];
    page += "<tr><td><a href=\"#group-" + std::to_string(row.group) + "\">" + std::to_string(row.group) +
            "</a></td><td>" + escape_html(names) + "</td><td>" + std::to_string(row.supporting_pairs) + " of " +
            std::to_string(row.pairs) + "</td><td>" + escape_html(row.p_value) + "</td><td>" +
            escape_html(row.q_value) + "</td>";
    for (std::size_t s = 0; s < tables.species.size(); ++s) {
      std::string symbols;
      for (const std::string& symbol : row.symbols[s]) symbols += (symbols.empty() ? "" : " ") + symbol;
      page += "<td>" + escape_html(symbols);
      if (!row.component[s].empty()) page += "<br><i>" + escape_html(row.component[s]) + "</i>";
      page += "</td>";
    }
    page += "</tr>\n";
  }
  page += "</table>\n";
  const std::size_t shown = std::min<std::size_t>(tables.groups.size(), static_cast<std::size_t>(std::max(top, 0)));
  if (shown > 0) page += "<h2>The first " + std::to_string(shown) + " groups</h2>\n";
  GroupLayouter layouter;
  for (std::size_t g = 0; g < shown; ++g) {
    const ConservedGroupRow& row = tables.groups[g];
    ConservedLayout layout;
    if (Status s = layouter.lay_out(tables, g, layout)) return s;
    page += "<h3 id=\"group-" + std::to_string(row.group) + "\">Group " + std::to_string(row.group) + ": " +
            std::to_string(row.species.size()) + " species, " + std::to_string(row.supporting_pairs) + " of " +
            std::to_string(row.pairs) + " runs" + (row.p_value.empty() ? "" : ", p " + escape_html(row.p_value)) +
            (row.q_value.empty() ? "" : ", q " + escape_html(row.q_value)) + "</h3>\n<p>cores: " +
            escape_html(row.cores) + "</p>\n<div class=\"figures\">\n";
    for (int s : row.species) {
      page += "<div class=\"figure\"><h4>" + escape_html(tables.species[s]) + "</h4>";
      if (!row.component[s].empty()) page += "<div><i>" + escape_html(row.component[s]) + "</i></div>";
      page += figure_svg(tables, g, layout, static_cast<std::size_t>(s)) + "</div>\n";
    }
    page += "</div>\n";
    ++drawn;
  }
  page += "</body>\n</html>\n";
  return std::nullopt;
}

}  // namespace report
