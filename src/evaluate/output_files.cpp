#include "evaluate/output_files.h"

#include <optional>
#include <string>

#include "io/output_transaction.h"

namespace evaluation {

namespace io = pg::io;

namespace {

// The output whose lock a run holds while it puts its files in place: the
// summary, else the matches table (a process holds one lock at a time).
std::optional<std::string> locked_output(const EvaluateConfig& config) {
  return config.summary ? config.summary : config.matches;
}

}  // namespace

Status write_evaluation_files(const EvaluateConfig& config, const Evaluation& evaluation, std::FILE* notes) {
  io::OutputTransaction transaction;
  if (config.matches) {
    const std::string text = matches_text(evaluation.scores, evaluation.predictions.kept, evaluation.reference.kept);
    if (Status bad = io::write_output(*config.matches, text)) return bad;
  }
  if (config.summary) {
    if (Status bad = io::write_output(*config.summary, evaluation.summary)) return bad;
  }
  io::OutputLock lock;
  if (const std::optional<std::string> output = locked_output(config)) {
    if (Status busy = lock.acquire(*output, config.wait_for_lock, notes)) return busy;
  }
  return transaction.commit();
}

}  // namespace evaluation
