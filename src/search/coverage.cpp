/*
 * Measures how much of the input the significant records cover: the proteins in them, the listed
 * interactions with both ends in one record, and the vertex pairs that interact in every species.
 * Proteins are counted by marking. The other two counts ask a per-species index from protein to
 * records for the holders of one protein, and test only those for the rest.
 */
#include "search/coverage.h"

#include <algorithm>
#include <vector>

#include "common/key_index.h"

namespace pg {

namespace {

// Compares proteins, not vertices, so any member vertex that carries p in species l will do.
bool holds_protein(const InputView& in, const SolutionRecord& r, int p, int l) {
  for (int m = 0; m < member_count(r); ++m) {
    if (in.hom.protein(r[m], l) == p) return true;
  }
  return false;
}

// The significant records of one species by protein: for every protein, the
// records that hold it, in store order.
class RecordsByProtein {
 public:
  // The index items are positions in significant, not record numbers; any_of translates them back.
  RecordsByProtein(const InputView& in, const SolutionStore& store, const std::vector<int>& significant, int l)
      : significant_(significant) {
    std::vector<int> distinct;
    index_ = KeyIndex(in.names.protein_counts[l], static_cast<int>(significant.size()), [&](int item, auto emit) {
      const SolutionRecord& r = store.solutions[significant[static_cast<std::size_t>(item)]];
      distinct.clear();
      for (int m = 0; m < member_count(r); ++m) distinct.push_back(in.hom.protein(r[m], l));
      std::sort(distinct.begin(), distinct.end());
      // Two vertices of a record can share a protein. Without this the record would be listed
      // twice under it, and count() would no longer be a number of records.
      distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
      for (int p : distinct) emit(p);
    });
  }
  std::size_t count(int p) const { return index_.of(p).size(); }
  // Calls visit(record) for the records holding p until it returns true;
  // returns whether one did.
  template <class Visit>
  bool any_of(int p, Visit&& visit) const {
    for (int item : index_.of(p)) {
      if (visit(significant_[item])) return true;
    }
    return false;
  }

 private:
  // A reference, so the caller's vector must outlive this object and stay unchanged.
  const std::vector<int>& significant_;
  KeyIndex index_;
};

}  // namespace

Coverage complex_coverage(const InputView& in, const SolutionStore& store) {
  Coverage coverage;
  const int species_count = in.species_count;
  std::vector<int> significant;
  for (int k = 0; k < store.solution_count; ++k) {
    if (store.is_significant(k)) significant.push_back(k);
  }
  auto record = [&](int k) -> const SolutionRecord& { return store.solutions[k]; };

  for (int l = 0; l < species_count; ++l) {
    std::vector<char> marked(static_cast<std::size_t>(in.names.protein_counts[l]), 0);
    for (int k : significant) {
      const SolutionRecord& r = record(k);
      for (int m = 0; m < member_count(r); ++m) marked[in.hom.protein(r[m], l)] = 1;
    }
    coverage.proteins[l] = static_cast<int>(std::count(marked.begin(), marked.end(), 1));
  }

  std::vector<RecordsByProtein> index;
  for (int l = 0; l < species_count; ++l) index.emplace_back(in, store, significant, l);

  for (int l = 0; l < species_count; ++l) {
    const RecordsByProtein& by_protein = index[l];
    int covered = 0;
    for (const ListedInteraction& rec : in.net.interactions[l]) {
      // Whether some record holds both proteins: look among the holders of
      // the protein held by fewer records.
      const int from = by_protein.count(rec.gene1) <= by_protein.count(rec.gene2) ? rec.gene1 : rec.gene2;
      const int other = from == rec.gene1 ? rec.gene2 : rec.gene1;
      // An interaction counts once, however many records hold it.
      covered += by_protein.any_of(from, [&](int k) { return holds_protein(in, record(k), other, l); }) ? 1 : 0;
    }
    coverage.interactions[l] = covered;
  }

  // All-one edges: pairs of vertices whose proteins differ and interact in
  // every species. The species-0 rows give every candidate partner.
  const int vertex_count = in.hom.vertex_count;
  // Groups the vertices by their species-0 protein, to get from an interacting protein to its
  // vertices.
  const KeyIndex vertices_by_protein(in.names.protein_counts[0], vertex_count, [&](int v, auto emit) { emit(in.hom.protein(v, 0)); });
  int total = 0;
  int covered = 0;
  std::vector<int> partners;
  for (int i = 0; i < vertex_count; ++i) {
    const int a = in.hom.protein(i, 0);
    const auto& row = in.net.row(a, 0);
    partners.clear();
    for (int k = 0; k < in.net.degree(a, 0); ++k) {
      const int q = row[k].gene;
      // The two proteins must differ, so a protein's interaction with itself gives no pair.
      if (q == a) continue;
      const auto group = vertices_by_protein.of(q);
      // Takes only vertices after i, so each pair is met once: for i = 5 the group 2, 5, 9 adds
      // just 9. This relies on the groups being in ascending order.
      partners.insert(partners.end(), std::upper_bound(group.begin(), group.end(), i), group.end());
    }
    std::sort(partners.begin(), partners.end());
    // A vertex is in one group only, so repeats arise when a row names the same gene twice; they
    // would inflate both counts.
    partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
    for (int j : partners) {
      bool all_one = true;
      // Starts at 1 because the partners already interact with i in species 0. With one species,
      // every partner qualifies.
      for (int l = 1; l < species_count && all_one; ++l) {
        const int pi = in.hom.protein(i, l);
        const int pj = in.hom.protein(j, l);
        all_one = pi != pj && listed_entry(in.net, pi, pj, l) != nullptr;
      }
      if (!all_one) continue;
      ++total;
      const RecordsByProtein& first = index[0];
      const int b = in.hom.protein(j, 0);
      const bool found = first.any_of(first.count(a) <= first.count(b) ? a : b, [&](int k) {
        for (int l = 0; l < species_count; ++l) {
          // One record must hold the proteins of both vertices in every species, though it may
          // hold them through vertices other than i and j.
          if (!holds_protein(in, record(k), in.hom.protein(i, l), l) ||
              !holds_protein(in, record(k), in.hom.protein(j, l), l)) {
            return false;
          }
        }
        return true;
      });
      covered += found ? 1 : 0;
    }
  }
  coverage.all_one_edges = total;
  coverage.all_one_covered = covered;
  return coverage;
}

}  // namespace pg
