#include "output/table_files.h"

#include <algorithm>
#include <cstdio>
#include <vector>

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

// The symbols of the proteins of species l, in put_names' order: each
// protein's label symbol, or its name where it has none.
void put_symbols(std::FILE* file, const InputView& in, const io::Labels& labels, int l,
                 const std::vector<int>& proteins) {
  std::vector<const std::string*> names;
  for (int p : proteins) names.push_back(&in.names.protein_names[l][p]);
  std::sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
  for (std::size_t k = 0; k < names.size(); ++k) {
    const io::ProteinLabel* label = labels.find(*names[k]);
    const std::string& symbol = label != nullptr ? label->symbol : *names[k];
    if (k > 0) std::fputc(',', file);
    std::fwrite(symbol.data(), 1, symbol.size(), file);
  }
}

// Whether the run was given a label file for one of its species: the tables
// of complexes then carry the symbol columns.
bool labelled(const InputView& in, const SpeciesLabels& labels) {
  for (int l = 0; l < in.species_count; ++l) {
    if (!labels[l].name.empty()) return true;
  }
  return false;
}

// "\t<symbols of species 0>[\t<symbols of species 1>]" when the run is
// labelled, nothing otherwise.
void put_symbol_columns(std::FILE* file, const InputView& in, const SpeciesLabels& labels,
                        const std::vector<int>* proteins) {
  if (!labelled(in, labels)) return;
  for (int l = 0; l < in.species_count; ++l) {
    std::fputc('\t', file);
    put_symbols(file, in, labels[l], l, proteins[l]);
  }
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

// "\t<p>\t<q>" of complex k, empty fields when unknown.
void put_significance(std::FILE* file, const Significance& s, std::size_t k) {
  if (!s.known()) {
    std::fputs("\t\t", file);
    return;
  }
  std::fprintf(file, "\t%.6g\t%.6g", s.p[k], s.q[k]);
}

// "\t<empirical p>" of complex k, an empty field when unknown.
void put_empirical_p(std::FILE* file, const Significance& s, std::size_t k) {
  if (!s.known()) {
    std::fputs("\t", file);
    return;
  }
  std::fprintf(file, "\t%.6g", s.p_empirical[k]);
}

void write_complexes(const InputView& in, const ResultTables& tables, const SpeciesLabels& labels,
                     const std::string& name) {
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::complexes_table_columns(in.species_count, labelled(in, labels)));
  for (std::size_t k = 0; k < tables.complexes.size(); ++k) {
    const ReportedComplex& c = tables.complexes[k];
    std::fprintf(f, "%d\t%f\t%f\t%d", c.number, c.score, c.threshold, static_cast<int>(c.vertices.size()));
    for (int l = 0; l < in.species_count; ++l) {
      std::fprintf(f, "\t%d\t%d\t", static_cast<int>(c.proteins[l].size()), c.listed_pairs[l]);
      put_names(f, in, l, c.proteins[l]);
    }
    std::fprintf(f, "\t%d", tables.family[k] + 1);
    put_significance(f, tables.significance, k);
    put_empirical_p(f, tables.significance, k);
    put_symbol_columns(f, in, labels, c.proteins);
    std::fputs("\n", f);
  }
  out.close();
}

void write_selected(const InputView& in, const ResultTables& tables, const SpeciesLabels& labels,
                    const std::string& name) {
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::selected_table_columns(in.species_count, labelled(in, labels)));
  for (std::size_t rank = 0; rank < tables.selected.size(); ++rank) {
    const SelectedCore& s = tables.selected[rank];
    const ReportedComplex& c = tables.complexes[s.complex];
    std::fprintf(f, "%zu\t%d\t%f\t%f", rank + 1, c.number, c.score, c.threshold);
    put_significance(f, tables.significance, s.complex);
    std::fprintf(f, "\t%zu\t%.6g\t", s.core.members.size(), s.core.density);
    for (std::size_t k = 0; k < s.core.members.size(); ++k) {
      std::fprintf(f, "%s%s", k == 0 ? "" : ",", s.core.members[k].name.c_str());
    }
    for (int l = 0; l < in.species_count; ++l) {
      const std::vector<int>& proteins = s.core.proteins[l];
      std::fprintf(f, "\t%zu\t%d\t", proteins.size(), s.core.interactions[l]);
      put_names(f, in, l, proteins);
    }
    std::fprintf(f, "\t%d", tables.family[s.complex] + 1);
    put_empirical_p(f, tables.significance, s.complex);
    put_symbol_columns(f, in, labels, s.core.proteins.data());
    std::fputs("\n", f);
  }
  out.close();
}

void write_families(const InputView& in, const ResultTables& tables, const std::string& name) {
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::families_table_columns(in.species_count));
  for (std::size_t number = 1; number <= tables.families.size(); ++number) {
    const ComplexFamily& family = tables.families[number - 1];
    const ReportedComplex& founder = tables.complexes[family.members[0]];
    std::fprintf(f, "%zu\t%d\t%f\t%zu\t", number, founder.number, founder.score, family.members.size());
    for (std::size_t k = 0; k < family.members.size(); ++k) {
      std::fprintf(f, "%s%d", k == 0 ? "" : ",", tables.complexes[family.members[k]].number);
    }
    for (int l = 0; l < in.species_count; ++l) {
      std::fputs("\t", f);
      put_names(f, in, l, founder.proteins[l]);
      std::fputs("\t", f);
      put_names(f, in, l, family.core_proteins[l]);
      std::fputs("\t", f);
      put_names(f, in, l, family.union_proteins[l]);
    }
    std::fputs("\n", f);
  }
  out.close();
}

void write_nodes(const InputView& in, const ResultTables& tables, const SpeciesLabels& labels,
                 const std::string& name) {
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::nodes_table_columns(in.species_count));
  for (const VertexComplexes& row : tables.vertices) {
    const VertexTuple& vertex = in.hom.homologs[row.vertex];
    put_vertex(f, in, row.vertex);
    for (int l = 0; l < in.species_count; ++l) std::fprintf(f, "\t%s", vertex.names[l].c_str());
    std::fputs("\t", f);
    put_numbers(f, row.complex_numbers);
    // Complexes are numbered by descending score: the first is the best.
    const int best = row.complex_numbers[0];
    std::fprintf(f, "\t%d\t%f", best, tables.complexes[best - 1].score);
    for (int l = 0; l < in.species_count; ++l) {
      const io::ProteinLabel* label = labels[l].find(vertex.names[l]);
      std::fputs("\t", f);
      if (label != nullptr) std::fwrite(label->symbol.data(), 1, label->symbol.size(), f);
      std::fputs("\t", f);
      if (label != nullptr) std::fwrite(label->description.data(), 1, label->description.size(), f);
    }
    std::fputs("\n", f);
  }
  out.close();
}

void write_complex_edges(const InputView& in, const ResultTables& tables, const std::string& name) {
  OutputFile out(name);
  std::FILE* f = out.get();
  put_header(f, io::complex_edges_table_columns(in.species_count));
  for (const ComplexPair& pair : tables.pairs) {
    put_vertex(f, in, pair.source);
    std::fputs("\t", f);
    put_vertex(f, in, pair.target);
    std::fprintf(f, "\t%d", pair.complex_number);
    for (int l = 0; l < in.species_count; ++l) {
      const std::string_view relation = io::kRelationWords[pair.relation[l]];
      std::fprintf(f, "\t%.*s\t", static_cast<int>(relation.size()), relation.data());
      if (pair.relation[l] == kDirect) std::fprintf(f, "%.7g", pair.confidence[l]);
    }
    std::fputs("\n", f);
  }
  out.close();
}

}  // namespace

void write_result_tables(const InputView& in, const ResultTables& tables, const std::string& prefix,
                         const SpeciesLabels& labels) {
  write_complexes(in, tables, labels, io::kComplexesTable.file(prefix));
  write_families(in, tables, io::kFamiliesTable.file(prefix));
  write_nodes(in, tables, labels, io::kNodesTable.file(prefix));
  write_complex_edges(in, tables, io::kComplexEdgesTable.file(prefix));
  write_selected(in, tables, labels, io::kSelectedTable.file(prefix));
}

}  // namespace pg
