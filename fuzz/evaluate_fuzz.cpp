// Fuzzes pairgrove-evaluate's readers and figures: after a first byte of
// choices, the input holds the network, an id map (used when not empty), the
// reference catalogue and the predictions, separated by lines "%%". The
// first byte's low two bits choose how the predictions are read (as the file
// says, --species 0, --species 1, --column species0_founder). What the
// readers accept holds only proteins they numbered, each complex sorted and
// without repeats; every figure lies between 0 and 1.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "evaluate/complex_sets.h"
#include "evaluate/scores.h"
#include "fuzz_support.h"
#include "io/id_map.h"
#include "io/line_source.h"

namespace {

void check_complexes(const std::vector<evaluation::NamedComplex>& complexes, int limit) {
  for (const evaluation::NamedComplex& complex : complexes) {
    if (static_cast<int>(complex.proteins.size()) < evaluation::kMinComplexSize) std::abort();
    if (!std::is_sorted(complex.proteins.begin(), complex.proteins.end())) std::abort();
    if (std::adjacent_find(complex.proteins.begin(), complex.proteins.end()) != complex.proteins.end()) std::abort();
    if (complex.proteins.front() < 0 || complex.proteins.back() >= limit) std::abort();
  }
}

bool is_share(double value) { return std::isfinite(value) && value >= 0.0 && value <= 1.0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto files = pgfuzz::parts(data + 1, size - 1, 4);
  evaluation::ProteinIndex index;
  evaluation::NetworkRead network;
  pg::io::MemoryLines network_lines("net", files[0]);
  if (evaluation::read_network(network_lines, index, network)) return 0;
  if (network.proteins != index.size() || network.proteins == 0) std::abort();

  pg::io::IdMap map;
  const bool mapped = !files[1].empty();
  if (mapped) {
    pg::io::MemoryLines map_lines("map", files[1]);
    if (pg::io::read_id_map(map_lines, map)) return 0;
  }
  evaluation::ReferenceRead reference;
  pg::io::MemoryLines reference_lines("ref", files[2]);
  if (evaluation::read_reference(reference_lines, index, network, mapped ? &map : nullptr, reference)) return 0;
  check_complexes(reference.kept, network.proteins);
  if (reference.kept.empty()) std::abort();
  if (reference.too_small + reference.duplicates + static_cast<long>(reference.kept.size()) != reference.complexes) {
    std::abort();
  }
  std::set<std::vector<int>> distinct;
  for (const evaluation::NamedComplex& complex : reference.kept) distinct.insert(complex.proteins);
  if (distinct.size() != reference.kept.size()) std::abort();

  evaluation::PredictionOptions options;
  switch (data[0] % 4) {
    case 1: options.species = 0; break;
    case 2: options.species = 1; break;
    case 3: options.column = "species0_founder"; break;
    default: break;
  }
  evaluation::PredictionsRead predictions;
  if (evaluation::read_predictions("pred", std::string(files[3]), options, network, index, predictions)) return 0;
  check_complexes(predictions.kept, index.size());
  if (predictions.too_small + static_cast<long>(predictions.kept.size()) != predictions.complexes) std::abort();
  if (predictions.names_outside_network > predictions.names) std::abort();
  if (predictions.names > 0 && predictions.names_outside_network == predictions.names) std::abort();

  const evaluation::Scores scores = evaluation::score_predictions(predictions.kept, reference.kept);
  if (scores.matches.size() != predictions.kept.size()) std::abort();
  for (double share : {scores.precision_jaccard, scores.recall_jaccard, scores.f1_jaccard, scores.precision_overlap,
                       scores.recall_overlap, scores.f1_overlap, scores.precision_1to1, scores.mmr,
                       scores.redundancy}) {
    if (!is_share(share)) std::abort();
  }
  for (const evaluation::BestMatch& match : scores.matches) {
    if (!is_share(match.jaccard) || !is_share(match.overlap) || !is_share(match.best_overlap)) std::abort();
    if (match.best_overlap < match.overlap) std::abort();
  }
  return 0;
}
