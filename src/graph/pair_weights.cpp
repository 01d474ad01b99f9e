/*
 * Builds, for each species, the tables that the weight lookups read, either from a scoring model
 * or from tables handed in. Both constructors reach the same form: proteins grouped into classes,
 * one weight per ordered pair of classes, and per protein a list of the partners whose weight is
 * stored individually. Each ends a species with set_lists, which flattens those lists and calls
 * unlisted, so the classes and their weights must be in place first.
 */
#include "graph/pair_weights.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/numeric.h"

namespace pg {

// model_ stays set because unlisted computes from it whenever a species has more than max_classes
// classes and by_class is left empty.
PairWeights::PairWeights(const ScoringModel& model, int species_count, const int* protein_counts, int max_classes)
    : model_(model) {
  for (int l = 0; l < species_count; ++l) {
    Species& s = species_[l];
    const int n = protein_counts[l];
    std::vector<int> rounded(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p) rounded[p] = round_count(model.stats.expected_degrees[l][p]);

    s.values = rounded;
    std::sort(s.values.begin(), s.values.end());
    s.values.erase(std::unique(s.values.begin(), s.values.end()), s.values.end());
    s.classes = static_cast<int>(s.values.size());
    s.class_of.resize(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p) {
      // The class is the position of the rounded degree in values: degrees 4, 2, 4 give values 2,
      // 4 and classes 1, 0, 1.
      s.class_of[p] = static_cast<int>(std::lower_bound(s.values.begin(), s.values.end(), rounded[p]) - s.values.begin());
    }
    // The table grows with the square of the classes: 1024 of them take 1,048,576 doubles, 8 MiB.
    if (s.classes <= max_classes) {
      s.by_class.resize(static_cast<std::size_t>(s.classes) * static_cast<std::size_t>(s.classes));
      for (int d = 0; d < s.classes; ++d) {
        for (int c = 0; c < s.classes; ++c) {
          s.by_class[d * s.classes + c] = calc_single_weight(model, s.values[c], s.values[d], model.net.unlisted_interaction_probability[l], l);
        }
      }
    }

    // Every protein listed with a in its row, each once, with the weight of
    // the pair as compute_vp_weight finds it (the first entry in the shorter
    // row).
    std::vector<std::vector<ListedPair>> listed(static_cast<std::size_t>(n));
    for (int a = 0; a < n; ++a) {
      const auto& row = model.net.row(a, l);
      for (int k = 0; k < model.net.degree(a, l); ++k) {
        const int b = row[k].gene;
        // Looking back one entry drops repeats only if equal genes are adjacent, and the list
        // keeps the row's order, which find_listed searches by halving; both need the row
        // ascending by gene.
        if ((k > 0 && row[k - 1].gene == b) || b == a) continue;
        const WeightedNeighbour* entry = listed_entry(model.net, a, b, l);
        const double x = entry != nullptr ? entry->weight : model.net.unlisted_interaction_probability[l];
        listed[a].push_back(ListedPair{b, calc_single_weight(model, rounded[a], rounded[b], x, l)});
      }
    }
    set_lists(l, listed);
  }
}

PairWeights::PairWeights(std::span<const SpeciesTables> species) {
  if (species.size() > static_cast<std::size_t>(kSpeciesSlots)) throw std::invalid_argument("too many species");
  for (int l = 0; l < static_cast<int>(species.size()); ++l) {
    const SpeciesTables& given = species[l];
    Species& s = species_[l];
    s.classes = given.classes;
    s.class_of = given.class_of;
    const auto n = s.class_of.size();
    // Class numbers index the table directly, so sizes and ranges are checked before anything is
    // stored.
    if (given.unlisted.size() != static_cast<std::size_t>(s.classes) * static_cast<std::size_t>(s.classes) ||
        given.listed.size() != n ||
        std::any_of(s.class_of.begin(), s.class_of.end(), [&](int c) { return c < 0 || c >= s.classes; })) {
      throw std::invalid_argument("species " + std::to_string(l) + ": tables of different sizes");
    }
    s.by_class.resize(given.unlisted.size());
    for (int c = 0; c < s.classes; ++c) {
      // Transposes into the layout unlisted reads: with 3 classes, c = 0 and d = 2, entry 2 goes
      // to entry 6.
      for (int d = 0; d < s.classes; ++d) s.by_class[d * s.classes + c] = given.unlisted[c * s.classes + d];
    }
    std::vector<std::vector<ListedPair>> listed = given.listed;
    for (std::size_t a = 0; a < n; ++a) {
      // Sorting serves find_listed and also puts repeats side by side for the check below.
      std::sort(listed[a].begin(), listed[a].end(), [](const ListedPair& x, const ListedPair& y) { return x.protein < y.protein; });
      for (std::size_t k = 0; k < listed[a].size(); ++k) {
        const int b = listed[a][k].protein;
        if (b < 0 || static_cast<std::size_t>(b) >= n || b == static_cast<int>(a) ||
            (k > 0 && listed[a][k - 1].protein == b)) {
          throw std::invalid_argument("species " + std::to_string(l) + ": protein " + std::to_string(a) +
                                      " lists itself, an unknown protein or one twice");
        }
      }
    }
    set_lists(l, listed);
  }
}

// Works in two passes, since an entry's difference needs its mirror, which may sit in the list of
// a later protein.
void PairWeights::set_lists(int l, std::vector<std::vector<ListedPair>>& listed) {
  Species& s = species_[l];
  const int n = static_cast<int>(listed.size());
  s.listed_start.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int p = 0; p < n; ++p) {
    s.listed_start[p] = static_cast<int>(s.listed_with.size());
    for (const ListedPair& pair : listed[p]) {
      // The 0.0 holds the place until the second pass; find_listed needs only the protein.
      s.listed_with.push_back(Listed{pair.protein, 0.0});
      s.listed_weight.push_back(pair.weight);
    }
  }
  s.listed_start[n] = static_cast<int>(s.listed_with.size());
  // The entry of q in p's list holds weight(q, p), found in q's list, less
  // the unlisted weight of their classes.
  for (int p = 0; p < n; ++p) {
    for (int at = s.listed_start[p]; at < s.listed_start[p + 1]; ++at) {
      const int q = s.listed_with[at].protein;
      const int mirror = find_listed(s, q, p);
      // Without a mirror there is no weight(q, p) to read, so a one-sided listing is refused.
      if (mirror < 0) {
        throw std::invalid_argument("species " + std::to_string(l) + ": protein " + std::to_string(p) + " lists " +
                                    std::to_string(q) + ", which does not list it");
      }
      // With weight(q, p) = 1.5 and an unlisted weight of -0.5, the difference is 2.0: adding it
      // to the class weight gives back the pair's own, up to rounding.
      s.listed_with[at].difference = s.listed_weight[mirror] - unlisted(s.class_of[q], s.class_of[p], l);
    }
  }
}

}  // namespace pg
