/*
 * Runs an evaluation from input files to result texts. evaluate_files fills one Evaluation in a
 * fixed order: network, optional id map, reference, predictions, then the scores and the summary,
 * and the first error stops it. A single ProteinIndex is shared by the three readers of proteins,
 * which makes the numbers comparable between reference and predictions. summary_text, matches_text
 * and account_text turn the results into text without changing them, and run_evaluation hands a
 * finished Evaluation on to be written.
 */
#include "evaluate/evaluate.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "evaluate/output_files.h"
#include "io/fields.h"
#include "io/id_map.h"
#include "io/line_source.h"
#include "io/table_schema.h"

namespace evaluation {

namespace io = pg::io;

namespace {

std::string figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

void add_row(std::string& text, const char* metric, const std::string& value) {
  text.append(metric).append("\t").append(value).append("\n");
}
// Takes the counts, int or long. A double passed here would convert to long and lose its fraction,
// 0.75 becoming 0, so such values go through figure() first.
void add_row(std::string& text, const char* metric, long value) { add_row(text, metric, std::to_string(value)); }

std::string plural(long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

Status evaluate_files(const EvaluateConfig& config, Evaluation& out) {
  ProteinIndex index;
  {
    std::unique_ptr<io::LineSource> lines;
    if (Status bad = io::open_lines(config.network, lines)) return bad;
    // read_network finishes before prefer_damage_error is entered, so the helper receives the
    // source as the reader left it, along with the reader's status. The enclosing block releases
    // the source before the next input is opened.
    if (Status bad = io::prefer_damage_error(*lines, read_network(*lines, index, out.network))) return bad;
  }
  io::IdMap map;
  if (config.map) {
    std::unique_ptr<io::LineSource> lines;
    if (Status bad = io::open_lines(*config.map, lines)) return bad;
    if (Status bad = io::prefer_damage_error(*lines, io::read_id_map(*lines, map))) return bad;
    out.map_used = true;
  }
  {
    std::unique_ptr<io::LineSource> lines;
    if (Status bad = io::open_lines(config.reference, lines)) return bad;
    // A null map means that member names are looked up in the network as they stand; passing the
    // empty IdMap instead would count each of them as not in the map.
    if (Status bad = io::prefer_damage_error(
            *lines, read_reference(*lines, index, out.network, config.map ? &map : nullptr, out.reference))) {
      return bad;
    }
  }
  std::string text;
  if (Status bad = io::read_lines_text(config.predictions, text)) return bad;
  if (Status bad = read_predictions(config.predictions, std::move(text), config.prediction_options, out.network,
                                    index, out.predictions)) {
    return bad;
  }
  // matches_text pairs scores.matches[p] with prediction p, so neither list may be reordered after
  // this call. The summary reads the scores and has to follow them.
  out.scores = score_predictions(out.predictions.kept, out.reference.kept);
  out.summary = summary_text(out);
  return std::nullopt;
}

std::string summary_text(const Evaluation& evaluation) {
  const Scores& s = evaluation.scores;
  std::string text = io::header_line({std::string(io::evaluation_summary_columns::kMetric),
                                      std::string(io::evaluation_summary_columns::kValue)}) +
                     "\n";
  add_row(text, "predicted", s.predicted);
  add_row(text, "references", s.references);
  add_row(text, "precision_jaccard", figure(s.precision_jaccard));
  add_row(text, "recall_jaccard", figure(s.recall_jaccard));
  add_row(text, "f1_jaccard", figure(s.f1_jaccard));
  add_row(text, "precision_overlap", figure(s.precision_overlap));
  add_row(text, "recall_overlap", figure(s.recall_overlap));
  add_row(text, "f1_overlap", figure(s.f1_overlap));
  add_row(text, "precision_1to1", figure(s.precision_1to1));
  add_row(text, "mmr", figure(s.mmr));
  add_row(text, "redundancy", figure(s.redundancy));
  // The counts add up: predictions_read less predictions_too_small is the number kept, and
  // reference_read also loses reference_duplicates, so 100 read, 20 small and 5 duplicates leave
  // 75.
  add_row(text, "predictions_read", evaluation.predictions.complexes);
  add_row(text, "predictions_too_small", evaluation.predictions.too_small);
  add_row(text, "reference_read", evaluation.reference.complexes);
  add_row(text, "reference_too_small", evaluation.reference.too_small);
  add_row(text, "reference_duplicates", evaluation.reference.duplicates);
  add_row(text, "correct_jaccard", s.correct_jaccard);
  add_row(text, "found_jaccard", s.found_jaccard);
  add_row(text, "correct_overlap", s.correct_overlap);
  add_row(text, "found_overlap", s.found_overlap);
  add_row(text, "matched_1to1", s.one_to_one);
  add_row(text, "matched_overlap", figure(s.matched_overlap));
  add_row(text, "redundant", s.redundant);
  add_row(text, "network_proteins", evaluation.network.proteins);
  add_row(text, "predicted_names_outside_network", evaluation.predictions.names_outside_network);
  return text;
}

std::string matches_text(const Scores& scores, const std::vector<NamedComplex>& predictions,
                         const std::vector<NamedComplex>& references) {
  // The two lists must be the ones that were scored, in the same order, as the scores refer to
  // them by position. Each row below has nine cells, which must agree with the header's columns.
  std::string text = io::header_line(io::evaluation_matches_table_columns()) + "\n";
  for (std::size_t p = 0; p < predictions.size(); ++p) {
    const BestMatch& m = scores.matches[p];
    text.append(predictions[p].id).append("\t").append(std::to_string(m.proteins)).append("\t");
    if (m.reference >= 0) {
      const NamedComplex& r = references[m.reference];
      text.append(r.id).append("\t").append(std::to_string(r.proteins.size())).append("\t");
    } else {
      // Two empty cells stand in for the reference's id and size, so that the following values
      // stay in their columns.
      text.append("\t\t");
    }
    text.append(std::to_string(m.shared)).append("\t").append(figure(m.jaccard)).append("\t");
    text.append(figure(m.overlap)).append("\t");
    // This can be a different reference from the one in the earlier cells; a negative index leaves
    // the cell empty.
    if (m.best_overlap_reference >= 0) text.append(references[m.best_overlap_reference].id);
    text.append("\t").append(figure(m.best_overlap)).append("\n");
  }
  return text;
}

std::string account_text(const Evaluation& e) {
  std::string text = "network " + e.network.name + ": " + plural(e.network.proteins, "protein", "proteins") +
                     " in " + plural(e.network.interactions, "interaction", "interactions") + "\n";
  const ReferenceRead& r = e.reference;
  text += "reference " + r.name + ": " + plural(r.complexes, "complex", "complexes") +
          (r.with_ids ? " (id, size, members)" : " (members only)");
  if (e.map_used) {
    text += "; " + std::to_string(r.names_not_in_map) + " of " + plural(r.member_names, "member id", "member ids") +
            " not in the map";
  }
  text += "; " + std::to_string(r.too_small) + " with fewer than " + std::to_string(kMinComplexSize) +
          " proteins of the network, " + std::to_string(r.duplicates) + " equal to another once reduced: " +
          plural(static_cast<long>(r.kept.size()), "reference complex", "reference complexes") + "\n";
  const PredictionsRead& p = e.predictions;
  text += "predictions " + p.name + (p.table ? " (column " + p.column + ")" : std::string(" (one cluster per line)")) +
          ": " + plural(p.complexes, p.table ? "complex" : "cluster", p.table ? "complexes" : "clusters") + "; " +
          std::to_string(p.too_small) + " with fewer than " + std::to_string(kMinComplexSize) +
          " proteins left out: " + std::to_string(p.kept.size()) + " evaluated\n";
  if (p.names_outside_network > 0) {
    text += "NOTE: " + p.name + ":" + std::to_string(p.first_outside_line) + ": " + io::quoted(p.first_outside) +
            " is not a protein of the network " + e.network.name + "; " + std::to_string(p.names_outside_network) +
            " of the " + std::to_string(p.names) +
            " predicted protein names are not (no reference complex holds them)\n";
  }
  // read_predictions accepts a file without a large enough complex, whereas read_reference makes
  // that an error, so this case arises for predictions alone.
  if (p.kept.empty()) {
    text += "NOTE: " + p.name + ": no predicted complex of " + std::to_string(kMinComplexSize) +
            " or more proteins: every figure is 0\n";
  }
  return text;
}

Status run_evaluation(const EvaluateConfig& config, Evaluation& out, std::FILE* notes) {
  // The writing starts after the whole evaluation has succeeded; on failure, out may hold the
  // parts read so far.
  if (Status bad = evaluate_files(config, out)) return bad;
  return write_evaluation_files(config, out, notes);
}

}  // namespace evaluation
