#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "graph/alignment_graph.h"
#include "graph/scoring.h"
#include "output/graph_file.h"
#include "significance/randomise.h"

namespace pgtest {

std::unique_ptr<pg::RunContext> make_context(int species, double beta) {
  auto ctx = std::make_unique<pg::RunContext>();
  ctx->params.species_count = species;
  ctx->params.beta = beta;
  return ctx;
}

std::string protein_name(int l, int p) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%d", 'a' + l, p);
  return name;
}

void set_species(pg::RunContext& ctx, int l, int n, const std::vector<pg::ListedInteraction>& records,
                 double true_interaction_probability, double unlisted_interaction_probability) {
  auto& names = ctx.input.names;
  names.protein_counts[l] = n;
  names.protein_names[l].clear();
  for (int p = 0; p < n; ++p) names.protein_names[l].push_back(protein_name(l, p));
  auto& net = ctx.input.net;
  net.interactions[l] = records;
  net.interaction_counts[l] = static_cast<int>(records.size());
  std::fill(net.protein_degrees[l].begin(), net.protein_degrees[l].end(), 0);
  for (const auto& r : records) {
    ++net.protein_degrees[l][r.gene1];
    ++net.protein_degrees[l][r.gene2];
  }
  net.true_interaction_probability[l] = true_interaction_probability;
  net.unlisted_interaction_probability[l] = unlisted_interaction_probability;
}

int add_vertex(pg::RunContext& ctx, std::vector<int> proteins) {
  pg::VertexTuple h;
  for (std::size_t l = 0; l < proteins.size(); ++l) {
    h.protein_index[l] = proteins[l];
    h.names[l] = protein_name(static_cast<int>(l), proteins[l]);
  }
  ctx.input.hom.homologs.push_back(h);
  return ctx.input.hom.vertex_count++;
}

double f32(double x) { return static_cast<double>(static_cast<float>(x)); }

// Random small networks and vertices, duplicates and degree-0 proteins included.
std::unique_ptr<pg::RunContext> random_state(std::mt19937& rng) {
  const double weights[] = {f32(0.005), f32(0.01), f32(0.1), f32(0.0999), 0.5, f32(0.9), 1.0, f32(0.3)};
  const int species_count = 1 + static_cast<int>(rng() % 2);
  auto ctx = make_context(species_count);
  for (int l = 0; l < species_count; ++l) {
    const int n = 2 + static_cast<int>(rng() % 7);
    std::vector<pg::ListedInteraction> records;
    const int m = static_cast<int>(rng() % 14);
    for (int k = 0; k < m; ++k) {
      const int a = static_cast<int>(rng() % n);
      int b = static_cast<int>(rng() % n);
      if (a == b) b = (b + 1) % n;
      records.push_back({a, b, weights[rng() % 8]});
    }
    set_species(*ctx, l, n, records, 0.05 + 0.01 * (rng() % 10), 0.001 * (1 + rng() % 20));
  }
  const int h = static_cast<int>(rng() % 13);
  for (int v = 0; v < h; ++v) {
    std::vector<int> proteins;
    for (int l = 0; l < species_count; ++l) proteins.push_back(static_cast<int>(rng() % ctx->input.names.protein_counts[l]));
    add_vertex(*ctx, proteins);
  }
  return ctx;
}

void set_graph(pg::RunContext& ctx, const std::vector<std::pair<int, int>>& edges) {
  const auto h = static_cast<std::size_t>(ctx.input.hom.vertex_count);
  auto& g = ctx.graph;
  g.neighbour_lists.assign(h, {});
  for (auto [u, v] : edges) {
    g.neighbour_lists[u].push_back(v);
    g.neighbour_lists[v].push_back(u);
  }
  g.neighbour_counts.assign(h, 0);
  g.neighbour_capacities.assign(h, 0);
  for (std::size_t v = 0; v < h; ++v) {
    std::sort(g.neighbour_lists[v].begin(), g.neighbour_lists[v].end());
    g.neighbour_counts[v] = static_cast<int>(g.neighbour_lists[v].size());
    g.neighbour_capacities[v] = g.neighbour_counts[v];
  }
}

std::string printed(const std::function<void(pg::RunOutput&)>& print) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = ::open_memstream(&text, &size);
  {
    pg::RunOutput output(out, stderr);
    print(output);
  }
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

std::string run_statistics(pg::RunContext& ctx) {
  for (auto& e : ctx.stats.expected_degrees) std::fill(e.begin(), e.end(), 0.0);
  pg::GraphSummary summary;
  for (int l = 0; l < ctx.params.species_count; ++l) {
    summary.expected_interactions[l] = pg::network_statistics(ctx.input.names.protein_counts[l], ctx.input.net, ctx.stats, l);
  }
  return printed([&](pg::RunOutput& output) { output.expected_interactions(ctx.params.species_count, summary); });
}

void rebuild_lists(pg::RunContext& ctx) { pg::build_alignment_graph(pg::input_view(ctx), ctx.graph); }

std::string build_graph(pg::RunContext& ctx, const std::string& prefix, int threads) {
  std::optional<pg::GraphFile> sif;
  if (!prefix.empty()) sif.emplace(prefix + "-graph.sif");
  const pg::GraphSummary summary = pg::build_graph(ctx.params.species_count, ctx.input.names, ctx.input.hom, ctx.input.net,
                                                   ctx.stats, ctx.graph, sif ? &*sif : nullptr, threads);
  if (sif) sif->close();
  return printed([&](pg::RunOutput& output) {
    output.expected_interactions(ctx.params.species_count, summary);
    output.graph_built(ctx.params.species_count, summary);
  });
}

pg::SwapAttempt swap_once(pg::RunContext& ctx, int l) {
  return pg::try_species_swap(ctx.random, ctx.input.names.protein_counts[l], ctx.input.net, ctx.stats, l);
}

}  // namespace pgtest
