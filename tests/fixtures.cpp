/*
 * Builds run states in memory by filling one shared context, so that a single phase can run
 * without input files. Each species below KS has to be set before the statistics run, since they
 * read the stored records and degrees. Vertices are appended independently and take their names
 * from the same letter-and-index scheme as the proteins.
 */
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "graph/scoring.h"

namespace pgtest {

std::unique_ptr<pg::RunContext> make_context(int species, double alpha) {
  auto ctx = std::make_unique<pg::RunContext>();
  ctx->params.KS = species;
  ctx->params.alpha = alpha;
  ctx->run.simulation = 0;
  return ctx;
}

std::string protein_name(int l, int p) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%d", 'a' + l, p);
  return name;
}

void set_species(pg::RunContext& ctx, int l, int n, const std::vector<pg::interaction_s>& records,
                 double p_true, double p_te) {
  auto& names = ctx.input.names;
  names.n_genes[l] = n;
  names.geneNames[l].clear();
  for (int p = 0; p < n; ++p) names.geneNames[l].push_back(protein_name(l, p));
  auto& net = ctx.input.net;
  net.interactions[l] = records;
  net.n_interactions[l] = static_cast<int>(records.size());
  // The loop below just increments, so old degrees must go first; a pair listed twice counts twice
  // at both ends.
  std::fill(net.degS[l].begin(), net.degS[l].end(), 0);
  for (const auto& r : records) {
    ++net.degS[l][r.gene1];
    ++net.degS[l][r.gene2];
  }
  net.p_true[l] = p_true;
  net.p_te[l] = p_te;
}

int add_vertex(pg::RunContext& ctx, std::vector<int> proteins) {
  pg::hom_s h;
  for (std::size_t l = 0; l < proteins.size(); ++l) {
    h.ind[l] = proteins[l];
    h.names[l] = protein_name(static_cast<int>(l), proteins[l]);
  }
  ctx.input.hom.homologs.push_back(h);
  return ctx.input.hom.h_num++;
}

std::string run_statistics(pg::RunContext& ctx) {
  testing::internal::CaptureStdout();
  // Clears values left by a former run or set by a test.
  for (auto& e : ctx.graph.edegS) std::fill(e.begin(), e.end(), 0.0);
  for (int l = 0; l < ctx.params.KS; ++l) pg::network_statistics(ctx, l);
  return testing::internal::GetCapturedStdout();
}

}  // namespace pgtest
