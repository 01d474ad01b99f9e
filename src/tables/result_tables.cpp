#include "tables/result_tables.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/networks.h"
#include "common/output_file.h"
#include "graph/alignment_graph.h"
#include "io/table_schema.h"
#include "search/results.h"
#include "select/selection.h"
#include "tables/families.h"

namespace pg {

namespace {

// A reported complex: its number, score and members, and its distinct
// proteins per species.
struct Reported {
  int number = 0;
  double score = 0.0;
  std::vector<int> vertices;
  std::vector<int> proteins[kSpeciesSlots];  // ascending protein index
};

std::vector<Reported> reported_complexes(const InputView& in, const SolutionStore& store) {
  std::vector<Reported> complexes;
  for (int k : rank_complexes(store)) {
    Reported c;
    c.number = static_cast<int>(complexes.size()) + 1;
    c.score = store.c_weights[static_cast<std::size_t>(k)];
    const SolutionRecord& r = store.c_sols[static_cast<std::size_t>(k)];
    c.vertices.assign(r.begin(), r.begin() + sol_count(r));
    for (int l = 0; l < in.ks; ++l) {
      for (int v : c.vertices) c.proteins[l].push_back(in.hom.protein(v, l));
      std::sort(c.proteins[l].begin(), c.proteins[l].end());
      c.proteins[l].erase(std::unique(c.proteins[l].begin(), c.proteins[l].end()), c.proteins[l].end());
    }
    complexes.push_back(std::move(c));
  }
  return complexes;
}

// The protein names of species l, sorted, joined by commas.
void put_names(std::FILE* file, const InputView& in, int l, const std::vector<int>& proteins) {
  std::vector<const std::string*> names;
  for (int p : proteins) names.push_back(&in.names.geneNames[l][static_cast<std::size_t>(p)]);
  std::sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
  for (std::size_t k = 0; k < names.size(); ++k) std::fprintf(file, "%s%s", k == 0 ? "" : ",", names[k]->c_str());
}

// The header line of a table.
void put_header(std::FILE* file, const std::vector<std::string>& columns) {
  std::fprintf(file, "%s\n", io::header_line(columns).c_str());
}

void put_numbers(std::FILE* file, const std::vector<int>& numbers) {
  for (std::size_t k = 0; k < numbers.size(); ++k) std::fprintf(file, "%s%d", k == 0 ? "" : ",", numbers[k]);
}

// The vertex as the graph file names it: its proteins joined by '|'.
void put_vertex(std::FILE* file, const InputView& in, int v) {
  const hom_s& h = in.hom.homologs[static_cast<std::size_t>(v)];
  for (int l = 0; l < in.ks; ++l) std::fprintf(file, "%s%s", l == 0 ? "" : "|", h.names[l].c_str());
}

// Distinct pairs of the proteins that the species' file lists.
int listed_pairs(const InputView& in, int l, const std::vector<int>& proteins) {
  int count = 0;
  for (std::size_t x = 0; x < proteins.size(); ++x) {
    for (std::size_t y = x + 1; y < proteins.size(); ++y) {
      count += listed_entry(in.net, proteins[x], proteins[y], l) != nullptr ? 1 : 0;
    }
  }
  return count;
}

// Every protein's tagged number, species after species: the set compared
// between complexes.
std::vector<int> tagged_proteins(const InputView& in, const Reported& c) {
  std::vector<int> set;
  for (int l = 0; l < in.ks; ++l) {
    for (int p : c.proteins[l]) set.push_back(l * kMaxGenes + p);
  }
  return set;
}

// The p-value and q-value of every complex, when the run has a null
// distribution.
struct Significance {
  std::vector<double> p;
  std::vector<double> q;
  bool known() const { return !p.empty(); }
};

Significance significance(const NullScores* null, const std::vector<Reported>& complexes) {
  Significance s;
  if (null == nullptr || complexes.empty()) return s;
  for (const Reported& c : complexes) s.p.push_back(empirical_p(*null, static_cast<int>(c.vertices.size()), c.score));
  s.q = bh_q_values(s.p);
  return s;
}

// "\t<p>\t<q>" of complex k, empty fields when unknown.
void put_significance(std::FILE* file, const Significance& s, std::size_t k) {
  if (!s.known()) {
    std::fputs("\t\t", file);
    return;
  }
  std::fprintf(file, "\t%.6g\t%.6g", s.p[k], s.q[k]);
}

void write_complexes(const InputView& in, const Thresholds& thresholds, const std::vector<Reported>& complexes,
                     const std::vector<int>& family, const Significance& sig, const std::string& name) {
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::complexes_table_columns(in.ks));
  for (std::size_t k = 0; k < complexes.size(); ++k) {
    const Reported& c = complexes[k];
    const int size = static_cast<int>(c.vertices.size());
    std::fprintf(f, "%d\t%f\t%f\t%d", c.number, c.score, thresholds.of_size(size), size);
    for (int l = 0; l < in.ks; ++l) {
      std::fprintf(f, "\t%d\t%d\t", static_cast<int>(c.proteins[l].size()), listed_pairs(in, l, c.proteins[l]));
      put_names(f, in, l, c.proteins[l]);
    }
    std::fprintf(f, "\t%d", family[k] + 1);
    put_significance(f, sig, k);
    std::fputs("\n", f);
  }
  out.close();
}

// The complexes as the selection reads them.
std::vector<SelectionComplex> selection_input(const InputView& in, const Thresholds& thresholds,
                                              const std::vector<Reported>& complexes) {
  std::vector<SelectionComplex> list;
  list.reserve(complexes.size());
  for (const Reported& c : complexes) {
    SelectionComplex s;
    s.score = c.score;
    s.threshold = thresholds.of_size(static_cast<int>(c.vertices.size()));
    for (int v : c.vertices) {
      const hom_s& h = in.hom.homologs[static_cast<std::size_t>(v)];
      CoreMember m;
      m.vertex = v;
      for (int l = 0; l < in.ks; ++l) {
        m.protein[static_cast<std::size_t>(l)] = h.ind[l];
        m.name += (l == 0 ? "" : "|") + h.names[l];
      }
      s.members.push_back(std::move(m));
    }
    list.push_back(std::move(s));
  }
  return list;
}

void write_selected(const InputView& in, const Thresholds& thresholds, const std::vector<Reported>& complexes,
                    const std::vector<int>& family, const Significance& sig, const std::vector<SelectedCore>& selected,
                    const std::string& name) {
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::selected_table_columns(in.ks));
  for (std::size_t rank = 0; rank < selected.size(); ++rank) {
    const SelectedCore& s = selected[rank];
    const Reported& c = complexes[s.complex];
    std::fprintf(f, "%zu\t%d\t%f\t%f", rank + 1, c.number, c.score,
                 thresholds.of_size(static_cast<int>(c.vertices.size())));
    put_significance(f, sig, s.complex);
    std::fprintf(f, "\t%zu\t%.6g\t", s.core.members.size(), s.core.density);
    for (std::size_t k = 0; k < s.core.members.size(); ++k) {
      std::fprintf(f, "%s%s", k == 0 ? "" : ",", s.core.members[k].name.c_str());
    }
    for (int l = 0; l < in.ks; ++l) {
      const std::vector<int>& proteins = s.core.proteins[static_cast<std::size_t>(l)];
      std::fprintf(f, "\t%zu\t%d\t", proteins.size(), s.core.interactions[static_cast<std::size_t>(l)]);
      put_names(f, in, l, proteins);
    }
    std::fprintf(f, "\t%d\n", family[s.complex] + 1);
  }
  out.close();
}

void write_families(const InputView& in, const std::vector<Reported>& complexes, const std::vector<int>& family,
                    const std::string& name) {
  const int families = complexes.empty() ? 0 : *std::max_element(family.begin(), family.end()) + 1;
  std::vector<std::vector<int>> members(static_cast<std::size_t>(families));
  for (std::size_t k = 0; k < complexes.size(); ++k) members[static_cast<std::size_t>(family[k])].push_back(static_cast<int>(k));

  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::families_table_columns(in.ks));
  for (int fam = 0; fam < families; ++fam) {
    const std::vector<int>& group = members[static_cast<std::size_t>(fam)];
    const Reported& founder = complexes[static_cast<std::size_t>(group[0])];
    std::vector<int> numbers;
    for (int k : group) numbers.push_back(complexes[static_cast<std::size_t>(k)].number);
    std::fprintf(f, "%d\t%d\t%f\t%d\t", fam + 1, founder.number, founder.score, static_cast<int>(group.size()));
    put_numbers(f, numbers);
    for (int l = 0; l < in.ks; ++l) {
      std::vector<int> core = founder.proteins[l];
      std::vector<int> all;
      for (int k : group) {
        const std::vector<int>& p = complexes[static_cast<std::size_t>(k)].proteins[l];
        std::vector<int> kept;
        std::set_intersection(core.begin(), core.end(), p.begin(), p.end(), std::back_inserter(kept));
        core.swap(kept);
        all.insert(all.end(), p.begin(), p.end());
      }
      std::sort(all.begin(), all.end());
      all.erase(std::unique(all.begin(), all.end()), all.end());
      std::fputs("\t", f);
      put_names(f, in, l, founder.proteins[l]);
      std::fputs("\t", f);
      put_names(f, in, l, core);
      std::fputs("\t", f);
      put_names(f, in, l, all);
    }
    std::fputs("\n", f);
  }
  out.close();
}

void write_nodes(const InputView& in, const std::vector<Reported>& complexes, const SpeciesLabels& labels,
                 const std::string& name) {
  std::vector<std::vector<int>> numbers(static_cast<std::size_t>(in.hom.h_num));
  for (const Reported& c : complexes) {
    for (int v : c.vertices) numbers[static_cast<std::size_t>(v)].push_back(c.number);
  }
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::nodes_table_columns(in.ks));
  for (int v = 0; v < in.hom.h_num; ++v) {
    const std::vector<int>& list = numbers[static_cast<std::size_t>(v)];
    if (list.empty()) continue;
    put_vertex(f, in, v);
    for (int l = 0; l < in.ks; ++l) std::fprintf(f, "\t%s", in.hom.homologs[static_cast<std::size_t>(v)].names[l].c_str());
    std::fputs("\t", f);
    put_numbers(f, list);
    // Complexes are numbered by descending score: the first is the best.
    std::fprintf(f, "\t%d\t%f", list[0], complexes[static_cast<std::size_t>(list[0] - 1)].score);
    for (int l = 0; l < in.ks; ++l) {
      const io::ProteinLabel* label =
          labels[static_cast<std::size_t>(l)].find(in.hom.homologs[static_cast<std::size_t>(v)].names[l]);
      std::fputs("\t", f);
      if (label != nullptr) std::fwrite(label->symbol.data(), 1, label->symbol.size(), f);
      std::fputs("\t", f);
      if (label != nullptr) std::fwrite(label->description.data(), 1, label->description.size(), f);
    }
    std::fputs("\n", f);
  }
  out.close();
}

void write_complex_edges(const InputView& in, const std::vector<Reported>& complexes, const std::string& name) {
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::complex_edges_table_columns(in.ks));
  for (const Reported& c : complexes) {
    for (std::size_t x = 0; x < c.vertices.size(); ++x) {
      for (std::size_t y = x + 1; y < c.vertices.size(); ++y) {
        const int u = c.vertices[x];
        const int v = c.vertices[y];
        if (!is_interaction(in, u, v)) continue;  // the graph file lists only these pairs
        put_vertex(f, in, u);
        std::fputs("\t", f);
        put_vertex(f, in, v);
        std::fprintf(f, "\t%d", c.number);
        for (int l = 0; l < in.ks; ++l) {
          double probability = 0.0;
          const int code = pair_distance(in, u, v, l, &probability);
          const std::string_view relation = io::kRelationWords[code];
          std::fprintf(f, "\t%.*s\t", static_cast<int>(relation.size()), relation.data());
          if (code == kDirect) std::fprintf(f, "%.7g", probability);
        }
        std::fputs("\n", f);
      }
    }
  }
  out.close();
}

}  // namespace

void write_result_tables(const InputView& in, const Thresholds& thresholds, const NullScores* null,
                         const SolutionStore& store, const std::string& prefix, const TableOptions& options,
                         const SpeciesLabels& labels) {
  const std::vector<Reported> complexes = reported_complexes(in, store);
  std::vector<std::vector<int>> sets;
  for (const Reported& c : complexes) sets.push_back(tagged_proteins(in, c));
  const std::vector<int> family = group_families(sets, options.family_jaccard);
  const Significance sig = significance(null, complexes);
  const ListedPair listed = [&in](int l, int a, int b) { return listed_entry(in.net, a, b, l) != nullptr; };
  const std::vector<SelectedCore> selected =
      select_cores(selection_input(in, thresholds, complexes), in.ks, listed, options.selection);
  write_complexes(in, thresholds, complexes, family, sig, io::kComplexesTable.file(prefix));
  write_families(in, complexes, family, io::kFamiliesTable.file(prefix));
  write_nodes(in, complexes, labels, io::kNodesTable.file(prefix));
  write_complex_edges(in, complexes, io::kComplexEdgesTable.file(prefix));
  write_selected(in, thresholds, complexes, family, sig, selected, io::kSelectedTable.file(prefix));
}

}  // namespace pg
