// End-to-end debug-mode runs: search, filter, listing, membership file and
// coverage reports, on fixtures whose numbers were worked out by hand from the
// scoring formulas (the clique weights all equal, so every root grows the
// same complex).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support.h"
#include "text.h"

namespace {

using pgtest::banner;
using pgtest::run_tool;
using pgtest::TempDir;
using pgtest::background;
using pgtest::clique;
using pgtest::numbered;

// Builds the coverage report of a one-species run, which is printed twice, before and after
// filtering. The last two numbers count graph edges: coverage(5, 10, 10, 1510) ends with "10
// all-one edges out of 1510".
std::string coverage(int proteins, int interactions, int covered_edges, int edges) {
  return "species 0: " + std::to_string(proteins) + " distinct proteins in complexes\n" +
         "species 0: " + std::to_string(interactions) + " interactions covered by significant complexes\n" +
         std::to_string(covered_edges) + " all-one edges out of " + std::to_string(edges) +
         " covered by sig. complexes\n";
}

// The rate fn0 0.5 becomes the factor 2 = 1 / (1 - 0.5) on the Params line; the two factors after
// it stay -1 in a run of one species.
const char* const kOneSpeciesParams = "species 1\nbeta 0.8\nblast 1e-07\nfn0 0.5\n";

// One species: a 5-clique of confidence 0.95 and 1500 background pairs. Each
// clique pair weighs 5.0205 (E = 1519, degrees 4), so every clique root grows
// the whole clique: 10 pairs, 50.205417, above both built-in thresholds.
TEST(SearchRun, OneSpeciesCliqueFoundFromEveryRootAndFiltered) {
  TempDir dir;
  dir.write("k_params", kOneSpeciesParams);
  // The clique is written first, so its proteins are vertices 0 to 4 and lead both output files.
  // The counts follow: 10 + 1500 = 1510 interactions on 5 + 3000 = 3005 genes. Of the 3005 x 3004
  // / 2 = 4513510 possible pairs, 1510 give p_o = 0.000334551, and E = 10 x 0.95 x 2 + 1500 = 1519
  // gives p_t = 0.000336545.
  dir.write("k0_int", clique("c", 0, 5, "0.95") + background("b", 1500));
  auto result = run_tool({"-d", "-i", "k", "-o", "kout"}, dir.path());
  std::string expected = banner() + pgtest::debug_warnings() +
                         "Params: k kout beta=0.8 factor=2,-1,-1 th=1e-07\n"
                         "STATUS: Reading data\n"
                         "1510 interactions for species 0 on 3005 genes\n"
                         "0: p_t=0.000336545, p_o=0.000334551, p_te=0.000168329\n"
                         "Final number of (possibly isolated) vertices is 3005. MAX_VER=200000\n"
                         "STATUS: Building graph\n"
                         "0: Expected number of interactions 1518\n"
                         "Finished building graph on 1510 edges, 3005 vertices\n"
                         "0: #distinct proteins in graph = 3005\n"
                         "STATUS: Searching for complexes\n";
  // Progress is printed every 3005 / 20 = 150 vertices, with the percentage cut to a whole number:
  // vertex 150 is 4.99, shown as 4, and vertex 3000 is 99.8, shown as 99. As 20 steps of 150 stop
  // short of 3005, there are 21 lines, not 20.
  for (int percent : {0, 4, 9, 14, 19, 24, 29, 34, 39, 44, 49, 54, 59, 64, 69, 74, 79, 84, 89, 94, 99}) {
    expected += "REAL: " + std::to_string(percent) + "% completed\n";
  }
  // The five roots give five records of the same complex, and filtering keeps one. Coverage counts
  // distinct proteins and pairs, so both reports carry the same numbers.
  expected += "============================\n"
              "Before filtering, significant complexes coverage:\n" +
              coverage(5, 10, 10, 1510) +
              "before filtering 5 sols\n"
              "found 5 significant networks\n"
              "found 1 filtered networks\n"
              "Complex 1 score: 50.205417\n" +
              coverage(5, 10, 10, 1510) + "STATUS: Finished\n";
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("kout-network.prop"), "network\nc0 = (1)\nc1 = (1)\nc2 = (1)\nc3 = (1)\nc4 = (1)\n");
  // The graph file lists the whole graph, background pairs included, not just the complex. The
  // middle word has one digit per species, here a single 1.
  std::string sif;
  for (int i = 0; i < 5; ++i) {
    for (int j = i + 1; j < 5; ++j) sif += numbered("c", i) + " 1 " + numbered("c", j) + "\n";
  }
  for (int k = 0; k < 1500; ++k) sif += numbered("b", 2 * k) + " 1 " + numbered("b", 2 * k + 1) + "\n";
  EXPECT_EQ(dir.read("kout-graph.sif"), sif);
}

// Two species: a 4-clique in each, homologous pair by pair, with 600 and 700
// background pairs. Every root grows all three seed subsets to the four
// vertices (57.083425): 12 records, one survives.
TEST(SearchRun, TwoSpeciesCliqueFromThreeSubsetsPerRoot) {
  TempDir dir;
  dir.write("h_params", "species 2\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.5\n");
  dir.write("h_blast", "a0 b0 1e-50\na1 b1 1e-50\na2 b2 1e-50\na3 b3 1e-50\n");
  // Background proteins have no line in the blast file, so they count as genes (4 + 1200 = 1204
  // and 4 + 1400 = 1404) but make no vertex. The graph is left with the four vertices a0|b0 to
  // a3|b3 and their 6 edges.
  dir.write("h0_int", clique("a", 0, 4, "0.95") + background("x", 600));
  dir.write("h1_int", clique("b", 0, 4, "0.95") + background("y", 700));
  auto result = run_tool({"-d", "-i", "h", "-o", "hout"}, dir.path());
  // Written out because coverage() has lines for species 0 alone. One graph edge stands for an
  // interaction in both species here, so all three counts are 6.
  const std::string report =
      "species 0: 4 distinct proteins in complexes\n"
      "species 1: 4 distinct proteins in complexes\n"
      "species 0: 6 interactions covered by significant complexes\n"
      "species 1: 6 interactions covered by significant complexes\n"
      "6 all-one edges out of 6 covered by sig. complexes\n";
  // With fewer than 20 vertices, progress is printed at every vertex, here in steps of 25 percent.
  // The 12 records are 4 roots times 3 seed subsets.
  EXPECT_EQ(result.out, banner() + pgtest::debug_warnings() +
                            "Params: h hout beta=0.8 factor=2,2,-1 th=1e-07\n"
                            "STATUS: Reading data\n"
                            "Uniq homologs pairs = 4\n"
                            "606 interactions for species 0 on 1204 genes\n"
                            "706 interactions for species 1 on 1404 genes\n"
                            "0: p_t=0.000844235, p_o=0.000836778, p_te=0.000422471\n"
                            "1: p_t=0.000722302, p_o=0.00071682, p_te=0.00036141\n"
                            "Final number of (possibly isolated) vertices is 4. MAX_VER=200000\n"
                            "STATUS: Building graph\n"
                            "0: Expected number of interactions 611\n"
                            "1: Expected number of interactions 711\n"
                            "Finished building graph on 6 edges, 4 vertices\n"
                            "0: #distinct proteins in graph = 4\n"
                            "1: #distinct proteins in graph = 4\n"
                            "STATUS: Searching for complexes\n"
                            "REAL: 0% completed\n"
                            "REAL: 25% completed\n"
                            "REAL: 50% completed\n"
                            "REAL: 75% completed\n"
                            "============================\n"
                            "Before filtering, significant complexes coverage:\n" +
                            report +
                            "before filtering 12 sols\n"
                            "found 12 significant networks\n"
                            "found 1 filtered networks\n"
                            "Complex 1 score: 57.083425\n" +
                            report + "STATUS: Finished\n");
  EXPECT_EQ(dir.read("hout-network.prop"), "network\na0|b0 = (1)\na1|b1 = (1)\na2|b2 = (1)\na3|b3 = (1)\n");
  // The word 11 has one digit for each species: the pair interacts in both.
  EXPECT_EQ(dir.read("hout-graph.sif"),
            "a0|b0 11 a1|b1\na0|b0 11 a2|b2\na0|b0 11 a3|b3\na1|b1 11 a2|b2\na1|b1 11 a3|b3\na2|b2 11 a3|b3\n");
}

// 41 separate 5-cliques: each clique root adds one record, so the store
// passes 200 records at vertex 200 (the first vertex of the last clique).
TEST(SearchRun, DebugModeStopsPastTwoHundredRecords) {
  TempDir dir;
  dir.write("q_params", kOneSpeciesParams);
  std::string cliques;
  // Starting each clique 5 numbers further keeps them disjoint: q0 to q4, then q5 to q9, up to
  // q204. They must come before the background to be vertices 0 to 204. Forty cliques would give
  // exactly 200 records, which does not pass the limit; the 41st is needed for the stop.
  for (int k = 0; k < 41; ++k) cliques += clique("q", 5 * k, 5, "0.95");
  dir.write("q0_int", cliques + background("z", 2500));
  auto result = run_tool({"-d", "-i", "q", "-o", "qout"}, dir.path());
  // Only the 0% line appears, since the next is due at vertex 5205 / 20 = 260 and the search stops
  // at vertex 200. The 201 records are 40 x 5 + 1: the last clique is found from a single root,
  // yet it still survives filtering as the 41st complex.
  std::string expected = banner() + pgtest::debug_warnings() +
                         "Params: q qout beta=0.8 factor=2,-1,-1 th=1e-07\n"
                         "STATUS: Reading data\n"
                         "2910 interactions for species 0 on 5205 genes\n"
                         "0: p_t=0.00024211, p_o=0.000214865, p_te=0.000121081\n"
                         "Final number of (possibly isolated) vertices is 5205. MAX_VER=200000\n"
                         "STATUS: Building graph\n"
                         "0: Expected number of interactions 3278\n"
                         "Finished building graph on 2910 edges, 5205 vertices\n"
                         "0: #distinct proteins in graph = 5205\n"
                         "STATUS: Searching for complexes\n"
                         "REAL: 0% completed\n"
                         "DBG MODE: reached a limit on a solutions number, stopping\n"
                         "============================\n"
                         "Before filtering, significant complexes coverage:\n" +
                         coverage(205, 410, 410, 2910) +
                         "before filtering 201 sols\n"
                         "found 201 significant networks\n"
                         "found 41 filtered networks\n";
  // Ten pairs of 5.7878 each. The degrees are those of the single 5-clique above, whose pairs
  // weigh 5.0205; the larger E = 410 x 0.95 x 2 + 2500 = 3279 raises the weight.
  for (int k = 1; k <= 41; ++k) expected += "Complex " + std::to_string(k) + " score: 57.878173\n";
  expected += coverage(205, 410, 410, 2910) + "STATUS: Finished\n";
  EXPECT_EQ(result.out, expected);
  std::string membership = "network\n";
  // Complexes of equal score are numbered in vertex order, so the number follows from the vertex:
  // q7 is in 7 / 5 + 1 = 2, and q204 in 41.
  for (int v = 0; v < 205; ++v) membership += numbered("q", v) + " = (" + std::to_string(v / 5 + 1) + ")\n";
  EXPECT_EQ(dir.read("qout-network.prop"), membership);
}

// A chain of proteins: no root has three neighbours, so nothing is found.
std::string chain(int n) {
  // Writes n - 1 lines for n proteins, and none for n below 2. Inner proteins have two neighbours
  // and the two ends one.
  std::string lines;
  for (int i = 0; i + 1 < n; ++i) lines += numbered("p", i) + " " + numbered("p", i + 1) + " 0.9\n";
  return lines;
}

// The parts of the expected output that do not follow from the chain's length by simple counting.
struct ChainCase {
  int vertices;
  const char* p_line;
  // The confidences times the factor, cut to a whole number: 38 x 0.9 x 2 = 68.4 is printed as 68.
  int expected_interactions;
  std::vector<int> percents;
};

TEST(SearchRun, ProgressLinesAndNoSurvivingRecord) {
  // For 39 vertices, 38 of 741 possible pairs give p_o, 68.4 / 741 gives p_t, and half of p_t over
  // 1 - p_o gives p_te. The lengths cover two progress steps: 39 / 20 is 1, so each vertex prints
  // a line, and 100 / 20 is 5, which gives 20 lines ending at 95.
  const ChainCase cases[] = {
      {39, "0: p_t=0.0923077, p_o=0.0512821, p_te=0.0486486\n", 68,
       {0, 2, 5, 7, 10, 12, 15, 17, 20, 23, 25, 28, 30, 33, 35, 38, 41, 43, 46, 48,
        51, 53, 56, 58, 61, 64, 66, 69, 71, 74, 76, 79, 82, 84, 87, 89, 92, 94, 97}},
      {100, "0: p_t=0.036, p_o=0.02, p_te=0.0183673\n", 178,
       {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95}},
  };
  for (const ChainCase& c : cases) {
    TempDir dir;
    dir.write("c_params", kOneSpeciesParams);
    dir.write("c0_int", chain(c.vertices));
    auto result = run_tool({"-d", "-i", "c", "-o", "cout"}, dir.path());
    const std::string n = std::to_string(c.vertices);
    const std::string m = std::to_string(c.vertices - 1);
    std::string expected = banner() + pgtest::debug_warnings() +
                           "Params: c cout beta=0.8 factor=2,-1,-1 th=1e-07\n"
                           "STATUS: Reading data\n" +
                           m + " interactions for species 0 on " + n + " genes\n" + c.p_line +
                           "Final number of (possibly isolated) vertices is " + n + ". MAX_VER=200000\n" +
                           "STATUS: Building graph\n" + "0: Expected number of interactions " +
                           std::to_string(c.expected_interactions) + "\n" + "Finished building graph on " + m +
                           " edges, " + n + " vertices\n" + "0: #distinct proteins in graph = " + n + "\n" +
                           "STATUS: Searching for complexes\n";
    for (int percent : c.percents) expected += "REAL: " + std::to_string(percent) + "% completed\n";
    // Without a significant record the "filtered networks" line is absent, and the second coverage
    // report follows directly. The edge total is still the whole chain's.
    expected += "============================\n"
                "Before filtering, significant complexes coverage:\n" +
                coverage(0, 0, 0, c.vertices - 1) + "before filtering 0 sols\n" + "found 0 significant networks\n" +
                coverage(0, 0, 0, c.vertices - 1) + "STATUS: Finished\n";
    EXPECT_EQ(result.out, expected) << c.vertices;
    // The membership file is written even when nothing was found, with its heading alone.
    EXPECT_EQ(dir.read("cout-network.prop"), "network\n");
  }
}

TEST(SearchRun, UnwritableMembershipFileStopsWith253) {
  TempDir dir;
  dir.write("c_params", kOneSpeciesParams);
  dir.write("c0_int", chain(5));
  std::filesystem::create_directory(dir.file("cout-network.prop"));  // a directory cannot be opened as a file
  auto result = run_tool({"-d", "-i", "c", "-o", "cout"}, dir.path());
  // The error follows the separator directly, so the membership file is opened after the search
  // but before the first coverage report is printed. Moving that step would change this tail.
  const std::string tail = "============================\n\n--\nERROR: Can't open file: cout-network.prop\n";
  // The size is asserted first because the subtraction below would wrap around on shorter output,
  // and substr would throw instead of reporting a failed test.
  ASSERT_GE(result.out.size(), tail.size());
  EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
  EXPECT_EQ(result.status, 253);
}

}  // namespace
