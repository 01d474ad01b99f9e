#include "report/drawing.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <cstdio>
#include <vector>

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

namespace {

// Graphviz's setters take char*; the strings are copied.
char* mutable_text(std::string& s) { return s.data(); }

void set(void* object, const char* name, std::string value) {
  std::string key = name;
  std::string empty;
  agsafeset(object, mutable_text(key), mutable_text(value), mutable_text(empty));
}

// Sets an HTML-like label (Graphviz's <...> labels).
void set_html_label(Agraph_t* graph, void* object, int kind, const std::string& html) {
  std::string key = "label";
  std::string empty;
  Agsym_t* symbol = agattr(graph, kind, mutable_text(key), nullptr);
  if (symbol == nullptr) symbol = agattr(graph, kind, mutable_text(key), mutable_text(empty));
  std::string copy = html;
  char* text = agstrdup_html(graph, mutable_text(copy));
  agxset(object, symbol, text);
  agstrfree(graph, text);
}

std::string node_label(const RunTables& tables, const Node& node) {
  std::string label;
  for (int l = 0; l < tables.species; ++l) {
    if (l > 0) label += "<BR/>";
    label += std::string("<FONT COLOR=\"") + kSpeciesColour[l] + "\">" + escape_html(node.proteins[l]) + "</FONT>";
  }
  return label;
}

std::string edge_tooltip(const RunTables& tables, const Edge& edge) {
  const Node& a = tables.nodes[static_cast<std::size_t>(edge.source)];
  const Node& b = tables.nodes[static_cast<std::size_t>(edge.target)];
  std::string text;
  for (int l = 0; l < tables.species; ++l) {
    if (l > 0) text += "; ";
    text += "species " + std::to_string(l) + ": " + a.proteins[l] + " - " + b.proteins[l] + " " +
            relation_name(edge.relation[l]);
    if (!edge.confidence[l].empty()) text += " (confidence " + edge.confidence[l] + ")";
  }
  return text;
}

// Graphviz writes a tooltip as <a xlink:title="...">, which browsers do not
// show for inline SVG; a <title> child of the <a> they do show.
std::string titles_for_tooltips(const std::string& svg) {
  static const std::string kOpen = "<a xlink:title=\"";
  std::string out;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = svg.find(kOpen, from);
    const std::size_t end = at == std::string::npos ? at : svg.find("\">", at + kOpen.size());
    if (end == std::string::npos) break;
    out.append(svg, from, at - from);
    out += "<a><title>";
    out.append(svg, at + kOpen.size(), end - at - kOpen.size());
    out += "</title>";
    from = end + 2;
  }
  out.append(svg, from, std::string::npos);
  return out;
}

}  // namespace

Status Drawer::draw(const RunTables& tables, const Complex& complex, std::string& svg) {
  const std::string what = "complex " + std::to_string(complex.number);
  if (context_->gvc == nullptr) return Error{"Graphviz", 0, "cannot start its context"};
  std::string graph_name = "drawing_" + std::to_string(complex.number);
  Agraph_t* graph = agopen(mutable_text(graph_name), Agstrictundirected, nullptr);
  if (graph == nullptr) return Error{"Graphviz", 0, "cannot make the graph of " + what};

  set(graph, "id", graph_name);
  set(graph, "layout", "neato");
  set(graph, "overlap", "prism");
  set(graph, "sep", "+6");
  set(graph, "splines", "true");
  set(graph, "outputorder", "edgesfirst");
  set(graph, "pad", "0.15");
  set(graph, "bgcolor", "transparent");
  set(graph, "fontname", "Helvetica,Arial,sans-serif");

  std::vector<Agnode_t*> nodes(tables.nodes.size(), nullptr);
  for (int v : complex.members) {
    const Node& node = tables.nodes[static_cast<std::size_t>(v)];
    std::string name = node.name;
    Agnode_t* n = agnode(graph, mutable_text(name), 1);
    nodes[static_cast<std::size_t>(v)] = n;
    set(n, "shape", "box");
    set(n, "style", "rounded,filled");
    set(n, "fillcolor", "#ffffff");
    set(n, "color", "#8a8a8a");
    set(n, "penwidth", "1.2");
    set(n, "margin", "0.08,0.04");
    set(n, "fontname", "Helvetica,Arial,sans-serif");
    set(n, "fontsize", "11");
    set(n, "class", "vertex");
    std::string others;
    for (int number : node.complexes) {
      if (!others.empty()) others += ',';
      others += std::to_string(number);
    }
    set(n, "tooltip", node.name + " (complexes " + others + ")");
    set_html_label(graph, n, AGNODE, node_label(tables, node));
  }
  for (const Edge& edge : tables.edges) {
    if (edge.complex != complex.number) continue;
    Agnode_t* a = nodes[static_cast<std::size_t>(edge.source)];
    Agnode_t* b = nodes[static_cast<std::size_t>(edge.target)];
    if (a == nullptr || b == nullptr) continue;  // checked when the tables were read
    Agedge_t* e = agedge(graph, a, b, nullptr, 1);
    const EdgeStyle& style = edge_style(edge_kind(edge, tables.species));
    std::string kind_class = "rel_";
    kind_class.append(style.id);
    set(e, "class", kind_class);
    set(e, "color", style.colour);
    set(e, "style", style.graphviz_style);
    char width[32];
    std::snprintf(width, sizeof width, "%.1f", style.width);
    set(e, "penwidth", width);
    set(e, "tooltip", edge_tooltip(tables, edge));
  }

  Status status;
  char* data = nullptr;
  unsigned int length = 0;
  if (gvLayout(context_->gvc, graph, "neato") != 0) {
    status = Error{"Graphviz", 0, "cannot lay out " + what + " (is the graphviz package with its neato layout installed?)"};
  } else {
    if (gvRenderData(context_->gvc, graph, "svg", &data, &length) != 0 || data == nullptr) {
      status = Error{"Graphviz", 0, "cannot render " + what + " as SVG"};
    } else {
      const std::string text(data, length);
      const std::size_t start = text.find("<svg");
      if (start == std::string::npos) {
        status = Error{"Graphviz", 0, "expected an <svg> element in the rendering of " + what + ", found none"};
      } else {
        svg = titles_for_tooltips(text.substr(start));
      }
    }
    if (data != nullptr) gvFreeRenderData(data);
    gvFreeLayout(context_->gvc, graph);
  }
  agclose(graph);
  return status;
}

}  // namespace report
