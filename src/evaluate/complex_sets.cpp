/*
 * Reads the three inputs of an evaluation into complexes made of protein numbers, so that they can
 * be compared as sorted integers. read_network must run first, on an empty ProteinIndex: its names
 * take the numbers below network.proteins, and that bound is how the later readers tell network
 * proteins from others. read_reference looks names up without adding any and reduces each complex
 * to the network, while read_predictions adds unknown names to the same index and keeps them in
 * their complexes. Both drop complexes under kMinComplexSize and count what they drop.
 */
#include "evaluate/complex_sets.h"

#include <algorithm>
#include <map>
#include <memory>

#include "io/fields.h"
#include "io/table_schema.h"
#include "io/tsv.h"

namespace evaluation {

namespace io = pg::io;

int ProteinIndex::add(std::string_view name) {
  // The next free number is the current length of names_, so names_[number] gives the name back;
  // the two containers must grow together. A known name leaves both unchanged and returns its old
  // number.
  const auto [at, added] = numbers_.try_emplace(std::string(name), static_cast<int>(names_.size()));
  if (added) names_.emplace_back(name);
  return at->second;
}

int ProteinIndex::find(std::string_view name) const {
  const auto at = numbers_.find(std::string(name));
  return at == numbers_.end() ? -1 : at->second;
}

namespace {

void sort_unique(std::vector<int>& proteins) {
  std::sort(proteins.begin(), proteins.end());
  proteins.erase(std::unique(proteins.begin(), proteins.end()), proteins.end());
}

std::string plural(long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

Status read_network(io::LineSource& lines, ProteinIndex& index, NetworkRead& out) {
  out.name = lines.name();
  std::vector<std::string_view> words;
  std::string_view line;
  bool first = true;
  while (lines.next(line)) {
    ++out.lines;
    if (io::is_blank(line) || line.front() == '#') continue;
    io::split_words(line, words);
    if (first) {
      first = false;
      // Judged on the first line that is neither blank nor a comment: "a b score" is skipped as a
      // header, "a b 0.9" is read. A first line of two words has no third field to judge by and
      // counts as an interaction.
      if (words.size() >= 3 && !io::to_number(words[2])) continue;  // column names
    }
    if (words.size() < 2) {
      return Error{lines.name(), lines.line_number(),
                   "expected two protein names (and an optional confidence), found " +
                       plural(static_cast<long>(words.size()), "field", "fields")};
    }
    index.add(words[0]);
    index.add(words[1]);
    ++out.interactions;
  }
  // The loop also ends when the source fails, so its error must be returned before an empty result
  // is reported as a file without interactions.
  if (lines.error()) return lines.error();
  if (out.interactions == 0) {
    return Error{lines.name(), 0,
                 "expected interactions (two protein names per line), found none (the file is empty or holds only "
                 "comments)"};
  }
  // Repeated names were numbered once, so this is the count of distinct proteins, given an index
  // that started empty. Names added later get numbers from here up.
  out.proteins = index.size();
  return std::nullopt;
}

Status read_reference(io::LineSource& lines, const ProteinIndex& index, const NetworkRead& network,
                      const io::IdMap* map, ReferenceRead& out) {
  out.name = lines.name();
  std::map<std::vector<int>, std::size_t> seen;
  std::vector<std::string_view> words;
  std::vector<std::string_view> members;
  std::string_view line;
  long form_line = 0;
  // A name can be in the index without being in the network, once predictions have added it; the
  // bound turns such a number into -1.
  const auto network_protein = [&](std::string_view name) {
    const int protein = index.find(name);
    return protein >= 0 && protein < network.proteins ? protein : -1;
  };
  while (lines.next(line)) {
    if (io::is_blank(line) || line.front() == '#') continue;
    io::split_words(line, words);
    ++out.complexes;
    if (form_line == 0) {
      form_line = lines.line_number();
      // The first complex line settles the form for the whole file. "c1 3 A B C" has 5 words and 3
      // = 5 - 2, so it carries an id and a size; "A B C" has no integer in second place, so all
      // its words are members. Once the id form is chosen, a later line that does not fit it is an
      // error.
      const std::optional<long long> size = words.size() >= 2 ? io::to_integer(words[1]) : std::nullopt;
      out.with_ids = size && *size == static_cast<long long>(words.size()) - 2;
    }
    std::string id;
    if (out.with_ids) {
      const std::string form = " (the form id, size, members of line " + std::to_string(form_line) + ")";
      if (words.size() < 2) {
        return Error{lines.name(), lines.line_number(),
                     "expected an id, the number of members and the members" + form + ", found 1 field"};
      }
      const std::optional<long long> size = io::to_integer(words[1]);
      if (!size) {
        return Error{lines.name(), lines.line_number(),
                     "expected the number of members in field 2" + form + ", found " + io::quoted(words[1])};
      }
      if (*size != static_cast<long long>(words.size()) - 2) {
        return Error{lines.name(), lines.line_number(),
                     "expected " + plural(static_cast<long>(*size), "member", "members") + " as field 2 says, found " +
                         std::to_string(words.size() - 2)};
      }
      id = std::string(words[0]);
      members.assign(words.begin() + 2, words.end());
    } else {
      id = std::to_string(out.complexes);
      members.assign(words.begin(), words.end());
    }
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    NamedComplex complex{std::move(id), lines.line_number(), {}};
    for (std::string_view member : members) {
      ++out.member_names;
      // One mapped id can yield several network names. Comparing the size before and after counts
      // the member once in names_in_network, however many proteins it adds.
      const std::size_t before = complex.proteins.size();
      if (map == nullptr) {
        const int protein = network_protein(member);
        if (protein >= 0) complex.proteins.push_back(protein);
      } else {
        const auto found = map->names.find(std::string(member));
        if (found == map->names.end()) {
          ++out.names_not_in_map;
        } else {
          for (const std::string& name : found->second) {
            const int protein = network_protein(name);
            if (protein >= 0) complex.proteins.push_back(protein);
          }
        }
      }
      if (complex.proteins.size() > before) ++out.names_in_network;
    }
    // Two ids may map to the same protein, so repeats have to go before the size test. The sorted
    // list is also the key of seen, which makes equal sets compare equal whatever their member
    // order.
    sort_unique(complex.proteins);
    // Tested before the duplicate check, so a small complex adds to too_small alone, and the
    // complexes read are the sum of too_small, duplicates and kept.
    if (static_cast<int>(complex.proteins.size()) < kMinComplexSize) {
      ++out.too_small;
      continue;
    }
    if (!seen.try_emplace(complex.proteins, out.kept.size()).second) {
      ++out.duplicates;
      continue;
    }
    out.kept.push_back(std::move(complex));
  }
  if (lines.error()) return lines.error();
  if (out.complexes == 0) {
    return Error{lines.name(), 0,
                 "expected complexes, one per line (id<TAB>size<TAB>members, or the members alone), found none (the "
                 "file is empty or holds only comments)"};
  }
  if (out.kept.empty()) {
    std::string message = "none of its " + plural(out.complexes, "complex", "complexes") + " keeps " +
                          std::to_string(kMinComplexSize) + " proteins of the network " + network.name + ": " +
                          std::to_string(out.names_in_network) + " of its " + std::to_string(out.member_names) +
                          " member names are proteins of it";
    if (map != nullptr) {
      message += " (" + std::to_string(out.names_not_in_map) + " are not in the map " + map->name + ")";
    } else if (out.names_in_network == 0) {
      message += "; does the reference name proteins as the network does? (--map translates its ids)";
    }
    return Error{lines.name(), 0, message};
  }
  return std::nullopt;
}

namespace {

// Adds one predicted complex's names; counts those outside the network.
void add_prediction(NamedComplex complex, const std::vector<std::string_view>& names, const NetworkRead& network,
                    ProteinIndex& index, PredictionsRead& out) {
  ++out.complexes;
  // Names the network lacks get new numbers here rather than being dropped. They enlarge the set
  // but match no reference protein, as references hold numbers below network.proteins.
  for (std::string_view name : names) complex.proteins.push_back(index.add(name));
  sort_unique(complex.proteins);
  for (int protein : complex.proteins) {
    ++out.names;
    if (protein >= network.proteins) {
      // The old count is 0 at the first outside name alone. New numbers follow the order of
      // appearance, so the lowest outside number in the sorted list is the complex's earliest such
      // name.
      if (out.names_outside_network++ == 0) {
        out.first_outside = index.name(protein);
        out.first_outside_line = complex.line;
      }
    }
  }
  // Outside names count toward the size: two network proteins and one unknown name make 3, and the
  // complex stays.
  if (static_cast<int>(complex.proteins.size()) < kMinComplexSize) {
    ++out.too_small;
    return;
  }
  out.kept.push_back(std::move(complex));
}

Status read_prediction_table(io::TsvTable& table, const PredictionOptions& options, const NetworkRead& network,
                             ProteinIndex& index, PredictionsRead& out) {
  const std::string column0 = io::species_column(0, io::complexes_columns::kProteins);
  const std::string column1 = io::species_column(1, io::complexes_columns::kProteins);
  // An explicit column wins over a species, and either one settles a two-species table. With
  // neither, a second protein column leaves the choice open and is an error.
  if (!options.column.empty()) {
    out.column = options.column;
  } else if (options.species) {
    out.column = io::species_column(*options.species, io::complexes_columns::kProteins);
  } else if (table.has(column1)) {
    return Error{table.name(), 1,
                 "the table has the proteins of two species (columns '" + column0 + "' and '" + column1 +
                     "'): choose one with --species 0 or --species 1"};
  } else {
    out.column = column0;
  }
  io::ColumnPlaces place;
  if (Status bad = table.locate({out.column}, place)) return bad;
  std::vector<std::string_view> names;
  for (const io::TsvTable::Row& row : table.rows()) {
    if (Status bad = table.check_width(row)) return bad;
    const io::TsvRow reader(table, row, place);
    const std::string_view field = reader.text(out.column);
    names.clear();
    if (!field.empty()) names = io::split(field, ',');
    for (std::string_view name : names) {
      if (name.empty() || name.find(' ') != std::string_view::npos) {
        return reader.error("expected protein names separated by commas in column '" + out.column + "', found " +
                            io::quoted(field));
      }
    }
    add_prediction(NamedComplex{std::string(row.fields[0]), row.line, {}}, names, network, index, out);
  }
  return std::nullopt;
}

}  // namespace

Status read_predictions(const std::string& name, std::string text, const PredictionOptions& options,
                        const NetworkRead& network, ProteinIndex& index, PredictionsRead& out) {
  out.name = name;
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    return Error{name, 0,
                 "expected predicted complexes (a table of pairgrove, or one cluster per line), found an empty file"};
  }
  // The header views point into text, so the form has to be decided before text is moved into the
  // table.
  const std::string_view first_line = std::string_view(text).substr(0, text.find('\n'));
  std::vector<std::string_view> header;
  io::split_tabs(first_line, header);
  const std::string column0 = io::species_column(0, io::complexes_columns::kProteins);
  const bool table = options.species || !options.column.empty() ||
                     std::find(header.begin(), header.end(), column0) != header.end();
  out.table = table;
  if (table) {
    io::TsvTable parsed(name, std::move(text));
    if (Status bad = read_prediction_table(parsed, options, network, index, out)) return bad;
  } else {
    io::MemoryLines lines(name, text);
    std::vector<std::string_view> words;
    std::string_view line;
    while (lines.next(line)) {
      if (io::is_blank(line) || line.front() == '#') continue;
      io::split_words(line, words);
      add_prediction(NamedComplex{std::to_string(out.complexes + 1), lines.line_number(), {}}, words, network,
                     index, out);
    }
  }
  // Some unknown names are accepted; it is an error when not one name matches. A file whose
  // complexes hold no names at all passes this test.
  if (out.names > 0 && out.names_outside_network == out.names) {
    return Error{name, 0,
                 "none of its " + std::to_string(out.names) + " protein names is a protein of the network " +
                     network.name + " (the first, " + io::quoted(out.first_outside) + ", on line " +
                     std::to_string(out.first_outside_line) +
                     "): are they the predictions of that network" + (out.table ? ", and of that species?" : "?")};
  }
  return std::nullopt;
}

Status read_text(const std::string& path, std::string& text) {
  std::unique_ptr<io::LineSource> lines;
  if (Status bad = io::open_lines(path, lines)) return bad;
  std::string_view line;
  while (lines->next(line)) {
    text.append(line);
    text += '\n';
  }
  if (lines->error()) return lines->error();
  return std::nullopt;
}

}  // namespace evaluation
