#include "enrich/annotations.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_set>

#include "io/fields.h"
#include "io/tsv.h"

namespace pg::enrich {

namespace {

// GAF 2.x: 15 columns, 16 and 17 optional.
constexpr std::size_t kGafMinColumns = 15;
constexpr std::size_t kGafMaxColumns = 17;
constexpr std::size_t kGafObjectId = 1;
constexpr std::size_t kGafSymbol = 2;
constexpr std::size_t kGafQualifier = 3;
constexpr std::size_t kGafTerm = 4;
constexpr std::size_t kGafEvidence = 6;
constexpr std::size_t kGafSynonyms = 10;

// The GO evidence codes: a table's further field that is one of them is the
// line's evidence code.
constexpr std::array<std::string_view, 26> kEvidenceCodes = {
    "EXP", "IDA", "IPI", "IMP", "IGI", "IEP", "HTP", "HDA", "HMP", "HGI", "HEP", "IBA", "IBD",
    "IKR", "IRD", "ISS", "ISO", "ISA", "ISM", "IGC", "RCA", "TAS", "NAS", "IC",  "ND",  "IEA"};

bool is_evidence_code(std::string_view text) {
  return std::find(kEvidenceCodes.begin(), kEvidenceCodes.end(), text) != kEvidenceCodes.end();
}

bool is_gaf_width(std::size_t columns) { return columns >= kGafMinColumns && columns <= kGafMaxColumns; }

// One annotation as a line gives it.
struct Record {
  std::string_view object;            // the line's protein id, for the count of ids outside the network
  std::vector<std::string_view> ids;  // the ids that may name the protein
  std::string_view term;
  std::string_view evidence;          // may be empty (a table without codes)
  bool negated = false;
};

class AnnotationReader {
 public:
  AnnotationReader(io::LineSource& lines, const Ontology& ontology, const NetworkProteins& network,
                   const AnnotationOptions& options, SpeciesAnnotations& out)
      : lines_(lines), ontology_(ontology), network_(network), options_(options), out_(out) {}

  FileStatus read() {
    out_.name = lines_.name();
    out_.terms.assign(static_cast<std::size_t>(network_.size()), {});
    bool format_known = false;
    bool header_possible = true;
    std::string_view line;
    while (lines_.next(line)) {
      if (io::is_blank(line)) continue;
      if (!format_known) {
        format_known = true;
        io::split_tabs(line, fields_);
        out_.format = line.front() == '!' || is_gaf_width(fields_.size()) ? AnnotationFormat::kGaf
                                                                            : AnnotationFormat::kTable;
      }
      if (line.front() == '!' || (out_.format == AnnotationFormat::kTable && line.front() == '#')) continue;
      io::split_tabs(line, fields_);
      Record record;
      if (out_.format == AnnotationFormat::kGaf) {
        if (FileStatus bad = gaf_record(record)) return bad;
      } else {
        if (FileStatus bad = table_record(line, record)) return bad;
        // A first line whose second field is no GO id is the table's header.
        const bool header = header_possible && record.term.substr(0, 3) != "GO:";
        header_possible = false;
        if (header) continue;
      }
      add(record);
    }
    if (lines_.error()) return lines_.error();
    for (std::vector<int>& terms : out_.terms) {
      std::sort(terms.begin(), terms.end());
      terms.erase(std::unique(terms.begin(), terms.end()), terms.end());
      if (!terms.empty()) ++out_.counts.proteins;
    }
    out_.counts.ids_not_in_network = static_cast<long>(ids_not_in_network_.size());
    return std::nullopt;
  }

 private:
  FileError error(const std::string& message) const { return FileError{lines_.name(), lines_.line_number(), message}; }

  FileStatus gaf_record(Record& record) {
    if (!is_gaf_width(fields_.size())) {
      return error("expected the 15 to 17 tab-separated columns of a GAF 2.x line, found " +
                   std::to_string(fields_.size()));
    }
    record.object = fields_[kGafObjectId];
    record.term = fields_[kGafTerm];
    record.evidence = fields_[kGafEvidence];
    if (record.object.empty()) return error("expected a DB Object ID in column 2, found an empty field");
    if (record.term.empty()) return error("expected a GO id in column 5, found an empty field");
    if (record.evidence.empty()) return error("expected an evidence code in column 7, found an empty field");
    for (std::string_view qualifier : io::split(fields_[kGafQualifier], '|')) {
      if (qualifier == "NOT") record.negated = true;
    }
    switch (options_.gaf_id) {
      case GafId::kObjectId:
        record.ids.push_back(record.object);
        break;
      case GafId::kSymbol:
        if (!fields_[kGafSymbol].empty()) record.ids.push_back(fields_[kGafSymbol]);
        break;
      case GafId::kSynonym:
        for (std::string_view synonym : io::split(fields_[kGafSynonyms], '|')) {
          if (!synonym.empty()) record.ids.push_back(synonym);
        }
        break;
    }
    return std::nullopt;
  }

  FileStatus table_record(std::string_view line, Record& record) {
    if (fields_.size() < 2 || fields_[0].empty() || fields_[1].empty()) {
      return error("expected a protein id, a tab and a GO id (then optionally more tab-separated fields), found " +
                   io::quoted(line));
    }
    record.object = fields_[0];
    record.ids.push_back(fields_[0]);
    record.term = fields_[1];
    for (std::size_t k = 2; k < fields_.size() && record.evidence.empty(); ++k) {
      if (is_evidence_code(fields_[k])) record.evidence = fields_[k];
    }
    return std::nullopt;
  }

  void add(const Record& record) {
    AnnotationCounts& counts = out_.counts;
    ++counts.lines;
    if (record.negated) {
      ++counts.negated;
      return;
    }
    const std::vector<std::string>& excluded = options_.excluded_evidence;
    if (record.evidence.empty()) {
      if (!excluded.empty()) ++counts.without_evidence;
    } else if (std::find(excluded.begin(), excluded.end(), record.evidence) != excluded.end()) {
      ++counts.evidence_excluded;
      return;
    }
    const TermLookup found = ontology_.find(record.term);
    if (found.status == TermStatus::kUnknown) {
      ++counts.unknown_terms;
      return;
    }
    if (found.status == TermStatus::kObsolete) {
      ++counts.obsolete_terms;
      return;
    }
    bool mapped = options_.id_map == nullptr;
    bool annotated = false;
    const auto annotate = [&](std::string_view name) {
      const int protein = network_.find(name);
      if (protein < 0) return;
      out_.terms[protein].push_back(found.term);
      annotated = true;
    };
    for (std::string_view id : record.ids) {
      if (options_.id_map == nullptr) {
        annotate(id);
        continue;
      }
      const auto names = options_.id_map->names.find(std::string(id));
      if (names == options_.id_map->names.end()) continue;
      mapped = true;
      for (const std::string& name : names->second) annotate(name);
    }
    if (!mapped) {
      ++counts.unmapped;
      if (out_.unmapped_example.empty()) out_.unmapped_example = record.object;
    } else if (!annotated) {
      ++counts.not_in_network;
      ids_not_in_network_.emplace(record.object);
      if (out_.not_in_network_example.empty()) out_.not_in_network_example = record.object;
    } else {
      ++counts.kept;
      if (found.status == TermStatus::kAltId) ++counts.alt_ids;
    }
  }

  io::LineSource& lines_;
  const Ontology& ontology_;
  const NetworkProteins& network_;
  const AnnotationOptions& options_;
  SpeciesAnnotations& out_;
  std::vector<std::string_view> fields_;
  std::unordered_set<std::string> ids_not_in_network_;
};

}  // namespace

FileStatus read_annotations(io::LineSource& lines, const Ontology& ontology, const NetworkProteins& network,
                            const AnnotationOptions& options, SpeciesAnnotations& out) {
  return AnnotationReader(lines, ontology, network, options, out).read();
}

FileStatus read_annotations_file(const std::string& path, const Ontology& ontology, const NetworkProteins& network,
                                 const AnnotationOptions& options, SpeciesAnnotations& out) {
  std::unique_ptr<io::LineSource> lines;
  if (FileStatus bad = io::open_lines(path, lines)) return bad;
  return io::prefer_damage_error(*lines, read_annotations(*lines, ontology, network, options, out));
}

}  // namespace pg::enrich
