#include "conserve/runs.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "io/fields.h"
#include "io/table_schema.h"
#include "io/tsv.h"

namespace pg::conserve {

namespace {

namespace sc = io::selected_columns;
namespace nc = io::nodes_columns;

std::optional<std::string> bad_species_name(std::string_view name) {
  if (name.empty()) return "an empty species name";
  if (name.find_first_of(",= \t") != std::string_view::npos) {
    return "species name " + io::quoted(name) + ": a comma, '=', a space or a tab";
  }
  return std::nullopt;
}

Status probability(const io::TsvRow& r, const std::string& column, std::optional<double>& value) {
  double v = 0.0;
  bool present = false;
  if (Status s = r.optional_number(column, v, present)) return s;
  if (present && (v < 0.0 || v > 1.0)) {
    return r.error("expected a probability (0 to 1) in column '" + column + "', found " + io::quoted(r.text(column)));
  }
  if (present) value = v;
  return std::nullopt;
}

// The symbols of the node table: per slot, protein -> symbol (first seen).
Status read_symbols(const std::string& name, const std::string& text, const std::array<int, 2>& species,
                    ConserveInput& input) {
  const io::TsvTable table(name, text);
  std::vector<std::string> columns;
  for (int l = 0; l < 2; ++l) {
    columns.push_back(io::species_column(l, nc::kProtein));
    columns.push_back(io::species_column(l, nc::kSymbol));
  }
  io::ColumnPlaces place;
  if (Status s = table.locate(columns, place)) return s;
  for (const io::TsvTable::Row& row : table.rows()) {
    if (Status s = table.check_width(row)) return s;
    const io::TsvRow r(table, row, place);
    for (int l = 0; l < 2; ++l) {
      const std::string_view protein = r.text(io::species_column(l, nc::kProtein));
      const std::string_view symbol = r.text(io::species_column(l, nc::kSymbol));
      if (protein.empty() || symbol.empty()) continue;
      SpeciesProteins& proteins = input.species[species[l]];
      const int number = proteins.add(protein);
      if (proteins.symbols[number].empty()) proteins.symbols[number] = std::string(symbol);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse_pair(std::string_view text, PairRun& out) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return "expected SPECIES0,SPECIES1=PREFIX, found " + io::quoted(text);
  const std::vector<std::string_view> names = io::split(text.substr(0, equals), ',');
  if (names.size() != 2) {
    return "expected two species names before '=' (SPECIES0,SPECIES1=PREFIX), found " + io::quoted(text);
  }
  out.species = {std::string(names[0]), std::string(names[1])};
  out.prefix = std::string(text.substr(equals + 1));
  if (out.prefix.empty()) return "expected an output prefix after '=', found " + io::quoted(text);
  return std::nullopt;
}

Status read_pair_table(const std::string& name, std::vector<PairRun>& out) {
  std::string text;
  if (Status s = io::read_file(name, text)) return s;
  long line_number = 0;
  std::vector<std::string_view> fields;
  for (std::string_view line : io::split(text, '\n')) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (io::is_blank(line) || line.front() == '#') continue;
    io::split_tabs(line, fields);
    if (fields.size() != 3) {
      return FileError{name, line_number,
                       "expected species0<TAB>species1<TAB>prefix, found " + std::to_string(fields.size()) + " fields"};
    }
    if (out.empty() && fields[0] == "species0" && fields[1] == "species1" && fields[2] == "prefix") continue;
    PairRun pair{{std::string(fields[0]), std::string(fields[1])}, std::string(fields[2])};
    for (const std::string& species : pair.species) {
      if (std::optional<std::string> bad = bad_species_name(species)) return FileError{name, line_number, *bad};
    }
    if (pair.prefix.empty()) return FileError{name, line_number, "an empty prefix"};
    out.push_back(std::move(pair));
  }
  return std::nullopt;
}

std::optional<std::string> check_pairs(const std::vector<PairRun>& pairs) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const PairRun& pair : pairs) {
    for (const std::string& species : pair.species) {
      if (std::optional<std::string> bad = bad_species_name(species)) return bad;
    }
    if (pair.species[0] == pair.species[1]) {
      return "the run " + pair.prefix + " pairs " + pair.species[0] + " with itself";
    }
    const auto key = std::minmax(pair.species[0], pair.species[1]);
    if (!seen.emplace(key.first, key.second).second) {
      return "two runs of " + key.first + " and " + key.second + " (" + pair.prefix + " is the second)";
    }
  }
  return std::nullopt;
}

int SpeciesProteins::add(std::string_view protein) {
  const auto [it, inserted] = number.try_emplace(std::string(protein), static_cast<int>(names.size()));
  if (inserted) {
    names.emplace_back(protein);
    symbols.emplace_back();
  }
  return it->second;
}

const std::string& SpeciesProteins::symbol_or_name(int protein) const {
  return symbols[protein].empty() ? names[protein] : symbols[protein];
}

void add_pairs(const std::vector<PairRun>& pairs, ConserveInput& out) {
  out.pairs = pairs;
  for (const PairRun& pair : pairs) {
    std::array<int, 2> species{};
    for (int l = 0; l < 2; ++l) {
      const auto known = std::find_if(out.species.begin(), out.species.end(),
                                      [&](const SpeciesProteins& s) { return s.name == pair.species[l]; });
      species[l] = static_cast<int>(known - out.species.begin());
      if (known == out.species.end()) {
        out.species.emplace_back();
        out.species.back().name = pair.species[l];
      }
    }
    out.pair_species.push_back(species);
  }
  out.cores_per_pair.assign(pairs.size(), 0);
}

Status parse_run(int pair, const std::string& selected_name, const std::string& selected_text,
                 const std::string& nodes_name, const std::string& nodes_text, ConserveInput& input) {
  const std::array<int, 2> species = input.pair_species[pair];
  const io::TsvTable table(selected_name, selected_text);
  std::vector<std::string> columns = {std::string(sc::kSelected), std::string(sc::kComplex),
                                      std::string(sc::kScore), std::string(sc::kPValue), std::string(sc::kQValue)};
  for (int l = 0; l < 2; ++l) columns.push_back(io::species_column(l, sc::kProteins));
  io::ColumnPlaces place;
  if (Status s = table.locate(columns, place)) return s;
  std::set<int> ranks;
  for (const io::TsvTable::Row& row : table.rows()) {
    if (Status s = table.check_width(row)) return s;
    const io::TsvRow r(table, row, place);
    Core core;
    core.pair = pair;
    core.species = species;
    if (Status s = r.integer(std::string(sc::kSelected), 1, core.rank)) return s;
    if (Status s = r.integer(std::string(sc::kComplex), 1, core.complex)) return s;
    if (Status s = r.number(std::string(sc::kScore), core.score)) return s;
    if (Status s = probability(r, std::string(sc::kPValue), core.p_value)) return s;
    if (Status s = probability(r, std::string(sc::kQValue), core.q_value)) return s;
    if (!ranks.insert(core.rank).second) {
      return r.error("expected each rank once in column 'selected', found " + std::to_string(core.rank) + " again");
    }
    for (int l = 0; l < 2; ++l) {
      const std::string column = io::species_column(l, sc::kProteins);
      for (const std::string& protein : r.names(column)) {
        if (protein.empty()) return r.error("an empty protein name in column '" + column + "'");
        core.proteins[l].push_back(input.species[species[l]].add(protein));
      }
      std::sort(core.proteins[l].begin(), core.proteins[l].end());
      core.proteins[l].erase(std::unique(core.proteins[l].begin(), core.proteins[l].end()), core.proteins[l].end());
      if (core.proteins[l].empty()) return r.error("no protein in column '" + column + "'");
    }
    input.cores.push_back(std::move(core));
    ++input.cores_per_pair[pair];
  }
  if (!nodes_name.empty()) {
    if (Status s = read_symbols(nodes_name, nodes_text, species, input)) return s;
  }
  return std::nullopt;
}

Status read_runs(const std::vector<PairRun>& pairs, ConserveInput& out) {
  add_pairs(pairs, out);
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    const std::string selected = io::kSelectedTable.file(pairs[p].prefix);
    std::string selected_text;
    if (Status s = io::read_file(selected, selected_text)) return s;
    std::string nodes = io::kNodesTable.file(pairs[p].prefix);
    std::string nodes_text;
    std::error_code error;
    if (std::filesystem::exists(nodes, error)) {
      if (Status s = io::read_file(nodes, nodes_text)) return s;
    } else {
      nodes.clear();
    }
    if (Status s = parse_run(static_cast<int>(p), selected, selected_text, nodes, nodes_text, out)) return s;
  }
  return std::nullopt;
}

}  // namespace pg::conserve
