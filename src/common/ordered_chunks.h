// Work cut into chunks, computed on several threads in any order and taken
// over in order: the result is the same for every number of threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace pg {

// Computes work(c, state) for the chunks c = 0 .. count - 1 on `threads`
// threads, the calling one among them, each thread with its own state from
// make_state(); hands every result to merge(c, result) on the calling thread
// in ascending order of c. When merge returns false, no later chunk is
// merged and the threads take no new chunk.
template <class MakeState, class Work, class Merge>
void ordered_chunks(int count, int threads, MakeState&& make_state, Work&& work, Merge&& merge) {
  using State = decltype(make_state());
  using Result = decltype(work(0, std::declval<State&>()));
  std::atomic<int> next{0};
  std::atomic<bool> stopped{false};
  std::mutex mutex;
  std::condition_variable ready;
  std::vector<Result> results(static_cast<std::size_t>(std::max(count, 0)));
  std::vector<char> done(results.size(), 0);

  auto take = [&]() -> int {
    if (stopped.load(std::memory_order_relaxed)) return -1;
    const int c = next.fetch_add(1, std::memory_order_relaxed);
    return c < count ? c : -1;
  };
  auto finish = [&](int c, Result&& result) {
    std::lock_guard<std::mutex> lock(mutex);
    results[c] = std::move(result);
    done[c] = 1;
    ready.notify_all();
  };
  auto is_done = [&](int c) {
    std::lock_guard<std::mutex> lock(mutex);
    return done[c] != 0;
  };

  std::vector<std::thread> workers;
  for (int t = 1; t < threads; ++t) {
    workers.emplace_back([&] {
      State state = make_state();
      for (int c; (c = take()) >= 0;) finish(c, work(c, state));
    });
  }
  // The calling thread computes chunks too whenever the next one to merge is
  // not ready, and merges in order.
  State state = make_state();
  for (int c = 0; c < count; ++c) {
    while (!is_done(c)) {
      const int mine = take();
      if (mine < 0) break;
      finish(mine, work(mine, state));
    }
    Result result;
    {
      std::unique_lock<std::mutex> lock(mutex);
      ready.wait(lock, [&] { return done[c] != 0; });
      result = std::move(results[c]);
    }
    if (!merge(c, std::move(result))) break;
  }
  stopped.store(true, std::memory_order_relaxed);
  for (std::thread& worker : workers) worker.join();
}

}  // namespace pg
