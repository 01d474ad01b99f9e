// The network of a report for Cytoscape: a Cytoscape.js JSON file (".cyjs",
// which Cytoscape 3 imports through File > Import > Network from File and
// the Cytoscape.js library displays). Each exported complex or selected core
// is drawn apart, laid out as on the page (the same Graphviz layout), the
// drawings side by side in rows: a vertex in two exported complexes has a
// node in each.
#pragma once

#include <string>
#include <vector>

#include "report/names.h"
#include "report/page.h"
#include "report/tables.h"

namespace report {

struct CytoscapeNetwork {
  std::vector<std::string> pieces;  // the JSON text, in pieces to write one after the other
  int parts = 0;
  int nodes = 0;
  int edges = 0;
};

// The network of the parts (laid-out complexes or cores), named title.
CytoscapeNetwork cytoscape_network(const std::string& title, const RunTables& tables, const ProteinNames& names,
                                   const std::vector<const Figure*>& parts);

}  // namespace report
