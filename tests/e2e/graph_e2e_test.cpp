// End-to-end test of the graph construction: messages and the graph file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support.h"

namespace {

using pgtest::banner;
using pgtest::run_tool;
using pgtest::TempDir;

// Species 0: a1-a2 0.9, a2-a3 0.5, a3-a4 0.005 (weak).
// Species 1: b1-b2 0.8, b2-b3 0.6, b3-b4 0.7, b1-b4 0.005 (weak).
// Vertices V0..V5: a1|b1, a2|b2, a3|b3, a4|b4, a1|b3, a2|b1.
void write_graph_fixture(const TempDir& dir) {
  // A false-negative rate of 0.5 becomes the factor 2 in the Params line. With 4 genes, species 0
  // has 6 possible pairs and a confidence sum of 1.405, so p_t = 2 * 1.405 / 6 = 0.468333.
  dir.write("g_params", "species 2\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.5\n");
  dir.write("g_blast", "a1 b1 1e-20\na2 b2 1e-20\na3 b3 1e-20\na4 b4 1e-20\na1 b3 1e-20\na2 b1 1e-20\n");
  dir.write("g0_int", "a1 a2 0.9\na2 a3 0.5\na3 a4 0.005\n");
  dir.write("g1_int", "b1 b2 0.8\nb2 b3 0.6\nb3 b4 0.7\nb1 b4 0.005\n");
}

TEST(GraphRun, DebugRunPrintsGraphMessagesAndWritesSif) {
  TempDir dir;
  write_graph_fixture(dir);
  auto result = run_tool({"-d", "-i", "g", "-o", "res"}, dir.path());
  const std::string expected =
      banner() + pgtest::debug_warnings() +
      "Params: g res beta=0.8 factor=2,2,-1 th=1e-07\n"
      "STATUS: Reading data\n"
      "Uniq homologs pairs = 6\n"
      "3 interactions for species 0 on 4 genes\n"
      "4 interactions for species 1 on 4 genes\n"
      "0: p_t=0.468333, p_o=0.5, p_te=0.468333\n"
      "1: p_t=0.701667, p_o=0.666667, p_te=1.0525\n"
      "Final number of (possibly isolated) vertices is 6. MAX_VER=200000\n"
      "STATUS: Building graph\n"
      "0: Expected number of interactions 2\n"
      "1: Expected number of interactions 4\n"
      "Finished building graph on 7 edges, 5 vertices\n"
      "0: #distinct proteins in graph = 3\n"
      "1: #distinct proteins in graph = 3\n";
  // Comparing a prefix keeps whatever the run prints after the graph phase out of this test.
  EXPECT_EQ(result.out.substr(0, expected.size()), expected);
  // The two digits are the distances in species 0 and species 1, with 0 for a shared protein:
  // a1|b1 31 a4|b4 takes three steps over a2 and a3, and one over the weak b1-b4. Pairs with no
  // direct step, such as a1|b1 and a3|b3 (2 and 2), get no line. The message counts 7 edges, not
  // 11, which fits leaving out the four lines that touch a4|b4.
  EXPECT_EQ(dir.read("res-graph.sif"),
            "a1|b1 11 a2|b2\n"
            "a1|b1 31 a4|b4\n"
            "a1|b1 10 a2|b1\n"
            "a2|b2 11 a3|b3\n"
            "a2|b2 11 a1|b3\n"
            "a2|b2 01 a2|b1\n"
            "a3|b3 11 a4|b4\n"
            "a3|b3 12 a2|b1\n"
            "a4|b4 31 a1|b3\n"
            "a4|b4 21 a2|b1\n"
            "a1|b3 12 a2|b1\n");
}

TEST(GraphRun, UnwritableGraphFileStopsWith253) {
  TempDir dir;
  write_graph_fixture(dir);
  auto result = run_tool({"-d", "-i", "g", "-o", "no/such/dir/res"}, dir.path());
  const std::string tail = "STATUS: Building graph\n\n--\nERROR: Can't open file: no/such/dir/res-graph.sif\n";
  // Must stop the test here: with shorter output the unsigned subtraction below would wrap and
  // substr would throw.
  ASSERT_GE(result.out.size(), tail.size());
  EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
  EXPECT_EQ(result.status, 253);
}

TEST(GraphRun, FullDiskIsAWriteError) {
  if (!std::ifstream("/dev/full").good()) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  write_graph_fixture(dir);
  // /dev/full can be opened but fails writes for lack of space, so the run passes the opening step
  // and prints its counts before the error.
  std::filesystem::create_symlink("/dev/full", dir.file("full-graph.sif"));
  auto result = run_tool({"-d", "-i", "g", "-o", "full"}, dir.path());
  const std::string tail =
      "1: Expected number of interactions 4\n\n--\nERROR: Can't write file: full-graph.sif\n";
  ASSERT_GE(result.out.size(), tail.size());
  EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
  EXPECT_EQ(result.status, 253);
}

}  // namespace
