/*
 * Turns a parsed complexes or selected table into a SetView, replacing each protein name by its
 * number in the matching species' network. species_of_run tells from the header whether a run has
 * one or two species; read_sets looks up the column places once, then builds one ProteinSet per
 * row. Errors come back as values, and the first one ends the reading. Species l is the same
 * position in the networks, the column names and the arrays of a ProteinSet.
 */
#include "enrich/sets.h"

#include <algorithm>

#include "io/fields.h"
#include "io/table_schema.h"

namespace pg::enrich {

const char* view_word(ViewKind kind) { return kind == ViewKind::kComplexes ? "complex" : "selected"; }

FileStatus species_of_run(const io::TsvTable& complexes, int& species) {
  const std::string first = io::species_column(0, io::complexes_columns::kProteins);
  // Without the first species' protein column, the result is whatever locate reports for it, and
  // species keeps its old value.
  if (!complexes.has(first)) {
    io::ColumnPlaces unused;
    return complexes.locate({first}, unused);
  }
  species = complexes.has(io::species_column(1, io::complexes_columns::kProteins)) ? 2 : 1;
  return std::nullopt;
}

FileStatus read_sets(const io::TsvTable& table, ViewKind kind, const std::vector<const NetworkProteins*>& networks,
                     SetView& out) {
  // Rows are appended to out.sets, which is not emptied here, and an error midway leaves the sets
  // read so far in place. There may be at most kMaxSpecies networks, since l also indexes the
  // fixed arrays of a ProteinSet.
  out.kind = kind;
  out.file = table.name();
  const std::string complex_column(kind == ViewKind::kComplexes ? io::complexes_columns::kComplex
                                                                 : io::selected_columns::kComplex);
  std::vector<std::string> protein_columns;
  for (std::size_t l = 0; l < networks.size(); ++l) {
    protein_columns.push_back(io::species_column(static_cast<int>(l), kind == ViewKind::kComplexes
                                                                          ? io::complexes_columns::kProteins
                                                                          : io::selected_columns::kProteins));
  }
  std::vector<std::string> columns = protein_columns;
  columns.push_back(complex_column);
  // The cells the answer table copies, where the table has them.
  const std::string family_column(io::complexes_columns::kFamily);
  std::vector<std::string> optional{std::string(io::complexes_columns::kScore),
                                    std::string(io::complexes_columns::kPValue),
                                    std::string(io::complexes_columns::kQValue), family_column};
  std::vector<std::string> symbol_columns;
  for (std::size_t l = 0; l < networks.size(); ++l) {
    symbol_columns.push_back(io::species_column(static_cast<int>(l), io::complexes_columns::kSymbols));
    optional.push_back(symbol_columns.back());
  }
  // An optional column is passed to locate when the table has it, so its absence is no error; the
  // cell lambda then finds no place for it and gives an empty string.
  for (const std::string& column : optional) {
    if (table.has(column)) columns.push_back(column);
  }
  io::ColumnPlaces place;
  if (FileStatus bad = table.locate(columns, place)) return bad;
  const auto cell = [&](const io::TsvRow& fields, std::string_view column) {
    return place.count(column) > 0 ? std::string(fields.text(column)) : std::string();
  };
  for (const io::TsvTable::Row& row : table.rows()) {
    if (FileStatus bad = table.check_width(row)) return bad;
    const io::TsvRow fields(table, row, place);
    ProteinSet set;
    set.line = row.line;
    if (FileStatus bad = fields.integer(complex_column, 1, set.complex)) return bad;
    set.score = cell(fields, io::complexes_columns::kScore);
    set.p_value = cell(fields, io::complexes_columns::kPValue);
    set.q_value = cell(fields, io::complexes_columns::kQValue);
    if (place.count(family_column) > 0) {
      if (FileStatus bad = fields.integer(family_column, 1, set.family)) return bad;
    }
    for (std::size_t l = 0; l < networks.size(); ++l) set.symbols[l] = cell(fields, symbol_columns[l]);
    for (std::size_t l = 0; l < networks.size(); ++l) {
      std::vector<int>& proteins = set.proteins[l];
      for (const std::string& name : fields.names(protein_columns[l])) {
        const int protein = networks[l]->find(name);
        if (protein < 0) {
          return fields.error("expected proteins of the network " + networks[l]->name + " in column '" +
                              protein_columns[l] + "', found " + io::quoted(name) +
                              " (are the tables and -i of the same run?)");
        }
        // A repeated name keeps its first place: A, B, A gives the numbers of A and B. The linear
        // search preserves the table's order, which sorting would lose.
        if (std::find(proteins.begin(), proteins.end(), protein) == proteins.end()) proteins.push_back(protein);
      }
    }
    out.sets.push_back(std::move(set));
  }
  return std::nullopt;
}

}  // namespace pg::enrich
