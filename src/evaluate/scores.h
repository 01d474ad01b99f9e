// The figures that compare predicted complexes with reference complexes.
//
// For a predicted complex P and a reference complex R sharing s proteins:
// Jaccard = s / |P u R|, overlap score = s^2 / (|P| |R|). A prediction
// matches a reference at Jaccard >= 0.5, or at overlap >= 0.2 (both tested
// on whole numbers: 3s >= |P| + |R|, 5s^2 >= |P| |R|).
#pragma once

#include <vector>

#include "evaluate/complex_sets.h"

namespace evaluation {

// The reference that matches a prediction best.
struct BestMatch {
  int proteins = 0;                  // the prediction's
  int reference = -1;                // the highest Jaccard (then overlap, then
                                     // the first in the reference); -1: none shares a protein
  int shared = 0;                    // proteins the two share
  double jaccard = 0.0;
  double overlap = 0.0;              // of the same pair
  int best_overlap_reference = -1;   // the highest overlap (then Jaccard, then the first)
  double best_overlap = 0.0;
};

struct Scores {
  int predicted = 0;                 // predictions evaluated
  int references = 0;                // reference complexes
  int correct_jaccard = 0;           // predictions matching a reference at Jaccard >= 0.5
  int found_jaccard = 0;             // references matched by a prediction at Jaccard >= 0.5
  int correct_overlap = 0;           // the same at overlap >= 0.2
  int found_overlap = 0;
  int one_to_one = 0;                // edges of a maximum matching at Jaccard >= 0.5
  double matched_overlap = 0.0;      // overlap sum of a maximum-weight matching
  int redundant = 0;                 // predictions with another at Jaccard >= 0.5

  double precision_jaccard = 0.0, recall_jaccard = 0.0, f1_jaccard = 0.0;
  double precision_overlap = 0.0, recall_overlap = 0.0, f1_overlap = 0.0;
  double precision_1to1 = 0.0;       // one_to_one / predicted
  double mmr = 0.0;                  // matched_overlap / references
  double redundancy = 0.0;           // redundant / predicted

  std::vector<BestMatch> matches;    // per prediction, in order
};

// Whether s shared proteins of sets of sizes a and b make a match.
inline bool jaccard_match(long long shared, long long a, long long b) { return 3 * shared >= a + b; }
inline bool overlap_match(long long shared, long long a, long long b) { return 5 * shared * shared >= a * b; }

// Every figure for the predictions against the references (proteins as
// sorted numbers without repeats). A ratio over an empty set is 0.
Scores score_predictions(const std::vector<NamedComplex>& predictions, const std::vector<NamedComplex>& references);

}  // namespace evaluation
