// Runs with 1, 2, 3 and 8 threads print the same standard output and write
// the same files, full runs and -d, on random inputs and on a run that hits
// the debug stop.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support.h"
#include "text.h"

namespace {

using pgtest::run_tool;
using pgtest::TempDir;

const char* const kOutputs[] = {"-graph.sif", "-network.prop", "-complexes.tsv", "-families.tsv", "-nodes.tsv",
                                "-complex-edges.tsv", "-selected.tsv"};

// A random input: planted cliques of strong interactions among weaker random
// ones; with two species, homologs pair the proteins, some of them with
// several partners (paralogs).
void write_random_input(const TempDir& dir, std::mt19937& rng, int species) {
  const int n = 60 + static_cast<int>(rng() % 80);
  const char* const confidences[] = {"0.95", "0.9", "0.8", "0.6", "0.3"};
  for (int l = 0; l < species; ++l) {
    const char* prefix = l == 0 ? "a" : "b";
    std::string lines;
    for (int c = 0; c + 8 < n; c += 9 + static_cast<int>(rng() % 6)) {
      lines += pgtest::clique(prefix, c, 4 + static_cast<int>(rng() % 6), confidences[rng() % 3]);
    }
    for (int k = 0; k < 3 * n; ++k) {
      const int x = static_cast<int>(rng() % n);
      const int y = static_cast<int>(rng() % n);
      lines += pgtest::numbered(prefix, x) + " " + pgtest::numbered(prefix, y) + " " + confidences[rng() % 5] + "\n";
    }
    dir.write(std::string("r") + std::to_string(l) + "_int", lines);
  }
  if (species == 2) {
    std::string blast;
    for (int p = 0; p < n; ++p) {
      blast += pgtest::numbered("a", p) + " " + pgtest::numbered("b", p) + " 1e-30\n";
      if (rng() % 4 == 0) blast += pgtest::numbered("a", p) + " " + pgtest::numbered("b", static_cast<int>(rng() % n)) + " 1e-20\n";
    }
    dir.write("r_blast", blast);
    dir.write("r_params", "species 2\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.5\n");
  } else {
    dir.write("r_params", "species 1\nbeta 0.8\nblast 1e-07\nfn0 0.5\n");
  }
}

// Runs with each number of threads into its own output prefix and compares
// everything with the one-thread run.
void expect_same_for_all_threads(const TempDir& dir, const std::string& input, bool debug, const std::string& what) {
  std::string first_out;
  for (int threads : {1, 2, 3, 8}) {
    const std::string out = std::string("t") + std::to_string(threads);
    std::vector<std::string> args{"-i", input, "-o", out, "-t", std::to_string(threads)};
    if (debug) args.push_back("-d");
    auto result = run_tool(args, dir.path());
    ASSERT_EQ(result.status, 0) << what;
    std::string printed = result.out;
    const std::string own = std::string(" ") + out + " beta=";
    printed.replace(printed.find(own), own.size(), " t1 beta=");  // the Params line names the prefix
    if (threads == 1) {
      first_out = printed;
      continue;
    }
    EXPECT_EQ(printed, first_out) << what << ", " << threads << " threads";
    for (const char* suffix : kOutputs) {
      EXPECT_EQ(dir.read(out + suffix), dir.read(std::string("t1") + suffix)) << what << " " << suffix << ", "
                                                                              << threads << " threads";
    }
  }
}

TEST(Threads, SameOutputForEveryNumberOfThreadsOnRandomInputs) {
  std::mt19937 rng(31337);
  for (int round = 0; round < 5; ++round) {
    TempDir dir;
    write_random_input(dir, rng, 1 + round % 2);
    const std::string what = std::string("round ") + std::to_string(round);
    expect_same_for_all_threads(dir, "r", false, what + " full");
    expect_same_for_all_threads(dir, "r", true, what + " -d");
    if (HasFailure()) return;
  }
}

TEST(Threads, DebugStopMidChunkIsTheSameForEveryNumberOfThreads) {
  // 41 separate 5-cliques: the store passes 200 records at vertex 200, in the
  // middle of a chunk of roots.
  TempDir dir;
  dir.write("q_params", "species 1\nbeta 0.8\nblast 1e-07\nfn0 0.5\n");
  std::string cliques;
  for (int k = 0; k < 41; ++k) cliques += pgtest::clique("q", 5 * k, 5, "0.95");
  dir.write("q0_int", cliques + pgtest::background("z", 2500));
  expect_same_for_all_threads(dir, "q", true, "41 cliques");
  const std::string out = dir.read("t8-network.prop");
  EXPECT_NE(out.find("q204 = (41)\n"), std::string::npos);
}

}  // namespace
