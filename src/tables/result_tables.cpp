#include "tables/result_tables.h"

#include <algorithm>
#include <vector>

#include "common/networks.h"
#include "search/results.h"
#include "tables/families.h"

namespace pg {

namespace {

std::vector<ReportedComplex> reported_complexes(const InputView& in, const SolutionStore& store) {
  std::vector<ReportedComplex> complexes;
  for (int k : rank_complexes(store)) {
    ReportedComplex c;
    c.number = static_cast<int>(complexes.size()) + 1;
    c.score = store.solution_weights[k];
    const SolutionRecord& r = store.solutions[k];
    c.vertices.assign(r.begin(), r.begin() + member_count(r));
    for (int l = 0; l < in.species_count; ++l) {
      for (int v : c.vertices) c.proteins[l].push_back(in.hom.protein(v, l));
      std::sort(c.proteins[l].begin(), c.proteins[l].end());
      c.proteins[l].erase(std::unique(c.proteins[l].begin(), c.proteins[l].end()), c.proteins[l].end());
    }
    complexes.push_back(std::move(c));
  }
  return complexes;
}

// Every protein's tagged number, species after species: the set compared
// between complexes.
std::vector<int> tagged_proteins(const InputView& in, const ReportedComplex& c) {
  std::vector<int> set;
  for (int l = 0; l < in.species_count; ++l) {
    for (int p : c.proteins[l]) set.push_back(l * kMaxGenes + p);
  }
  return set;
}

Significance significance(const NullScores* null, const std::vector<ReportedComplex>& complexes) {
  Significance s;
  if (null == nullptr || complexes.empty()) return s;
  for (const ReportedComplex& c : complexes) s.p.push_back(empirical_p(*null, static_cast<int>(c.vertices.size()), c.score));
  s.q = bh_q_values(s.p);
  return s;
}

// The complexes as the selection reads them.
std::vector<SelectionComplex> selection_input(const InputView& in, const Thresholds& thresholds,
                                              const std::vector<ReportedComplex>& complexes) {
  std::vector<SelectionComplex> list;
  list.reserve(complexes.size());
  for (const ReportedComplex& c : complexes) {
    SelectionComplex s;
    s.score = c.score;
    s.threshold = thresholds.of_size(static_cast<int>(c.vertices.size()));
    for (int v : c.vertices) {
      const VertexTuple& h = in.hom.homologs[v];
      CoreMember m;
      m.vertex = v;
      for (int l = 0; l < in.species_count; ++l) {
        m.protein[l] = h.protein_index[l];
        m.name += (l == 0 ? "" : "|") + h.names[l];
      }
      s.members.push_back(std::move(m));
    }
    list.push_back(std::move(s));
  }
  return list;
}

}  // namespace

ResultTables compute_result_tables(const InputView& in, const Thresholds& thresholds, const NullScores* null,
                                   const SolutionStore& store, const TableOptions& options) {
  ResultTables tables;
  tables.complexes = reported_complexes(in, store);
  std::vector<std::vector<int>> sets;
  for (const ReportedComplex& c : tables.complexes) sets.push_back(tagged_proteins(in, c));
  tables.family = group_families(sets, options.family_jaccard);
  tables.significance = significance(null, tables.complexes);
  const ListedPair listed = [&in](int l, int a, int b) { return listed_entry(in.net, a, b, l) != nullptr; };
  tables.selected = select_cores(selection_input(in, thresholds, tables.complexes), in.species_count, listed, options.selection);
  return tables;
}

}  // namespace pg
