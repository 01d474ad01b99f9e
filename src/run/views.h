// The views of the run context that the phases take: each hands out only the
// tables a phase reads.
#pragma once

#include "common/context.h"
#include "graph/scoring.h"
#include "search/growth.h"

namespace pg {

inline InputView input_view(const RunContext& ctx) {
  return InputView{ctx.params.species_count, ctx.input.names, ctx.input.hom, ctx.input.net};
}

inline ScoringModel scoring_model(const RunContext& ctx) {
  return ScoringModel{ctx.params.beta, ctx.input.net, ctx.stats};
}

inline GrowthInput growth_input(const RunContext& ctx, bool simulation) {
  return GrowthInput{ctx.params.species_count, ctx.input.names.protein_counts, ctx.input.hom, ctx.graph, ctx.thresholds, simulation};
}

}  // namespace pg
