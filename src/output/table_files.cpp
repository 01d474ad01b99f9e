#include "output/table_files.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/networks.h"
#include "graph/alignment_graph.h"
#include "io/table_schema.h"
#include "output/output_file.h"

namespace pg {

namespace {

// The protein names of species l, sorted, joined by commas.
void put_names(std::FILE* file, const InputView& in, int l, const std::vector<int>& proteins) {
  std::vector<const std::string*> names;
  for (int p : proteins) names.push_back(&in.names.protein_names[l][p]);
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
  const VertexTuple& h = in.hom.homologs[v];
  for (int l = 0; l < in.species_count; ++l) std::fprintf(file, "%s%s", l == 0 ? "" : "|", h.names[l].c_str());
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

// "\t<p>\t<q>" of complex k, empty fields when unknown.
void put_significance(std::FILE* file, const Significance& s, std::size_t k) {
  if (!s.known()) {
    std::fputs("\t\t", file);
    return;
  }
  std::fprintf(file, "\t%.6g\t%.6g", s.p[k], s.q[k]);
}

void write_complexes(const InputView& in, const Thresholds& thresholds, const std::vector<ReportedComplex>& complexes,
                     const std::vector<int>& family, const Significance& sig, const std::string& name) {
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::complexes_table_columns(in.species_count));
  for (std::size_t k = 0; k < complexes.size(); ++k) {
    const ReportedComplex& c = complexes[k];
    const int size = static_cast<int>(c.vertices.size());
    std::fprintf(f, "%d\t%f\t%f\t%d", c.number, c.score, thresholds.of_size(size), size);
    for (int l = 0; l < in.species_count; ++l) {
      std::fprintf(f, "\t%d\t%d\t", static_cast<int>(c.proteins[l].size()), listed_pairs(in, l, c.proteins[l]));
      put_names(f, in, l, c.proteins[l]);
    }
    std::fprintf(f, "\t%d", family[k] + 1);
    put_significance(f, sig, k);
    std::fputs("\n", f);
  }
  out.close();
}

void write_selected(const InputView& in, const Thresholds& thresholds, const std::vector<ReportedComplex>& complexes,
                    const std::vector<int>& family, const Significance& sig, const std::vector<SelectedCore>& selected,
                    const std::string& name) {
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::selected_table_columns(in.species_count));
  for (std::size_t rank = 0; rank < selected.size(); ++rank) {
    const SelectedCore& s = selected[rank];
    const ReportedComplex& c = complexes[s.complex];
    std::fprintf(f, "%zu\t%d\t%f\t%f", rank + 1, c.number, c.score,
                 thresholds.of_size(static_cast<int>(c.vertices.size())));
    put_significance(f, sig, s.complex);
    std::fprintf(f, "\t%zu\t%.6g\t", s.core.members.size(), s.core.density);
    for (std::size_t k = 0; k < s.core.members.size(); ++k) {
      std::fprintf(f, "%s%s", k == 0 ? "" : ",", s.core.members[k].name.c_str());
    }
    for (int l = 0; l < in.species_count; ++l) {
      const std::vector<int>& proteins = s.core.proteins[l];
      std::fprintf(f, "\t%zu\t%d\t", proteins.size(), s.core.interactions[l]);
      put_names(f, in, l, proteins);
    }
    std::fprintf(f, "\t%d\n", family[s.complex] + 1);
  }
  out.close();
}

void write_families(const InputView& in, const std::vector<ReportedComplex>& complexes, const std::vector<int>& family,
                    const std::string& name) {
  const int families = complexes.empty() ? 0 : *std::max_element(family.begin(), family.end()) + 1;
  std::vector<std::vector<int>> members(static_cast<std::size_t>(families));
  for (std::size_t k = 0; k < complexes.size(); ++k) members[family[k]].push_back(static_cast<int>(k));

  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::families_table_columns(in.species_count));
  for (int fam = 0; fam < families; ++fam) {
    const std::vector<int>& group = members[fam];
    const ReportedComplex& founder = complexes[group[0]];
    std::vector<int> numbers;
    for (int k : group) numbers.push_back(complexes[k].number);
    std::fprintf(f, "%d\t%d\t%f\t%d\t", fam + 1, founder.number, founder.score, static_cast<int>(group.size()));
    put_numbers(f, numbers);
    for (int l = 0; l < in.species_count; ++l) {
      std::vector<int> core = founder.proteins[l];
      std::vector<int> all;
      for (int k : group) {
        const std::vector<int>& p = complexes[k].proteins[l];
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

void write_nodes(const InputView& in, const std::vector<ReportedComplex>& complexes, const SpeciesLabels& labels,
                 const std::string& name) {
  std::vector<std::vector<int>> numbers(static_cast<std::size_t>(in.hom.vertex_count));
  for (const ReportedComplex& c : complexes) {
    for (int v : c.vertices) numbers[v].push_back(c.number);
  }
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::nodes_table_columns(in.species_count));
  for (int v = 0; v < in.hom.vertex_count; ++v) {
    const std::vector<int>& list = numbers[v];
    if (list.empty()) continue;
    put_vertex(f, in, v);
    for (int l = 0; l < in.species_count; ++l) std::fprintf(f, "\t%s", in.hom.homologs[v].names[l].c_str());
    std::fputs("\t", f);
    put_numbers(f, list);
    // Complexes are numbered by descending score: the first is the best.
    std::fprintf(f, "\t%d\t%f", list[0], complexes[list[0] - 1].score);
    for (int l = 0; l < in.species_count; ++l) {
      const io::ProteinLabel* label =
          labels[l].find(in.hom.homologs[v].names[l]);
      std::fputs("\t", f);
      if (label != nullptr) std::fwrite(label->symbol.data(), 1, label->symbol.size(), f);
      std::fputs("\t", f);
      if (label != nullptr) std::fwrite(label->description.data(), 1, label->description.size(), f);
    }
    std::fputs("\n", f);
  }
  out.close();
}

void write_complex_edges(const InputView& in, const std::vector<ReportedComplex>& complexes, const std::string& name) {
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::complex_edges_table_columns(in.species_count));
  for (const ReportedComplex& c : complexes) {
    for (std::size_t x = 0; x < c.vertices.size(); ++x) {
      for (std::size_t y = x + 1; y < c.vertices.size(); ++y) {
        const int u = c.vertices[x];
        const int v = c.vertices[y];
        if (!is_interaction(in, u, v)) continue;  // the graph file lists only these pairs
        put_vertex(f, in, u);
        std::fputs("\t", f);
        put_vertex(f, in, v);
        std::fprintf(f, "\t%d", c.number);
        for (int l = 0; l < in.species_count; ++l) {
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

void write_result_tables(const InputView& in, const Thresholds& thresholds, const ResultTables& tables,
                         const std::string& prefix, const SpeciesLabels& labels) {
  write_complexes(in, thresholds, tables.complexes, tables.family, tables.significance, io::kComplexesTable.file(prefix));
  write_families(in, tables.complexes, tables.family, io::kFamiliesTable.file(prefix));
  write_nodes(in, tables.complexes, labels, io::kNodesTable.file(prefix));
  write_complex_edges(in, tables.complexes, io::kComplexEdgesTable.file(prefix));
  write_selected(in, thresholds, tables.complexes, tables.family, tables.significance, tables.selected,
                 io::kSelectedTable.file(prefix));
}

}  // namespace pg
