// The pair weights of one search pass, prepared once: the networks do not
// change during a pass, so every weight is computed from a table instead of
// from the model's logarithms. weight(a, b, l) equals compute_vp_weight bit
// for bit.
#pragma once

#include <span>
#include <vector>

#include "common/limits.h"
#include "graph/scoring.h"

namespace pg {

class PairWeights {
  struct Species;

 public:
  // Up to max_classes classes of rounded expected degree, the weights of
  // unlisted pairs are tabled (classes squared entries); beyond, computed.
  PairWeights(const ScoringModel& model, int species_count, const int* protein_counts, int max_classes = 1024);

  int degree(int p, int l) const { return species_[l].degree[p]; }

  // A pair that is not listed weighs by the classes of its proteins' rounded
  // expected degrees alone: weight(a, b, l) == unlisted(class_of(a, l),
  // class_of(b, l), l) for every such pair a != b.
  int classes(int l) const { return species_[l].classes; }
  int class_of(int p, int l) const { return species_[l].class_of[p]; }
  bool tabled(int l) const { return !species_[l].by_class.empty(); }
  double unlisted(int c, int d, int l) const {
    const Species& s = species_[l];
    if (!s.by_class.empty()) {
      // The table is symmetric (calc_single_weight is, bit for bit): read
      // along d's row, so that the weights of one class d with every class
      // lie side by side.
      return s.by_class[static_cast<std::size_t>(d) * static_cast<std::size_t>(s.classes) + static_cast<std::size_t>(c)];
    }
    return calc_single_weight(model_, s.values[c], s.values[d],
                              model_.net.p_te[l], l);
  }

  // A protein q listed with p: what the weight of the pair adds to the
  // unlisted weight of the two classes, weight(q, p, l) - unlisted(class of
  // q, class of p, l).
  struct Listed {
    int protein;
    double difference;
  };
  // Every protein listed with p in species l, once each, in row order.
  std::span<const Listed> listed_with(int p, int l) const {
    const Species& s = species_[l];
    const auto at = static_cast<std::size_t>(p);
    return {s.listed_with.data() + s.listed_start[at], s.listed_with.data() + s.listed_start[at + 1]};
  }

  double weight(int a, int b, int l) const {
    if (a == b) return 0.0;
    const Species& s = species_[l];
    const int deg_a = s.degree[a];
    const int deg_b = s.degree[b];
    // The listed pair's weight sits beside its first entry in the shorter
    // row (a's row on equal lengths), where compute_vp_weight finds its
    // confidence.
    const int owner = deg_a <= deg_b ? a : b;
    const int other = deg_a <= deg_b ? b : a;
    const int at = find_in_row(model_.net.row(owner, l), deg_a <= deg_b ? deg_a : deg_b, other);
    if (at >= 0) return s.listed[owner][at];
    return unlisted(class_of(a, l), class_of(b, l), l);
  }

 private:
  struct Species {
    std::vector<int> degree;                  // entries of each protein's row
    std::vector<std::vector<double>> listed;  // per row entry: the weight of the pair with its confidence
    // The classes: the distinct rounded expected degrees, ascending.
    std::vector<int> values;
    std::vector<int> class_of;  // per protein
    int classes = 0;
    std::vector<double> by_class;  // classes x classes, or empty
    // listed_with(p) of every protein p, one after the other.
    std::vector<std::size_t> listed_start;  // per protein, and the end
    std::vector<Listed> listed_with;
  };

  ScoringModel model_;
  Species species_[kSpeciesSlots];
};

}  // namespace pg
