#include "tables/result_tables.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "common/networks.h"
#include "graph/alignment_graph.h"
#include "search/results.h"
#include "tables/families.h"

namespace pg {

namespace {

// Distinct pairs of the proteins that the species' network lists.
int listed_pairs(const InputView& in, int l, const std::vector<int>& proteins) {
  int count = 0;
  for (std::size_t x = 0; x < proteins.size(); ++x) {
    for (std::size_t y = x + 1; y < proteins.size(); ++y) {
      count += listed_entry(in.net, proteins[x], proteins[y], l) != nullptr ? 1 : 0;
    }
  }
  return count;
}

std::vector<ReportedComplex> reported_complexes(const InputView& in, const Thresholds& thresholds,
                                                const SolutionStore& store) {
  std::vector<ReportedComplex> complexes;
  for (int k : rank_complexes(store)) {
    ReportedComplex c;
    c.number = static_cast<int>(complexes.size()) + 1;
    c.score = store.solution_weights[k];
    const SolutionRecord& r = store.solutions[k];
    c.vertices.assign(r.begin(), r.begin() + member_count(r));
    c.threshold = thresholds.of_size(static_cast<int>(c.vertices.size()));
    for (int l = 0; l < in.species_count; ++l) {
      for (int v : c.vertices) c.proteins[l].push_back(in.hom.protein(v, l));
      std::sort(c.proteins[l].begin(), c.proteins[l].end());
      c.proteins[l].erase(std::unique(c.proteins[l].begin(), c.proteins[l].end()), c.proteins[l].end());
      c.listed_pairs[l] = listed_pairs(in, l, c.proteins[l]);
    }
    complexes.push_back(std::move(c));
  }
  return complexes;
}

// The members of every family and the proteins they all hold, or any holds.
std::vector<ComplexFamily> complex_families(int species_count, const std::vector<ReportedComplex>& complexes,
                                            const std::vector<int>& family) {
  const int family_count = complexes.empty() ? 0 : *std::max_element(family.begin(), family.end()) + 1;
  std::vector<ComplexFamily> families(family_count);
  for (std::size_t k = 0; k < complexes.size(); ++k) families[family[k]].members.push_back(static_cast<int>(k));
  for (ComplexFamily& f : families) {
    for (int l = 0; l < species_count; ++l) {
      std::vector<int> core = complexes[f.members[0]].proteins[l];
      std::vector<int> all;
      for (int k : f.members) {
        const std::vector<int>& p = complexes[k].proteins[l];
        std::vector<int> kept;
        std::set_intersection(core.begin(), core.end(), p.begin(), p.end(), std::back_inserter(kept));
        core.swap(kept);
        all.insert(all.end(), p.begin(), p.end());
      }
      std::sort(all.begin(), all.end());
      all.erase(std::unique(all.begin(), all.end()), all.end());
      f.core_proteins[l] = std::move(core);
      f.union_proteins[l] = std::move(all);
    }
  }
  return families;
}

// The complexes of every vertex in one.
std::vector<VertexComplexes> vertex_complexes(int vertex_count, const std::vector<ReportedComplex>& complexes) {
  std::vector<std::vector<int>> numbers(vertex_count);
  for (const ReportedComplex& c : complexes) {
    for (int v : c.vertices) numbers[v].push_back(c.number);
  }
  std::vector<VertexComplexes> rows;
  for (int v = 0; v < vertex_count; ++v) {
    if (!numbers[v].empty()) rows.push_back({v, std::move(numbers[v])});
  }
  return rows;
}

// The listed pairs inside every complex, with their relations.
std::vector<ComplexPair> complex_pairs(const InputView& in, const std::vector<ReportedComplex>& complexes) {
  std::vector<ComplexPair> pairs;
  for (const ReportedComplex& c : complexes) {
    for (std::size_t x = 0; x < c.vertices.size(); ++x) {
      for (std::size_t y = x + 1; y < c.vertices.size(); ++y) {
        const int u = c.vertices[x];
        const int v = c.vertices[y];
        if (!is_interaction(in, u, v)) continue;  // the graph file lists only these pairs
        ComplexPair pair;
        pair.complex_number = c.number;
        pair.source = u;
        pair.target = v;
        for (int l = 0; l < in.species_count; ++l) {
          double probability = 0.0;
          pair.relation[l] = pair_distance(in, u, v, l, &probability);
          if (pair.relation[l] == kDirect) pair.confidence[l] = probability;
        }
        pairs.push_back(pair);
      }
    }
  }
  return pairs;
}

// Every protein's tagged number, species after species: the set compared
// between complexes.
std::vector<int> tagged_proteins(const InputView& in, const ReportedComplex& c) {
  std::vector<int> set;
  for (int l = 0; l < in.species_count; ++l) {
    for (int p : c.proteins[l]) set.push_back(l * kMaxProteinsPerSpecies + p);
  }
  return set;
}

Significance significance(const NullScores* null, const std::vector<ReportedComplex>& complexes) {
  Significance s;
  if (null == nullptr || complexes.empty()) return s;
  for (const ReportedComplex& c : complexes) {
    const int size = static_cast<int>(c.vertices.size());
    s.p.push_back(tail_p(*null, size, c.score));
    s.p_empirical.push_back(empirical_p(*null, size, c.score));
  }
  s.q = bh_q_values(s.p, null->tests_per_pass);
  return s;
}

// The complexes as the selection reads them.
std::vector<SelectionComplex> selection_input(const InputView& in, const std::vector<ReportedComplex>& complexes) {
  std::vector<SelectionComplex> list;
  list.reserve(complexes.size());
  for (const ReportedComplex& c : complexes) {
    SelectionComplex s;
    s.score = c.score;
    s.threshold = c.threshold;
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
  tables.complexes = reported_complexes(in, thresholds, store);
  std::vector<std::vector<int>> sets;
  for (const ReportedComplex& c : tables.complexes) sets.push_back(tagged_proteins(in, c));
  tables.family = group_families(sets, options.family_jaccard);
  tables.families = complex_families(in.species_count, tables.complexes, tables.family);
  tables.vertices = vertex_complexes(in.hom.vertex_count, tables.complexes);
  tables.pairs = complex_pairs(in, tables.complexes);
  tables.significance = significance(null, tables.complexes);
  const ListedPair listed = [&in](int l, int a, int b) { return listed_entry(in.net, a, b, l) != nullptr; };
  tables.selected = select_cores(selection_input(in, tables.complexes), in.species_count, listed, options.selection);
  return tables;
}

}  // namespace pg
