#include "prepare/network.h"

#include <algorithm>
#include <cctype>

#include "common/limits.h"
#include "io/fields.h"

namespace prep {

const char* format_name(NetFormat format) {
  switch (format) {
    case NetFormat::kAuto: return "auto";
    case NetFormat::kEdgeList: return "edges";
    case NetFormat::kString: return "string";
    case NetFormat::kBiogrid: return "biogrid";
    case NetFormat::kMitab: return "mitab";
  }
  return "auto";
}

std::optional<NetFormat> format_from_name(std::string_view name) {
  for (NetFormat f : {NetFormat::kAuto, NetFormat::kEdgeList, NetFormat::kString, NetFormat::kBiogrid,
                      NetFormat::kMitab}) {
    if (name == format_name(f)) return f;
  }
  return std::nullopt;
}

const char* format_title(NetFormat format) {
  switch (format) {
    case NetFormat::kAuto: return "unknown";
    case NetFormat::kEdgeList: return "edge list";
    case NetFormat::kString: return "STRING";
    case NetFormat::kBiogrid: return "BioGRID TAB3";
    case NetFormat::kMitab: return "PSI-MITAB";
  }
  return "unknown";
}

void Tally::add(const std::string& reason, long count) {
  for (auto& item : items) {
    if (item.first == reason) {
      item.second += count;
      return;
    }
  }
  items.emplace_back(reason, count);
}

long Tally::total() const {
  long sum = 0;
  for (const auto& item : items) sum += item.second;
  return sum;
}

int Network::find(const std::string& name) const {
  const auto found = index.find(name);
  return found == index.end() ? -1 : found->second;
}

void Network::add(std::string_view a, std::string_view b, double confidence) {
  if (a == b) {
    ++self_interactions;
    return;
  }
  const auto intern = [this](std::string_view name) {
    auto [at, added] = index.try_emplace(std::string(name), static_cast<int>(proteins.size()));
    if (added) proteins.emplace_back(name);
    return at->second;
  };
  const int i = intern(a);
  const int j = intern(b);
  const auto low = static_cast<std::uint64_t>(std::min(i, j));
  const auto high = static_cast<std::uint64_t>(std::max(i, j));
  const auto [at, added] = pair_index.try_emplace(low << 32 | high, edges.size());
  if (added) {
    edges.push_back(Edge{i, j, confidence});
    return;
  }
  ++repeats;
  Edge& edge = edges[at->second];
  edge.confidence = std::max(edge.confidence, confidence);
}

std::string name_problem(std::string_view id) {
  if (id.empty()) return "it is empty";
  if (id.find('\0') != std::string_view::npos) {
    return "it holds a NUL byte (\\0), which no name can hold (is the file binary or damaged?)";
  }
  if (id.find_first_of(" \t\r\v\f") != std::string_view::npos) {
    return "it holds white space, and pairgrove reads names as single words";
  }
  if (id.find('|') != std::string_view::npos) {
    return "it holds '|', which joins the names of a vertex in pairgrove's output";
  }
  if (id.front() == '#') return "it starts with '#', which makes a comment line for pairgrove";
  return "";
}

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string field_name(std::size_t field) { return "field " + std::to_string(field + 1); }

// Adds a kept interaction after checking its names.
Status keep(io::LineSource& lines, NetworkRead& out, std::string_view a, std::string_view b, double confidence) {
  for (std::string_view id : {a, b}) {
    const std::string problem = name_problem(id);
    if (!problem.empty()) {
      return Error{lines.name(), lines.line_number(), "the protein id " + io::quoted(id) + " cannot be used: " + problem};
    }
  }
  out.net.add(a, b, confidence);
  ++out.kept;
  if (out.net.proteins.size() > static_cast<std::size_t>(pg::kMaxProteinsPerSpecies)) {
    return Error{lines.name(), lines.line_number(),
                 "the protein " + io::quoted(out.net.proteins[pg::kMaxProteinsPerSpecies]) + " is one more than the " +
                     std::to_string(pg::kMaxProteinsPerSpecies) +
                     " proteins pairgrove takes per species (leave out interactions: --min-score, --taxon0, "
                     "--taxon1)"};
  }
  return std::nullopt;
}

// A confidence in [0, 1], or the error for the field.
Status check_confidence(io::LineSource& lines, double value, std::string_view text, std::size_t field,
                        const char* hint) {
  if (value >= 0.0 && value <= 1.0) return std::nullopt;
  return Error{lines.name(), lines.line_number(),
               "expected a confidence between 0 and 1 in " + field_name(field) + ", found " + std::string(text) + hint};
}

// ---- edge lists ----

// Column names of two-column edge lists that a header uses.
bool header_word(std::string_view word) {
  const std::string w = lower(word);
  for (const char* known : {"protein", "gene", "interactor", "node", "source", "target", "orf", "uniprot", "ida", "idb", "id_"}) {
    if (starts_with(w, known)) return true;
  }
  return false;
}

bool looks_like_edge_header(const std::vector<std::string_view>& words) {
  if (words.size() == 3) return !io::to_number(words[2]).has_value();
  return words.size() == 2 && header_word(words[0]) && header_word(words[1]);
}

}  // namespace

Status read_edge_list(io::LineSource& lines, const NetworkOptions& options, NetworkRead& out) {
  out.format = NetFormat::kEdgeList;
  std::vector<std::string_view> words;
  std::string_view line;
  std::size_t columns = 0;   // of the first interaction line
  long columns_line = 0;
  bool header_seen = false;
  bool first = true;
  while (lines.next(line)) {
    ++out.lines;
    if (io::is_blank(line)) {
      out.skipped.add("blank lines");
      continue;
    }
    if (line.front() == '#') {
      out.skipped.add("comment lines");
      continue;
    }
    io::split_words(line, words);
    if (first) {
      first = false;
      const bool header = options.header == HeaderRule::kYes ||
                          (options.header == HeaderRule::kAuto && looks_like_edge_header(words));
      if (header) {
        out.skipped.add("header line");
        header_seen = true;
        continue;
      }
    }
    if (words.size() != 2 && words.size() != 3) {
      return Error{lines.name(), lines.line_number(),
                   "expected 2 or 3 fields (two protein ids and an optional confidence), found " +
                       std::to_string(words.size())};
    }
    if (columns == 0) {
      columns = words.size();
      columns_line = lines.line_number();
    } else if (words.size() != columns) {
      return Error{lines.name(), lines.line_number(),
                   "expected " + std::to_string(columns) + " fields like line " + std::to_string(columns_line) +
                       ", found " + std::to_string(words.size())};
    }
    double confidence = options.confidence;
    if (columns == 3) {
      const std::optional<double> value = io::to_number(words[2]);
      if (!value) {
        return Error{lines.name(), lines.line_number(),
                     "expected a confidence (a number between 0 and 1) in field 3, found " + io::quoted(words[2])};
      }
      if (Status bad = check_confidence(lines, *value, words[2], 2,
                                        *value > 1.0 && *value <= 1000.0
                                            ? " (for STRING's scores of 0 to 1000 use the format string)"
                                            : "")) {
        return bad;
      }
      confidence = *value;
    } else {
      ++out.constant_confidence;
    }
    if (Status bad = keep(lines, out, words[0], words[1], confidence)) return bad;
  }
  if (lines.error()) return lines.error();
  out.layout = std::to_string(columns == 0 ? 2 : columns) + " columns" + (header_seen ? ", header" : "");
  return std::nullopt;
}

// ---- STRING protein.links ----

Status read_string_links(io::LineSource& lines, const NetworkOptions& options, NetworkRead& out) {
  out.format = NetFormat::kString;
  std::vector<std::string_view> words;
  std::string_view line;
  std::size_t columns = 0;
  std::size_t score_field = 0;
  const auto strip = [&](std::string_view id) {
    if (!options.strip_taxon) return id;
    const std::size_t dot = id.find('.');
    return dot == std::string_view::npos ? id : id.substr(dot + 1);
  };
  while (lines.next(line)) {
    ++out.lines;
    if (io::is_blank(line)) {
      out.skipped.add("blank lines");
      continue;
    }
    io::split_words(line, words);
    if (columns == 0) {
      const auto score = std::find(words.begin(), words.end(), std::string_view("combined_score"));
      if (words.size() < 3 || words[0] != "protein1" || words[1] != "protein2" || score == words.end()) {
        return Error{lines.name(), lines.line_number(),
                     "expected STRING's header line 'protein1 protein2 ... combined_score', found " + io::quoted(line)};
      }
      columns = words.size();
      score_field = static_cast<std::size_t>(score - words.begin());
      out.layout = columns == 3 ? "protein.links" : "protein.links." + std::string(columns > 10 ? "full" : "detailed");
      out.skipped.add("header line");
      continue;
    }
    if (words.size() != columns) {
      return Error{lines.name(), lines.line_number(),
                   "expected " + std::to_string(columns) + " fields like the header, found " +
                       std::to_string(words.size())};
    }
    const std::optional<long long> score = io::to_integer(words[score_field]);
    if (!score || *score > 1000) {
      return Error{lines.name(), lines.line_number(),
                   "expected a combined score (a whole number from 0 to 1000) in " + field_name(score_field) +
                       ", found " + io::quoted(words[score_field])};
    }
    if (*score < options.min_score) {
      out.dropped.add("combined score below " + std::to_string(options.min_score) + " (--min-score)");
      continue;
    }
    if (Status bad = keep(lines, out, strip(words[0]), strip(words[1]), static_cast<double>(*score) / 1000.0)) {
      return bad;
    }
  }
  if (lines.error()) return lines.error();
  if (columns == 0) return Error{lines.name(), 0, "expected STRING's header line 'protein1 protein2 ... combined_score', found an empty file"};
  if (options.strip_taxon) out.layout += ", taxon prefixes stripped";
  return std::nullopt;
}

// ---- BioGRID TAB3 ----

namespace {

// The columns of BioGRID's TAB3 layout that are used (0-based), and their names.
constexpr std::size_t kBgEntrezA = 1, kBgSystematicA = 5, kBgSymbolA = 7, kBgType = 12, kBgOrganismA = 15;
constexpr std::size_t kBgMinFields = 17;
const char* const kBgHeaderStart = "#BioGRID Interaction ID";

std::size_t biogrid_id_field(BiogridId id) {
  switch (id) {
    case BiogridId::kSystematic: return kBgSystematicA;
    case BiogridId::kSymbol: return kBgSymbolA;
    case BiogridId::kEntrez: return kBgEntrezA;
  }
  return kBgSystematicA;
}

const char* biogrid_id_title(BiogridId id) {
  switch (id) {
    case BiogridId::kSystematic: return "systematic name";
    case BiogridId::kSymbol: return "official symbol";
    case BiogridId::kEntrez: return "Entrez Gene id";
  }
  return "";
}

}  // namespace

Status read_biogrid_tab3(io::LineSource& lines, const NetworkOptions& options, NetworkRead& out) {
  out.format = NetFormat::kBiogrid;
  out.layout = std::string("ids: ") + biogrid_id_title(options.biogrid_id);
  std::vector<std::string_view> fields;
  std::string_view line;
  const std::size_t id_field = biogrid_id_field(options.biogrid_id);
  while (lines.next(line)) {
    ++out.lines;
    if (io::is_blank(line)) {
      out.skipped.add("blank lines");
      continue;
    }
    if (line.front() == '#') {
      out.skipped.add(starts_with(line, kBgHeaderStart) ? "header line" : "comment lines");
      continue;
    }
    io::split_tabs(line, fields);
    if (fields.size() < kBgMinFields) {
      return Error{lines.name(), lines.line_number(),
                   "expected the tab-separated fields of BioGRID's TAB3 layout (at least " +
                       std::to_string(kBgMinFields) + "), found " + std::to_string(fields.size())};
    }
    long long organism[2] = {0, 0};
    for (std::size_t k = 0; k < 2; ++k) {
      const std::optional<long long> id = io::to_integer(fields[kBgOrganismA + k]);
      if (!id) {
        return Error{lines.name(), lines.line_number(),
                     "expected an organism id (a whole number) in " + field_name(kBgOrganismA + k) + ", found " +
                         io::quoted(fields[kBgOrganismA + k])};
      }
      organism[k] = *id;
    }
    const std::string_view type = fields[kBgType];
    if (type != "physical" && type != "genetic") {
      return Error{lines.name(), lines.line_number(),
                   "expected the experimental system type 'physical' or 'genetic' in " + field_name(kBgType) +
                       ", found " + io::quoted(type)};
    }
    if (!options.biogrid_all_types && type != "physical") {
      out.dropped.add("genetic interactions (--biogrid-all-types keeps them)");
      continue;
    }
    if (options.taxon && (organism[0] != *options.taxon || organism[1] != *options.taxon)) {
      out.dropped.add("an interactor of another organism than " + std::to_string(*options.taxon) + " (--taxon)");
      continue;
    }
    const std::string_view a = fields[id_field];
    const std::string_view b = fields[id_field + 1];
    if (a == "-" || b == "-" || a.empty() || b.empty()) {
      out.dropped.add(std::string("an interactor without ") + biogrid_id_title(options.biogrid_id));
      continue;
    }
    ++out.constant_confidence;
    if (Status bad = keep(lines, out, a, b, options.confidence)) return bad;
  }
  if (lines.error()) return lines.error();
  if (options.taxon) out.layout += ", organism " + std::to_string(*options.taxon);
  return std::nullopt;
}

// ---- PSI-MITAB ----

namespace {

constexpr std::size_t kMiIdA = 0, kMiAltA = 2, kMiTaxonA = 9, kMiConfidence = 14, kMiNegative = 35;
constexpr std::size_t kMiMinFields = 15;

// The value of an entry "db:value(description)", quotes removed.
std::string_view entry_value(std::string_view entry) {
  const std::size_t colon = entry.find(':');
  std::string_view value = colon == std::string_view::npos ? std::string_view() : entry.substr(colon + 1);
  if (value.size() >= 2 && value.front() == '"') {
    const std::size_t close = value.find('"', 1);
    if (close != std::string_view::npos) return value.substr(1, close - 1);
  }
  const std::size_t paren = value.find('(');
  if (paren != std::string_view::npos) value = value.substr(0, paren);
  return value;
}

// The value of the first '|'-separated entry of the database, or empty.
std::string_view find_entry(std::string_view field, std::string_view database) {
  std::size_t at = 0;
  while (at <= field.size()) {
    std::size_t end = field.find('|', at);
    if (end == std::string_view::npos) end = field.size();
    const std::string_view entry = field.substr(at, end - at);
    if (entry.size() > database.size() && starts_with(entry, database) && entry[database.size()] == ':') {
      return entry_value(entry);
    }
    at = end + 1;
  }
  return {};
}

// P12345-2 -> P12345 and P12345-PRO_0000001 -> P12345.
std::string_view strip_isoform(std::string_view id) {
  const std::size_t dash = id.find('-');
  return dash == std::string_view::npos ? id : id.substr(0, dash);
}

}  // namespace

Status read_mitab(io::LineSource& lines, const NetworkOptions& options, NetworkRead& out) {
  out.format = NetFormat::kMitab;
  std::vector<std::string_view> fields;
  std::string_view line;
  std::size_t columns = 0;
  while (lines.next(line)) {
    ++out.lines;
    if (io::is_blank(line)) {
      out.skipped.add("blank lines");
      continue;
    }
    if (line.front() == '#' || (out.lines == 1 && starts_with(lower(line.substr(0, 20)), "id"))) {
      out.skipped.add(out.lines == 1 ? "header line" : "comment lines");
      continue;
    }
    io::split_tabs(line, fields);
    if (fields.size() < kMiMinFields) {
      return Error{lines.name(), lines.line_number(),
                   "expected the tab-separated fields of PSI-MITAB (at least 15), found " +
                       std::to_string(fields.size())};
    }
    columns = std::max(columns, fields.size());
    long long taxon[2] = {-1, -1};
    for (std::size_t k = 0; k < 2; ++k) {
      const std::string_view field = fields[kMiTaxonA + k];
      if (field == "-") continue;
      const std::string_view value = find_entry(field, "taxid");
      // taxid:-1 (in vitro) and taxid:-2 (chemical synthesis) are organisms of their own
      const bool negative = !value.empty() && value.front() == '-';
      const std::optional<long long> id = io::to_integer(negative ? value.substr(1) : value);
      if (!id) {
        return Error{lines.name(), lines.line_number(),
                     "expected a taxon like taxid:9606(human) in " + field_name(kMiTaxonA + k) + ", found " +
                         io::quoted(field)};
      }
      taxon[k] = negative ? -*id : *id;
    }
    if (fields.size() > kMiNegative && fields[kMiNegative] == "true") {
      out.dropped.add("negative interactions");
      continue;
    }
    if (options.taxon && (taxon[0] != *options.taxon || taxon[1] != *options.taxon)) {
      out.dropped.add("an interactor of another organism than " + std::to_string(*options.taxon) + " (--taxon)");
      continue;
    }
    std::string_view ids[2];
    for (std::size_t k = 0; k < 2; ++k) {
      ids[k] = find_entry(fields[kMiIdA + k], "uniprotkb");
      if (ids[k].empty()) ids[k] = find_entry(fields[kMiAltA + k], "uniprotkb");
      if (!options.keep_isoforms) ids[k] = strip_isoform(ids[k]);
    }
    if (ids[0].empty() || ids[1].empty()) {
      out.dropped.add("an interactor without a uniprotkb: id");
      continue;
    }
    double confidence = options.confidence;
    const std::string_view score = find_entry(fields[kMiConfidence], "intact-miscore");
    if (!score.empty()) {
      const std::optional<double> value = io::to_number(score);
      if (!value) {
        return Error{lines.name(), lines.line_number(),
                     "expected a number after intact-miscore: in " + field_name(kMiConfidence) + ", found " +
                         io::quoted(fields[kMiConfidence])};
      }
      if (Status bad = check_confidence(lines, *value, score, kMiConfidence, "")) return bad;
      confidence = *value;
    } else {
      ++out.constant_confidence;
    }
    if (Status bad = keep(lines, out, ids[0], ids[1], confidence)) return bad;
  }
  if (lines.error()) return lines.error();
  const char* version = columns >= 46 ? "2.8" : columns >= 42 ? "2.7" : columns >= 36 ? "2.6" : "2.5";
  out.layout = std::string("version ") + version + (options.keep_isoforms ? ", isoforms kept" : ", isoforms merged");
  if (options.taxon) out.layout += ", organism " + std::to_string(*options.taxon);
  return std::nullopt;
}

// ---- detection ----

Status detect_network_format(io::LineSource& lines, NetFormat& format) {
  std::vector<std::string_view> words;
  std::vector<std::string_view> tabs;
  std::string_view line;
  while (lines.next(line)) {
    if (io::is_blank(line)) continue;
    const std::string start = lower(line.substr(0, 24));
    if (starts_with(line, kBgHeaderStart)) {
      format = NetFormat::kBiogrid;
      return std::nullopt;
    }
    if ((starts_with(start, "#id") || starts_with(start, "id")) && start.find("interactor") != std::string::npos) {
      format = NetFormat::kMitab;
      return std::nullopt;
    }
    if (line.front() == '#') continue;
    io::split_words(line, words);
    io::split_tabs(line, tabs);
    if (words.size() >= 3 && words[0] == "protein1" && words[1] == "protein2") {
      format = NetFormat::kString;
    } else if (tabs.size() >= kMiMinFields && starts_with(tabs[kMiTaxonA], "taxid:")) {
      format = NetFormat::kMitab;
    } else if (tabs.size() >= kBgMinFields && (tabs[kBgType] == "physical" || tabs[kBgType] == "genetic")) {
      format = NetFormat::kBiogrid;
    } else if (words.size() == 2 || words.size() == 3) {
      format = NetFormat::kEdgeList;
    } else {
      return Error{lines.name(), lines.line_number(),
                   "unknown layout (" + std::to_string(words.size()) +
                       " fields): expected an edge list (2 or 3 fields), STRING protein.links (the header "
                       "protein1 protein2 ...), BioGRID TAB3 or PSI-MITAB (tab-separated, 15 or more fields); "
                       "name the format with --format0 or --format1"};
    }
    return std::nullopt;
  }
  if (lines.error()) return lines.error();
  return Error{lines.name(), 0, "no interaction line found (the file is empty or holds only comments)"};
}

Status read_network(io::LineSource& lines, NetFormat format, const NetworkOptions& options, NetworkRead& out) {
  switch (format) {
    case NetFormat::kEdgeList: return read_edge_list(lines, options, out);
    case NetFormat::kString: return read_string_links(lines, options, out);
    case NetFormat::kBiogrid: return read_biogrid_tab3(lines, options, out);
    case NetFormat::kMitab: return read_mitab(lines, options, out);
    case NetFormat::kAuto: break;
  }
  return Error{lines.name(), 0, "no format given"};
}

}  // namespace prep
