// The result tables of a run: their file names and columns, defined once for
// the programs that write them and those that read them back (the report,
// the evaluation, the enrichment). Scripts rely on these names: a column is
// added, never renamed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pg::io {

// "species<l>_<what>", the per-species columns.
std::string species_column(int species, std::string_view what);

// The columns joined by tabs, without a line end.
std::string header_line(const std::vector<std::string>& columns);

// One table: the suffix of its file after the output prefix, and its columns
// for a run of 1 or 2 species.
struct TableSchema {
  std::string_view suffix;
  std::vector<std::string> (*columns)(int species);

  std::string file(const std::string& prefix) const { return prefix + std::string(suffix); }
};

// One row per reported complex, best first.
namespace complexes_columns {
inline constexpr std::string_view kComplex = "complex";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kThreshold = "threshold";
inline constexpr std::string_view kVertices = "vertices";
inline constexpr std::string_view kProteinCount = "protein_count";  // per species
inline constexpr std::string_view kInteractions = "interactions";   // per species
inline constexpr std::string_view kProteins = "proteins";           // per species
inline constexpr std::string_view kFamily = "family";
inline constexpr std::string_view kPValue = "p_value";  // empty without randomised passes
inline constexpr std::string_view kQValue = "q_value";  // empty without randomised passes
}  // namespace complexes_columns
std::vector<std::string> complexes_table_columns(int species);
inline constexpr TableSchema kComplexesTable{"-complexes.tsv", complexes_table_columns};

// One row per selected core (a complex trimmed to its dense core), best first.
namespace selected_columns {
inline constexpr std::string_view kSelected = "selected";  // the rank, from 1
inline constexpr std::string_view kComplex = "complex";    // the complex it came from
inline constexpr std::string_view kScore = "score";        // of the complex
inline constexpr std::string_view kThreshold = "threshold";
inline constexpr std::string_view kPValue = "p_value";
inline constexpr std::string_view kQValue = "q_value";
inline constexpr std::string_view kVertices = "vertices";  // of the core
inline constexpr std::string_view kDensity = "density";
inline constexpr std::string_view kMembers = "members";    // vertex names, as the nodes table's
inline constexpr std::string_view kProteinCount = "protein_count";  // per species
inline constexpr std::string_view kInteractions = "interactions";   // per species
inline constexpr std::string_view kProteins = "proteins";           // per species
inline constexpr std::string_view kFamily = "family";
}  // namespace selected_columns
std::vector<std::string> selected_table_columns(int species);
inline constexpr TableSchema kSelectedTable{"-selected.tsv", selected_table_columns};

// One row per family of complexes, in rank order of the founders.
namespace families_columns {
inline constexpr std::string_view kFamily = "family";
inline constexpr std::string_view kFounder = "founder";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kComplexes = "complexes";
inline constexpr std::string_view kMembers = "members";
inline constexpr std::string_view kFounderProteins = "founder";  // per species
inline constexpr std::string_view kCoreProteins = "core";        // per species
inline constexpr std::string_view kUnionProteins = "union";      // per species
}  // namespace families_columns
std::vector<std::string> families_table_columns(int species);
inline constexpr TableSchema kFamiliesTable{"-families.tsv", families_table_columns};

// One row per vertex in a reported complex.
namespace nodes_columns {
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kProtein = "protein";  // per species
inline constexpr std::string_view kComplexes = "complexes";
inline constexpr std::string_view kBestComplex = "best_complex";
inline constexpr std::string_view kBestScore = "best_score";
}  // namespace nodes_columns
std::vector<std::string> nodes_table_columns(int species);
inline constexpr TableSchema kNodesTable{"-nodes.tsv", nodes_table_columns};

// One row per pair of vertices inside a complex that the graph file lists.
namespace complex_edges_columns {
inline constexpr std::string_view kSource = "source";
inline constexpr std::string_view kTarget = "target";
inline constexpr std::string_view kComplex = "complex";
inline constexpr std::string_view kRelation = "relation";      // per species
inline constexpr std::string_view kConfidence = "confidence";  // per species
}  // namespace complex_edges_columns
std::vector<std::string> complex_edges_table_columns(int species);
inline constexpr TableSchema kComplexEdgesTable{"-complex-edges.tsv", complex_edges_table_columns};

// The words of the relation columns, by the graph file's digit: 0 same
// protein, 1 listed interaction, 2 shared neighbour, 3 none.
inline constexpr std::string_view kRelationWords[4] = {"same protein", "interaction", "shared neighbour", "none"};

}  // namespace pg::io
