// The drawing of one complex: one node per vertex, labelled with its protein
// in each species (in the species' colour), one edge per row of the complex
// edge table, styled by how the two vertices relate in each species. Laid
// out and rendered to SVG by the Graphviz library (libgvc, neato layout).
#pragma once

#include <memory>
#include <string>

#include "report/error.h"
#include "report/style.h"
#include "report/tables.h"

namespace report {

// The edge style of a row of the complex edge table.
EdgeKind edge_kind(const Edge& edge, int species);

// Holds the Graphviz context for a series of drawings.
class Drawer {
 public:
  Drawer();
  ~Drawer();
  Drawer(const Drawer&) = delete;
  Drawer& operator=(const Drawer&) = delete;

  // The SVG document of the complex (starting with "<svg"; no XML prolog),
  // or the error Graphviz gave. The graph's group has the id "drawing_<number>";
  // each vertex group the class "node vertex", each edge group the class
  // "edge rel_<id>" (EdgeStyle::id). Graphviz writes "-" as "&#45;": hence "_".
  Status draw(const RunTables& tables, const Complex& complex, std::string& svg);

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace report
