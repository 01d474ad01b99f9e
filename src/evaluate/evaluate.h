// pairgrove-evaluate: predicted complexes against a reference catalogue. It
// reads the network the predictions came from, reduces the reference to its
// proteins, scores every prediction against the reference, and writes the
// summary and the table of best matches.
#pragma once

#include <optional>
#include <string>

#include "evaluate/complex_sets.h"
#include "evaluate/scores.h"

namespace evaluation {

struct EvaluateConfig {
  std::string reference;
  std::string network;
  std::string predictions;
  PredictionOptions prediction_options;
  std::optional<std::string> map;        // reference id -> network name
  std::optional<std::string> matches;    // the matches table, when asked for
  std::optional<std::string> summary;    // the summary file; else none is written
};

struct Evaluation {
  NetworkRead network;
  ReferenceRead reference;
  PredictionsRead predictions;
  bool map_used = false;
  Scores scores;
  std::string summary;                   // the summary table's text
};

// Reads the inputs and scores the predictions.
Status evaluate_files(const EvaluateConfig& config, Evaluation& out);

// The summary table: "metric<TAB>value", then one row per figure: predicted,
// references, precision_jaccard, recall_jaccard, f1_jaccard,
// precision_overlap, recall_overlap, f1_overlap, precision_1to1, mmr,
// redundancy, then the counts behind them.
std::string summary_text(const Evaluation& evaluation);

// The table of best matches, one row per prediction evaluated.
std::string matches_text(const Scores& scores, const std::vector<NamedComplex>& predictions,
                         const std::vector<NamedComplex>& references);

// What was read, kept and left out, for a person (one line per input), and
// the notes on predicted names outside the network.
std::string account_text(const Evaluation& evaluation);

// Reads, scores and writes the files asked for (all together, or none on an
// error).
Status run_evaluation(const EvaluateConfig& config, Evaluation& out);

}  // namespace evaluation
