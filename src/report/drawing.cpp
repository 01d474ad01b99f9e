#include "report/drawing.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "report/html.h"

namespace report {

EdgeKind edge_kind(const Edge& edge, int species) {
  if (species == 1) {
    return edge.relation[0] == Relation::kInteraction ? EdgeKind::kSingleSpecies : EdgeKind::kOther;
  }
  const bool in0 = edge.relation[0] == Relation::kInteraction;
  const bool in1 = edge.relation[1] == Relation::kInteraction;
  if (in0 && in1) return EdgeKind::kConserved;
  if (!in0 && !in1) return EdgeKind::kOther;
  const Relation other = in0 ? edge.relation[1] : edge.relation[0];
  switch (other) {
    case Relation::kSharedNeighbour: return in0 ? EdgeKind::kNeighbour0 : EdgeKind::kNeighbour1;
    case Relation::kSameProtein: return in0 ? EdgeKind::kSameProtein0 : EdgeKind::kSameProtein1;
    case Relation::kInteraction:
    case Relation::kNone: break;
  }
  return in0 ? EdgeKind::kOnly0 : EdgeKind::kOnly1;
}

std::vector<std::vector<std::string>> vertex_labels(const RunTables& tables, const ProteinNames& names,
                                                    const std::vector<int>& members) {
  std::vector<std::vector<std::string>> labels(members.size());
  for (int l = 0; l < tables.species; ++l) {
    // The ids behind each symbol shown.
    std::map<std::string, std::set<std::string>> ids;
    for (int v : members) {
      const std::string& id = tables.nodes[v].proteins[l];
      ids[names.symbol(l, id)].insert(id);
    }
    for (std::size_t k = 0; k < members.size(); ++k) {
      const std::string& id = tables.nodes[members[k]].proteins[l];
      const std::string& symbol = names.symbol(l, id);
      labels[k].push_back(ids[symbol].size() > 1 && symbol != id ? symbol + " (" + id + ")" : symbol);
    }
  }
  return labels;
}

struct Drawer::Context {
  GVC_t* gvc = nullptr;
};

Drawer::Drawer() : context_(std::make_unique<Context>()) {
  // Graphviz's warnings (on stderr) are not the report's business; errors
  // still come back as return values.
  agseterr(AGERR);
  context_->gvc = gvContext();
}

Drawer::~Drawer() {
  if (context_->gvc != nullptr) gvFreeContext(context_->gvc);
}

char* mutable_text(std::string& s) { return s.data(); }

void set(void* object, const char* name, std::string value) {
  std::string key = name;
  std::string empty;
  agsafeset(object, mutable_text(key), mutable_text(value), mutable_text(empty));
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string s = text;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s == "-0" ? "0" : s;
}

namespace {

// The label as the drawing shows it (display_text), sized by Graphviz, which
// reads backslashes in labels as escapes.
std::string label_text(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) text += "\\n";
    for (char c : display_text(lines[k])) {
      if (c == '\\') text += '\\';
      text += c;
    }
  }
  return text;
}

constexpr double kPointsPerInch = 72.0;
constexpr double kPad = 11.0;        // points around the drawing
constexpr double kFontSize = 11.0;   // of the labels
constexpr double kLineHeight = 12.0;

// Where the segment from the centre of a box towards (dx, dy) leaves the box.
void border_point(const PlacedVertex& v, double dx, double dy, double& x, double& y) {
  const double half_w = v.width / 2.0;
  const double half_h = v.height / 2.0;
  double t = 1.0;
  if (std::fabs(dx) > 1e-9) t = std::min(t, half_w / std::fabs(dx));
  if (std::fabs(dy) > 1e-9) t = std::min(t, half_h / std::fabs(dy));
  x = v.x + dx * t;
  y = v.y + dy * t;
}

std::string complexes_text(const Node& node) {
  constexpr std::size_t kShown = 12;
  std::string text = node.complexes.size() == 1 ? "in complex " : "in complexes ";
  for (std::size_t k = 0; k < node.complexes.size() && k < kShown; ++k) {
    text += (k > 0 ? ", " : "") + std::to_string(node.complexes[k]);
  }
  if (node.complexes.size() > kShown) text += " and " + std::to_string(node.complexes.size() - kShown) + " more";
  return text;
}

}  // namespace

Status Drawer::lay_out(const RunTables& tables, const ProteinNames& names, const Complex& complex,
                       const std::vector<int>& members, const std::string& what, Layout& layout) {
  layout = Layout{};
  if (context_->gvc == nullptr) return Error{"Graphviz", 0, "cannot start its context"};
  std::string graph_name = "drawing";
  Agraph_t* graph = agopen(mutable_text(graph_name), Agstrictundirected, nullptr);
  if (graph == nullptr) return Error{"Graphviz", 0, "cannot make the graph of " + what};
  set(graph, "overlap", "prism");
  set(graph, "sep", "+6");
  set(graph, "splines", "false");
  set(graph, "start", "1");  // the same seed for every drawing

  const std::vector<std::vector<std::string>> labels = vertex_labels(tables, names, members);
  std::vector<Agnode_t*> nodes(tables.nodes.size(), nullptr);
  std::vector<Agnode_t*> order;
  for (std::size_t k = 0; k < members.size(); ++k) {
    const int v = members[k];
    std::string name = tables.nodes[v].name;
    Agnode_t* n = agnode(graph, mutable_text(name), 1);
    nodes[v] = n;
    order.push_back(n);
    set(n, "shape", "box");
    set(n, "margin", "0.08,0.04");
    set(n, "fontname", "Helvetica,Arial,sans-serif");
    set(n, "fontsize", "11");
    set(n, "label", label_text(labels[k]));
    PlacedVertex placed;
    placed.vertex = v;
    placed.lines = labels[k];
    layout.vertices.push_back(std::move(placed));
  }
  for (int e : complex.edges) {
    const Edge& edge = tables.edges[e];
    Agnode_t* a = nodes[edge.source];
    Agnode_t* b = nodes[edge.target];
    if (a == nullptr || b == nullptr) continue;  // not a member of this core
    agedge(graph, a, b, nullptr, 1);
    layout.edges.push_back(e);
  }

  Status status;
  if (gvLayout(context_->gvc, graph, "neato") != 0) {
    status = Error{"Graphviz", 0, "cannot lay out " + what + " (is the graphviz package with its neato layout installed?)"};
  } else {
    const boxf box = GD_bb(graph);
    layout.width = box.UR.x - box.LL.x + 2 * kPad;
    layout.height = box.UR.y - box.LL.y + 2 * kPad;
    for (std::size_t k = 0; k < order.size(); ++k) {
      PlacedVertex& placed = layout.vertices[k];
      placed.x = ND_coord(order[k]).x - box.LL.x + kPad;
      placed.y = box.UR.y - ND_coord(order[k]).y + kPad;
      placed.width = ND_width(order[k]) * kPointsPerInch;
      placed.height = ND_height(order[k]) * kPointsPerInch;
    }
    gvFreeLayout(context_->gvc, graph);
  }
  agclose(graph);
  return status;
}

std::string drawing_svg(const RunTables& tables, const ProteinNames& names, const Layout& layout,
                        const std::string& id) {
  const std::string w = number(std::ceil(layout.width));
  const std::string h = number(std::ceil(layout.height));
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"drawing-svg\" id=\"svg-" + escape_html(id) +
                    "\" viewBox=\"0 0 " + w + " " + h + "\" width=\"" + w + "\" height=\"" + h + "\">\n";
  std::map<int, const PlacedVertex*> placed;
  for (const PlacedVertex& v : layout.vertices) placed[v.vertex] = &v;
  for (int e : layout.edges) {
    const Edge& edge = tables.edges[e];
    const PlacedVertex& a = *placed.at(edge.source);
    const PlacedVertex& b = *placed.at(edge.target);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    border_point(a, b.x - a.x, b.y - a.y, x1, y1);
    border_point(b, a.x - b.x, a.y - b.y, x2, y2);
    std::string title;
    const Node& na = tables.nodes[edge.source];
    const Node& nb = tables.nodes[edge.target];
    for (int l = 0; l < tables.species; ++l) {
      if (l > 0) title += "\n";
      title += names.species(l) + ": " + names.symbol(l, na.proteins[l]);
      if (edge.relation[l] != Relation::kSameProtein) title += " \u2013 " + names.symbol(l, nb.proteins[l]);
      title += std::string(" ") + relation_name(edge.relation[l]);
      if (!edge.confidence[l].empty()) title += " (confidence " + edge.confidence[l] + ")";
    }
    svg += "<path class=\"edge rel_" + std::string(edge_style(edge_kind(edge, tables.species)).id) + "\" d=\"M" +
           number(x1) + "," + number(y1) + "L" + number(x2) + "," + number(y2) + "\"><title>" + escape_html(title) +
           "</title></path>\n";
  }
  for (const PlacedVertex& v : layout.vertices) {
    const Node& node = tables.nodes[v.vertex];
    std::string title;
    for (int l = 0; l < tables.species; ++l) title += names.species(l) + ": " + names.full(l, node.proteins[l], true) + "\n";
    title += "vertex " + node.name + ", " + complexes_text(node);
    svg += "<g class=\"node vertex\" data-v=\"" + escape_html(node.name) + "\"><title>" + escape_html(title) +
           "</title><rect x=\"" + number(v.x - v.width / 2) + "\" y=\"" + number(v.y - v.height / 2) + "\" width=\"" +
           number(v.width) + "\" height=\"" + number(v.height) + "\" rx=\"5\"/>";
    const double first = v.y - (static_cast<double>(v.lines.size()) - 1.0) * kLineHeight / 2.0 + kFontSize * 0.36;
    for (std::size_t k = 0; k < v.lines.size(); ++k) {
      svg += "<text x=\"" + number(v.x) + "\" y=\"" + number(first + static_cast<double>(k) * kLineHeight) +
             "\" class=\"s" + std::to_string(k) + "\">" + escape_html(v.lines[k]) + "</text>";
    }
    svg += "</g>\n";
  }
  return svg + "</svg>";
}

std::string drawing_style() {
  std::string css =
      ".drawing-svg,.legend-svg{font-family:Helvetica,Arial,sans-serif}"
      ".vertex rect{fill:#fff;stroke:#8a8a8a;stroke-width:1.2}"
      ".vertex text{font-size:11px;text-anchor:middle}"
      ".vertex.found rect{fill:#fff3c4;stroke:#c98a00;stroke-width:2.5}"
      ".edge{fill:none}";
  for (int l = 0; l < kMaxSpecies; ++l) {
    css += ".s" + std::to_string(l) + "{fill:" + kSpeciesColour[l] + "}";
  }
  for (int k = 0; k < kEdgeKinds; ++k) {
    const EdgeStyle& s = edge_style(static_cast<EdgeKind>(k));
    char rule[160];
    std::snprintf(rule, sizeof rule, ".rel_%s{stroke:%s;stroke-width:%.1f%s%s}", s.id, s.colour, s.width,
                  s.dasharray[0] != '\0' ? ";stroke-dasharray:" : "", s.dasharray);
    css += rule;
  }
  return css + "\n";
}

}  // namespace report
