// The drawing of a complex or of a selected core: one box per vertex,
// labelled with its protein in each species (in the species' colour), one
// line per row of the complex edge table between two of its vertices, styled
// by how the two vertices relate in each species. The Graphviz library
// (libgvc, neato) lays it out; the SVG is written here, compact, its styles
// in classes (drawing_style()) so that a page of many drawings stays small.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "report/error.h"
#include "report/names.h"
#include "report/style.h"
#include "report/tables.h"

namespace report {

// The edge style of a row of the complex edge table.
EdgeKind edge_kind(const Edge& edge, int species);

// A vertex laid out: its centre and size in points, y growing downwards,
// and the lines of its label (one per species).
struct PlacedVertex {
  int vertex = 0;  // index into RunTables::nodes
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  std::vector<std::string> lines;
};

// A laid-out drawing: its size in points, its vertices and its edges
// (indices into RunTables::edges).
struct Layout {
  double width = 0.0;
  double height = 0.0;
  std::vector<PlacedVertex> vertices;
  std::vector<int> edges;
};

// The label lines of the vertices of a drawing: each species' symbol, or the
// protein id where it has none; a symbol that two proteins of the drawing
// share gets its id after it.
std::vector<std::vector<std::string>> vertex_labels(const RunTables& tables, const ProteinNames& names,
                                                    const std::vector<int>& members);

// Holds the Graphviz context for a series of layouts.
// Shared by the drawings of complexes and of conserved groups: Graphviz's
// setters take char* (the strings are copied); an attribute set on a graph,
// node or edge; a coordinate of an SVG file, to a tenth, without ".0".
char* mutable_text(std::string& s);
void set(void* object, const char* name, std::string value);
std::string number(double value);

class Drawer {
 public:
  Drawer();
  ~Drawer();
  Drawer(const Drawer&) = delete;
  Drawer& operator=(const Drawer&) = delete;

  // Lays out the members of complex `complex` (all its vertices, or a core's)
  // with the complex's edges among them; what is the drawing's name in
  // messages. The same input gives the same layout on every run.
  Status lay_out(const RunTables& tables, const ProteinNames& names, const Complex& complex,
                 const std::vector<int>& members, const std::string& what, Layout& layout);

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// The SVG element of a laid-out drawing (no XML prolog), with the id
// "svg-<id>": each vertex a group of class "node vertex" with its name in
// data-v and a <title> (proteins, labels, complexes), each edge a path of
// class "edge rel_<EdgeStyle::id>" with a <title> (both relations and the
// confidences). The styles come from drawing_style().
std::string drawing_svg(const RunTables& tables, const ProteinNames& names, const Layout& layout,
                        const std::string& id);

// The CSS rules of the drawings and the legend: edge kinds, boxes, labels.
std::string drawing_style();

}  // namespace report
