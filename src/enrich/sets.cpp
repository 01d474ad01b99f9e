#include "enrich/sets.h"

#include <algorithm>

#include "io/fields.h"
#include "io/table_schema.h"

namespace pg::enrich {

namespace {

// The columns of the selected view (one row per selected core) that the
// enrichment reads.
constexpr const char* kSelectedComplex = "complex";
constexpr std::string_view kSelectedProteins = "proteins";  // per species

}  // namespace

const char* view_word(ViewKind kind) { return kind == ViewKind::kComplexes ? "complex" : "selected"; }

FileStatus species_of_run(const io::TsvTable& complexes, int& species) {
  const std::string first = io::species_column(0, io::complexes_columns::kProteins);
  if (!complexes.has(first)) {
    io::ColumnPlaces unused;
    return complexes.locate({first}, unused);
  }
  species = complexes.has(io::species_column(1, io::complexes_columns::kProteins)) ? 2 : 1;
  return std::nullopt;
}

FileStatus read_sets(const io::TsvTable& table, ViewKind kind, const std::vector<const NetworkProteins*>& networks,
                     SetView& out) {
  out.kind = kind;
  out.file = table.name();
  const std::string complex_column =
      kind == ViewKind::kComplexes ? std::string(io::complexes_columns::kComplex) : std::string(kSelectedComplex);
  std::vector<std::string> protein_columns;
  for (std::size_t l = 0; l < networks.size(); ++l) {
    protein_columns.push_back(io::species_column(static_cast<int>(l), kind == ViewKind::kComplexes
                                                                          ? io::complexes_columns::kProteins
                                                                          : kSelectedProteins));
  }
  std::vector<std::string> columns = protein_columns;
  columns.push_back(complex_column);
  io::ColumnPlaces place;
  if (FileStatus bad = table.locate(columns, place)) return bad;
  for (const io::TsvTable::Row& row : table.rows()) {
    if (FileStatus bad = table.check_width(row)) return bad;
    const io::TsvRow fields(table, row, place);
    ProteinSet set;
    set.line = row.line;
    if (FileStatus bad = fields.integer(complex_column, 1, set.complex)) return bad;
    for (std::size_t l = 0; l < networks.size(); ++l) {
      std::vector<int>& proteins = set.proteins[l];
      for (const std::string& name : fields.names(protein_columns[l])) {
        const int protein = networks[l]->find(name);
        if (protein < 0) {
          return fields.error("expected proteins of the network " + networks[l]->name + " in column '" +
                              protein_columns[l] + "', found " + io::quoted(name) +
                              " (are the tables and -i of the same run?)");
        }
        if (std::find(proteins.begin(), proteins.end(), protein) == proteins.end()) proteins.push_back(protein);
      }
    }
    out.sets.push_back(std::move(set));
  }
  return std::nullopt;
}

}  // namespace pg::enrich
