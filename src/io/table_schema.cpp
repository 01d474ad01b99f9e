#include "io/table_schema.h"

namespace pg::io {

std::string species_column(int species, std::string_view what) {
  return "species" + std::to_string(species) + "_" + std::string(what);
}

std::string header_line(const std::vector<std::string>& columns) {
  std::string line;
  for (const std::string& column : columns) {
    if (!line.empty()) line += '\t';
    line += column;
  }
  return line;
}

std::vector<std::string> complexes_table_columns(int species) { return complexes_table_columns(species, false); }

std::vector<std::string> complexes_table_columns(int species, bool symbols) {
  namespace c = complexes_columns;
  std::vector<std::string> columns{std::string(c::kComplex), std::string(c::kScore), std::string(c::kThreshold),
                                   std::string(c::kVertices)};
  for (int l = 0; l < species; ++l) {
    for (std::string_view what : {c::kProteinCount, c::kInteractions, c::kProteins}) {
      columns.push_back(species_column(l, what));
    }
  }
  columns.emplace_back(c::kFamily);
  columns.emplace_back(c::kPValue);
  columns.emplace_back(c::kQValue);
  columns.emplace_back(c::kPEmpirical);
  if (symbols) {
    for (int l = 0; l < species; ++l) columns.push_back(species_column(l, c::kSymbols));
  }
  return columns;
}

std::vector<std::string> selected_table_columns(int species) { return selected_table_columns(species, false); }

std::vector<std::string> selected_table_columns(int species, bool symbols) {
  namespace c = selected_columns;
  std::vector<std::string> columns;
  for (std::string_view what : {c::kSelected, c::kComplex, c::kScore, c::kThreshold, c::kPValue, c::kQValue,
                                c::kVertices, c::kDensity, c::kMembers}) {
    columns.emplace_back(what);
  }
  for (int l = 0; l < species; ++l) {
    for (std::string_view what : {c::kProteinCount, c::kInteractions, c::kProteins}) {
      columns.push_back(species_column(l, what));
    }
  }
  columns.emplace_back(c::kFamily);
  columns.emplace_back(c::kPEmpirical);
  if (symbols) {
    for (int l = 0; l < species; ++l) columns.push_back(species_column(l, c::kSymbols));
  }
  return columns;
}

std::vector<std::string> families_table_columns(int species) {
  namespace c = families_columns;
  std::vector<std::string> columns{std::string(c::kFamily), std::string(c::kFounder), std::string(c::kScore),
                                   std::string(c::kComplexes), std::string(c::kMembers)};
  for (int l = 0; l < species; ++l) {
    for (std::string_view what : {c::kFounderProteins, c::kCoreProteins, c::kUnionProteins}) {
      columns.push_back(species_column(l, what));
    }
  }
  return columns;
}

std::vector<std::string> nodes_table_columns(int species) {
  namespace c = nodes_columns;
  std::vector<std::string> columns{std::string(c::kName)};
  for (int l = 0; l < species; ++l) columns.push_back(species_column(l, c::kProtein));
  for (std::string_view what : {c::kComplexes, c::kBestComplex, c::kBestScore}) columns.emplace_back(what);
  for (int l = 0; l < species; ++l) {
    columns.push_back(species_column(l, c::kSymbol));
    columns.push_back(species_column(l, c::kDescription));
  }
  return columns;
}

std::vector<std::string> complex_edges_table_columns(int species) {
  namespace c = complex_edges_columns;
  std::vector<std::string> columns{std::string(c::kSource), std::string(c::kTarget), std::string(c::kComplex)};
  for (int l = 0; l < species; ++l) {
    columns.push_back(species_column(l, c::kRelation));
    columns.push_back(species_column(l, c::kConfidence));
  }
  return columns;
}

std::vector<std::string> evaluation_matches_table_columns() {
  namespace c = evaluation_matches_columns;
  std::vector<std::string> columns;
  for (std::string_view what : {c::kPrediction, c::kProteins, c::kReference, c::kReferenceProteins, c::kShared,
                                c::kJaccard, c::kOverlap, c::kBestOverlapReference, c::kBestOverlap}) {
    columns.emplace_back(what);
  }
  return columns;
}

std::vector<std::string> enrichment_table_columns(int /*species*/) {
  namespace c = enrichment_columns;
  std::vector<std::string> columns;
  for (std::string_view column : {c::kView, c::kComplex, c::kSpecies, c::kNamespace, c::kTerm, c::kName,
                                  c::kSetTermCount, c::kSetAnnotated, c::kPopulationTermCount,
                                  c::kPopulationAnnotated, c::kP, c::kQ, c::kMembers, c::kSymbols}) {
    columns.emplace_back(column);
  }
  return columns;
}

std::vector<std::string> answer_table_columns(int species) {
  namespace c = answer_columns;
  std::vector<std::string> columns;
  for (std::string_view column : {c::kRank, c::kComplex, c::kScore, c::kPValue, c::kQValue}) {
    columns.emplace_back(column);
  }
  for (int l = 0; l < species; ++l) {
    for (std::string_view what : {c::kProteins, c::kSymbols, c::kComponentId, c::kComponentName, c::kComponentQ,
                                  c::kProcessId, c::kProcessName, c::kProcessQ}) {
      columns.push_back(species_column(l, what));
    }
  }
  if (species == 2) columns.emplace_back(c::kSameComponent);
  return columns;
}

std::vector<std::string> enrichment_summary_table_columns(int /*species*/) {
  namespace c = enrichment_summary_columns;
  std::vector<std::string> columns;
  for (std::string_view column : {c::kView, c::kSpecies, c::kNamespace, c::kSets, c::kEnrichedSets,
                                  c::kEnrichedShare, c::kRandomSets, c::kRandomEnrichedSets,
                                  c::kRandomEnrichedShare, c::kTests, c::kPLimit, c::kRandomSetsAtPLimit,
                                  c::kRandomShareAtPLimit}) {
    columns.emplace_back(column);
  }
  return columns;
}

std::vector<std::string> conserved_table_columns(const std::vector<std::string>& species_names) {
  namespace c = conserved_columns;
  std::vector<std::string> columns;
  for (std::string_view what : {c::kGroup, c::kSpeciesCount, c::kSpecies, c::kSupportingPairs, c::kPairs, c::kPValue,
                                c::kQValue, c::kCores}) {
    columns.emplace_back(what);
  }
  for (const std::string& name : species_names) {
    columns.push_back(name + std::string(c::kProteinsSuffix));
    columns.push_back(name + std::string(c::kSymbolsSuffix));
    columns.push_back(name + std::string(c::kComponentSuffix));
  }
  columns.emplace_back(c::kPFisher);
  return columns;
}

std::vector<std::string> conserved_members_table_columns() {
  namespace c = conserved_members_columns;
  std::vector<std::string> columns;
  for (std::string_view what : {c::kGroup, c::kPair, c::kSpecies0, c::kSpecies1, c::kSelected, c::kComplex, c::kScore,
                                c::kPValue, c::kQValue}) {
    columns.emplace_back(what);
  }
  for (int l = 0; l < 2; ++l) columns.push_back(species_column(l, c::kProteins));
  return columns;
}

std::vector<std::string> conserved_links_table_columns() {
  namespace c = conserved_links_columns;
  std::vector<std::string> columns;
  for (std::string_view what : {c::kGroup, c::kKind, c::kSpeciesA, c::kProteinA, c::kSpeciesB, c::kProteinB}) {
    columns.emplace_back(what);
  }
  return columns;
}

}  // namespace pg::io
