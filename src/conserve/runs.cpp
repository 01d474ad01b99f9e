/*
 * Reads the tables of each pair run into one ConserveInput. read_runs first numbers the species of
 * all runs through add_pairs, then loads one run's tables at a time and hands their texts to
 * parse_run, which appends the cores and lets the other tables add symbols, interactions and
 * components. Species and proteins become integers shared by all runs, so a name met in two runs
 * has one number and cores can be compared across runs. An empty Status means success, and the
 * first error ends the reading.
 */
#include "conserve/runs.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

#include "io/fields.h"
#include "io/line_source.h"
#include "io/table_schema.h"
#include "io/tsv.h"

namespace pg::conserve {

namespace {

namespace sc = io::selected_columns;
namespace nc = io::nodes_columns;

// Returns the reason for refusing a name, or nothing for an accepted one. The comma and '='
// separate the parts of a --pair word, and the tab those of a pair table line.
std::optional<std::string> bad_species_name(std::string_view name) {
  if (name.empty()) return "an empty species name";
  if (name.find_first_of(",= \t") != std::string_view::npos) {
    return "species name " + io::quoted(name) + ": a comma, '=', a space or a tab";
  }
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
      // Skips this slot only, so the row can still give the other species' symbol.
      if (protein.empty() || symbol.empty()) continue;
      SpeciesProteins& proteins = input.species[species[l]];
      // A protein held by no core gets a number here too, so a species may list more proteins than
      // its cores use.
      const int number = proteins.add(protein);
      if (proteins.symbols[number].empty()) proteins.symbols[number] = std::string(symbol);
    }
  }
  return std::nullopt;
}

// The interactions of each core (this run's, from `first`) in each species:
// the edge table's rows of its complex between two of its vertices whose
// relation in that species is a listed interaction.
Status read_interactions(const std::string& name, const std::string& text,
                         const std::vector<std::unordered_map<std::string, std::array<int, 2>>>& vertex_names,
                         std::size_t first, ConserveInput& input) {
  namespace ec = io::complex_edges_columns;
  const io::TsvTable table(name, text);
  std::vector<std::string> columns = {std::string(ec::kSource), std::string(ec::kTarget), std::string(ec::kComplex)};
  for (int l = 0; l < 2; ++l) columns.push_back(io::species_column(l, ec::kRelation));
  io::ColumnPlaces place;
  if (Status s = table.locate(columns, place)) return s;
  std::unordered_map<int, std::vector<std::size_t>> cores_of_complex;
  // vertex_names[k] belongs to input.cores[first + k]. A complex maps to a list because parse_run
  // requires distinct ranks, not distinct complex numbers.
  for (std::size_t k = 0; k < vertex_names.size(); ++k) cores_of_complex[input.cores[first + k].complex].push_back(k);
  for (const io::TsvTable::Row& row : table.rows()) {
    if (Status s = table.check_width(row)) return s;
    const io::TsvRow r(table, row, place);
    int complex = 0;
    if (Status s = r.integer(std::string(ec::kComplex), 1, complex)) return s;
    const auto cores = cores_of_complex.find(complex);
    if (cores == cores_of_complex.end()) continue;
    for (std::size_t k : cores->second) {
      const auto source = vertex_names[k].find(std::string(r.text(ec::kSource)));
      const auto target = vertex_names[k].find(std::string(r.text(ec::kTarget)));
      // Both ends have to be vertices of this core; other edges of the complex are passed over
      // without an error.
      if (source == vertex_names[k].end() || target == vertex_names[k].end()) continue;
      for (int l = 0; l < 2; ++l) {
        if (r.text(io::species_column(l, ec::kRelation)) != io::kRelationWords[1]) continue;
        const int a = source->second[l];
        const int b = target->second[l];
        // Two vertices can hold the same protein in one species, as a|x and a|y do, and then there
        // is no pair. With the smaller number first, 7-3 and 3-7 both become {3, 7}.
        if (a != b) input.cores[first + k].interactions[l].push_back({std::min(a, b), std::max(a, b)});
      }
    }
  }
  for (std::size_t k = 0; k < vertex_names.size(); ++k) {
    for (std::vector<std::array<int, 2>>& pairs : input.cores[first + k].interactions) {
      // Different edges can give the same pair: a|x to b|y and a|z to b|w both give a-b in species
      // 0. Sorting brings such repeats together for unique.
      std::sort(pairs.begin(), pairs.end());
      pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    }
  }
  return std::nullopt;
}

// Each core's (this run's, from `first`) cellular-component term at the
// smallest p per species, from the enrichment table's rows of the selected view.
Status read_components(const std::string& name, const std::string& text, std::size_t first, ConserveInput& input) {
  namespace en = io::enrichment_columns;
  const io::TsvTable table(name, text);
  const std::vector<std::string> columns = {std::string(en::kView), std::string(en::kComplex),
                                            std::string(en::kSpecies), std::string(en::kNamespace),
                                            std::string(en::kTerm), std::string(en::kName), std::string(en::kP)};
  io::ColumnPlaces place;
  if (Status s = table.locate(columns, place)) return s;
  std::unordered_map<int, std::vector<std::size_t>> cores_of_complex;
  // These lists hold indices into input.cores itself, not offsets from `first` as in
  // read_interactions.
  for (std::size_t c = first; c < input.cores.size(); ++c) cores_of_complex[input.cores[c].complex].push_back(c);
  for (const io::TsvTable::Row& row : table.rows()) {
    if (Status s = table.check_width(row)) return s;
    const io::TsvRow r(table, row, place);
    // Other rows are left before their numbers are parsed, so a malformed number in them raises no
    // error.
    if (r.text(en::kView) != "selected" || r.text(en::kNamespace) != "cellular_component") continue;
    int complex = 0;
    int slot = 0;
    double p = 0.0;
    if (Status s = r.integer(std::string(en::kComplex), 1, complex)) return s;
    if (Status s = r.integer(std::string(en::kSpecies), 0, slot)) return s;
    if (Status s = r.number(std::string(en::kP), p)) return s;
    // `component` has one entry for each species of the pair, so a larger slot would index past
    // its end.
    if (slot > 1) return r.error("expected species 0 or 1 in column 'species', found " + std::to_string(slot));
    const auto cores = cores_of_complex.find(complex);
    if (cores == cores_of_complex.end()) continue;
    for (std::size_t c : cores->second) {
      std::optional<ComponentTerm>& best = input.cores[c].component[slot];
      // The comparison is strict: on equal p the row read first stays.
      if (!best || p < best->p) best = ComponentTerm{std::string(r.text(en::kTerm)), std::string(r.text(en::kName)), p};
    }
  }
  return std::nullopt;
}

}  // namespace

// Splits at the first '=', so the prefix may hold another: a,b=out=1 gives species a and b and the
// prefix out=1. The characters of the names are left to check_pairs.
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

Status read_pair_table(io::LineSource& lines, std::vector<PairRun>& out) {
  std::string_view line;
  std::vector<std::string_view> fields;
  while (lines.next(line)) {
    const auto error = [&lines](const std::string& message) {
      return FileError{lines.name(), lines.line_number(), message};
    };
    // The blank test has to come first, as front() must not be called on an empty line.
    if (io::is_blank(line) || line.front() == '#') continue;
    io::split_tabs(line, fields);
    if (fields.size() != 3) {
      return error("expected species0<TAB>species1<TAB>prefix, found " + std::to_string(fields.size()) +
                   (fields.size() == 1 ? " field" : " fields"));
    }
    // A header is accepted only while `out` is empty; after the first run the same three words are
    // read as a run.
    if (out.empty() && fields[0] == "species0" && fields[1] == "species1" && fields[2] == "prefix") continue;
    PairRun pair{{std::string(fields[0]), std::string(fields[1])}, std::string(fields[2])};
    for (const std::string& species : pair.species) {
      // check_pairs tests the names again, but only here can the message give the file and line.
      if (std::optional<std::string> bad = bad_species_name(species)) return error(*bad);
    }
    if (pair.prefix.empty()) return error("an empty prefix");
    out.push_back(std::move(pair));
  }
  // The loop ends both at the end of the input and on a failed read; the source's own error tells
  // them apart.
  return lines.error();
}

Status read_pair_table_file(const std::string& path, std::vector<PairRun>& out) {
  std::unique_ptr<io::LineSource> lines;
  if (Status bad = io::open_lines(path, lines)) return bad;
  return io::prefer_damage_error(*lines, read_pair_table(*lines, out));
}

std::optional<std::string> check_pairs(const std::vector<PairRun>& pairs) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const PairRun& pair : pairs) {
    for (const std::string& species : pair.species) {
      if (std::optional<std::string> bad = bad_species_name(species)) return bad;
    }
    // Later code tells a core's two slots apart by species: with equal ones, proteins_of would
    // return slot 0 for both.
    if (pair.species[0] == pair.species[1]) {
      return "the run " + pair.prefix + " pairs " + pair.species[0] + " with itself";
    }
    // Puts the two names in a fixed order, so the runs a,b and b,a count as the same pair. `key`
    // refers to the strings inside `pair` and is valid only within this iteration; the set stores
    // copies.
    const auto key = std::minmax(pair.species[0], pair.species[1]);
    if (!seen.emplace(key.first, key.second).second) {
      return "two runs of " + key.first + " and " + key.second + " (" + pair.prefix + " is the second)";
    }
  }
  return std::nullopt;
}

// A new protein takes the current size of `names` as its number. `names` and `symbols` grow
// together, so that number indexes both, and a known protein keeps the number it has.
int SpeciesProteins::add(std::string_view protein) {
  const auto [it, inserted] = number.try_emplace(std::string(protein), static_cast<int>(names.size()));
  if (inserted) {
    names.emplace_back(protein);
    symbols.emplace_back();
  }
  return it->second;
}

// An empty symbol means that none was read. The number has to come from add on this same object,
// as it is not range-checked.
const std::string& SpeciesProteins::symbol_or_name(int protein) const {
  return symbols[protein].empty() ? names[protein] : symbols[protein];
}

void add_pairs(const std::vector<PairRun>& pairs, ConserveInput& out) {
  out.pairs = pairs;
  // Numbers the species by first appearance: the runs yeast,human and yeast,fly give {0, 1} and
  // {0, 2}.
  for (const PairRun& pair : pairs) {
    std::array<int, 2> species{};
    for (int l = 0; l < 2; ++l) {
      const auto known = std::find_if(out.species.begin(), out.species.end(),
                                      [&](const SpeciesProteins& s) { return s.name == pair.species[l]; });
      // Computed before emplace_back, which may invalidate `known`. For a new name the distance is
      // the old size, exactly the index of the entry appended next.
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

// add_pairs has to run first, as it fills pair_species and cores_per_pair. An error partway leaves
// the cores of earlier rows in `input`, so the caller has to give up the whole input, as read_runs
// does.
Status parse_run(int pair, const RunTexts& texts, ConserveInput& input) {
  const std::array<int, 2> species = input.pair_species[pair];
  const io::TsvTable table(texts.selected_name, texts.selected);
  std::vector<std::string> columns = {std::string(sc::kSelected), std::string(sc::kComplex),
                                      std::string(sc::kScore),    std::string(sc::kPValue),
                                      std::string(sc::kQValue),   std::string(sc::kMembers)};
  for (int l = 0; l < 2; ++l) columns.push_back(io::species_column(l, sc::kProteins));
  io::ColumnPlaces place;
  if (Status s = table.locate(columns, place)) return s;
  std::set<int> ranks;
  // Marks where this run's cores begin. Complex numbers are matched only from here on, so an equal
  // number in an earlier run is not mistaken for this one.
  const std::size_t first = input.cores.size();
  // Per core of this run: its vertices by name.
  std::vector<std::unordered_map<std::string, std::array<int, 2>>> vertex_names;
  for (const io::TsvTable::Row& row : table.rows()) {
    if (Status s = table.check_width(row)) return s;
    const io::TsvRow r(table, row, place);
    Core core;
    core.pair = pair;
    core.species = species;
    if (Status s = r.integer(std::string(sc::kSelected), 1, core.rank)) return s;
    if (Status s = r.integer(std::string(sc::kComplex), 1, core.complex)) return s;
    if (Status s = r.number(std::string(sc::kScore), core.score)) return s;
    if (Status s = r.optional_probability(std::string(sc::kPValue), core.p_value)) return s;
    if (Status s = r.optional_probability(std::string(sc::kQValue), core.q_value)) return s;
    // The rank is the last key of strength_order, so within a pair distinct ranks leave no two
    // cores tied.
    if (!ranks.insert(core.rank).second) {
      return r.error("expected each rank once in column 'selected', found " + std::to_string(core.rank) + " again");
    }
    // The transparent comparison std::less<> lets the vertex halves be looked up as string views
    // without building strings.
    std::array<std::set<std::string, std::less<>>, 2> names;
    for (int l = 0; l < 2; ++l) {
      const std::string column = io::species_column(l, sc::kProteins);
      for (const std::string& protein : r.names(column)) {
        if (protein.empty()) return r.error("an empty protein name in column '" + column + "'");
        core.proteins[l].push_back(input.species[species[l]].add(protein));
        names[l].insert(protein);
      }
      // Numbers follow the first appearance over all runs, so a row's proteins need not come in
      // ascending order. jaccard and kept_proteins rely on this sort and on the removal of
      // repeats.
      std::sort(core.proteins[l].begin(), core.proteins[l].end());
      core.proteins[l].erase(std::unique(core.proteins[l].begin(), core.proteins[l].end()), core.proteins[l].end());
      if (core.proteins[l].empty()) return r.error("no protein in column '" + column + "'");
    }
    // A vertex is named "<protein 0>|<protein 1>": split where both halves are
    // proteins of the core (a name may hold '|' itself).
    std::unordered_map<std::string, std::array<int, 2>> by_name;
    for (const std::string& vertex : r.names(std::string(sc::kMembers))) {
      bool found = false;
      // Tries each '|' from the left until both halves fit. For x|y|z in a core with x|y in
      // species 0 and z in species 1, the split into x and y|z fails and the next one succeeds. If
      // several splits fit, the leftmost wins.
      for (std::size_t bar = vertex.find('|'); bar != std::string::npos && !found; bar = vertex.find('|', bar + 1)) {
        const std::string_view left = std::string_view(vertex).substr(0, bar);
        const std::string_view right = std::string_view(vertex).substr(bar + 1);
        if (names[0].count(left) == 0 || names[1].count(right) == 0) continue;
        // Both halves are proteins of the core already, so add only looks up their numbers here.
        const std::array<int, 2> proteins = {input.species[species[0]].add(left), input.species[species[1]].add(right)};
        core.vertices.push_back(proteins);
        by_name.emplace(vertex, proteins);
        found = true;
      }
      if (!found) {
        return r.error("expected vertices named <species 0 protein>|<species 1 protein> of the core in column '" +
                       std::string(sc::kMembers) + "', found " + io::quoted(vertex));
      }
    }
    vertex_names.push_back(std::move(by_name));
    input.cores.push_back(std::move(core));
    ++input.cores_per_pair[pair];
  }
  if (!texts.nodes_name.empty()) {
    if (Status s = read_symbols(texts.nodes_name, texts.nodes, species, input)) return s;
  }
  // This table and the enrichment table find their cores by complex number, so they are read after
  // all rows of the selected table have become cores.
  if (!texts.edges_name.empty()) {
    if (Status s = read_interactions(texts.edges_name, texts.edges, vertex_names, first, input)) return s;
  }
  if (!texts.enrichment_name.empty()) {
    if (Status s = read_components(texts.enrichment_name, texts.enrichment, first, input)) return s;
  }
  return std::nullopt;
}

Status read_runs(const std::vector<PairRun>& pairs, ConserveInput& out) {
  add_pairs(pairs, out);
  // A table the run may not have: its name and text, or no name.
  const auto optional_table = [](const std::string& name, std::string& file, std::string& text) -> Status {
    std::error_code error;
    // With an error code, exists does not throw; a path whose state cannot be determined counts as
    // absent, and the table is skipped.
    if (!std::filesystem::exists(name, error)) return std::nullopt;
    file = name;
    return io::read_file(name, text);
  };
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    const std::string& prefix = pairs[p].prefix;
    // Made anew for each run, so optional names left from the run before cannot carry over and
    // only one run's texts are held at a time.
    RunTexts texts;
    texts.selected_name = io::kSelectedTable.file(prefix);
    // Unlike the three tables below, this one is required: a failure to read it ends the reading
    // of all runs.
    if (Status s = io::read_file(texts.selected_name, texts.selected)) return s;
    if (Status s = optional_table(io::kNodesTable.file(prefix), texts.nodes_name, texts.nodes)) return s;
    if (Status s = optional_table(io::kComplexEdgesTable.file(prefix), texts.edges_name, texts.edges)) return s;
    if (Status s = optional_table(io::kEnrichmentTable.file(prefix), texts.enrichment_name, texts.enrichment)) {
      return s;
    }
    if (Status s = parse_run(static_cast<int>(p), texts, out)) return s;
  }
  return std::nullopt;
}

}  // namespace pg::conserve
