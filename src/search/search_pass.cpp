#include "search/search_pass.h"

#include <algorithm>
#include <vector>

#include "common/limits.h"
#include "common/ordered_chunks.h"
#include "search/pass_parts.h"

namespace pg {

namespace {

// Roots are handed out in chunks of this many, in ascending order.
constexpr int kChunk = 16;

struct RootResult {
  int root = 0;
  GrowthResult grown;
};

// Grows from every root of chunk c that has at least two neighbours.
std::vector<RootResult> grow_chunk(const GrowthInput& in, Growth& growth, int c) {
  std::vector<RootResult> results;
  const int last = std::min(in.hom.vertex_count, (c + 1) * kChunk);
  for (int v = c * kChunk; v < last; ++v) {
    if (in.graph.degree(v) <= 1) continue;
    results.push_back(RootResult{v, growth.from_root(v)});
  }
  return results;
}

}  // namespace

PassResult search_pass(const GrowthInput& in, const ScoringModel& model, bool debug_stop, int threads,
                       PhaseEvents* events) {
  const PassTables tables(in, model);
  const int vertex_count = in.hom.vertex_count;
  // The chunks are merged in root order: the progress lines, the store, the
  // samples and the debug stop are those of a pass that grows one root after
  // the other.
  PassAssembly assembly(vertex_count, in.simulation, debug_stop, events);
  ordered_chunks(
      (vertex_count + kChunk - 1) / kChunk, threads, [&] { return Growth(in, tables); },
      [&](int c, Growth& growth) { return grow_chunk(in, growth, c); },
      [&](int c, std::vector<RootResult>&& results) {
        std::size_t next = 0;
        const int last = std::min(vertex_count, (c + 1) * kChunk);
        for (int v = c * kChunk; v < last; ++v) {
          assembly.vertex(v);
          if (next == results.size() || results[next].root != v) continue;
          if (!assembly.root(v, results[next++].grown)) return false;
        }
        return true;
      });
  return std::move(assembly.result());
}

}  // namespace pg
