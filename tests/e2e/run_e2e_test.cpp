// End-to-end tests of the command line and the parameter file.
#include <gtest/gtest.h>

#include <filesystem>

#include "run/options.h"
#include "support.h"

namespace {

using pgtest::banner;
using pgtest::run_tool;
using pgtest::TempDir;

const char* const kUsage =
    "Usage: -i <input prefix> -o <o_prefix> [-s] [-d]\n"
    " See supplied readme for input files format documentation\n"
    " -d: Debug mode: Stop after finding ~200 1st clusters. Disable simulations\n";

TEST(CommandLine, NoArgumentPrintsUsageAndTouchesNoFile) {
  TempDir dir;
  auto result = run_tool({}, dir.path());
  EXPECT_EQ(result.out, banner() + kUsage);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CommandLine, LoneFlagPassesUsageTestAndOpensBareParamsName) {
  TempDir dir;
  auto result = run_tool({"-s"}, dir.path());
  EXPECT_EQ(result.out, banner() + "\n--\nERROR: Error opening param file: _params");
  EXPECT_EQ(result.status, 255);
}

TEST(CommandLine, NonOptionArgumentPassesUsageTest) {
  TempDir dir;
  auto result = run_tool({"whatever"}, dir.path());
  EXPECT_EQ(result.out, banner() + "\n--\nERROR: Error opening param file: _params");
  EXPECT_EQ(result.status, 255);
}

TEST(CommandLine, DebugWarningsOncePerFlag) {
  TempDir dir;
  auto result = run_tool({"-d", "-s", "-d", "-i", "p"}, dir.path());
  EXPECT_EQ(result.out, banner() + pgtest::debug_warnings() + pgtest::debug_warnings() +
                            "\n--\nERROR: Error opening param file: p_params");
  EXPECT_EQ(result.status, 255);
}

// Words of the command line that are no option, and a command line of none,
// get a note on standard error with the form of a run; -d gets one note,
// however often it is given, that it is not a full run. Standard output and
// the status are those the run has without the notes.
TEST(CommandLine, NotesOnIgnoredWordsTheUsageAndDebugMode) {
  const std::string usage_note =
      "NOTE: pairgrove --help describes every option and the input files; a run is pairgrove -i INPUT_PREFIX -o "
      "OUTPUT_PREFIX\n";
  const std::string no_params = "\n--\nERROR: Error opening param file: _params";
  const std::string no_params_line = "pairgrove: Error opening param file: _params: No such file or directory\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{}, banner() + kUsage, 0, usage_note},
      {{"dip", "out/x"}, banner() + no_params, 255,
       "NOTE: pairgrove ignores the words 'dip' 'out/x': it takes its prefixes as options, pairgrove -i dip -o out/x\n" +
           no_params_line},
      {{"whatever"}, banner() + no_params, 255,
       "NOTE: pairgrove ignores the word 'whatever': it takes its prefixes as options, pairgrove -i INPUT_PREFIX -o "
       "OUTPUT_PREFIX\n" +
           no_params_line},
      {{"-i", "p", "dip", "out/x"}, banner() + "\n--\nERROR: Error opening param file: p_params", 255,
       "NOTE: pairgrove ignores the words 'dip' 'out/x': it takes its prefixes as options, pairgrove -i INPUT_PREFIX "
       "-o OUTPUT_PREFIX\n"
       "pairgrove: Error opening param file: p_params: No such file or directory\n"},
      {{"-d", "-s", "-d", "-i", "p"},
       banner() + pgtest::debug_warnings() + pgtest::debug_warnings() + "\n--\nERROR: Error opening param file: p_params",
       255, pgtest::debug_note() + "pairgrove: Error opening param file: p_params: No such file or directory\n"},
      {{"-i", "p"}, banner() + "\n--\nERROR: Error opening param file: p_params", 255,
       "pairgrove: Error opening param file: p_params: No such file or directory\n"},
      // the value of an unknown option is no word to note: the option is
      {{"--evalue", "3", "-i", "p"}, banner(), 255,
       "pairgrove: unrecognized option '--evalue'\n"
       "NOTE: pairgrove stopped before reading anything: an option above is unknown or lacks its value (pairgrove "
       "--help lists the options)\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const auto result = run_tool(c.args, dir.path());
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
  }
  // --help says it too.
  TempDir dir;
  const auto help = run_tool({"--help"}, dir.path());
  EXPECT_NE(help.out.find("so its thresholds and ranking\n                          are not those of a full run"),
            std::string::npos)
      << help.out;
}

// An unknown option, or an option without its value, stops the run after the
// parser's complaint, before anything is read: a setting the user believes
// applied would otherwise be silently left out.
TEST(CommandLine, UnknownOptionOrMissingValueStopsBeforeReading) {
  TempDir dir;
  dir.write("p_params", "species 1\n");
  dir.write("p0_int", "a b 0.9\nb c 0.9\nc d 0.9\na c 0.9\nb d 0.9\na d 0.9\n");
  const std::vector<std::vector<std::string>> lines = {
      {"-d", "-i", "p", "-o", "out", "--evalue", "1e-20"},  // pairgrove-prepare's option
      {"-d", "-p", "2", "-i", "p", "-o", "out"},
      {"-d", "-x", "-d", "-i", "p", "-o", "out"},
      {"-d", "-o", "out", "-i"},                           // -i without its value
      {"-d", "-i", "p", "-o", "out", "--threads"},
      {"-d", "-i", "p", "-o", "out", "--no-graph=yes"},
  };
  for (const auto& args : lines) {
    const auto result = run_tool(args, dir.path());
    const std::string shown = args[args.size() - 1];
    EXPECT_EQ(result.status, 255) << shown;
    int debug_flags = 0;
    for (const std::string& word : args) debug_flags += word == "-d" ? 1 : 0;
    std::string expected = banner();
    for (int k = 0; k < debug_flags; ++k) expected += pgtest::debug_warnings();
    EXPECT_EQ(result.out, expected) << shown;  // no Params line: nothing was read
    EXPECT_NE(result.err.find("NOTE: pairgrove stopped before reading anything"), std::string::npos) << result.err;
    EXPECT_FALSE(dir.exists("out-network.prop")) << shown;
  }
  // the parser's complaint comes first, in its own words
  const auto result = run_tool({"-d", "-x", "-i", "p"}, dir.path());
  EXPECT_LT(result.err.find("-- 'x'"), result.err.find("NOTE: "));
}

// A process that parses several command lines (the fuzzing harness of a
// whole run) gets each one's own options.
TEST(CommandLine, EachParseReadsItsOwnOptions) {
  for (const char* prefix : {"first", "second"}) {
    std::vector<std::string> words = {"pairgrove", "-d", "-i", prefix, "-o", "out"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pg::CommandLine line = pg::parse_command_line(static_cast<int>(words.size()), argv.data());
    EXPECT_EQ(line.flags.input_prefix, prefix);
    EXPECT_EQ(line.flags.output_prefix, "out");
    EXPECT_EQ(line.debug_options, 1);
  }
}

TEST(CommandLine, LaterPrefixReplacesEarlierAndAttachedArgumentWorks) {
  TempDir dir;
  auto result = run_tool({"-ifirst", "-i", "second", "-oout"}, dir.path());
  EXPECT_EQ(result.out, banner() + "\n--\nERROR: Error opening param file: second_params");
}

TEST(CommandLine, PrefixesOfAnyLengthAreUsedWhole) {
  TempDir dir;
  const std::string nineteen = "abcdefghijklmnopqrs";
  ASSERT_EQ(nineteen.size(), 19u);
  dir.write(nineteen + "_params", "species 1\n");
  auto result = run_tool({"-i", nineteen, "-o", nineteen + "_and_longer_output"}, dir.path());
  EXPECT_EQ(result.out, banner() + "Params: " + nineteen + " " + nineteen +
                            "_and_longer_output beta=0.8 factor=2,-1,-1 th=1e-07\n"
                            "STATUS: Reading data\n"
                            "\n--\nERROR: Can't open file: " + nineteen + "0_int\n");
  EXPECT_EQ(result.status, 255);

  std::filesystem::create_directories(dir.file("a/rather/long/directory/path"));
  const std::string deep = "a/rather/long/directory/path/experiment_one";
  dir.write(deep + "_params", "species 2\n");
  result = run_tool({"-i", deep}, dir.path());
  EXPECT_EQ(result.out, banner() + "Params: " + deep + "  beta=0.8 factor=2,2,-1 th=1e-07\n" +
                            "STATUS: Reading data\n" + "\n--\nERROR: Can't open file: " + deep +
                            "_blast\n");
  EXPECT_EQ(result.status, 253);
}

struct ParamCase {
  const char* content;
  const char* expected;  // everything after the banner
  int status;
};

// Runs with -i t -o out; no input file but the parameter file exists, so a
// valid parameter file ends at the first missing input file.
class ParamFile : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ParamFile, PrintsExactly) {
  TempDir dir;
  dir.write("t_params", GetParam().content);
  auto result = run_tool({"-i", "t", "-o", "out"}, dir.path());
  EXPECT_EQ(result.out, banner() + GetParam().expected);
  EXPECT_EQ(result.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParamFile,
    ::testing::Values(
        ParamCase{"", "\n--\nERROR: Illegal species number (0), should be 1 or 2\n", 255},
        ParamCase{"species 3\n", "\n--\nERROR: Illegal species number (3), should be 1 or 2\n", 255},
        ParamCase{"species two\n", "\n--\nERROR: Illegal species number (0), should be 1 or 2\n", 255},
        ParamCase{"species 2\nbeta 0.79\n",
                  "\n--\nERROR: Illegal Beta value: 0.790000, can be [0.8..1.0]\n", 255},
        ParamCase{"species 2\nbeta 1.01\n",
                  "\n--\nERROR: Illegal Beta value: 1.010000, can be [0.8..1.0]\n", 255},
        ParamCase{"species 2\nbeta nan\n", "\n--\nERROR: Illegal Beta value: nan, can be [0.8..1.0]\n",
                  255},
        ParamCase{"species 2 beta 0.8 blast 0.0011",
                  "\n--\nERROR: Illegal blast threshold: 0.001100, can be [10e-100..1e-3]\n", 255},
        ParamCase{"species 2 beta 0.8 blast 1e-101",
                  "\n--\nERROR: Illegal blast threshold: 0.000000, can be [10e-100..1e-3]\n", 255},
        ParamCase{"species 2 beta 0.8 blast 1e-7 fn0 -0.1",
                  "\n--\nERROR: Illegal false negatives for #0: -0.100000, range: [0..0.8]\n", 255},
        ParamCase{"species 1 beta 0.8 blast 1e-7 fn0 0.81",
                  "\n--\nERROR: Illegal false negatives for #0: 0.810000, range: [0..0.8]\n", 255},
        ParamCase{"species 2 beta 0.8 blast 1e-7 fn0 0.5 fn1 0.9",
                  "\n--\nERROR: Illegal false negatives for #1: 0.900000 range: [0..0.8]\n", 255},
        // With one species the second rate is neither checked nor used.
        ParamCase{"species 1\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.9\n",
                  "Params: t out beta=0.8 factor=2,-1,-1 th=1e-07\n"
                  "STATUS: Reading data\n\n--\nERROR: Can't open file: t0_int\n",
                  255},
        ParamCase{"species 2\nbeta 0.8\nblast 1e-07\nfn0 0\nfn1 0.5\n",
                  "Params: t out beta=0.8 factor=1,2,-1 th=1e-07\n"
                  "STATUS: Reading data\n\n--\nERROR: Can't open file: t_blast\n",
                  253},
        // The bounds themselves are allowed.
        ParamCase{"species 2 beta 1.0 blast 1e-100 fn0 0.8 fn1 0.8",
                  "Params: t out beta=1 factor=5,5,-1 th=1e-100\n"
                  "STATUS: Reading data\n\n--\nERROR: Can't open file: t_blast\n",
                  253},
        ParamCase{"species 1 beta 0.8 blast 0.001",
                  "Params: t out beta=0.8 factor=2,-1,-1 th=0.001\n"
                  "STATUS: Reading data\n\n--\nERROR: Can't open file: t0_int\n",
                  255},
        // Missing pairs keep their defaults.
        ParamCase{"species 2\n",
                  "Params: t out beta=0.8 factor=2,2,-1 th=1e-07\n"
                  "STATUS: Reading data\n\n--\nERROR: Can't open file: t_blast\n",
                  253},
        // A value that is not wholly a number is illegal; it is not read as
        // far as it converts, which would shift the later values into the
        // wrong parameters (fn0 would take the threshold's 1e-5).
        ParamCase{"species 2\nbeta high\nblast 1e-5\nfn0 0.5\nfn1 0.5\n",
                  "\n--\nERROR: Illegal Beta value: nan, can be [0.8..1.0]\n", 255},
        ParamCase{"species 2\nbeta 0.9xyz\nblast 1e-5\nfn0 0.5\nfn1 0.5\n",
                  "\n--\nERROR: Illegal Beta value: nan, can be [0.8..1.0]\n", 255},
        ParamCase{"species 2.7\nbeta 0.9\n", "\n--\nERROR: Illegal species number (0), should be 1 or 2\n", 255},
        ParamCase{"species 99999999999999999999\n",
                  "\n--\nERROR: Illegal species number (0), should be 1 or 2\n", 255},
        ParamCase{"species 2 beta 0.8 blast 1e-5 fn0 0.5 fn1 1e400",
                  "\n--\nERROR: Illegal false negatives for #1: nan range: [0..0.8]\n", 255},
        // Underflow is no overflow: the value is 0, below the threshold's range.
        ParamCase{"species 2 beta 0.8 blast 1e-400",
                  "\n--\nERROR: Illegal blast threshold: 0.000000, can be [10e-100..1e-3]\n", 255},
        // A byte-order mark before the first label is no part of the file's words.
        ParamCase{"\xEF\xBB\xBF" "species 1\n",
                  "Params: t out beta=0.8 factor=2,-1,-1 th=1e-07\n"
                  "STATUS: Reading data\n\n--\nERROR: Can't open file: t0_int\n",
                  255},
        // Words of any length are read whole.
        ParamCase{"a_species_count_word_that_is_much_longer_than_any_buffer_of_a_hundred_bytes_"
                  "would_hold_when_the_file_is_read_word_by_word_xxxxxxxxxxxxxxxxxxxxxxxxxxxxx 1\t"
                  "beta\t0.9",
                  "Params: t out beta=0.9 factor=2,-1,-1 th=1e-07\n"
                  "STATUS: Reading data\n\n--\nERROR: Can't open file: t0_int\n",
                  255}));

TEST(ParamFileMissing, OpeningErrorHasNoLineEnd) {
  TempDir dir;
  auto result = run_tool({"-i", "nothing", "-o", "out"}, dir.path());
  EXPECT_EQ(result.out, banner() + "\n--\nERROR: Error opening param file: nothing_params");
  EXPECT_EQ(result.status, 255);
}

}  // namespace
