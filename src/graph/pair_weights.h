// The pair weights of one search pass, prepared once: the networks do not
// change during a pass, so every weight is computed from a table instead of
// from the model's logarithms. weight(a, b, l) equals compute_vp_weight bit
// for bit.
#pragma once

#include <vector>

#include "common/limits.h"
#include "graph/scoring.h"

namespace pg {

class PairWeights {
 public:
  // Up to max_classes classes of rounded expected degree, the weights of
  // unlisted pairs are tabled (classes squared entries); beyond, computed.
  PairWeights(const ScoringModel& model, int ks, const int* n_genes, int max_classes = 1024);

  double weight(int a, int b, int l) const {
    if (a == b) return 0.0;
    const Species& s = species_[l];
    const int deg_a = s.degree[static_cast<std::size_t>(a)];
    const int deg_b = s.degree[static_cast<std::size_t>(b)];
    // The listed pair's weight sits beside its first entry in the shorter
    // row (a's row on equal lengths), where compute_vp_weight finds its
    // confidence.
    const int owner = deg_a <= deg_b ? a : b;
    const int other = deg_a <= deg_b ? b : a;
    const int at = find_in_row(model_.net.row(owner, l), deg_a <= deg_b ? deg_a : deg_b, other);
    if (at >= 0) return s.listed[static_cast<std::size_t>(owner)][static_cast<std::size_t>(at)];
    return unlisted(s, a, b, l);
  }

 private:
  struct Species {
    std::vector<int> degree;                 // entries of each protein's row
    std::vector<int> rounded;                // each protein's expected degree, rounded
    std::vector<std::vector<double>> listed;  // per row entry: the weight of the pair with its confidence
    // Unlisted pairs weigh by the two rounded degrees only: a table over the
    // classes of equal rounded degree, when there are few classes.
    std::vector<int> class_of;  // per protein
    int classes = 0;
    std::vector<double> by_class;  // classes x classes, or empty
  };

  double unlisted(const Species& s, int a, int b, int l) const {
    if (!s.by_class.empty()) {
      return s.by_class[static_cast<std::size_t>(s.class_of[static_cast<std::size_t>(a)]) *
                            static_cast<std::size_t>(s.classes) +
                        static_cast<std::size_t>(s.class_of[static_cast<std::size_t>(b)])];
    }
    return calc_single_weight(model_, s.rounded[static_cast<std::size_t>(a)], s.rounded[static_cast<std::size_t>(b)],
                              model_.net.p_te[l], l);
  }

  ScoringModel model_;
  Species species_[kSpeciesSlots];
};

}  // namespace pg
