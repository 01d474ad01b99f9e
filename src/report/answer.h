// The page's first table, the run's answer: one row per selected core (per
// family founder without a selected view), best first, with its p- and
// q-value, each species' proteins by symbol and, where an enrichment was
// made, the best component and process terms of each species. Read from
// "<prefix>-answer.tsv" when pairgrove-enrich wrote it, else made from the
// run's tables (and the enrichment table where there is one).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/enrichment.h"
#include "report/error.h"
#include "report/names.h"
#include "report/selected.h"
#include "report/tables.h"

namespace report {

// A term of a row; `id` empty: none.
struct AnswerTerm {
  std::string id;
  std::string name;
  std::optional<double> q;
};

struct AnswerRow {
  int rank = 0;
  int complex = 0;
  double score = 0.0;
  std::optional<double> p_value;  // empty in debug runs (-d)
  std::optional<double> q_value;
  int proteins[kMaxSpecies] = {0, 0};
  std::string symbols[kMaxSpecies];  // comma-separated, ids where a protein has no label
  AnswerTerm component[kMaxSpecies];
  AnswerTerm process[kMaxSpecies];
  std::optional<bool> same_component;  // known from the answer table alone
};

enum class AnswerSource { kTables, kEnrichment, kAnswerTable };

struct Answer {
  AnswerSource source = AnswerSource::kTables;
  bool cores = true;  // rows of selected cores (false: of family founders)
  std::vector<AnswerRow> rows;
};

std::string answer_file(const std::string& prefix);

// Reads "<prefix>-answer.tsv" (`present` false when it does not exist). A row
// must name a complex of the complexes table.
Status read_answer(const std::string& prefix, const RunTables& tables, Answer& answer, bool& present);

// The same from a text in memory; the name is used in messages.
Status parse_answer(const std::string& name, const std::string& text, const RunTables& tables, Answer& answer);

// The answer made from the tables: the selected cores (when `selected` is not
// null) or the founders of the families, with the names' symbols and, when
// the enrichment table was read, each species' best term of each namespace
// at q <= 0.05.
Answer answer_from_tables(const RunTables& tables, const std::vector<SelectedCore>* selected,
                          const ProteinNames& names, const Enrichment& enrichment);

}  // namespace report
