/*
 * Turns a finished run into three tab-separated tables: the tests that pass the q limit, the
 * summary, and the ranked answer. Tests and answer rows hold only numbers, which are resolved here
 * against the run's sets, networks, labels and ontology. The tables are written first; then the
 * prefix lock is taken and the transaction committed, so a failure on the way returns before the
 * commit.
 */
#include "enrich/output_files.h"

#include <string>
#include <vector>

#include "enrich/statistics.h"
#include "io/output_transaction.h"
#include "io/table_schema.h"

namespace pg::enrich {

namespace {

// Joins with commas in the order given, so the id list and the symbol list of one set match
// position by position. Asking for symbols requires that the species has labels, which the callers
// check, since the optional is dereferenced unchecked.
std::string join_members(const std::vector<int>& members, const SpeciesInputs& inputs, bool symbols) {
  std::string text;
  for (int protein : members) {
    if (!text.empty()) text += ',';
    const std::string& name = inputs.network.names[protein];
    text += symbols ? inputs.labels->symbol_or_id(name) : name;
  }
  return text;
}

FileStatus write_enrichment_table(const std::string& name, const EnrichConfig& config, EnrichRun& run) {
  io::OutputFile file;
  if (FileStatus bad = file.open(name)) return bad;
  std::FILE* out = file.get();
  std::fprintf(out, "%s\n", io::header_line(io::enrichment_table_columns(run.species)).c_str());
  for (std::size_t v = 0; v < run.views.size(); ++v) {
    const SetView& view = run.views[v];
    const ViewEnrichment& result = run.results[v];
    // The q limit is turned once per view into a limit on log p, so each test needs only a
    // comparison and q is worked out just for the rows written.
    const double limit = result.discovery.log_p_limit(config.max_q);
    for (const Test& test : result.tests) {
      if (test.log_p > limit) continue;
      const double log_q = result.discovery.log_q(test.log_p);
      const SpeciesInputs& inputs = run.inputs[test.species];
      const NamespaceAnnotation& annotation = inputs.annotation.spaces[test.space];
      const Term& term = run.ontology.terms[test.term];
      const ProteinSet& set = view.sets[test.set];
      // A test stores only how many proteins carry the term, so the proteins themselves are looked
      // up again from the set and the propagated annotation.
      const std::vector<int> members = members_with_term(annotation, set.proteins[test.species], test.term);
      std::fprintf(out, "%s\t%d\t%d\t%s\t%s\t%s\t%d\t%d\t%d\t%d\t%s\t%s\t%s\t%s\n", view_word(view.kind), set.complex,
                   static_cast<int>(test.species), std::string(kNamespaceNames[test.space]).c_str(), term.id.c_str(),
                   term.name.c_str(), static_cast<int>(test.k), static_cast<int>(test.n),
                   annotation.term_proteins[test.term], annotation.annotated,
                   probability_text(test.log_p).c_str(), probability_text(log_q).c_str(),
                   join_members(members, inputs, false).c_str(),
                   inputs.labels ? join_members(members, inputs, true).c_str() : "");
      // Rows are added up over the views as they are printed, so after a later failure the count
      // may already have changed while run.written has not.
      ++run.rows;
    }
  }
  return file.close();
}

// A term's three cells, empty when there is none.
void add_term(std::string& text, const AnswerTerm& term, const Ontology& ontology) {
  // Each cell brings its own leading tab, so a missing term still has to add three to keep the
  // following columns in place.
  if (term.term < 0) {
    text += "\t\t\t";
    return;
  }
  const Term& named = ontology.terms[term.term];
  for (const std::string& cell : {named.id, named.name, probability_text(term.log_q)}) {
    text += '\t';
    text += cell;
  }
}

// The symbols of a set's proteins in one species, in the table's order: from
// the label file given to this program, else the run's symbols column, else
// the ids.
std::string set_symbols(const ProteinSet& set, int l, const SpeciesInputs& inputs) {
  if (inputs.labels || set.symbols[l].empty()) return join_members(set.proteins[l], inputs, inputs.labels.has_value());
  return set.symbols[l];
}

std::string answer_table_text(const EnrichRun& run) {
  std::string text = io::header_line(io::answer_table_columns(run.species)) + "\n";
  const SetView& view = run.views[run.answer_view];
  // The rank is the row's position plus one, so the table takes over the order of run.answer.rows
  // without sorting. The set's score, p and q are text and are copied as they stand.
  for (std::size_t rank = 0; rank < run.answer.rows.size(); ++rank) {
    const AnswerRow& row = run.answer.rows[rank];
    const ProteinSet& set = view.sets[row.set];
    text += std::to_string(rank + 1);
    for (const std::string& cell : {std::to_string(set.complex), set.score, set.p_value, set.q_value}) {
      text += '\t';
      text += cell;
    }
    for (int l = 0; l < run.species; ++l) {
      for (const std::string& cell : {std::to_string(set.proteins[l].size()), set_symbols(set, l, run.inputs[l])}) {
        text += '\t';
        text += cell;
      }
      add_term(text, row.component[l], run.ontology);
      add_term(text, row.process[l], run.ontology);
    }
    // With one species there is nothing to compare and no cell is written; the header, built from
    // the same species count, has to agree.
    if (run.species == 2) text += row.same_component ? "\tyes" : "\tno";
    text += "\n";
  }
  return text;
}

}  // namespace

FileStatus write_enrichment_files(const EnrichConfig& config, EnrichRun& run, std::FILE* notes) {
  // Declared before the first file is opened, so that it spans all three, and committed only at
  // the end.
  io::OutputTransaction transaction;
  const std::string table = io::kEnrichmentTable.file(config.output_prefix);
  const std::string summary = io::kEnrichmentSummaryTable.file(config.output_prefix);
  if (FileStatus bad = write_enrichment_table(table, config, run)) return bad;
  if (FileStatus bad = io::write_output(summary, summary_table_text(run))) return bad;
  const std::string answer = io::kAnswerTable.file(config.output_prefix);
  if (FileStatus bad = io::write_output(answer, answer_table_text(run))) return bad;
  io::OutputLock lock;
  // The lock is taken only after the tables are complete, so the time spent writing them does not
  // keep another run waiting; it is held for the commit.
  if (FileStatus busy = lock.acquire(config.output_prefix, config.wait_for_lock, notes)) return busy;
  if (FileStatus bad = transaction.commit()) return bad;
  run.written = {table, summary, answer};
  return std::nullopt;
}

}  // namespace pg::enrich
