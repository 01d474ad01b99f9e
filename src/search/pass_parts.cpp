/*
 * Splits a search pass into shares of roots and joins the findings again. grow_share picks the
 * roots of its share, grows them in chunks on several threads and keeps the findings that matter
 * in ascending root order. assemble_pass then walks the vertices in order and feeds the merged
 * findings to a PassAssembly, which fills the store and the samples. Both apply the debug stop, a
 * share to its own count of complexes and the assembly to the store's count.
 */
#include "search/pass_parts.h"

#include <algorithm>
#include <vector>

#include "common/fatal.h"
#include "common/limits.h"
#include "common/ordered_chunks.h"

namespace pg {

namespace {

// Roots of a share are handed out to the threads in chunks of this many.
constexpr int kShareChunk = 16;

// Roots refused here can be dropped without changing the assembled pass: PassAssembly::root would
// append no complex and no sample for them.
bool found_something(const GrowthResult& grown, bool simulation) {
  if (grown.count > 0) return true;
  return simulation && std::any_of(grown.best.begin(), grown.best.end(), [](double h) { return h > 0.0; });
}

}  // namespace

SharedPass grow_share(const GrowthInput& in, const ScoringModel& model, RootShare share, bool debug_stop, int threads,
                      PhaseEvents* events) {
  PG_CHECK(share.parts >= 1 && share.part >= 1 && share.part <= share.parts, "a part of the roots");
  std::vector<int> roots;
  int ordinal = 0;
  for (int v = 0; v < in.hom.vertex_count; ++v) {
    if (in.graph.degree(v) <= 1) continue;
    // The ordinal advances for each vertex of degree two or more, held or not, so that every part
    // counts alike: of 3 parts, part 2 takes ordinals 1, 4, 7.
    if (share.holds(ordinal++)) roots.push_back(v);
  }
  SharedPass pass;
  if (roots.empty()) return pass;
  const PassTables tables(in, model);
  const auto count = static_cast<int>(roots.size());
  const int step = std::max(1, count / 20);
  int records = 0;
  // The number of chunks is rounded up: 40 roots make 3 chunks, the last with 8.
  ordered_chunks(
      (count + kShareChunk - 1) / kShareChunk, threads, [&] { return Growth(in, tables); },
      [&](int c, Growth& growth) {
        std::vector<RootFinding> grown;
        const int last = std::min(count, (c + 1) * kShareChunk);
        for (int k = c * kShareChunk; k < last; ++k) grown.push_back(RootFinding{roots[k], growth.from_root(roots[k])});
        return grown;
      },
      [&](int c, std::vector<RootFinding>&& grown) {
        for (std::size_t j = 0; j < grown.size(); ++j) {
          const int k = c * kShareChunk + static_cast<int>(j);
          if (k % step == 0 && events != nullptr) events->search_progress(in.simulation, 100 * k / count);
          RootFinding& finding = grown[j];
          records += finding.grown.count;
          if (found_something(finding.grown, in.simulation)) pass.found.push_back(std::move(finding));
          // The finding is already kept at this point, so the root that passes the limit stays in
          // found for the assembly.
          if (debug_stop && records > kDebugSolutionLimit) {
            pass.stopped_at = roots[k];
            return false;
          }
        }
        return true;
      });
  return pass;
}

PassAssembly::PassAssembly(int vertex_count, bool simulation, bool debug_stop, PhaseEvents* events)
    : vertex_count_(vertex_count),
      step_(std::max(1, vertex_count / 20)),
      simulation_(simulation),
      debug_stop_(debug_stop),
      events_(events) {}

void PassAssembly::vertex(int v) {
  if (v % step_ == 0 && events_ != nullptr) events_->search_progress(simulation_, 100 * v / vertex_count_);
}

bool PassAssembly::root(int v, const GrowthResult& grown) {
  for (int k = 0; k < grown.count; ++k) {
    const GrownComplex& complex = grown.complexes[k];
    result_.store.append(complex.record, complex.weight);
  }
  if (simulation_ && std::any_of(grown.best.begin(), grown.best.end(), [](double h) { return h > 0.0; })) {
    result_.samples.push_back(RootScores{v, grown.best});
  }
  if (debug_stop_ && result_.store.solution_count > kDebugSolutionLimit) {
    if (events_ != nullptr) events_->search_limit_reached();
    return false;
  }
  return true;
}

PassResult assemble_pass(int vertex_count, bool simulation, bool debug_stop, const std::vector<RootFinding>& found,
                         int complete_through, PhaseEvents* events) {
  PassAssembly assembly(vertex_count, simulation, debug_stop, events);
  std::size_t next = 0;
  for (int v = 0; v < vertex_count; ++v) {
    PG_CHECK(v <= complete_through, "the parts hold every root the pass takes");
    assembly.vertex(v);
    // next moves only on a match, so found must ascend without duplicates: a root out of order
    // would hold back all that follow it.
    if (next == found.size() || found[next].root != v) continue;
    if (!assembly.root(v, found[next++].grown)) break;
  }
  return std::move(assembly.result());
}

}  // namespace pg
