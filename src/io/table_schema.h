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
// The empirical p-value, without the tail model (p_value's before it; empty
// without randomised passes).
inline constexpr std::string_view kPEmpirical = "p_empirical";
// Per species, only in a run given label files, after p_empirical: the
// symbols of the proteins column's proteins, in its order (a protein without
// a label: its id).
inline constexpr std::string_view kSymbols = "symbols";
}  // namespace complexes_columns
// The columns of a run without label files (`symbols` false) or with them.
std::vector<std::string> complexes_table_columns(int species, bool symbols);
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
inline constexpr std::string_view kPEmpirical = "p_empirical";  // of the complex
inline constexpr std::string_view kSymbols = "symbols";  // per species, with label files, as the complexes table's
}  // namespace selected_columns
std::vector<std::string> selected_table_columns(int species, bool symbols);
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

// One row per vertex in a reported complex. The label columns come last and
// are always there, empty for a species without a label file.
namespace nodes_columns {
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kProtein = "protein";  // per species
inline constexpr std::string_view kComplexes = "complexes";
inline constexpr std::string_view kBestComplex = "best_complex";
inline constexpr std::string_view kBestScore = "best_score";
inline constexpr std::string_view kSymbol = "symbol";            // per species, from its label file
inline constexpr std::string_view kDescription = "description";  // per species, from its label file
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

// pairgrove-evaluate's table of matches: one row per predicted complex
// evaluated, in the order of the predictions; its summary is a two-column
// table (metric, value).
namespace evaluation_matches_columns {
inline constexpr std::string_view kPrediction = "prediction";
inline constexpr std::string_view kProteins = "proteins";
inline constexpr std::string_view kReference = "reference";
inline constexpr std::string_view kReferenceProteins = "reference_proteins";
inline constexpr std::string_view kShared = "shared";
inline constexpr std::string_view kJaccard = "jaccard";
inline constexpr std::string_view kOverlap = "overlap";
inline constexpr std::string_view kBestOverlapReference = "best_overlap_reference";
inline constexpr std::string_view kBestOverlap = "best_overlap";
}  // namespace evaluation_matches_columns
std::vector<std::string> evaluation_matches_table_columns();
namespace evaluation_summary_columns {
inline constexpr std::string_view kMetric = "metric";
inline constexpr std::string_view kValue = "value";
}  // namespace evaluation_summary_columns
// Written by pairgrove-enrich: one row per enrichment test at or below its
// q threshold, by complex (or selected core), best first within each.
namespace enrichment_columns {
inline constexpr std::string_view kView = "view";            // complex or selected
inline constexpr std::string_view kComplex = "complex";      // the complex (a core's: the one it came from)
inline constexpr std::string_view kSpecies = "species";      // 0 or 1
inline constexpr std::string_view kNamespace = "namespace";  // cellular_component, biological_process, molecular_function
inline constexpr std::string_view kTerm = "term";            // GO:0005634
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kSetTermCount = "k";           // the set's proteins annotated to the term
inline constexpr std::string_view kSetAnnotated = "n";           // the set's proteins annotated in the namespace
inline constexpr std::string_view kPopulationTermCount = "K";    // the same in the network
inline constexpr std::string_view kPopulationAnnotated = "N";
inline constexpr std::string_view kP = "p";
inline constexpr std::string_view kQ = "q";
inline constexpr std::string_view kMembers = "members";  // the k proteins, comma-separated
inline constexpr std::string_view kSymbols = "symbols";  // their symbols from a label file, else empty
}  // namespace enrichment_columns
std::vector<std::string> enrichment_table_columns(int species);
inline constexpr TableSchema kEnrichmentTable{"-enrichment.tsv", enrichment_table_columns};

// Written by pairgrove-enrich: the run's answer, one row per selected core
// (without a selected view: per family founder), best first, with per
// species its proteins' symbols and its best enriched cellular-component and
// biological-process terms (empty cells: none at the bound).
namespace answer_columns {
inline constexpr std::string_view kRank = "rank";        // from 1
inline constexpr std::string_view kComplex = "complex";  // the complex (a core's: the one it came from)
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kPValue = "p_value";
inline constexpr std::string_view kQValue = "q_value";
inline constexpr std::string_view kProteins = "proteins";  // per species: how many
inline constexpr std::string_view kSymbols = "symbols";    // per species: symbols, ids where unlabelled
inline constexpr std::string_view kComponentId = "component_id";  // per species, the best component term
inline constexpr std::string_view kComponentName = "component_name";
inline constexpr std::string_view kComponentQ = "component_q";
inline constexpr std::string_view kProcessId = "process_id";  // per species, the best process term
inline constexpr std::string_view kProcessName = "process_name";
inline constexpr std::string_view kProcessQ = "process_q";
// With two species: "yes" when both are enriched for one same
// cellular-component term, else "no".
inline constexpr std::string_view kSameComponent = "same_component";
}  // namespace answer_columns
std::vector<std::string> answer_table_columns(int species);
inline constexpr TableSchema kAnswerTable{"-answer.tsv", answer_table_columns};

// Written by pairgrove-enrich: per view, species and namespace, the share of
// sets with a term at q <= 0.05 beside that of random sets of the same sizes.
namespace enrichment_summary_columns {
inline constexpr std::string_view kView = "view";
inline constexpr std::string_view kSpecies = "species";
inline constexpr std::string_view kNamespace = "namespace";
inline constexpr std::string_view kSets = "sets";
inline constexpr std::string_view kEnrichedSets = "enriched_sets";
inline constexpr std::string_view kEnrichedShare = "enriched_share";
inline constexpr std::string_view kRandomSets = "random_sets";
inline constexpr std::string_view kRandomEnrichedSets = "random_enriched_sets";
inline constexpr std::string_view kRandomEnrichedShare = "random_enriched_share";
inline constexpr std::string_view kTests = "tests";  // the tests the q-values were computed over
// The largest p of the view's tests whose q is at most 0.05 (empty when there
// is none), and the random sets with a term at that p or below: the random
// sets held to the bar of the sets themselves.
inline constexpr std::string_view kPLimit = "p_limit";
inline constexpr std::string_view kRandomSetsAtPLimit = "random_enriched_sets_at_p_limit";
inline constexpr std::string_view kRandomShareAtPLimit = "random_enriched_share_at_p_limit";
}  // namespace enrichment_summary_columns
std::vector<std::string> enrichment_summary_table_columns(int species);
inline constexpr TableSchema kEnrichmentSummaryTable{"-enrichment-summary.tsv", enrichment_summary_table_columns};

// Written by pairgrove-conserve: one row per group of cores from several
// pair runs (a complex conserved across their species), best first. After
// the fixed columns come, per species of the runs (in the order of first
// appearance), "<species>_proteins", "<species>_symbols" and
// "<species>_component" (the best cellular-component term of its cores
// there, "GO:0005669 <name>", from the runs' enrichment tables), empty for a
// species the group does not span.
namespace conserved_columns {
inline constexpr std::string_view kGroup = "group";                   // its number, from 1
inline constexpr std::string_view kSpeciesCount = "species_count";    // the species it spans
inline constexpr std::string_view kSpecies = "species";               // their names, comma-separated
inline constexpr std::string_view kSupportingPairs = "supporting_pairs";  // the pairs with a core in it
inline constexpr std::string_view kPairs = "pairs";                   // the pair runs among its species
inline constexpr std::string_view kPValue = "p_value";                // conserved in all its runs; empty without
inline constexpr std::string_view kQValue = "q_value";                // Benjamini-Hochberg over the groups
inline constexpr std::string_view kCores = "cores";                   // pair:rank, comma-separated
inline constexpr std::string_view kProteinsSuffix = "_proteins";      // after a species name
inline constexpr std::string_view kSymbolsSuffix = "_symbols";        // after a species name
inline constexpr std::string_view kComponentSuffix = "_component";    // after a species name
inline constexpr std::string_view kPFisher = "p_fisher";              // Fisher's, over its cores; the last column
}  // namespace conserved_columns
std::vector<std::string> conserved_table_columns(const std::vector<std::string>& species_names);
inline constexpr std::string_view kConservedSuffix = "-conserved.tsv";

// Written by pairgrove-conserve: one row per member core of a group.
namespace conserved_members_columns {
inline constexpr std::string_view kGroup = "group";
inline constexpr std::string_view kPair = "pair";          // species0-species1
inline constexpr std::string_view kSpecies0 = "species0";  // the run's species 0
inline constexpr std::string_view kSpecies1 = "species1";
inline constexpr std::string_view kSelected = "selected";  // the core's rank in the run's selected view
inline constexpr std::string_view kComplex = "complex";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kPValue = "p_value";
inline constexpr std::string_view kQValue = "q_value";
inline constexpr std::string_view kProteins = "proteins";  // per species slot of the run
}  // namespace conserved_members_columns
std::vector<std::string> conserved_members_table_columns();
inline constexpr std::string_view kConservedMembersSuffix = "-conserved-members.tsv";

// Written by pairgrove-conserve: per group, the ties between its proteins
// that its figures draw: "homology" (a vertex of a member core) or
// "interaction" (listed in one species inside a member core).
namespace conserved_links_columns {
inline constexpr std::string_view kGroup = "group";
inline constexpr std::string_view kKind = "kind";  // homology or interaction
inline constexpr std::string_view kSpeciesA = "species_a";
inline constexpr std::string_view kProteinA = "protein_a";
inline constexpr std::string_view kSpeciesB = "species_b";
inline constexpr std::string_view kProteinB = "protein_b";
}  // namespace conserved_links_columns
std::vector<std::string> conserved_links_table_columns();
inline constexpr std::string_view kConservedLinksSuffix = "-conserved-links.tsv";

// The words of the relation columns, by the graph file's digit: 0 same
// protein, 1 listed interaction, 2 shared neighbour, 3 none.
inline constexpr std::string_view kRelationWords[4] = {"same protein", "interaction", "shared neighbour", "none"};

}  // namespace pg::io
