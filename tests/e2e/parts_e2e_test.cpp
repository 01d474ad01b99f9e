// A search split into parts (--part, --combine): the combined run prints the
// same standard output and standard error, writes the same files and ends
// with the same status as the undivided run, for several numbers of parts,
// full runs and -d, on generated pairs and the bundled examples; parts that
// do not belong together are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generator.h"
#include "support.h"

namespace {

using pgtest::run_tool;
using pgtest::RunResult;
using pgtest::TempDir;

const char* const kOutputs[] = {"-graph.sif", "-network.prop", "-complexes.tsv", "-families.tsv", "-nodes.tsv",
                                "-complex-edges.tsv", "-selected.tsv"};

std::string example(const std::string& name) { return std::string(PAIRGROVE_SOURCE_DIR) + "/examples/" + name; }

// Writes a generated pair (or one species) under the prefix in dir.
void write_generated(const TempDir& dir, const std::string& prefix, int species, int proteins, long long interactions,
                     std::uint64_t seed) {
  pgbench::GenOptions options;
  options.species = species;
  options.proteins = proteins;
  options.interactions = interactions;
  options.seed = seed;
  const pgbench::GenOutput gen = pgbench::generate(options);
  dir.write(prefix + "_params", gen.params);
  dir.write(prefix + "0_int", gen.int0);
  if (species == 2) {
    dir.write(prefix + "1_int", gen.int1);
    dir.write(prefix + "_blast", gen.blast);
  }
}

// The roots of a run's real pass, counted from its graph file: the vertices
// with at least two neighbours.
int roots_of(const std::string& sif) {
  std::map<std::string, std::set<std::string>> neighbours;
  std::istringstream lines(sif);
  std::string a, relation, b;
  while (lines >> a >> relation >> b) {
    neighbours[a].insert(b);
    neighbours[b].insert(a);
  }
  int roots = 0;
  for (const auto& [vertex, of] : neighbours) roots += of.size() >= 2 ? 1 : 0;
  return roots;
}

std::vector<std::string> with_debug(std::vector<std::string> args, bool debug) {
  if (debug) args.push_back("-d");
  return args;
}

// Runs every part of every stage into the folder parts (-t 1), then the
// combining run with the output prefix out.
RunResult split_run(const TempDir& dir, const std::string& input, int n, bool debug, const std::string& parts,
                    const std::string& out) {
  std::filesystem::create_directories(dir.file(parts));
  for (const char* stage : {"null", "real"}) {
    if (debug && std::string(stage) == "null") continue;
    for (int k = 1; k <= n; ++k) {
      const std::string part = std::to_string(k) + "/" + std::to_string(n);
      const RunResult ran = run_tool(
          with_debug({"-i", input, "--part", part, "--parts-dir", parts, "--stage", stage, "-t", "1"}, debug), dir.path());
      EXPECT_EQ(ran.status, 0) << stage << " " << part << ": " << ran.err;
    }
  }
  return run_tool(with_debug({"-i", input, "-o", out, "--combine", std::to_string(n), "--parts-dir", parts, "-t", "1"}, debug),
                  dir.path());
}

// The undivided run (two threads) against the combination of n parts.
void expect_split_same(const TempDir& dir, const std::string& input, const std::vector<int>& counts, bool debug,
                       const std::string& what) {
  const RunResult whole = run_tool(with_debug({"-i", input, "-o", "whole", "-t", "2"}, debug), dir.path());
  ASSERT_EQ(whole.status, 0) << what << whole.err;
  for (int n : counts) {
    const std::string out = "split" + std::to_string(n);
    const RunResult split = split_run(dir, input, n, debug, "parts" + std::to_string(n), out);
    std::string printed = split.out;
    const std::string own = " " + out + " beta=";
    ASSERT_NE(printed.find(own), std::string::npos) << what << ", " << n << " parts: " << split.err;
    printed.replace(printed.find(own), own.size(), " whole beta=");  // the Params line names the prefix
    EXPECT_EQ(split.status, whole.status) << what << ", " << n << " parts";
    EXPECT_EQ(printed, whole.out) << what << ", " << n << " parts";
    EXPECT_EQ(split.err, whole.err) << what << ", " << n << " parts";
    for (const char* suffix : kOutputs) {
      EXPECT_EQ(dir.read(out + suffix), dir.read(std::string("whole") + suffix)) << what << " " << suffix << ", " << n
                                                                                 << " parts";
    }
  }
}

TEST(Parts, CombinedRunIsTheUndividedRunOnGeneratedPairs) {
  struct Case {
    int species;
    int proteins;
    long long interactions;
    std::uint64_t seed;
  };
  for (const Case& c : {Case{2, 150, 700, 5}, Case{1, 120, 500, 7}}) {
    for (bool debug : {false, true}) {
      TempDir dir;
      write_generated(dir, "g", c.species, c.proteins, c.interactions, c.seed);
      const std::string what = std::to_string(c.species) + " species" + (debug ? ", -d" : ", full");
      expect_split_same(dir, "g", {1, 2, 3, 7}, debug, what);
      // Complexes were found (with p- and q-values from the sample table in a
      // full run): the tables compared hold something. (-d's built-in
      // thresholds keep none of the one species.)
      const std::string complexes = dir.read("whole-complexes.tsv");
      if (!debug || c.species == 2) {
        EXPECT_GT(std::count(complexes.begin(), complexes.end(), '\n'), 10) << what;
      }
    }
  }
}

// As many parts as the real pass has roots (one root each), and more (parts
// without a root).
TEST(Parts, OnePartPerRootAndMorePartsThanRoots) {
  for (bool debug : {false, true}) {
    TempDir dir;
    const RunResult whole = run_tool(with_debug({"-i", example("toy"), "-o", "count", "-t", "1"}, debug), dir.path());
    ASSERT_EQ(whole.status, 0);
    const int roots = roots_of(dir.read("count-graph.sif"));
    ASSERT_GT(roots, 3);
    expect_split_same(dir, example("toy"), {roots, roots + 4}, debug, debug ? "toy, -d" : "toy, full");
  }
}

// A -d run of the bundled pair stops its search after kDebugSolutionLimit
// records; each part stops its own growth early, the combination at the
// same root as the undivided run.
TEST(Parts, DebugStopOfTheBundledPair) {
  TempDir dir;
  expect_split_same(dir, example("yeast-human/yh"), {3}, true, "yh, -d");
  EXPECT_NE(dir.read("split3-graph.sif").size(), 0u);
  EXPECT_NE(run_tool({"-i", example("yeast-human/yh"), "-o", "w", "-d", "-t", "1"}, dir.path())
                .out.find("DBG MODE: reached a limit on a solutions number, stopping"),
            std::string::npos);
  EXPECT_NE(dir.read("parts3/real-1-of-3.part").find("\nstopped\t"), std::string::npos);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Parts that do not make one split: the combination (or a real part) stops
// with status 255, names the file and what is wrong on standard error, and
// writes no output.
TEST(Parts, PartsThatDoNotBelongTogetherAreRefused) {
  TempDir dir;
  for (const char* name : {"toy_params", "toy_blast", "toy0_int", "toy1_int"}) {
    dir.write(name, read_file(example(name)));
    dir.write(std::string("other") + (name + 3), read_file(example(name)));
  }
  dir.write("other1_int", read_file(example("toy1_int")) + "F00 F03 0.9\n");
  ASSERT_EQ(split_run(dir, "toy", 2, false, "good", "good").status, 0);
  ASSERT_EQ(split_run(dir, "toy", 2, true, "debug", "debug").status, 0);

  struct Case {
    const char* what;
    std::function<void(const std::string& parts)> spoil;  // on a copy of the good parts
    std::vector<std::string> args;                         // after -i toy -o bad --parts-dir <copy>
    std::string message;                                   // in standard error
  };
  const std::string p = "pairgrove: ";
  const std::vector<Case> cases{
      {"a missing part", [](const std::string& d) { std::filesystem::remove(d + "/real-2-of-2.part"); },
       {"--combine", "2"}, p + "part 2/2 of stage real is missing: PARTS/real-2-of-2.part does not exist"},
      {"a missing null part", [](const std::string& d) { std::filesystem::remove(d + "/null-1-of-2.part"); },
       {"--combine", "2"}, p + "part 1/2 of stage null is missing: PARTS/null-1-of-2.part does not exist"},
      {"a real part before the null parts", [](const std::string& d) { std::filesystem::remove(d + "/null-2-of-2.part"); },
       {"--part", "1/2", "--stage", "real"}, p + "part 2/2 of stage null is missing"},
      {"parts of other input files", [](const std::string&) {}, {"--combine", "2", "-i", "other"},
       "PARTS/null-1-of-2.part: made from other input files than this run's"},
      {"another format version",
       [](const std::string& d) {
         std::string text = read_file(d + "/real-1-of-2.part");
         write_file(d + "/real-1-of-2.part", "pairgrove-part\t2" + text.substr(text.find('\n')));
       },
       {"--combine", "2"}, p + "PARTS/real-1-of-2.part: part file format version 2; this pairgrove reads version 1"},
      {"a part of the other stage",
       [](const std::string& d) { std::filesystem::copy_file(d + "/null-1-of-2.part", d + "/real-1-of-2.part",
                                                             std::filesystem::copy_options::overwrite_existing); },
       {"--combine", "2"}, p + "PARTS/real-1-of-2.part: holds stage null, not stage real"},
      {"a part twice",
       [](const std::string& d) { std::filesystem::copy_file(d + "/real-1-of-2.part", d + "/real-2-of-2.part",
                                                             std::filesystem::copy_options::overwrite_existing); },
       {"--combine", "2"}, p + "PARTS/real-2-of-2.part: holds part 1/2, not part 2/2"},
      {"another number of parts", [](const std::string&) {}, {"--combine", "3"},
       p + "part 1/3 of stage null is missing"},
      {"an unfinished part",
       [](const std::string& d) {
         std::string text = read_file(d + "/real-2-of-2.part");
         write_file(d + "/real-2-of-2.part", text.substr(0, text.rfind("end\n")));
       },
       {"--combine", "2"}, p + "PARTS/real-2-of-2.part: ends before its last line"},
      {"real parts searched with other thresholds",
       [](const std::string& d) {
         std::string text = read_file(d + "/real-1-of-2.part");
         const std::size_t at = text.find("thresholds\t") + std::string("thresholds\t").size();
         write_file(d + "/real-1-of-2.part", text.substr(0, at) + "1" + text.substr(at));
       },
       {"--combine", "2"}, p + "PARTS/real-1-of-2.part: searched with other thresholds than the null parts"},
      {"full parts combined as -d", [](const std::string&) {}, {"--combine", "2", "-d"},
       p + "PARTS/real-1-of-2.part: a part of a full run, this run is a -d run"},
  };
  int copy = 0;
  for (const Case& c : cases) {
    const std::string parts = "copy" + std::to_string(++copy);
    std::filesystem::copy(dir.file("good"), dir.file(parts));
    c.spoil(dir.file(parts));
    std::vector<std::string> args{"-i", "toy", "-o", "bad", "--parts-dir", parts, "-t", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult ran = run_tool(args, dir.path());
    std::string message = c.message;
    if (message.find("PARTS") != std::string::npos) message.replace(message.find("PARTS"), 5, parts);
    EXPECT_EQ(ran.status, 255) << c.what;
    EXPECT_NE(ran.err.find(message), std::string::npos) << c.what << ": " << ran.err;
    for (const char* suffix : kOutputs) EXPECT_FALSE(dir.exists(std::string("bad") + suffix)) << c.what << " " << suffix;
  }
  // -d parts for a full combination: no null parts.
  const RunResult mixed = run_tool({"-i", "toy", "-o", "bad", "--parts-dir", "debug", "--combine", "2"}, dir.path());
  EXPECT_EQ(mixed.status, 255);
  EXPECT_NE(mixed.err.find(p + "part 1/2 of stage null is missing"), std::string::npos) << mixed.err;
}

// The split options that do not go together stop the run before it reads
// anything, status 255.
TEST(Parts, OptionsThatDoNotGoTogether) {
  TempDir dir;
  const std::string p = "pairgrove: ";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"--part", "3/2", "--parts-dir", "d", "--stage", "null"}, "--part takes K/N, whole numbers with 1 <= K <= N"},
      {{"--part", "0/2", "--parts-dir", "d", "--stage", "null"}, "--part takes K/N"},
      {{"--part", "1", "--parts-dir", "d", "--stage", "null"}, "--part takes K/N"},
      {{"--combine", "0", "--parts-dir", "d"}, "--combine takes a whole number from 1 to"},
      {{"--part", "1/2", "--combine", "2", "--parts-dir", "d"}, "--part and --combine exclude each other"},
      {{"--part", "1/2", "--stage", "null"}, "--part needs --parts-dir"},
      {{"--combine", "2"}, "--combine needs --parts-dir"},
      {{"--parts-dir", "d"}, "--parts-dir goes with --part or --combine"},
      {{"--stage", "null"}, "--stage goes with --part"},
      {{"--combine", "2", "--parts-dir", "d", "--stage", "real"}, "--combine takes every stage's parts"},
      {{"--part", "1/2", "--parts-dir", "d"}, "a part of a full run needs --stage null"},
      {{"--part", "1/2", "--parts-dir", "d", "--stage", "null", "-d"}, "-d runs no randomised passes"},
      {{"--part", "1/2", "--parts-dir", "d", "--stage", "both"}, "--stage takes null or real, not 'both'"},
  };
  for (const auto& [options, message] : cases) {
    std::vector<std::string> args{"-i", example("toy"), "-o", "bad"};
    args.insert(args.end(), options.begin(), options.end());
    const RunResult ran = run_tool(args, dir.path());
    EXPECT_EQ(ran.status, 255) << message;
    EXPECT_NE(ran.err.find(p + message), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out.find("Params"), std::string::npos) << message;
  }
}

}  // namespace
