// End-to-end tests of the advisories: the NOTE lines on standard error for
// input that is read as written but is almost surely not what was meant. The
// run's standard output (checked through the reading phase, worked out by
// hand), its files and its exit status stay as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"
#include "text.h"

namespace {

using pgtest::banner;
using pgtest::run_tool;
using pgtest::TempDir;

const char* const kOneSpeciesParams = "species 1\nbeta 0.8\nblast 1e-05\nfn0 0.5\n";
const char* const kTwoSpeciesParams = "species 2\nbeta 0.8\nblast 1e-05\nfn0 0.5\nfn1 0.5\n";

std::string reading_section(const std::string& out) {
  const std::string marker = "MAX_VER=200000\n";
  auto at = out.find(marker);
  return at == std::string::npos ? out : out.substr(0, at + marker.size());
}

std::string header_note(const std::string& file, int line) {
  return "NOTE: " + file + ":" + std::to_string(line) +
         ": the first line looks like a header (column names) and is skipped as an illegal line; start it "
         "with '#' to make it a comment\n";
}

std::string range_note(const std::string& file, int line, const std::string& value) {
  return "NOTE: " + file + ":" + std::to_string(line) + ": confidence " + value +
         " is outside [0, 1] and is still used as a probability; scale the scores into [0, 1] (STRING's "
         "scores of 0-1000: divide by 1000, which pairgrove-prepare does)\n";
}

std::string repeat_note(const std::string& file, int line, const std::string& pair, int first,
                        const std::string& first_pair) {
  return "NOTE: " + file + ":" + std::to_string(line) + ": the interaction " + pair + " repeats line " +
         std::to_string(first) + " (" + first_pair +
         "); both count, so the pair weighs twice in the statistics; list every pair once (pairgrove-prepare "
         "keeps the highest confidence)\n";
}

std::string identity_note(const std::string& file, int line, const std::string& pident,
                          const std::string& evalue) {
  return "NOTE: " + file + ":" + std::to_string(line) +
         ": this line has the 12 columns of BLAST's tabular output (-outfmt 6): its third field " + pident +
         " is the percent identity, read here as the E-value (the E-value " + evalue +
         " is the 11th field); keep the columns qseqid, sseqid and evalue (awk '{print $1, $2, $11}'), or "
         "prepare the file with pairgrove-prepare --homology\n";
}

std::string bar_note(const std::string& file, int line, const std::string& name) {
  return "NOTE: " + file + ":" + std::to_string(line) + ": the protein name " + name +
         " holds '|', which also joins the names of a vertex in the output files, so vertex names become "
         "ambiguous; rename it (pairgrove-prepare --fasta-ids keeps the accession of ids like sp|P12345|NAME)\n";
}

std::string label_note(const std::string& file, int line, const std::string& label, const std::string& named,
                       const std::string& read_as) {
  return "NOTE: " + file + ":" + std::to_string(line) + ": the label '" + label + "' names " + named +
         ", but this pair is read as " + read_as +
         ": the values are read by position (species, beta, blast, fn0, fn1), whatever their labels; put "
         "the lines in that order\n";
}

std::string skipped_note(const std::string& file, int line, const std::string& what, const std::string& expected) {
  return "NOTE: " + file + ":" + std::to_string(line) + ": this " + what +
         " line was skipped (the WARNING above): expected " + expected + "\n";
}

std::string count_note(const std::string& file, int count, const std::string& kind) {
  return "NOTE: " + file + ": " + std::to_string(count) + " " + kind + " in all, the first 3 shown above\n";
}

std::string estimate_note(int species, const std::string& p_t, const std::string& listed_pair_probability, const std::string& unlisted_interaction_probability) {
  return "NOTE: species " + std::to_string(species) + ": the estimated probabilities p_t=" + p_t + ", p_o=" + listed_pair_probability +
         ", p_te=" + unlisted_interaction_probability +
         " are not all between 0 and 1 (too few interactions or proteins for an estimate): the scores of this run "
         "mean little\n";
}

// The notes about lines of the input files: standard error without the notes
// on the estimates, which the tiny inputs of most tests here provoke, the
// note of -d and the line of a stop (they have tests of their own).
std::string file_notes(const std::string& err) {
  std::string kept;
  std::size_t at = 0;
  while (at < err.size()) {
    std::size_t end = err.find('\n', at);
    end = end == std::string::npos ? err.size() : end + 1;
    const std::string line = err.substr(at, end - at);
    if (line.rfind("NOTE: species ", 0) != 0 && line != pgtest::debug_note() && line.rfind("pairgrove: ", 0) != 0) {
      kept += line;
    }
    at = end;
  }
  return kept;
}

const std::string kDebugHead = banner() + pgtest::debug_warnings();

TEST(Notes, HeaderLikeFirstLineOfEachFile) {
  TempDir dir;
  dir.write("t_params", kTwoSpeciesParams);
  // after comments, the first line of column names; a later word line and a
  // two-word first line are not headers
  dir.write("t_blast", "# hits\nqseqid sseqid evalue\na1 b1 1e-10\nname other word\n");
  dir.write("t0_int", "a1 a2\na2 a1 0.5\n");
  dir.write("t1_int", "protein1\tprotein2\tcombined_score\r\nb1 b2 0.5\n");
  auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dir.path());
  // A header is noted as such; other skipped lines with their file and line.
  EXPECT_EQ(result.err, pgtest::debug_note() + header_note("t_blast", 2) +
                            skipped_note("t_blast", 4, "homologs", "two protein names and an E-value of 0 or more") +
                            skipped_note("t0_int", 1, "interactions", "two protein names and a finite confidence") +
                            header_note("t1_int", 1) + estimate_note(0, "1", "1", "inf") +
                            estimate_note(1, "1", "1", "inf"));
  EXPECT_EQ(reading_section(result.out),
            kDebugHead +
                "Params: t out beta=0.8 factor=2,2,-1 th=1e-05\n"
                "STATUS: Reading data\n"
                "WARNING: SKIPPING illegal homologs line: qseqid sseqid evalue\n"
                "WARNING: SKIPPING illegal homologs line: name other word\n"
                "Uniq homologs pairs = 1\n"
                "WARNING: SKIPPING illegal interactions line: a1 a2\n"
                "1 interactions for species 0 on 2 genes\n"
                "WARNING: SKIPPING illegal interactions line: protein1\tprotein2\tcombined_score\r\n"
                "1 interactions for species 1 on 2 genes\n"
                "0: p_t=1, p_o=1, p_te=inf\n"
                "1: p_t=1, p_o=1, p_te=inf\n"
                "Final number of (possibly isolated) vertices is 1. MAX_VER=200000\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("out-graph.sif"), "");
}

TEST(Notes, ConfidencesOutsideZeroToOne) {
  TempDir dir;
  dir.write("s_params", kOneSpeciesParams);
  // 950 and -0.5 are outside; 0 and 1 are inside. W = 950 + 0.5 - 0.5 + 0 + 1 = 951,
  // n = 5, m = 5: p_t = 2 * 951 * 2 / 20, listed_pair_probability = 10 / 20, unlisted_interaction_probability = (190.2 - 951 / 5 * 0.5) / 0.5.
  dir.write("s0_int", "p1 p2 950\np2 p3 0.5\np3 p4 -0.5\np4 p5 0\np5 p1 1\n");
  auto result = run_tool({"-d", "-i", "s", "-o", "out"}, dir.path());
  EXPECT_EQ(result.err, pgtest::debug_note() + range_note("s0_int", 1, "950") + range_note("s0_int", 3, "-0.5") +
                            estimate_note(0, "190.2", "0.5", "190.2"));
  EXPECT_EQ(reading_section(result.out),
            kDebugHead +
                "Params: s out beta=0.8 factor=2,-1,-1 th=1e-05\n"
                "STATUS: Reading data\n"
                "5 interactions for species 0 on 5 genes\n"
                "0: p_t=190.2, p_o=0.5, p_te=190.2\n"
                "Final number of (possibly isolated) vertices is 5. MAX_VER=200000\n");
}

TEST(Notes, RepeatedInteractionsInEitherDirectionCappedWithCount) {
  TempDir dir;
  dir.write("s_params", kOneSpeciesParams);
  // repeats: line 2 and 3 and 8 of line 1, line 5 of line 4; the equal names
  // of line 6 are dropped before, line 7 is new
  dir.write("s0_int", "p1 p2 0.5\np2 p1 0.5\np1 p2 0.25\np3 p1 0.5\np1 p3 0.5\np4 p4 0.5\np2 p3 0.75\np2 p1 1\n");
  auto result = run_tool({"-d", "-i", "s", "-o", "out"}, dir.path());
  EXPECT_EQ(file_notes(result.err), repeat_note("s0_int", 2, "p2 p1", 1, "p1 p2") + repeat_note("s0_int", 3, "p1 p2", 1, "p1 p2") +
                            repeat_note("s0_int", 5, "p1 p3", 4, "p3 p1") +
                            count_note("s0_int", 4, "repeated interactions"));
  // every repeat counts: m = 7, W = 4, n = 3: p_t = 2 * 4 * 2 / 6, listed_pair_probability = 14 / 6,
  // unlisted_interaction_probability = (16 / 6 - 4 / 7 * 14 / 6) / (1 - 14 / 6)
  EXPECT_EQ(reading_section(result.out),
            kDebugHead +
                "Params: s out beta=0.8 factor=2,-1,-1 th=1e-05\n"
                "STATUS: Reading data\n"
                "7 interactions for species 0 on 3 genes\n"
                "0: p_t=2.66667, p_o=2.33333, p_te=-1\n"
                "Final number of (possibly isolated) vertices is 3. MAX_VER=200000\n");
}

const char* const kBlast12Lines =
    "a1\tb1\t84.500\t200\t31\t0\t1\t200\t1\t200\t1.2e-80\t350\n"
    "a1\tb2\t100.000\t50\t0\t0\t1\t50\t1\t50\t3e-20\t90.1\n"
    "a2\tb1\t31.2\t120\t80\t2\t5\t124\t8\t127\t0.0\t410\n"
    "a2\tb2\t25.0\t90\t60\t1\t1\t90\t1\t90\t2e-04\t40.0\n"
    "a2\tb3\t0.5\t90\t60\t1\t1\t90\t1\t90\t2e-04\t40.0\n"  // not a percent identity of 1 to 100
    "a3 b3 42 1e-30\n";                                    // not 12 columns

TEST(Notes, BlastTwelveColumnLinesSayWhatToKeep) {
  TempDir dir;
  dir.write("t_params", kTwoSpeciesParams);
  dir.write("t_blast", kBlast12Lines);
  dir.write("t0_int", "a1 a2 0.5\n");
  dir.write("t1_int", "b1 b2 0.5\n");
  auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dir.path());
  EXPECT_EQ(file_notes(result.err), identity_note("t_blast", 1, "84.5", "1.2e-80") + identity_note("t_blast", 2, "100", "3e-20") +
                            identity_note("t_blast", 3, "31.2", "0.0") +
                            count_note("t_blast", 4, "lines in BLAST's 12-column layout"));
  // every third field is above the threshold: no pair, no vertex
  EXPECT_EQ(result.out, kDebugHead +
                            "Params: t out beta=0.8 factor=2,2,-1 th=1e-05\n"
                            "STATUS: Reading data\n"
                            "Uniq homologs pairs = 0\n"
                            "1 interactions for species 0 on 2 genes\n"
                            "1 interactions for species 1 on 2 genes\n"
                            "0: p_t=1, p_o=1, p_te=inf\n"
                            "1: p_t=1, p_o=1, p_te=inf\n"
                            "Final number of (possibly isolated) vertices is 0. MAX_VER=200000\n" +
                            pgtest::empty_graph_error());
  EXPECT_EQ(result.status, 255);
}

TEST(Notes, NamesHoldingBarInEveryFile) {
  TempDir dir;
  dir.write("t_params", kTwoSpeciesParams);
  dir.write("t_blast", "sp|P1|A_YEAST b1 1e-20\na2 b2 1e-20\n");
  // the interaction files note a name once, where it first appears
  dir.write("t0_int", "sp|P1|A_YEAST a2 0.5\na2 sp|P1|A_YEAST 0.5\n");
  dir.write("t1_int", "b1 b2 0.5\nx|y x|y 0.5\n");
  auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dir.path());
  EXPECT_EQ(file_notes(result.err), bar_note("t_blast", 1, "sp|P1|A_YEAST") + bar_note("t0_int", 1, "sp|P1|A_YEAST") +
                            repeat_note("t0_int", 2, "a2 sp|P1|A_YEAST", 1, "sp|P1|A_YEAST a2"));
  EXPECT_EQ(reading_section(result.out),
            kDebugHead +
                "Params: t out beta=0.8 factor=2,2,-1 th=1e-05\n"
                "STATUS: Reading data\n"
                "Uniq homologs pairs = 2\n"
                "2 interactions for species 0 on 2 genes\n"
                "1 interactions for species 1 on 2 genes\n"
                "0: p_t=2, p_o=2, p_te=-1\n"
                "1: p_t=1, p_o=1, p_te=inf\n"
                "Final number of (possibly isolated) vertices is 2. MAX_VER=200000\n");
  // the vertex name no longer tells its two proteins apart
  EXPECT_EQ(dir.read("out-graph.sif"), "sp|P1|A_YEAST|b1 11 a2|b2\n");
}

struct LabelCase {
  const char* params;
  std::vector<std::string> notes;
};

TEST(Notes, ParameterLabelsOutOfOrder) {
  const std::string f = "t_params";
  const LabelCase cases[] = {
      {"species 2\nblast 1e-05\nbeta 0.8\nfn0 0.5\nfn1 0.5\n",
       {label_note(f, 2, "blast", "the BLAST E-value threshold", "beta"),
        label_note(f, 3, "beta", "beta", "the BLAST E-value threshold")}},
      {"species 2\nbeta 0.8\nEvalue 1e-05\nfn1 0.5\nfn0 0.5\n",
       {label_note(f, 4, "fn1", "the false-negative rate of species 1", "the false-negative rate of species 0"),
        label_note(f, 5, "fn0", "the false-negative rate of species 0", "the false-negative rate of species 1")}},
      // pairs by position, not by line; unknown labels say nothing
      {"species 2 beta 0.8\n\nblast 1e-05 fn0 0.5 fn1 0.5\n", {}},
      {"n 2\nb 0.8\ne 1e-05\nx 0.5\ny 0.5\n", {}},
      {"beta 2\n", {label_note(f, 1, "beta", "beta", "the number of species")}},
  };
  for (const LabelCase& c : cases) {
    TempDir dir;
    dir.write("t_params", c.params);
    dir.write("t_blast", "a1 b1 1e-20\n");
    dir.write("t0_int", "a1 a2 0.5\n");
    dir.write("t1_int", "b1 b2 0.5\n");
    auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dir.path());
    std::string expected;
    for (const std::string& note : c.notes) expected += note;
    EXPECT_EQ(file_notes(result.err), expected) << c.params;
    EXPECT_EQ(result.out.find("NOTE"), std::string::npos) << c.params;
  }
}

TEST(Notes, LabelsOutOfOrderAreNotedBeforeTheRangeError) {
  TempDir dir;
  dir.write("t_params", "species 2\nblast 1e-05\nbeta 0.8\n");
  auto result = run_tool({"-i", "t", "-o", "out"}, dir.path());
  EXPECT_EQ(file_notes(result.err), label_note("t_params", 2, "blast", "the BLAST E-value threshold", "beta") +
                            label_note("t_params", 3, "beta", "beta", "the BLAST E-value threshold"));
  EXPECT_EQ(result.out, banner() + "\n--\nERROR: Illegal Beta value: 0.000010, can be [0.8..1.0]\n");
  EXPECT_EQ(result.status, 255);
}

TEST(Notes, CapsCountPerFileAndKind) {
  TempDir dir;
  dir.write("s_params", kOneSpeciesParams);
  dir.write("s0_int", "p1 q1 2\np2 q2 2\np3 q3 2\np4 q4 2\np5 q5 2\n");
  auto result = run_tool({"-d", "-i", "s", "-o", "out"}, dir.path());
  EXPECT_EQ(result.err, pgtest::debug_note() + range_note("s0_int", 1, "2") + range_note("s0_int", 2, "2") +
                            range_note("s0_int", 3, "2") +
                            count_note("s0_int", 5, "confidences outside [0, 1]"));
}

// A stop midway through a file, with both streams in one file: the notes go
// out as they are made, the file's count line included (the reader ends the
// file before it stops), and standard output when the stop's message is
// flushed, the skipped line's warning before the message. Lines 2-6 name p1
// and q1, line 7 P0 and P1, line 7 + k P(k + 1): after line 30003 the species
// holds 30000 proteins, and line 30004's P29998 is one too many.
TEST(Notes, AStopMidwayKeepsTheWarningsBeforeItsMessage) {
  TempDir dir;
  dir.write("s_params", kOneSpeciesParams);
  std::string lines = "junk\n";
  for (int k = 0; k < 5; ++k) lines += "p1 q1 2\n";
  char line[64];
  for (int k = 0; k <= 30000; ++k) {
    std::snprintf(line, sizeof line, "P%d P%d 0.5\n", k, k + 1);
    lines += line;
  }
  dir.write("s0_int", lines);
  const auto result = pgtest::run_program("/bin/sh", {"-c", std::string("'") + PAIRGROVE_EXE + "' -d -i s -o out 2>&1"},
                                          dir.path());
  EXPECT_EQ(result.status, 255);
  const std::string tail = "NOTE: s0_int:30004: the protein P29998 is one more than the 30000 a species may have\n" +
                           count_note("s0_int", 5, "confidences outside [0, 1]") +
                           "WARNING: SKIPPING illegal interactions line: junk\n"
                           "\n--\nERROR: Too many proteins in species 0 (at most 30000)\n"
                           "pairgrove: Too many proteins in species 0 (at most 30000)\n";
  ASSERT_GE(result.out.size(), tail.size());
  EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
}

// The toy example lists three interactions twice (toy0_int lines 42-43,
// toy1_int lines 14-15 and 18/22 reversed); a full run shows the reading twice
// and notes them once. Its randomised searches find too few samples for any
// size, so it learns thresholds of 0: one note names the sizes whose printed
// threshold is 0, with their counts of samples, each below the 20 needed.
TEST(Notes, AFullRunNotesOnce) {
  const std::filesystem::path source(PAIRGROVE_SOURCE_DIR);
  TempDir toy;
  for (const char* name : {"toy_params", "toy_blast", "toy0_int", "toy1_int"}) {
    std::filesystem::copy_file(source / "examples" / name, toy.file(name));
  }
  auto result = run_tool({"-i", "toy", "-o", "toy"}, toy.path());
  EXPECT_EQ(result.status, 0);
  const std::string repeats = repeat_note("toy0_int", 43, "Y24 Y10", 42, "Y24 Y10") +
                              repeat_note("toy1_int", 15, "F02 F05", 14, "F02 F05") +
                              repeat_note("toy1_int", 22, "F05 F04", 18, "F04 F05");
  ASSERT_EQ(result.err.compare(0, repeats.size(), repeats), 0) << result.err;
  const std::string note = result.err.substr(repeats.size());

  const auto net_th = pgtest::lines_starting(result.out, "NET_TH: ");
  ASSERT_EQ(net_th.size(), 1u);
  std::istringstream values(net_th[0].substr(8));
  std::string zero_sizes;
  double value = 0;
  for (int s = 0; values >> value; ++s) {
    if (s >= 4 && value == 0.0) zero_sizes += std::string(zero_sizes.empty() ? "" : ",") + std::to_string(s);
  }
  EXPECT_EQ(zero_sizes, "4,5,6,7,8,9,10,11,12,13,14,15");
  const std::string head = "NOTE: the learned thresholds of sizes " + zero_sizes +
                           " are 0: the randomised searches scored above 0 only ";
  const std::string tail = " times at those sizes (20 are needed), so every complex of those sizes counts as "
                           "significant; larger networks give more samples\n";
  ASSERT_EQ(note.compare(0, head.size(), head), 0) << note;
  ASSERT_GT(note.size(), head.size() + tail.size());
  ASSERT_EQ(note.compare(note.size() - tail.size(), tail.size(), tail), 0) << note;
  std::istringstream counts(note.substr(head.size(), note.size() - head.size() - tail.size()));
  std::string count;
  int sizes = 0;
  while (std::getline(counts, count, ',')) {
    ++sizes;
    EXPECT_LT(std::stoi(count), 20) << note;
  }
  EXPECT_EQ(sizes, 12);
}

// ---- Advice on files that are not in pairgrove's form, before they are read ----

std::string edge_list_note(const std::string& file, int two_words, int lines) {
  return "NOTE: " + file + ": " + std::to_string(two_words) + " of its first " + std::to_string(lines) +
         " lines hold two protein names and no confidence, as an edge list does, and pairgrove skips such lines (it "
         "reads 'protein protein confidence'); pairgrove-prepare writes an input set from edge lists, giving every "
         "interaction a confidence (pairgrove-prepare -o PREFIX --net0 EDGES [--net1 EDGES --homology BLAST6], see "
         "\"From your data to a run\" in docs/running.md)\n";
}

// A two-column edge list as an interaction file: the advice comes first, then
// the skipped lines' notes; the run ends as it did (no vertex, status 255). A
// file with a few two-word lines among confidences gets no advice.
TEST(Advice, TwoColumnEdgeListPointsToPrepare) {
  TempDir dir;
  dir.write("t_params", kTwoSpeciesParams);
  dir.write("t_blast", "a1 b1 1e-20\na2 b2 1e-20\n");
  dir.write("t0_int", "# yeast\na1\ta2\na2 a3\n\na3 a4 extra words\na4 a1\na1 a3\n");
  dir.write("t1_int", "b1 b2 0.5\nb2 b3\nb3 b1 0.5\n");
  auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dir.path());
  const std::string expected = "two protein names and a finite confidence";
  EXPECT_EQ(file_notes(result.err),
            edge_list_note("t0_int", 4, 5) + skipped_note("t0_int", 2, "interactions", expected) +
                skipped_note("t0_int", 3, "interactions", expected) +
                skipped_note("t0_int", 4, "interactions", expected) +  // a blank line is skipped, not looked at
                count_note("t0_int", 6, "skipped lines") + skipped_note("t1_int", 2, "interactions", expected));
  EXPECT_EQ(result.status, 255);
  const std::string tail = pgtest::empty_graph_error();
  ASSERT_GE(result.out.size(), tail.size());
  EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
}

// A parameter file written key=value: the first such line is shown with the
// form it should have, before the notes of the reading; the run stops as it
// did.
TEST(Advice, KeyValueParameterFileShowsTheLabelValueForm) {
  struct Case {
    std::string params, note, then;
  };
  const Case cases[] = {
      {"species=2\nbeta=0.8\nblast=1e-05\n",
       "NOTE: t_params:1: 'species=2' is written key=value, but the file holds a label and its value separated by a "
       "space, one pair per line: write 'species 2' (the pairs in the order species, beta, blast, fn0, fn1)\n",
       // words species=2 / beta=0.8 are the first pair: its value is no number
       "NOTE: t_params:2: the value 'beta=0.8' of the number of species is not wholly a number\n"},
      {"species 2\n  beta = 0.8 \r\n",
       "NOTE: t_params:2: 'beta = 0.8' is written key=value, but the file holds a label and its value separated by a "
       "space, one pair per line: write 'beta 0.8' (the pairs in the order species, beta, blast, fn0, fn1)\n",
       "NOTE: t_params:2: the value '=' of beta is not wholly a number\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    TempDir dir;
    dir.write("t_params", c.params);
    auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dir.path());
    EXPECT_EQ(file_notes(result.err), c.note + c.then);
    EXPECT_EQ(result.status, 255);
  }
}

// Inputs large enough for their estimates and thresholds: no note at all
// (the yeast network alone, a full run).
TEST(Notes, NoneForASoundFullRun) {
  const std::filesystem::path example = std::filesystem::path(PAIRGROVE_SOURCE_DIR) / "examples" / "yeast-human";
  TempDir dir;
  std::filesystem::copy_file(example / "dip_params", dir.file("dip_params"));
  std::filesystem::copy_file(example / "yh0_int", dir.file("dip0_int"));
  auto result = run_tool({"-i", "dip", "-o", "dip"}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(pgtest::lines_starting(result.out, "NET_TH: 0 0 0 0 0 ").size(), 0u) << "thresholds were learned";
}

}  // namespace
