// The result tables of a pairgrove run, read back for the report:
// "<prefix>-complexes.tsv", "<prefix>-nodes.tsv" and
// "<prefix>-complex-edges.tsv". Columns are found by their header names, so
// the one-species tables (no species1_* columns) read as well, and so do
// tables without the columns later versions added (p_value and q_value of
// the complexes, the label columns of the nodes). Every row is
// checked: a missing column, a field that is not a number where one is
// expected, a vertex or complex that the other tables do not know, or a
// complex whose vertex count disagrees with the node table stops the reading
// with an error that names the file and line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/error.h"

namespace report {

constexpr int kMaxSpecies = 2;

struct Complex {
  int number = 0;
  double score = 0.0;
  double threshold = 0.0;
  int vertices = 0;
  int protein_count[kMaxSpecies] = {0, 0};
  int interactions[kMaxSpecies] = {0, 0};
  std::vector<std::string> proteins[kMaxSpecies];
  int family = 0;
  std::optional<double> p_value;  // empty in debug runs (-d) and older tables
  std::optional<double> q_value;
  std::vector<int> members;  // indices into RunTables::nodes, in node-table order
  std::vector<int> edges;    // indices into RunTables::edges, in edge-table order
};

struct Node {
  std::string name;                       // as the graph file writes it: "YBL105C|O60674"
  std::string proteins[kMaxSpecies];      // one per species
  std::vector<int> complexes;             // complex numbers
  int best_complex = 0;
  double best_score = 0.0;
  std::string symbols[kMaxSpecies];       // the label columns, where the table has them (else empty)
  std::string descriptions[kMaxSpecies];
};

// How the proteins of two vertices relate in one species.
enum class Relation { kInteraction, kSharedNeighbour, kSameProtein, kNone };

struct Edge {
  int source = 0;  // index into RunTables::nodes
  int target = 0;
  int complex = 0;  // complex number
  Relation relation[kMaxSpecies] = {Relation::kNone, Relation::kNone};
  std::string confidence[kMaxSpecies];  // as written; empty unless an interaction
};

struct RunTables {
  int species = 1;                 // 1 or 2
  std::vector<Complex> complexes;  // in table order (best first)
  std::vector<Node> nodes;
  std::vector<Edge> edges;

  // The complex of that number, or nullptr.
  const Complex* find(int number) const;
};

// The file names of a run's tables.
std::string complexes_file(const std::string& prefix);
std::string nodes_file(const std::string& prefix);
std::string edges_file(const std::string& prefix);

// Reads the three tables of the run with that output prefix.
Status read_tables(const std::string& prefix, RunTables& tables);

// The same from texts already in memory; the names are used in messages.
Status parse_tables(const std::string& complexes_name, const std::string& complexes_text,
                    const std::string& nodes_name, const std::string& nodes_text, const std::string& edges_name,
                    const std::string& edges_text, RunTables& tables);

const char* relation_name(Relation relation);

}  // namespace report
