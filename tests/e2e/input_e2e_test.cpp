// End-to-end tests of the reading phase: homology and interaction files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support.h"

namespace {

using pgtest::banner;
using pgtest::run_tool;
using pgtest::TempDir;

// A systematic protein name such as A17.
std::string name(char letter, int number) {
  // The letter, an int of at most 11 characters and the terminator need 13 bytes, so no name is
  // cut short.
  char text[32];
  std::snprintf(text, sizeof text, "%c%d", letter, number);
  return text;
}

// The output of a run up to and including the line that ends the reading phase.
std::string reading_section(const std::string& out) {
  const std::string marker = "MAX_VER=200000\n";
  auto at = out.find(marker);
  // Without the marker the whole output comes back, so a failed comparison shows where the run
  // stopped.
  return at == std::string::npos ? out : out.substr(0, at + marker.size());
}

const char* const kTwoSpeciesParams = "species 2\nbeta 0.8\nblast 1e-05\nfn0 0.5\nfn1 0.5\n";

// Two species: comments, a blank line, a short line, a duplicate pair, a
// reversed pair, the E-value floor and threshold, E-values and a confidence
// that are no numbers to use (negative, nan, inf: illegal lines), ignored
// trailing fields, equal names, a long line, long names and a last line
// without line end.
void write_two_species(const TempDir& dir) {
  dir.write("t_params", kTwoSpeciesParams);
  // Six distinct pairs remain: a1 b1 (its repeat adds nothing), a2 b2, b1 a1, a3 b3, a4 with the
  // long name, and a1 b3. An E-value equal to the threshold is accepted, while 1.1e-05 is dropped
  // without a warning. The reversed b1 a1 counts as a pair of its own but later yields no vertex,
  // since b1 is no protein of species 0; hence 6 pairs and 5 vertices.
  dir.write("t_blast",
            "# BLAST hits: species 0 name, species 1 name, E-value\n"
            "a1 b1 1e-10\n"
            "a2 b2 0\n"
            "a1 b1 1e-20\n"
            "b1 a1 1e-10\n"
            "\n"
            "a3 b3 1e-05\n"
            "a4 b4 1.1e-05\n"
            "a5 b5\n"
            "a4 verylongproteinname_9876543210 1e-30\n"
            "a2 b4 -1\n"
            "a3 b4 nan\n"
            "a1 b3 1e-06 extra fields are ignored\n");
  // Unlike in the homology file, the reversed repeat a2 a1 counts again, so four lines are
  // accepted with a sum of 0.5 + 0.25 + 0.5 + 0.75 = 2. Over the 10 possible pairs of 5 genes this
  // gives p_t = 2 * 2 / 10 = 0.4 and p_o = 4 / 10. The equal names a3 a3 are dropped silently.
  dir.write("t0_int", "a1 a2 0.5\n"
                      "a2 a3 0.25\n"
                      "a3 a3 0.9\n"
                      "a2 a1 0.5\n"
                      "# a comment\n"
                      "a4 a5 0.75" + std::string(150, ' ') + "trailing words here\n"
                      "a5 a1 inf\n"
                      "a1 a2");
  // The two long names differ only in their final digits and must stay distinct, which makes 6
  // genes; a reader that shortened names would merge them.
  dir.write("t1_int", "b1 b2 1\n"
                      "b3 b1 0.75\n"
                      "b4 verylongproteinname_0123456789 0.5\n"
                      "verylongproteinname_9876543210 b4 0.5\n");
}

TEST(Reading, TwoSpeciesFixture) {
  TempDir dir;
  write_two_species(dir);
  auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dir.path());
  // The blank line is reported with nothing after the colon, and the unterminated a1 a2 still gets
  // a line end in its warning. Comment lines give no warning.
  EXPECT_EQ(reading_section(result.out),
            banner() + pgtest::debug_warnings() +
                "Params: t out beta=0.8 factor=2,2,-1 th=1e-05\n"
                "STATUS: Reading data\n"
                "WARNING: SKIPPING illegal homologs line: \n"
                "WARNING: SKIPPING illegal homologs line: a5 b5\n"
                "WARNING: SKIPPING illegal homologs line: a2 b4 -1\n"
                "WARNING: SKIPPING illegal homologs line: a3 b4 nan\n"
                "Uniq homologs pairs = 6\n"
                "WARNING: SKIPPING illegal interactions line: a5 a1 inf\n"
                "WARNING: SKIPPING illegal interactions line: a1 a2\n"
                "4 interactions for species 0 on 5 genes\n"
                "4 interactions for species 1 on 6 genes\n"
                "0: p_t=0.4, p_o=0.4, p_te=0.333333\n"
                "1: p_t=0.366667, p_o=0.266667, p_te=0.25\n"
                "Final number of (possibly isolated) vertices is 5. MAX_VER=200000\n");
}

// V0..V4 of which V1 and V3 lack a protein: the table ends V0, V4, V2, which
// the graph file shows through the order of its pairs.
TEST(Reading, CompactionOrderSeenInTheGraphFile) {
  TempDir dir;
  dir.write("t_params", kTwoSpeciesParams);
  // v1 and w3 do occur in the interaction files, so V1 and V3 each fail on one side only. The
  // expected order fits filling a gap from the end: V4 moves into the place of V1, then V3 drops
  // off the end. Shifting the entries down would give V0, V2, V4 instead.
  dir.write("t_blast", "v0 w0 1e-9\nv1 missing 1e-9\nv2 w2 1e-9\nmissing w3 1e-9\nv4 w4 1e-9\n");
  dir.write("t0_int", "v0 v2 0.5\nv2 v4 0.5\nv4 v0 0.5\nv1 v0 0.5\n");
  dir.write("t1_int", "w0 w2 0.5\nw2 w4 0.5\nw4 w0 0.5\nw3 w0 0.5\n");
  auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dir.path());
  EXPECT_NE(result.out.find("Uniq homologs pairs = 5\n"), std::string::npos);
  EXPECT_NE(result.out.find("Final number of (possibly isolated) vertices is 3. MAX_VER=200000\n"),
            std::string::npos);
  EXPECT_EQ(dir.read("out-graph.sif"), "v0|w0 11 v4|w4\nv0|w0 11 v2|w2\nv4|w4 11 v2|w2\n");
}

TEST(Reading, OneSpeciesNeedsNoHomologyFile) {
  TempDir dir;
  dir.write("s_params", "species 1\nbeta 1.0\nblast 0.001\nfn0 0\n");
  // With one species each protein becomes a vertex, so 4 genes give 4 vertices. A false-negative
  // rate of 0 gives the factor 1: p_t = 2.25 / 6 = 0.375, and p_te = (0.375 - 0.5625 * 4 / 6) / (1
  // - 4 / 6) = 0.
  dir.write("s0_int", "p1 p2 1\np2 p3 0.5\np3 p1 0.5\np4 p1 0.25\n");
  auto result = run_tool({"-d", "-i", "s", "-o", "o"}, dir.path());
  EXPECT_EQ(reading_section(result.out),
            banner() + pgtest::debug_warnings() +
                "Params: s o beta=1 factor=1,-1,-1 th=0.001\n"
                "STATUS: Reading data\n"
                "4 interactions for species 0 on 4 genes\n"
                "0: p_t=0.375, p_o=0.666667, p_te=0\n"
                "Final number of (possibly isolated) vertices is 4. MAX_VER=200000\n");
}

const std::string kEmptyGraph =
    "Final number of (possibly isolated) vertices is 0. MAX_VER=200000\n" + pgtest::empty_graph_error();

TEST(Reading, OnlyCommentsInHomologyFileGivesEmptyGraphError) {
  TempDir dir;
  dir.write("t_params", kTwoSpeciesParams);
  dir.write("t_blast", "# nothing here\n#a1 b1 1e-50\n");
  dir.write("t0_int", "a1 a2 0.5\n");
  dir.write("t1_int", "b1 b2 0.5\n");
  auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dir.path());
  // One interaction on two genes fills the single possible pair, so p_o is 1 and p_te divides 0.5
  // by 1 - p_o = 0. The resulting inf is printed and does not stop the run; the empty graph does.
  EXPECT_EQ(result.out, banner() + pgtest::debug_warnings() +
                            "Params: t out beta=0.8 factor=2,2,-1 th=1e-05\n"
                            "STATUS: Reading data\n"
                            "Uniq homologs pairs = 0\n"
                            "1 interactions for species 0 on 2 genes\n"
                            "1 interactions for species 1 on 2 genes\n"
                            "0: p_t=1, p_o=1, p_te=inf\n"
                            "1: p_t=1, p_o=1, p_te=inf\n" +
                            kEmptyGraph);
  EXPECT_EQ(result.status, 255);
}

TEST(Reading, SpeciesWithoutAcceptedLineRemovesEveryVertex) {
  TempDir dir;
  dir.write("t_params", kTwoSpeciesParams);
  dir.write("t_blast", "a1 b1 1e-50\n");
  dir.write("t0_int", "a1 a2 0.5\na2 a3 0.5\n");
  // The equal names b1 b1 are dropped before b1 is entered as a protein, so species 1 has 0 genes
  // and a1|b1 loses its vertex.
  dir.write("t1_int", "# only a comment\nb1 b1 0.5\n");
  auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dir.path());
  // With no genes the estimates of species 1 are 0 / 0. The sign in -nan is part of the expected
  // text, so this comparison depends on how the platform produces and prints a NaN.
  EXPECT_EQ(result.out, banner() + pgtest::debug_warnings() +
                            "Params: t out beta=0.8 factor=2,2,-1 th=1e-05\n"
                            "STATUS: Reading data\n"
                            "Uniq homologs pairs = 1\n"
                            "2 interactions for species 0 on 3 genes\n"
                            "0 interactions for species 1 on 0 genes\n"
                            "0: p_t=0.666667, p_o=0.666667, p_te=1\n"
                            "1: p_t=-nan, p_o=-nan, p_te=-nan\n" +
                            kEmptyGraph);
  EXPECT_EQ(result.status, 255);
}

TEST(Reading, MissingHomologyFile) {
  TempDir dir;
  dir.write("t_params", kTwoSpeciesParams);
  auto result = run_tool({"-i", "t", "-o", "out"}, dir.path());
  EXPECT_EQ(result.out, banner() + "Params: t out beta=0.8 factor=2,2,-1 th=1e-05\n"
                                   "STATUS: Reading data\n"
                                   "\n--\nERROR: Can't open file: t_blast\n");
  // A missing homology file exits with 253, whereas a missing interaction file, in the next test,
  // exits with 255.
  EXPECT_EQ(result.status, 253);
}

TEST(Reading, MissingSecondInteractionFileAfterFirstIsReported) {
  TempDir dir;
  dir.write("t_params", kTwoSpeciesParams);
  dir.write("t_blast", "a1 b1 1e-50\n");
  dir.write("t0_int", "a1 a2 0.5\n");
  auto result = run_tool({"-i", "t", "-o", "out"}, dir.path());
  EXPECT_EQ(result.out, banner() + "Params: t out beta=0.8 factor=2,2,-1 th=1e-05\n"
                                   "STATUS: Reading data\n"
                                   "Uniq homologs pairs = 1\n"
                                   "1 interactions for species 0 on 2 genes\n"
                                   "\n--\nERROR: Can't open file: t1_int\n");
  EXPECT_EQ(result.status, 255);
}

TEST(Reading, TooManyProteinsStopsCleanly) {
  TempDir dir;
  // The other parameters are left out, so the Params line shows their defaults. Without -o the
  // output name is empty, which leaves two spaces after s.
  dir.write("s_params", "species 1\n");
  std::string lines;
  // 15000 lines of two new names each make 30000 names; the next line's first
  // name is accepted as a duplicate, its second name is the 30001st.
  for (int k = 0; k < 15000; ++k) {
    lines += name('x', 2 * k) + " " + name('x', 2 * k + 1) + " 0.5\n";
  }
  lines += "x0 extra 0.5\n";
  dir.write("s0_int", lines);
  auto result = run_tool({"-d", "-i", "s"}, dir.path());
  EXPECT_EQ(result.out, banner() + pgtest::debug_warnings() +
                            "Params: s  beta=0.8 factor=2,-1,-1 th=1e-07\n"
                            "STATUS: Reading data\n"
                            "\n--\nERROR: Too many proteins in species 0 (at most 30000)\n");
  EXPECT_EQ(result.status, 255);

  // 30000 names exactly still fit.
  lines.resize(lines.size() - std::string("x0 extra 0.5\n").size());
  // Reuses the directory with the last line removed, so the two runs differ by just the one name
  // over the limit.
  dir.write("s0_int", lines);
  result = run_tool({"-d", "-i", "s"}, dir.path());
  EXPECT_NE(result.out.find("15000 interactions for species 0 on 30000 genes\n"), std::string::npos);
  EXPECT_NE(result.out.find("Final number of (possibly isolated) vertices is 30000. MAX_VER=200000\n"),
            std::string::npos);
}

TEST(Reading, TooManyVerticesStopsAfterTheCount) {
  TempDir dir;
  dir.write("t_params", kTwoSpeciesParams);
  // 500 x 401 pairs, all of whose proteins interact: 200500 vertices.
  std::string blast, int0, int1;
  for (int a = 0; a < 500; ++a) {
    for (int b = 0; b < 401; ++b) {
      blast += name('A', a) + " " + name('B', b) + " 1e-30\n";
    }
  }
  // Chaining neighbours makes each name of the homology file a known protein, so no vertex is
  // removed and the count stays at 500 * 401 = 200500. The loop ends one short because each line
  // also names a + 1.
  for (int a = 0; a + 1 < 500; ++a) int0 += name('A', a) + " " + name('A', a + 1) + " 0.5\n";
  for (int b = 0; b + 1 < 401; ++b) int1 += name('B', b) + " " + name('B', b + 1) + " 0.5\n";
  dir.write("t_blast", blast);
  dir.write("t0_int", int0);
  dir.write("t1_int", int1);
  auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dir.path());
  const std::string tail =
      "Final number of (possibly isolated) vertices is 200500. MAX_VER=200000\n"
      "\n--\nERROR: Too many alignment-graph vertices: 200500 (at most 200000)\n";
  ASSERT_GE(result.out.size(), tail.size());
  EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
  // The pair count is already past the vertex limit here, showing that the limit applies to the
  // final vertices and not to the pairs read.
  EXPECT_NE(result.out.find("Uniq homologs pairs = 200500\n"), std::string::npos);
  EXPECT_EQ(result.status, 255);
}

}  // namespace
