#include "input/interactions.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "common/fatal.h"
#include "common/limits.h"
#include "input/homologs.h"
#include "input/line_reader.h"
#include "input/names.h"

namespace pg {

NetworkTables::NetworkTables() {
  for (int l = 0; l < kSpeciesSlots; ++l) {
    degS[l].assign(kMaxGenes, 0);
  }
}

namespace {

void set_vertex_proteins(RunContext& ctx, int species, const std::string& name, int protein) {
  const auto& map = ctx.input.hom.protein_name2homologs[species];
  auto found = map.find(name);
  if (found == map.end()) return;
  for (int v : found->second) ctx.input.hom.homologs[static_cast<std::size_t>(v)].ind[species] = protein;
}

hom_s single_species_vertex(const std::string& name) {
  hom_s h;
  h.names[0] = name;
  h.evalue = 1e-100;
  return h;
}

// Reads one species' file; returns its total weight W.
double read_species(RunContext& ctx, const std::string& prefix, int l) {
  NetworkTables& net = ctx.input.net;
  std::vector<interaction_s>& list = net.interactions[l];
  list.clear();
  double total_weight = 0.0;
  read_records<float>(open_input(prefix + std::to_string(l) + "_int", kExitInput), "interactions",
                      [&](const ParsedLine& fields, float confidence) {
                        if (fields.name1 == fields.name2) return;
                        const int i = insert_name(ctx.input.names, fields.name1, l);
                        const int j = insert_name(ctx.input.names, fields.name2, l);
                        const double weight = confidence;
                        list.push_back(interaction_s{i, j, weight});
                        ++net.degS[l][static_cast<std::size_t>(i)];
                        ++net.degS[l][static_cast<std::size_t>(j)];
                        total_weight += weight;
                        if (ctx.params.KS == 1) {
                          add_homolog(ctx, single_species_vertex(fields.name1));
                          add_homolog(ctx, single_species_vertex(fields.name2));
                        }
                        set_vertex_proteins(ctx, l, fields.name1, i);
                        set_vertex_proteins(ctx, l, fields.name2, j);
                      });
  net.n_interactions[l] = static_cast<int>(list.size());
  std::printf("%d interactions for species %d on %d genes\n", net.n_interactions[l], l,
              ctx.input.names.n_genes[l]);
  return total_weight;
}

void estimate_probabilities(RunContext& ctx, int l, double total_weight) {
  NetworkTables& net = ctx.input.net;
  const std::int64_t n = ctx.input.names.n_genes[l];
  const int m = net.n_interactions[l];
  const double pairs = static_cast<double>(n * (n - 1));
  const double f = ctx.params.true_factor[l];
  net.p_true[l] = 2 * total_weight * f / pairs;
  const double p_o = 2.0 * m / pairs;
  net.p_te[l] = (net.p_true[l] - (total_weight / m) * p_o) / (1 - p_o);
  std::printf("%d: p_t=%g, p_o=%g, p_te=%g\n", l, net.p_true[l], p_o, net.p_te[l]);
}

void compact_vertices(RunContext& ctx) {
  HomologTables& hom = ctx.input.hom;
  int f = 0;
  int g = hom.h_num;
  while (f < g) {
    hom_s& v = hom.homologs[static_cast<std::size_t>(f)];
    bool incomplete = false;
    for (int l = 0; l < ctx.params.KS; ++l) incomplete = incomplete || v.ind[l] == -1;
    if (incomplete) {
      if (f != g - 1) v = hom.homologs[static_cast<std::size_t>(g - 1)];
      --g;
    } else {
      v.evalue = 0.0;
      ++f;
    }
  }
  hom.h_num = g;
  hom.homologs.resize(static_cast<std::size_t>(g));
}

}  // namespace

void read_interactions(RunContext& ctx, const std::string& prefix) {
  NetworkTables& net = ctx.input.net;
  for (auto& degrees : net.degS) std::fill(degrees.begin(), degrees.end(), 0);

  double total_weight[kSpeciesSlots] = {0.0, 0.0, 0.0};
  for (int l = 0; l < ctx.params.KS; ++l) total_weight[l] = read_species(ctx, prefix, l);
  std::fflush(stdout);

  for (int l = 0; l < ctx.params.KS; ++l) estimate_probabilities(ctx, l, total_weight[l]);

  compact_vertices(ctx);
  std::printf("Final number of (possibly isolated) vertices is %d. MAX_VER=%d\n", ctx.input.hom.h_num,
              kMaxVer);
  if (ctx.input.hom.h_num > kMaxVer) {
    fatal_exit(kExitInput, "\n--\nERROR: Too many alignment-graph vertices: %d (at most %d)\n",
               ctx.input.hom.h_num, kMaxVer);
  }
  if (ctx.input.hom.h_num == 0) {
    fatal_exit(kExitInput, "%s\n",
               "\n--\nERROR: The alignment graph size is 0.\n"
               "Most probably you have a problem with input files.\n\n"
               "Please check that your interactions and homology data files\n"
               "contain corresponding proteins names. Specifically,\n"
               "interactions file #0 should contain proteins names \n"
               "corresponding to proteins from the 1st column of the BLAST file,\n"
               "and the interactions file #1 should contain proteins names\n"
               "corresponding to the 2nd column in the BLAST file.");
  }
  std::fflush(stdout);
}

bool sw_less_than(const single_weight_s& a, const single_weight_s& b) { return a.gene < b.gene; }

void sort_s_graph_tables(std::vector<std::vector<single_weight_s>>& rows, const int* counts, int n) {
  for (int i = 0; i < n; ++i) {
    if (counts[i] <= 0) continue;
    auto& row = rows[static_cast<std::size_t>(i)];
    std::stable_sort(row.begin(), row.begin() + counts[i], sw_less_than);
  }
}

}  // namespace pg
