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
  struct Species;

 public:
  // Up to max_classes classes of rounded expected degree, the weights of
  // unlisted pairs are tabled (classes squared entries); beyond, computed.
  PairWeights(const ScoringModel& model, int ks, const int* n_genes, int max_classes = 1024);

  // The weights of every protein with one protein p of species l:
  // partner(q) == weight(q, p, l). It marks p's neighbours in `marks` (one
  // byte per protein of the species, all 0 outside a Partner's life), so
  // that an unlisted pair needs no search.
  class Partner {
   public:
    Partner(const PairWeights& weights, int p, int l, std::vector<int>& marks)
        : weights_(weights), species_(weights.species_[l]), p_(p), l_(l), marks_(marks),
          row_(weights.model_.net.row(p, l)), degree_(species_.degree[static_cast<std::size_t>(p)]) {
      // From the end, so that each neighbour keeps its first position.
      for (int k = degree_ - 1; k >= 0; --k) marks_[static_cast<std::size_t>(row_[static_cast<std::size_t>(k)].gene)] = k + 1;
    }
    ~Partner() {
      for (int k = 0; k < degree_; ++k) marks_[static_cast<std::size_t>(row_[static_cast<std::size_t>(k)].gene)] = 0;
    }
    Partner(const Partner&) = delete;
    Partner& operator=(const Partner&) = delete;

    // Whether q's weight with p is other than the unlisted weight of their
    // classes: q listed with p, or p itself.
    bool special(int q) const { return q == p_ || marks_[static_cast<std::size_t>(q)] != 0; }

    double operator()(int q) const {
      if (q == p_) return 0.0;
      // Rows list each other: q is in p's row exactly when p is in q's.
      const int k = marks_[static_cast<std::size_t>(q)] - 1;
      if (k < 0) return weights_.unlisted(species_, q, p_, l_);
      // The confidence is the first entry in the shorter row, q's on equal
      // lengths: q's first entry in p's row, or p's first entry in q's row.
      if (species_.degree[static_cast<std::size_t>(q)] > degree_) {
        return species_.listed[static_cast<std::size_t>(p_)][static_cast<std::size_t>(k)];
      }
      return species_.listed[static_cast<std::size_t>(q)][static_cast<std::size_t>(
          species_.mirror[static_cast<std::size_t>(p_)][static_cast<std::size_t>(k)])];
    }

   private:
    const PairWeights& weights_;
    const Species& species_;
    int p_;
    int l_;
    std::vector<int>& marks_;
    const std::vector<single_weight_s>& row_;
    int degree_;
  };

  int degree(int p, int l) const { return species_[l].degree[static_cast<std::size_t>(p)]; }

  // weight(p, q, l) for q, the neighbour at position k of p's row, k being
  // q's first position there.
  double listed_from(int p, int k, int l) const {
    const Species& s = species_[l];
    const int q = model_.net.row(p, l)[static_cast<std::size_t>(k)].gene;
    if (s.degree[static_cast<std::size_t>(p)] <= s.degree[static_cast<std::size_t>(q)]) {
      return s.listed[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)];
    }
    return s.listed[static_cast<std::size_t>(q)][static_cast<std::size_t>(
        s.mirror[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)])];
  }

  // weight(q, p, l) for q, the neighbour at position k of p's row, k being
  // q's first position there: read from whichever row holds the confidence.
  double listed_with(int p, int k, int l) const {
    const Species& s = species_[l];
    const int q = model_.net.row(p, l)[static_cast<std::size_t>(k)].gene;
    if (s.degree[static_cast<std::size_t>(q)] > s.degree[static_cast<std::size_t>(p)]) {
      return s.listed[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)];
    }
    return s.listed[static_cast<std::size_t>(q)][static_cast<std::size_t>(
        s.mirror[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)])];
  }
  const std::vector<single_weight_s>& row(int p, int l) const { return model_.net.row(p, l); }

  // Unlisted pairs weigh by the two proteins' classes of rounded expected
  // degree; where there are few classes, the weights are tabled by class
  // (tabled(l)), and by_class(c, d, l) is every such weight, symmetric.
  bool tabled(int l) const { return !species_[l].by_class.empty(); }
  int classes(int l) const { return species_[l].classes; }
  int class_of(int p, int l) const { return species_[l].class_of[static_cast<std::size_t>(p)]; }
  const double* class_row(int c, int l) const {
    return species_[l].by_class.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(species_[l].classes);
  }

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
    std::vector<std::vector<int>> mirror;     // per row entry: the first position of the row's protein in the neighbour's row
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
