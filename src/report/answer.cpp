#include "report/answer.h"

#include <filesystem>
#include <set>

#include "io/fields.h"
#include "io/table_schema.h"
#include "io/tsv.h"

namespace report {

namespace {

namespace c = io::answer_columns;


Status read_term(const io::TsvRow& r, int l, std::string_view id, std::string_view name, std::string_view q,
                 AnswerTerm& term) {
  term.id = std::string(r.text(io::species_column(l, id)));
  term.name = std::string(r.text(io::species_column(l, name)));
  if (term.id.empty()) return std::nullopt;
  return r.optional_probability(io::species_column(l, q), term.q);
}

// The best term of one species and namespace among a set's enriched terms
// (best first), at q <= 0.05.
AnswerTerm best_term(const Enrichment& enrichment, View view, int complex, int l, const char* name_space) {
  for (int k : enrichment.of(view, complex)) {
    const EnrichedTerm& t = enrichment.terms[k];
    if (t.species == l && t.name_space == name_space && t.q <= 0.05) return AnswerTerm{t.term, t.name, t.q};
  }
  return {};
}

}  // namespace

std::string answer_file(const std::string& prefix) { return io::kAnswerTable.file(prefix); }

Status parse_answer(const std::string& name, const std::string& text, const RunTables& tables, Answer& answer) {
  answer.rows.clear();
  answer.source = AnswerSource::kAnswerTable;
  const io::TsvTable table(name, text);
  std::vector<std::string> columns = {std::string(c::kRank), std::string(c::kComplex), std::string(c::kScore),
                                      std::string(c::kPValue), std::string(c::kQValue)};
  for (int l = 0; l < tables.species; ++l) {
    for (std::string_view what : {c::kProteins, c::kSymbols, c::kComponentId, c::kComponentName, c::kComponentQ,
                                  c::kProcessId, c::kProcessName, c::kProcessQ}) {
      columns.push_back(io::species_column(l, what));
    }
  }
  const bool with_same = tables.species == 2 && table.has(c::kSameComponent);
  if (with_same) columns.emplace_back(c::kSameComponent);
  io::ColumnPlaces place;
  if (Status s = table.locate(columns, place)) return s;
  for (const io::TsvTable::Row& row : table.rows()) {
    if (Status s = table.check_width(row)) return s;
    const io::TsvRow r(table, row, place);
    AnswerRow out;
    if (Status s = r.integer(std::string(c::kRank), 1, out.rank)) return s;
    if (Status s = r.integer(std::string(c::kComplex), 1, out.complex)) return s;
    if (tables.find(out.complex) == nullptr) {
      return r.error("expected the number of a reported complex in column 'complex', found " +
                     std::to_string(out.complex) + " (is the answer table of another run?)");
    }
    if (Status s = r.number(std::string(c::kScore), out.score)) return s;
    if (Status s = r.optional_probability(std::string(c::kPValue), out.p_value)) return s;
    if (Status s = r.optional_probability(std::string(c::kQValue), out.q_value)) return s;
    for (int l = 0; l < tables.species; ++l) {
      if (Status s = r.integer(io::species_column(l, c::kProteins), 0, out.proteins[l])) return s;
      out.symbols[l] = std::string(r.text(io::species_column(l, c::kSymbols)));
      if (Status s = read_term(r, l, c::kComponentId, c::kComponentName, c::kComponentQ, out.component[l])) return s;
      if (Status s = read_term(r, l, c::kProcessId, c::kProcessName, c::kProcessQ, out.process[l])) return s;
    }
    if (with_same) {
      const std::string_view same = r.text(c::kSameComponent);
      if (same != "yes" && same != "no") {
        return r.error("expected yes or no in column 'same_component', found " + io::quoted(same));
      }
      out.same_component = same == "yes";
    }
    answer.rows.push_back(std::move(out));
  }
  return std::nullopt;
}

Status read_answer(const std::string& prefix, const RunTables& tables, Answer& answer, bool& present) {
  const std::string name = answer_file(prefix);
  std::error_code ec;
  present = std::filesystem::exists(name, ec);
  if (!present) return std::nullopt;
  std::string text;
  if (Status s = io::read_file(name, text)) return s;
  return parse_answer(name, text, tables, answer);
}

Answer answer_from_tables(const RunTables& tables, const std::vector<SelectedCore>* selected,
                          const ProteinNames& names, const Enrichment& enrichment) {
  Answer answer;
  answer.source = enrichment.terms_present ? AnswerSource::kEnrichment : AnswerSource::kTables;
  answer.cores = selected != nullptr;
  const auto add = [&](int complex, double score, const std::optional<double>& p, const std::optional<double>& q,
                       const std::vector<std::string>* proteins, View view) {
    AnswerRow row;
    row.rank = static_cast<int>(answer.rows.size()) + 1;
    row.complex = complex;
    row.score = score;
    row.p_value = p;
    row.q_value = q;
    for (int l = 0; l < tables.species; ++l) {
      row.proteins[l] = static_cast<int>(proteins[l].size());
      for (const std::string& id : proteins[l]) {
        const io::ProteinLabel* label = names.find(l, id);
        if (!row.symbols[l].empty()) row.symbols[l] += ',';
        row.symbols[l] += label != nullptr ? label->symbol : id;
      }
      if (enrichment.terms_present) {
        row.component[l] = best_term(enrichment, view, complex, l, "cellular_component");
        row.process[l] = best_term(enrichment, view, complex, l, "biological_process");
      }
    }
    answer.rows.push_back(std::move(row));
  };
  if (selected != nullptr) {
    for (const SelectedCore& core : *selected) {
      add(core.complex, core.score, core.p_value, core.q_value, core.proteins, View::kSelected);
    }
    return answer;
  }
  std::set<int> families;
  for (const Complex& complex : tables.complexes) {
    if (!families.insert(complex.family).second) continue;
    add(complex.number, complex.score, complex.p_value, complex.q_value, complex.proteins, View::kComplex);
  }
  return answer;
}

}  // namespace report
