#include "null_passes.h"

#include <memory>

#include "common/context.h"
#include "common/limits.h"
#include "graph/alignment_graph.h"
#include "input/homologs.h"
#include "input/interactions.h"
#include "run/params.h"
#include "search/search_pass.h"
#include "significance/randomise.h"
#include "significance/thresholds.h"

namespace pgtest {

namespace {

// One randomised pass over data, its best scores recorded as pass `pass` of samples.
void randomised_pass(const pg::RunContext& ctx, pg::RandomisedData& data, pg::RandomSource& random, bool first,
                     int threads, pg::SampleTable& samples, int pass) {
  const int species_count = ctx.params.species_count;
  const pg::RandomisedTables tables{species_count, ctx.input.names, data.hom, data.net, data.stats, data.graph, threads};
  pg::shuffle_graphs(random, tables, first);
  const pg::GrowthInput in{species_count, ctx.input.names.protein_counts, data.hom, data.graph, ctx.thresholds, true};
  const pg::ScoringModel model{ctx.params.beta, data.net, data.stats};
  const pg::PassResult found = pg::search_pass(in, model, false, threads);
  pg::record_samples(samples, pass, found.samples);
}

}  // namespace

NullPasses null_passes(const std::string& input_prefix, int further, std::uint32_t further_seed, int threads) {
  auto ctx = std::make_unique<pg::RunContext>();
  ctx->params = pg::read_params(input_prefix);
  const int species_count = ctx->params.species_count;
  pg::read_homologs(ctx->params, ctx->input.hom, input_prefix);
  double total_weight[pg::kSpeciesSlots] = {};
  for (int l = 0; l < species_count; ++l) {
    total_weight[l] = pg::read_species_interactions(ctx->params, ctx->input, input_prefix, l).total_weight;
  }
  for (int l = 0; l < species_count; ++l) {
    pg::estimate_probabilities(ctx->params, ctx->input.names.protein_counts[l], ctx->input.net, l, total_weight[l]);
  }
  pg::compact_vertices(species_count, ctx->input.hom);
  pg::build_graph(species_count, ctx->input.names, ctx->input.hom, ctx->input.net, ctx->stats, ctx->graph, nullptr,
                  threads);

  // As a run makes them: a copy, shuffled twice by a random stream (the
  // second time from where the first left it).
  const auto two_passes = [&ctx, species_count, threads](pg::RandomSource& random) {
    const auto data = pg::randomised_copy(species_count, ctx->input.hom, ctx->input.net, ctx->stats, ctx->graph);
    pg::SampleTable samples;
    pg::clear_samples(samples, data->hom.vertex_count);
    for (int pass = 1; pass <= 2; ++pass) randomised_pass(*ctx, *data, random, pass == 1, threads, samples, pass);
    return pg::null_scores(samples);
  };
  NullPasses passes;
  passes.null = two_passes(ctx->random);
  for (int k = 0; k < further; ++k) {
    pg::Random48 random(further_seed + static_cast<std::uint32_t>(k));
    passes.further.push_back(two_passes(random));
  }
  return passes;
}

}  // namespace pgtest
