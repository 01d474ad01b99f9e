// End-to-end runs with the randomised passes: the learned thresholds, the
// second reading, determinism, and the bounded randomisation loops.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "faults.h"
#include "support.h"
#include "text.h"

namespace {

using pgtest::banner;
using pgtest::run_tool;
using pgtest::TempDir;
using pgtest::lines_starting;
using pgtest::occurrences;


// A full run reads each input file once: the randomised passes work on copies
// of the tables, and the report's second reading is printed from the first.
// strace counts the openings of the toy example's files: as many as in a
// debug run, which has no randomised passes (the advice on the files' kind
// opens them too, alike in both).
TEST(FullRun, EachInputFileIsReadOnce) {
  const std::string strace = pgtest::find_program("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  TempDir dir;
  for (const char* name : {"toy_params", "toy_blast", "toy0_int", "toy1_int"}) {
    std::ifstream in(std::string(PAIRGROVE_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    dir.write(name, text.str());
  }
  auto openings = [&](const std::vector<std::string>& options, const std::string& trace) {
    // LeakSanitizer cannot work under ptrace: off for the traced run.
    std::vector<std::string> args{"-f", "-qq", "-e", "trace=open,openat", "-o", trace, "-E", "ASAN_OPTIONS=detect_leaks=0",
                                  PAIRGROVE_EXE, "-i", "toy"};
    args.insert(args.end(), options.begin(), options.end());
    const auto result = pgtest::run_program(strace, args, dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<int> counts;
    for (const char* name : {"\"toy_blast\"", "\"toy0_int\"", "\"toy1_int\""}) {
      counts.push_back(occurrences(dir.read(trace), name));
    }
    return std::make_pair(counts, result.out);
  };
  const auto [full, full_out] = openings({"-o", "full"}, "full.txt");
  const auto [debug, debug_out] = openings({"-d", "-o", "debug"}, "debug.txt");
  EXPECT_EQ(full, debug);
  EXPECT_GE(debug[0], 1);
  EXPECT_EQ(occurrences(full_out, "Uniq homologs pairs = "), 2);  // the reading is shown twice
  EXPECT_EQ(occurrences(debug_out, "Uniq homologs pairs = "), 1);
}

TEST(FullRun, SingleInteractionCannotBeRandomised) {
  TempDir dir;
  dir.write("s_params", "species 1\n");
  dir.write("s0_int", "p1 p2 0.5\n");
  auto result = run_tool({"-i", "s", "-o", "out"}, dir.path());
  // Two proteins, one listed pair: listed_pair_probability = 1, unlisted_interaction_probability infinite, and the expected
  // degrees (0 x inf) not a number, printed as the int conversion gives it.
  EXPECT_EQ(result.out, banner() +
                            "Params: s out beta=0.8 factor=2,-1,-1 th=1e-07\n"
                            "STATUS: Reading data\n"
                            "1 interactions for species 0 on 2 genes\n"
                            "0: p_t=1, p_o=1, p_te=inf\n"
                            "Final number of (possibly isolated) vertices is 2. MAX_VER=200000\n"
                            "STATUS: Building graph for random runs\n"
                            "0: Expected number of interactions -2147483648\n"
                            "Finished building graph on 1 edges, 2 vertices\n"
                            "0: #distinct proteins in graph = 2\n"
                            "STATUS: Searching complexes in randomized graphs (i1/2)\n"
                            "\n--\nERROR: Can't randomize the network of species 0: no admissible swap found\n");
  EXPECT_EQ(result.status, 246);
}

TEST(FullRun, SingleVertexCannotBeExchanged) {
  TempDir dir;
  dir.write("v_params", "species 2\n");
  dir.write("v_blast", "a1 b1 1e-50\n");
  dir.write("v0_int", "a1 a2 0.5\na3 a4 0.5\n");
  dir.write("v1_int", "b1 b2 0.5\nb3 b4 0.5\n");
  auto result = run_tool({"-i", "v", "-o", "out"}, dir.path());
  EXPECT_EQ(result.out, banner() +
                            "Params: v out beta=0.8 factor=2,2,-1 th=1e-07\n"
                            "STATUS: Reading data\n"
                            "Uniq homologs pairs = 1\n"
                            "2 interactions for species 0 on 4 genes\n"
                            "2 interactions for species 1 on 4 genes\n"
                            "0: p_t=0.333333, p_o=0.333333, p_te=0.25\n"
                            "1: p_t=0.333333, p_o=0.333333, p_te=0.25\n"
                            "Final number of (possibly isolated) vertices is 1. MAX_VER=200000\n"
                            "STATUS: Building graph for random runs\n"
                            "0: Expected number of interactions 2\n"
                            "1: Expected number of interactions 2\n"
                            "Finished building graph on 0 edges, 0 vertices\n"
                            "0: #distinct proteins in graph = 0\n"
                            "1: #distinct proteins in graph = 0\n"
                            "STATUS: Searching complexes in randomized graphs (i1/2)\n"
                            "\n--\nERROR: Can't randomize the alignment vertices: no admissible exchange found\n");
  EXPECT_EQ(result.status, 246);
}

// The bundled two-species example, run twice without -d.
TEST(FullRun, ExampleRunsAreDeterministicAndFollowThePhases) {
  TempDir dir;
  const std::string examples = std::string(PAIRGROVE_SOURCE_DIR) + "/examples/toy";
  auto first = run_tool({"-i", examples, "-o", "one"}, dir.path());
  auto second = run_tool({"-i", examples, "-o", "two"}, dir.path());
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(second.status, 0);
  // Only the output prefix in the "Params:" line differs.
  const std::string params_one = "Params: " + examples + " one ";
  const std::string params_two = "Params: " + examples + " two ";
  std::string normalised = second.out;
  normalised.replace(normalised.find(params_two), params_two.size(), params_one);
  EXPECT_EQ(first.out, normalised);
  EXPECT_EQ(dir.read("one-graph.sif"), dir.read("two-graph.sif"));
  EXPECT_EQ(dir.read("one-network.prop"), dir.read("two-network.prop"));
  EXPECT_FALSE(dir.read("one-graph.sif").empty());

  EXPECT_EQ(lines_starting(first.out, "STATUS: "),
            (std::vector<std::string>{"STATUS: Reading data", "STATUS: Building graph for random runs",
                                      "STATUS: Searching complexes in randomized graphs (i1/2)",
                                      "STATUS: Searching complexes in randomized graphs (i2/2)",
                                      "STATUS: Building graph", "STATUS: Searching for complexes",
                                      "STATUS: Finished"}));
  // The reading is reported twice, with the same counts.
  for (const char* line : {"Uniq homologs pairs = 37\n", "45 interactions for species 0 on 25 genes\n",
                           "35 interactions for species 1 on 24 genes\n",
                           "Final number of (possibly isolated) vertices is 24. MAX_VER=200000\n"}) {
    EXPECT_EQ(occurrences(first.out, line), 2) << line;
  }
  EXPECT_EQ(occurrences(first.out, "SIMULATION: 0% completed\n"), 2);
  EXPECT_EQ(occurrences(first.out, "Computing Thresholds\nNET_TH: 0 0 0 0 "), 1);
  const auto thresholds = lines_starting(first.out, "NET_TH: ");
  ASSERT_EQ(thresholds.size(), 1u);
  std::istringstream values(thresholds[0].substr(8));
  int count = 0;
  for (std::string value; values >> value;) ++count;
  EXPECT_EQ(count, 16);
  EXPECT_EQ(thresholds[0].back(), ' ');
}

}  // namespace
