// The pair weights of one search pass, prepared once: the networks do not
// change during a pass, so every weight is read from a table instead of
// computed from the model's logarithms. From a scoring model, weight(a, b, l)
// equals compute_vp_weight bit for bit; the same tables may also be given
// explicitly (a test's hand-made weights).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "common/limits.h"
#include "graph/scoring.h"

namespace pg {

class PairWeights {
 public:
  // A protein b listed with a protein a, and weight(a, b).
  struct ListedPair {
    int protein;
    double weight;
  };
  // The weights of one species given as tables: each protein's class, the
  // weight of a pair that is not listed by the classes of its two proteins,
  // and the listed pairs with their own weights.
  struct SpeciesTables {
    std::vector<int> class_of;  // per protein, 0 .. classes - 1
    int classes = 0;
    // classes x classes: [c * classes + d] weighs every pair a, b (a != b,
    // not listed) with a of class c and b of class d.
    std::vector<double> unlisted;
    // Per protein a: the proteins b listed with it, each once and not a
    // itself, with weight(a, b); whenever a lists b, b lists a.
    std::vector<std::vector<ListedPair>> listed;
  };

  // From the scoring model: the classes are the distinct rounded expected
  // degrees; up to max_classes of them, the weights of unlisted pairs are
  // tabled (classes squared entries); beyond, computed.
  PairWeights(const ScoringModel& model, int species_count, const int* protein_counts, int max_classes = 1024);
  // From tables, one per species (throws std::invalid_argument when a list
  // is not as SpeciesTables says).
  explicit PairWeights(std::span<const SpeciesTables> species);

  // A pair that is not listed weighs by the classes of its proteins alone:
  // weight(a, b, l) == unlisted(class_of(a, l), class_of(b, l), l) for every
  // such pair a != b.
  int classes(int l) const { return species_[l].classes; }
  int class_of(int p, int l) const { return species_[l].class_of[p]; }
  bool tabled(int l) const { return !species_[l].by_class.empty(); }
  double unlisted(int c, int d, int l) const {
    const Species& s = species_[l];
    // Stored along d's row, so that the weights of one class d with every
    // class lie side by side.
    if (!s.by_class.empty()) return s.by_class[d * s.classes + c];
    return calc_single_weight(*model_, s.values[c], s.values[d], model_->net.unlisted_interaction_probability[l], l);
  }

  // A protein q listed with p: what the weight of the pair adds to the
  // unlisted weight of the two classes, weight(q, p, l) - unlisted(class of
  // q, class of p, l).
  struct Listed {
    int protein;
    double difference;
  };
  // Every protein listed with p in species l, once each, ascending.
  std::span<const Listed> listed_with(int p, int l) const {
    const Species& s = species_[l];
    return {s.listed_with.data() + s.listed_start[p], s.listed_with.data() + s.listed_start[p + 1]};
  }
  // What protein q's entry in p's list holds, or 0.0 when q is not listed
  // with p.
  double listed_difference(int p, int q, int l) const {
    const int at = find_listed(species_[l], p, q);
    return at >= 0 ? species_[l].listed_with[at].difference : 0.0;
  }

  double weight(int a, int b, int l) const {
    if (a == b) return 0.0;
    const Species& s = species_[l];
    const int at = find_listed(s, a, b);
    if (at >= 0) return s.listed_weight[at];
    return unlisted(s.class_of[a], s.class_of[b], l);
  }

 private:
  struct Species {
    int classes = 0;
    std::vector<int> class_of;     // per protein
    std::vector<double> by_class;  // classes x classes, or empty
    // From a model: the classes' rounded expected degrees, ascending.
    std::vector<int> values;
    // listed_with(p) of every protein p, one after the other, and beside
    // each entry q of p's list, weight(p, q).
    std::vector<int> listed_start;  // per protein, and the end
    std::vector<Listed> listed_with;
    std::vector<double> listed_weight;
  };

  // The position of q in p's list, or -1.
  static int find_listed(const Species& s, int p, int q) {
    const int first = s.listed_start[p];
    const int length = s.listed_start[p + 1] - first;
    if (length <= 0) return -1;
    // Halving without branches: the first entry not below q is always in
    // [base, base + n].
    const Listed* base = s.listed_with.data() + first;
    for (int n = length; n > 1;) {
      const int half = n / 2;
      base = base[half].protein < q ? base + half : base;
      n -= half;
    }
    const int at = static_cast<int>(base - s.listed_with.data()) + (base->protein < q ? 1 : 0);
    return at < first + length && s.listed_with[at].protein == q ? at : -1;
  }

  // Fills species l's listed_with and listed_weight from its lists of
  // weight(a, b), once its classes are set.
  void set_lists(int l, std::vector<std::vector<ListedPair>>& listed);

  std::optional<ScoringModel> model_;  // only when built from a model
  Species species_[kSpeciesSlots];
};

}  // namespace pg
