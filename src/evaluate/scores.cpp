/*
 * Scores predictions by counting shared proteins through an index from protein to the complexes
 * that hold it, so pairs with nothing in common are never visited. One pass over the predictions
 * picks each one's best references and collects edges for two matchings, which then give the
 * one-to-one count and the overlap sum. A second pass compares the predictions with one another
 * for redundancy. The ratios come last, from the finished counts. Comparisons and thresholds use
 * whole numbers, so rounding cannot decide a tie or a borderline match.
 */
#include "evaluate/scores.h"

#include <algorithm>

#include "evaluate/matching.h"

namespace evaluation {

namespace {

// For every protein, the complexes that hold it.
std::vector<std::vector<int>> holders(const std::vector<NamedComplex>& complexes, int protein_count) {
  // Needs protein_count above the largest protein number, which protein_bound supplies. Each list
  // comes out in ascending order of complex.
  std::vector<std::vector<int>> out(static_cast<std::size_t>(protein_count));
  for (std::size_t c = 0; c < complexes.size(); ++c) {
    for (int protein : complexes[c].proteins) out[protein].push_back(static_cast<int>(c));
  }
  return out;
}

// Counts, for one complex, the proteins it shares with each complex of a
// family (through `holders`); `touched` lists those sharing any, in the order
// of the family when `in_order`.
struct SharedCounts {
  // One counter per complex of the family. Between tallies only the entries named in touched are
  // non-zero.
  std::vector<int> count;
  std::vector<int> touched;

  explicit SharedCounts(std::size_t size) : count(size, 0) {}
  void tally(const std::vector<int>& proteins, const std::vector<std::vector<int>>& holders, bool in_order) {
    // Clears just what the last tally raised, so the cost follows the overlaps and not the size of
    // the family.
    for (int c : touched) count[c] = 0;
    touched.clear();
    for (int protein : proteins) {
      // The index ends at the family's own largest protein. With references up to protein 49, a
      // predicted protein 73 has no list and is shared with none.
      if (static_cast<std::size_t>(protein) >= holders.size()) continue;
      for (int c : holders[protein]) {
        // The first hit alone adds the complex to the list, so it appears once however many
        // proteins are shared.
        if (count[c]++ == 0) touched.push_back(c);
      }
    }
    if (in_order) std::sort(touched.begin(), touched.end());
  }
};

double ratio(double part, double whole) { return whole > 0 ? part / whole : 0.0; }
// For example, precision 0.5 and recall 0.25 give 0.25 / 0.75 = 0.333. Two zeros give 0, not a
// division by zero.
double harmonic_mean(double a, double b) { return a + b > 0 ? 2 * a * b / (a + b) : 0.0; }

// Relies on sorted proteins: the last one is the largest. Without any proteins the bound is 0 and
// the index is empty.
int protein_bound(const std::vector<NamedComplex>& complexes) {
  int bound = 0;
  for (const NamedComplex& c : complexes) {
    if (!c.proteins.empty()) bound = std::max(bound, c.proteins.back() + 1);
  }
  return bound;
}

}  // namespace

Scores score_predictions(const std::vector<NamedComplex>& predictions, const std::vector<NamedComplex>& references) {
  Scores out;
  out.predicted = static_cast<int>(predictions.size());
  out.references = static_cast<int>(references.size());
  const auto reference_holders = holders(references, protein_bound(references));
  SharedCounts shared(references.size());
  std::vector<char> found_jaccard(references.size(), 0);
  std::vector<char> found_overlap(references.size(), 0);
  std::vector<MatchEdge> jaccard_edges;
  std::vector<MatchEdge> overlap_edges;

  for (std::size_t p = 0; p < predictions.size(); ++p) {
    // Sizes are widened before they are multiplied, since the comparisons below form products of
    // three or four counts.
    const long long a = static_cast<long long>(predictions[p].proteins.size());
    shared.tally(predictions[p].proteins, reference_holders, true);
    BestMatch best;
    best.proteins = static_cast<int>(a);
    long long best_shared = 0, best_size = 0;                  // best by Jaccard
    long long overlap_shared = 0, overlap_size = 0;            // best by overlap
    bool correct_jaccard = false, correct_overlap = false;
    for (int r : shared.touched) {  // in reference order: ties keep the first
      const long long s = shared.count[r];
      const long long b = static_cast<long long>(references[r].proteins.size());
      // s / (a + b - s) against best_shared / (a + best_size - best_shared), then s^2 / b against the best's.
      const long long jaccard_side = s * (a + best_size - best_shared);
      // With a = 6, a best of 3 shared out of 6 (3/9) and a candidate of 4 shared out of 10 (4/12)
      // both give 36, a tie. The overlap then decides: 16 * 6 = 96 beats 9 * 10 = 90, so the
      // candidate wins.
      const long long best_jaccard_side = best_shared * (a + b - s);
      if (best.reference < 0 || jaccard_side > best_jaccard_side ||
          (jaccard_side == best_jaccard_side && s * s * best_size > best_shared * best_shared * b)) {
        best.reference = r;
        best_shared = s;
        best_size = b;
      }
      const long long overlap_side = s * s * overlap_size;
      // The factor a is common to both overlap scores and is left out. The first candidate is
      // taken by the index test, since both sides are 0 while nothing is held.
      const long long best_overlap_side = overlap_shared * overlap_shared * b;
      if (best.best_overlap_reference < 0 || overlap_side > best_overlap_side ||
          (overlap_side == best_overlap_side && s * (a + overlap_size - overlap_shared) >
                                                    overlap_shared * (a + b - s))) {
        best.best_overlap_reference = r;
        overlap_shared = s;
        overlap_size = b;
      }
      const double overlap = static_cast<double>(s * s) / static_cast<double>(a * b);
      // Any shared protein makes an edge here, with no threshold. References are the left items
      // and predictions the right ones, as in the matching calls below.
      overlap_edges.push_back({r, static_cast<int>(p), overlap});
      // The limit itself counts: sizes 4 and 5 sharing 3 give 9 >= 9, a Jaccard of exactly 0.5.
      if (jaccard_match(s, a, b)) {
        correct_jaccard = true;
        found_jaccard[r] = 1;
        jaccard_edges.push_back({r, static_cast<int>(p), 1.0});
      }
      if (overlap_match(s, a, b)) {
        correct_overlap = true;
        found_overlap[r] = 1;
      }
    }
    // A prediction that shares nothing keeps index -1 and zero scores. Otherwise both sizes are at
    // least 1, so no divisor is 0.
    if (best.reference >= 0) {
      best.shared = static_cast<int>(best_shared);
      best.jaccard = static_cast<double>(best_shared) / static_cast<double>(a + best_size - best_shared);
      best.overlap = static_cast<double>(best_shared * best_shared) / static_cast<double>(a * best_size);
      best.best_overlap =
          static_cast<double>(overlap_shared * overlap_shared) / static_cast<double>(a * overlap_size);
    }
    // Adds 0 or 1, so a prediction that matches several references still counts once.
    out.correct_jaccard += correct_jaccard;
    out.correct_overlap += correct_overlap;
    out.matches.push_back(best);
  }
  out.found_jaccard = static_cast<int>(std::count(found_jaccard.begin(), found_jaccard.end(), 1));
  out.found_overlap = static_cast<int>(std::count(found_overlap.begin(), found_overlap.end(), 1));

  // Two predictions that match only the same reference add 2 to correct_jaccard but 1 here.
  out.one_to_one = maximum_matching(out.references, out.predicted, jaccard_edges).size;
  out.matched_overlap = maximum_weight_matching(out.references, out.predicted, overlap_edges).weight;

  const auto prediction_holders = holders(predictions, protein_bound(predictions));
  SharedCounts among(predictions.size());
  for (std::size_t p = 0; p < predictions.size(); ++p) {
    // The order is not needed, as the loop only asks whether some match exists.
    among.tally(predictions[p].proteins, prediction_holders, false);
    const long long a = static_cast<long long>(predictions[p].proteins.size());
    for (int q : among.touched) {
      // A non-empty prediction always finds itself in the index and would match itself.
      if (static_cast<std::size_t>(q) == p) continue;
      const long long b = static_cast<long long>(predictions[q].proteins.size());
      if (jaccard_match(among.count[q], a, b)) {
        // Both members of a near-identical pair are counted, each in its own turn, so one such
        // pair adds 2.
        ++out.redundant;
        break;
      }
    }
  }

  out.precision_jaccard = ratio(out.correct_jaccard, out.predicted);
  out.recall_jaccard = ratio(out.found_jaccard, out.references);
  out.f1_jaccard = harmonic_mean(out.precision_jaccard, out.recall_jaccard);
  out.precision_overlap = ratio(out.correct_overlap, out.predicted);
  out.recall_overlap = ratio(out.found_overlap, out.references);
  out.f1_overlap = harmonic_mean(out.precision_overlap, out.recall_overlap);
  out.precision_1to1 = ratio(out.one_to_one, out.predicted);
  out.mmr = ratio(out.matched_overlap, out.references);
  out.redundancy = ratio(out.redundant, out.predicted);
  return out;
}

}  // namespace evaluation
