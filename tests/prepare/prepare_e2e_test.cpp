// The pairgrove-prepare executable: the README's worked commands on the
// samples of examples/formats, the yeast-human raw files to the ready inputs,
// and its errors and exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string_view>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "io/line_source.h"
#include "support.h"
#include "text.h"

namespace {

using pgtest::TempDir;

const std::filesystem::path kSource(PAIRGROVE_SOURCE_DIR);

std::string formats(const std::string& name) { return (kSource / "examples/formats" / name).string(); }

pgtest::RunResult prepare(const std::vector<std::string>& args, const std::string& cwd) {
  return pgtest::run_program(PAIRGROVE_PREPARE_EXE, args, cwd);
}

// The last lines of the text, from the line that starts with `from`.
std::string tail_from(const std::string& text, const std::string& from) {
  const auto at = text.find("\n" + from);
  return at == std::string::npos ? text : text.substr(at + 1);
}

struct SampleCase {
  std::vector<std::string> args;
  std::string expected_int;  // prefix0_int
  std::string expected_run;  // the summary's "For the run" lines
};

// One command per network format, on the samples (one species).
TEST(PrepareRun, OneSpeciesSamplesOfEveryFormat) {
  const SampleCase cases[] = {
      // header, a repeat in the other direction (0.7 < 0.95 is dropped), a self-interaction
      {{"--net0", formats("yeast-sample.edges.tsv")},
       "YBR160W YGR108W 0.9\nYBR160W YLR079W 0.8\nYBR160W YPL256C 0.85\nYBR160W YPR119W 0.95\nYMR199W YPL256C 0.3\n",
       "For the run:\n  species 0: 6 proteins, 5 interactions\n"},
      // gzip, both directions of every pair, the two lines of score 250 below --min-score
      {{"--net0", formats("4932.protein.links.sample.txt.gz"), "--strip-taxon", "--min-score", "400"},
       "YBR160W YGR108W 0.998\nYBR160W YLR079W 0.97\nYBR160W YLR210W 0.99\nYBR160W YPL256C 0.995\n"
       "YBR160W YPR119W 0.999\nYGR108W YPR119W 0.412\n",
       "For the run:\n  species 0: 6 proteins, 6 interactions\n"},
      // two genetic interactions, one with a human protein, one repeat
      {{"--net0", formats("yeast-sample.biogrid.tab3.txt"), "--taxon0", "559292"},
       "YBR160W YGR108W 0.9\nYBR160W YLR079W 0.9\nYBR160W YPL256C 0.9\nYBR160W YPR119W 0.9\n",
       "For the run:\n  species 0: 5 proteins, 4 interactions\n"},
      // gzip; the isoform P20248-2 merged; ATP (in vitro) and a mouse protein left out; a repeat
      {{"--net0", formats("human-sample.intact.mitab27.txt.gz"), "--taxon0", "9606"},
       "O95067 P06493 0.45\nP06493 P14635 0.85\nP20248 P24941 0.6\nP24864 P24941 0.79\nP24941 P46527 0.74\n",
       "For the run:\n  species 0: 7 proteins, 5 interactions\n"},
  };
  for (const SampleCase& c : cases) {
    TempDir dir;
    std::vector<std::string> args = {"-o", "s"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto result = prepare(args, dir.path());
    SCOPED_TRACE(c.args[1]);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.read("s_params"), "species 1\nbeta 0.8\nblast 1e-07\nfn0 0.5\n");
    EXPECT_EQ(dir.read("s0_int"), c.expected_int);
    EXPECT_FALSE(dir.exists("s1_int"));
    EXPECT_FALSE(dir.exists("s_blast"));
    EXPECT_EQ(tail_from(result.out, "For the run:"), c.expected_run);
    const auto run = pgtest::run_tool({"-d", "-i", "s", "-o", "s"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, pgtest::debug_note());  // nothing to note about a prepared set
  }
}

// BioGRID yeast (ORF names) and gzipped MITAB human (UniProt), BLAST in both
// directions with FASTA-style ids, the yeast accessions mapped to ORFs.
TEST(PrepareRun, TwoSpeciesSample) {
  TempDir dir;
  const auto result =
      prepare({"-o", "yh", "--net0", formats("yeast-sample.biogrid.tab3.txt"), "--taxon0", "559292", "--net1",
               formats("human-sample.intact.mitab27.txt.gz"), "--taxon1", "9606", "--homology",
               formats("yeast_vs_human.sample.blast6.tsv"), "--homology", formats("human_vs_yeast.sample.blast6.tsv"),
               "--fasta-ids", "--map0", formats("yeast_uniprot_to_orf.sample.tsv"), "--evalue", "1e-50"},
              dir.path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir.read("yh_params"), "species 2\nbeta 0.8\nblast 1e-50\nfn0 0.5\nfn1 0.5\n");
  EXPECT_EQ(dir.read("yh0_int"), "YBR160W YGR108W 0.9\nYBR160W YLR079W 0.9\nYBR160W YPL256C 0.9\nYBR160W YPR119W 0.9\n");
  EXPECT_EQ(dir.read("yh1_int"),
            "O95067 P06493 0.45\nP06493 P14635 0.85\nP20248 P24941 0.6\nP24864 P24941 0.79\nP24941 P46527 0.74\n");
  // smallest E-value over HSPs and both files; CDC28-CDK1's 0.0 written as 0;
  // CLB4 (P24871) maps to YLR210W, which the network lacks: left out
  EXPECT_EQ(dir.read("yh_blast"),
            "YBR160W P06493 0\nYBR160W P24941 3.4e-100\nYGR108W O95067 3.11e-54\nYGR108W P14635 5.03e-58\n"
            "YPL256C P24864 5.18e-13\nYPR119W O95067 1.05e-55\nYPR119W P14635 6.02e-61\nYPR119W P20248 2.2e-40\n");
  // passing 1e-50: the first, second, third, fourth, sixth and seventh pairs;
  // YPL256C and YLR079W have none, nor do P24864, P20248 and P46527
  EXPECT_EQ(tail_from(result.out, "For the run:"),
            "For the run:\n"
            "  species 0: 5 proteins (2 with no homolog at E <= 1e-50), 4 interactions\n"
            "  species 1: 7 proteins (3 with no homolog at E <= 1e-50), 5 interactions\n"
            "  homology pairs: 8, 6 passing E <= 1e-50\n");
  EXPECT_NE(result.out.find("  distinct ids: 11; naming proteins of network 0: 4, of network 1: 6, of neither: 1\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("  distinct hit pairs: 12; left out (a protein not in the networks, never a vertex): 1\n"),
            std::string::npos);
  const auto run = pgtest::run_tool({"-d", "-i", "yh", "-o", "yh"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Uniq homologs pairs = 6\n"), std::string::npos) << run.out;
}

// ---- the yeast-human raw files to the ready inputs ----

std::string slurp(const std::filesystem::path& path) {
  TempDir reader;
  std::filesystem::copy_file(path, reader.file("f"));
  return reader.read("f");
}

// The lines of a file, plain or gzip, in random order; with swap_names, the
// first two words of some lines exchanged (the rest of such a line kept).
std::string shuffled_lines(const std::filesystem::path& path, std::mt19937& rng, bool swap_names) {
  std::unique_ptr<pg::io::LineSource> source;
  EXPECT_EQ(pg::io::open_lines(path.string(), source), std::nullopt) << path;
  std::vector<std::string> lines;
  for (std::string_view line; source->next(line);) {
    std::string text(line);
    const auto first = text.find_first_of(" \t");
    const auto second = text.find_first_of(" \t", first + 1);
    if (swap_names && rng() % 2 == 0 && first != std::string::npos && text[0] != '#') {
      const std::string a = text.substr(0, first);
      const std::string b = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
      text = b + text[first] + a + (second == std::string::npos ? std::string() : text.substr(second));
    }
    lines.push_back(text);
  }
  std::shuffle(lines.begin(), lines.end(), rng);
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The README's command writes the bundled input set byte for byte; so does
// the same data downloaded otherwise: every file's lines shuffled, the
// networks' pairs turned around, the BLAST files in the other order.
TEST(PrepareRun, YeastHumanRawFilesGiveTheReadyInputsInAnyOrder) {
  const std::filesystem::path raw = kSource / "examples/yeast-human/raw";
  const std::filesystem::path ready = kSource / "examples/yeast-human";
  TempDir dir;
  const auto result = prepare({"-o", "yh", "--net0", (raw / "yeast_dip.tsv.gz").string(), "--net1",
                               (raw / "human_hprd.tsv.gz").string(), "--homology",
                               (raw / "yeast_vs_human.blast6.tsv.gz").string(), "--homology",
                               (raw / "human_vs_yeast.blast6.tsv.gz").string(), "--map0",
                               (raw / "yeast_uniprot_to_orf.tsv.gz").string(), "--confidence", "0.9"},
                              dir.path());
  ASSERT_EQ(result.status, 0) << result.err;
  const char* const files[] = {"yh_params", "yh0_int", "yh1_int", "yh_blast"};
  for (const char* name : files) EXPECT_TRUE(dir.read(name) == slurp(ready / name)) << name;
  EXPECT_NE(result.out.find("  homology pairs: 26005, 19594 passing E <= 1e-07\n"), std::string::npos) << result.out;

  std::mt19937 rng(4);
  dir.write("dip.tsv", shuffled_lines(raw / "yeast_dip.tsv.gz", rng, true));
  dir.write("hprd.tsv", shuffled_lines(raw / "human_hprd.tsv.gz", rng, true));
  dir.write("yh.blast6", shuffled_lines(raw / "yeast_vs_human.blast6.tsv.gz", rng, false));
  dir.write("hy.blast6", shuffled_lines(raw / "human_vs_yeast.blast6.tsv.gz", rng, false));
  dir.write("map.tsv", shuffled_lines(raw / "yeast_uniprot_to_orf.tsv.gz", rng, false));
  ASSERT_NE(dir.read("dip.tsv"), slurp(ready / "yh0_int"));
  const auto again = prepare({"-o", "again", "--net0", "dip.tsv", "--net1", "hprd.tsv", "--homology", "hy.blast6",
                              "--homology", "yh.blast6", "--map0", "map.tsv", "--confidence", "0.9"},
                             dir.path());
  ASSERT_EQ(again.status, 0) << again.err;
  for (const char* name : files) {
    EXPECT_TRUE(dir.read(std::string("again") + (name + 2)) == slurp(ready / name)) << name;
  }

  // and pairgrove runs on it: 19,594 vertices, as the data set's README says, nothing to note
  const auto run = pgtest::run_tool({"-d", "-i", "yh", "-o", "yh"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, pgtest::debug_note());
  EXPECT_NE(run.out.find("Uniq homologs pairs = 19594\n"), std::string::npos);
  EXPECT_NE(run.out.find("Final number of (possibly isolated) vertices is 19594. MAX_VER=200000\n"), std::string::npos);
}

// Interactions and hits in any order, the names of a pair either way round,
// the homology files in either order: one prepared set. By hand: the pairs
// {A, B} (0.9, its highest), {A, C} 0.7, {C, D} 0.3 and {x, y}, {x, z}; the
// hits (A, y) at 1e-40 (its smallest, from the second file), (B, x), (C, x).
TEST(PrepareRun, SameSetWhateverTheOrderOfLinesAndFiles) {
  TempDir dir;
  dir.write("n0.tsv", "B A 0.5\nC A 0.7\nA B 0.9\nD C 0.3\n");
  dir.write("n0-shuffled.tsv", "D C 0.3\nA B 0.9\nA C 0.7\nB A 0.5\n");
  dir.write("n1.tsv", "y x 0.8\nz x 0.6\n");
  dir.write("n1-shuffled.tsv", "x z 0.6\nx y 0.8\n");
  dir.write("h1.tsv", "C\tx\t1e-20\nA\ty\t1e-30\n");
  dir.write("h2.tsv", "y\tA\t1e-40\nx\tB\t1e-10\n");
  const auto first = prepare({"-o", "one", "--net0", "n0.tsv", "--net1", "n1.tsv", "--homology", "h1.tsv",
                              "--homology", "h2.tsv"},
                             dir.path());
  const auto second = prepare({"-o", "two", "--net0", "n0-shuffled.tsv", "--net1", "n1-shuffled.tsv", "--homology",
                               "h2.tsv", "--homology", "h1.tsv"},
                              dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  for (const std::string prefix : {"one", "two"}) {
    EXPECT_EQ(dir.read(prefix + "0_int"), "A B 0.9\nA C 0.7\nC D 0.3\n") << prefix;
    EXPECT_EQ(dir.read(prefix + "1_int"), "x y 0.8\nx z 0.6\n") << prefix;
    EXPECT_EQ(dir.read(prefix + "_blast"), "A y 1e-40\nB x 1e-10\nC x 1e-20\n") << prefix;
  }
}

// ---- errors and the command line ----

TEST(PrepareRun, InputErrorNamesFileAndLineAndWritesNothing) {
  TempDir dir;
  dir.write("net.tsv", "A B 0.5\nB C 0.5\nC D 0.5 extra\n");
  const auto result = prepare({"-o", "p", "--net0", "net.tsv"}, dir.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "pairgrove-prepare: error: net.tsv:3: expected 2 or 3 fields (two protein ids and an optional "
            "confidence), found 4\n");
  EXPECT_FALSE(dir.exists("p_params"));
  EXPECT_FALSE(dir.exists("p0_int"));
}

TEST(PrepareRun, CommandLineErrorsAndHelp) {
  TempDir dir;
  dir.write("n.tsv", "A B\n");
  dir.write("h.tsv", "A B 1e-5\n");
  const std::vector<std::vector<std::string>> wrong = {
      {"--net0", "n.tsv"},                                   // no -o
      {"-o", "p"},                                           // no --net0
      {"-o", "p", "--net0", "missing.tsv"},                  // no such file
      {"-o", "p", "--net0", "n.tsv", "--net1", "n.tsv"},     // two species without homology
      {"-o", "p", "--net0", "n.tsv", "--homology", "h.tsv"}, // homology with one species
      {"-o", "p", "--net0", "n.tsv", "--format0", "csv"},
      {"-o", "p", "--net0", "n.tsv", "--confidence", "2"},
      {"-o", "p", "--net0", "n.tsv", "--evalue", "0.01"},
      {"-o", "p", "--net0", "n.tsv", "--beta", "0.5"},
  };
  for (const auto& args : wrong) {
    const auto result = prepare(args, dir.path());
    EXPECT_EQ(result.status, 2) << args.back();
    EXPECT_NE(result.err, "") << args.back();
    EXPECT_FALSE(dir.exists("p_params")) << args.back();
  }
  const auto help = prepare({"--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--net0", "--net1", "--homology", "--map0", "--format0", "--confidence", "--min-score",
                             "--strip-taxon", "--taxon0", "--biogrid-id", "--keep-isoforms", "--fasta-ids", "--evalue",
                             "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // --version alone, or with other options, prints the version and does nothing else.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--version"}, {"-o", "p", "--net0", "n.tsv", "--version"}}) {
    const auto version = prepare(args, dir.path());
    EXPECT_EQ(version.status, 0) << args.size();
    EXPECT_EQ(version.out, "pairgrove-prepare v1.15\n");
    EXPECT_EQ(version.err, "");
    EXPECT_FALSE(dir.exists("p_params"));
  }
  // A missing file whose NAME.gz is there: the message says so.
  dir.write("e.tsv.gz", "");
  const auto gz = prepare({"-o", "p", "--net0", "e.tsv"}, dir.path());
  EXPECT_EQ(gz.status, 2);
  EXPECT_EQ(gz.err,
            "--net0: File does not exist: e.tsv (but e.tsv.gz is: give that name; gzip-compressed files are read as "
            "they are)\nRun with --help for more information.\n");
}

// A FASTA file given as a network, a homology file or an id map: a note says
// what it is and where sequences go, before the reader's own error.
TEST(PrepareRun, FastaFileInPlaceOfAnotherInputIsNamed) {
  TempDir dir;
  dir.write("n0.tsv", "A1 A2\nA2 A3\n");
  dir.write("n1.tsv", "B1 B2\nB2 B3\n");
  dir.write("h.tsv", "A1 B1 1e-30\n");
  dir.write("seq.fa", "\n>sp|P00546|CDC28_YEAST Cyclin-dependent kinase 1\nMSGELANYKRLEKVGEGTYGVVYKALDLRPGQGQRVVALKKIRLESEDEG\n");
  dir.write("seq.fa.gz", pgtest::gzip_bytes(dir.read("seq.fa")));
  auto note = [](const std::string& file, const std::string& not_what) {
    return "NOTE: " + file + ": this is a FASTA file (protein sequences), not " + not_what +
           ": sequences go to BLAST (makeblastdb, then blastp -outfmt 6 of each proteome against the other), whose "
           "output --homology reads; the workflow in workflow/ runs both (see docs/workflow.md)\n";
  };
  struct Case {
    std::vector<std::string> args;
    std::string note;
  };
  const std::vector<std::string> two = {"-o", "p", "--net0", "n0.tsv", "--net1", "n1.tsv"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = two;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const Case cases[] = {
      {{"-o", "p", "--net0", "seq.fa"}, note("seq.fa", "an interaction network")},
      {{"-o", "p", "--net0", "seq.fa", "--format0", "edges"}, note("seq.fa", "an interaction network")},
      {{"-o", "p", "--net0", "n0.tsv", "--net1", "seq.fa.gz", "--homology", "h.tsv"},
       note("seq.fa.gz", "an interaction network")},
      {with({"--homology", "h.tsv", "--homology", "seq.fa.gz"}), note("seq.fa.gz", "BLAST's tabular output")},
      {with({"--homology", "h.tsv", "--map1", "seq.fa"}), note("seq.fa", "an id map")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto result = prepare(c.args, dir.path());
    EXPECT_EQ(result.status, 1);
    ASSERT_GE(result.err.size(), c.note.size());
    EXPECT_EQ(result.err.substr(0, c.note.size()), c.note);
    // then the reader's error, on the FASTA file's first line that is not blank
    const std::string fasta = c.note.substr(6, c.note.find(':', 6) - 6);
    EXPECT_EQ(result.err.substr(c.note.size()).rfind("pairgrove-prepare: error: " + fasta + ":2: ", 0), 0u) << result.err;
    EXPECT_FALSE(dir.exists("p_params"));
  }
  // No note for the files that are not FASTA.
  const auto sound = prepare(with({"--homology", "h.tsv"}), dir.path());
  EXPECT_EQ(sound.status, 0) << sound.err;
  EXPECT_EQ(sound.err, "");
}

// When no homology pair passes the threshold (an id map forgotten, a map of
// other names, E-values above it), the run stops with status 3: the summary
// on standard output, the reason on standard error, no file written.
TEST(PrepareRun, NoPairPassingExitsWithThreeAndWritesNothing) {
  TempDir dir;
  dir.write("n0.tsv", "YAL001C YBR002W\nYBR002W YCL003W\n");  // ORF names
  dir.write("n1.tsv", "P11111 P22222\nP22222 P33333\n");
  // yeast by accession, as BLAST names the sequences
  dir.write("h.tsv", "Q00001 P11111 1e-30\nQ00002 P22222 1e-40\nQ00003 P99999 1e-40\n");
  dir.write("wrong-map.tsv", "Q00001 CDC28\nQ00002 CLN1\n");
  dir.write("weak.tsv", "YAL001C P11111 1e-5\nYBR002W P22222 2e-6\n");
  const std::string start = "pairgrove-prepare: error: no homology pair passes E <= 1e-07, so pairgrove would find no "
                            "alignment-graph vertex: nothing is written";
  struct Case {
    std::vector<std::string> more;
    std::string error;
  };
  const Case cases[] = {
      // 6 ids (the queries Q00001..Q00003, the subjects P11111, P22222, P99999): none names a yeast protein
      {{"--homology", "h.tsv"},
       start + "; none of the 6 ids of the homology files names a protein of network 0 (where the network names "
               "proteins otherwise, give --map0: homology-file id, network name)\n"},
      {{"--homology", "h.tsv", "--map0", "wrong-map.tsv"},
       start + "; none of the 6 ids of the homology files names a protein of network 0 through id map 0 (does its "
               "second column hold the network's names?)\n"},
      {{"--homology", "weak.tsv"}, start + "; the smallest E-value of the 2 pairs is 2e-06 (--evalue sets the threshold)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.more.back());
    std::vector<std::string> args = {"-o", "p", "--net0", "n0.tsv", "--net1", "n1.tsv"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const auto result = prepare(args, dir.path());
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, c.error);
    const std::string tail = "  no pair passes: pairgrove would find no alignment-graph vertex (check the ids, the id "
                             "maps and --evalue)\n";
    ASSERT_GE(result.out.size(), tail.size());
    EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
    EXPECT_EQ(result.out.find("Wrote:"), std::string::npos);
    for (const char* file : {"p_params", "p0_int", "p1_int", "p_blast"}) EXPECT_FALSE(dir.exists(file)) << file;
  }
  // With the threshold above the best E-value, the same files make a set.
  const auto passing = prepare({"-o", "p", "--net0", "n0.tsv", "--net1", "n1.tsv", "--homology", "weak.tsv",
                                "--evalue", "1e-5"},
                               dir.path());
  EXPECT_EQ(passing.status, 0) << passing.err;
  EXPECT_EQ(dir.read("p_blast"), "YAL001C P11111 1e-05\nYBR002W P22222 2e-06\n");
}

TEST(PrepareRun, ParametersAndFormatChosenOnTheCommandLine) {
  TempDir dir;
  // the content would be taken for an edge list with a header
  dir.write("s.txt", "protein_a protein_b combined_score\na b 700\n");
  auto result = prepare({"-o", "p", "--net0", "s.txt", "--beta", "0.9", "--evalue", "1e-20", "--fn0", "0.25"},
                        dir.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "pairgrove-prepare: error: s.txt:2: expected a confidence between 0 and 1 in field 3, found 700 (for "
            "STRING's scores of 0 to 1000 use the format string)\n");
  dir.write("s.txt", "protein1 protein2 combined_score\na b 700\n");
  result = prepare({"-o", "p", "--net0", "s.txt", "--format0", "string", "--beta", "0.9", "--evalue", "1e-20",
                    "--fn0", "0.25"},
                   dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir.read("p_params"), "species 1\nbeta 0.9\nblast 1e-20\nfn0 0.25\n");
  EXPECT_EQ(dir.read("p0_int"), "a b 0.7\n");
}

}  // namespace
