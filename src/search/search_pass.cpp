#include "search/search_pass.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include "common/limits.h"

namespace pg {

namespace {

// Roots are handed out in chunks of this many, in ascending order.
constexpr int kChunk = 16;

struct RootResult {
  int root = 0;
  GrowthResult grown;
};

// The growths of every root, computed by the workers chunk by chunk in any
// order, and taken over by the merger chunk by chunk in root order.
class Chunks {
 public:
  explicit Chunks(int roots) : count_((roots + kChunk - 1) / kChunk), results_(static_cast<std::size_t>(count_)),
                               done_(static_cast<std::size_t>(count_), 0) {}

  int count() const { return count_; }

  // The next chunk to compute, or -1 when none is left or the pass stopped.
  int take() {
    if (stopped_.load(std::memory_order_relaxed)) return -1;
    const int c = next_.fetch_add(1, std::memory_order_relaxed);
    return c < count_ ? c : -1;
  }

  void finish(int c, std::vector<RootResult>&& results) {
    std::lock_guard<std::mutex> lock(mutex_);
    results_[static_cast<std::size_t>(c)] = std::move(results);
    done_[static_cast<std::size_t>(c)] = 1;
    ready_.notify_all();
  }

  // Waits for chunk c and hands its results over.
  std::vector<RootResult> wait(int c) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [&] { return done_[static_cast<std::size_t>(c)] != 0; });
    return std::move(results_[static_cast<std::size_t>(c)]);
  }

  bool is_done(int c) {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_[static_cast<std::size_t>(c)] != 0;
  }

  void stop() { stopped_.store(true, std::memory_order_relaxed); }

 private:
  int count_;
  std::atomic<int> next_{0};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::vector<RootResult>> results_;
  std::vector<char> done_;
};

// Grows from every root of chunk c that has at least two neighbours.
std::vector<RootResult> grow_chunk(const GrowthInput& in, const PassTables& tables, GrowthScratch& scratch, int c) {
  std::vector<RootResult> results;
  const int last = std::min(in.hom.h_num, (c + 1) * kChunk);
  for (int v = c * kChunk; v < last; ++v) {
    if (in.graph.degree(v) <= 1) continue;
    results.push_back(RootResult{v, find_heaviest(in, tables, scratch, v)});
  }
  return results;
}

}  // namespace

PassResult search_pass(const GrowthInput& in, const ScoringModel& model, bool debug_stop, int threads) {
  PassResult result;
  const PassTables tables(in, model);
  const int h_num = in.hom.h_num;
  Chunks chunks(h_num);

  // Extra workers grow chunks ahead; the calling thread grows chunks too
  // whenever the next chunk to merge is not ready, and merges in root order:
  // the progress lines, the store, the samples and the debug stop are those
  // of a pass that grows one root after the other.
  std::vector<std::thread> workers;
  for (int t = 1; t < threads; ++t) {
    workers.emplace_back([&] {
      GrowthScratch scratch;
      for (int c; (c = chunks.take()) >= 0;) chunks.finish(c, grow_chunk(in, tables, scratch, c));
    });
  }
  GrowthScratch scratch;
  const int step = std::max(1, h_num / 20);
  bool stopped = false;
  for (int c = 0; c < chunks.count() && !stopped; ++c) {
    while (!chunks.is_done(c)) {
      const int mine = chunks.take();
      if (mine < 0) break;
      chunks.finish(mine, grow_chunk(in, tables, scratch, mine));
    }
    const std::vector<RootResult> results = chunks.wait(c);
    std::size_t next = 0;
    const int last = std::min(h_num, (c + 1) * kChunk);
    for (int v = c * kChunk; v < last; ++v) {
      if (v % step == 0) {
        std::printf("%s: %d%% completed\n", in.simulation ? "SIMULATION" : "REAL", 100 * v / h_num);
        std::fflush(stdout);
      }
      if (next == results.size() || results[next].root != v) continue;
      const GrowthResult& grown = results[next++].grown;
      for (int k = 0; k < grown.count; ++k) {
        const GrownComplex& complex = grown.complexes[static_cast<std::size_t>(k)];
        result.store.append(complex.record, complex.weight);
      }
      if (in.simulation && std::any_of(grown.best.begin(), grown.best.end(), [](double h) { return h > 0.0; })) {
        result.samples.push_back(RootScores{v, grown.best});
      }
      if (debug_stop && result.store.nc_sols > kDbgSolLimit) {
        std::printf("DBG MODE: reached a limit on a solutions number, stopping\n");
        stopped = true;
        break;
      }
    }
  }
  chunks.stop();
  for (std::thread& worker : workers) worker.join();
  std::printf("============================\n");
  std::fflush(stdout);
  return result;
}

}  // namespace pg
