// Bad input, end to end: for each case, the message that ends standard
// output, the exit status, the note on standard error (with file and line)
// where there is one, and exactly which files the folder holds afterwards.
// Every case starts from a small sound two-species input (three conserved
// triangles' worth of vertices) and spoils one thing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "faults.h"
#include "support.h"
#include "text.h"

namespace {

using pgtest::run_tool;
using pgtest::TempDir;

const std::map<std::string, std::string> kSound = {
    {"t_params", "species 2\nbeta 0.8\nblast 1e-05\nfn0 0.5\nfn1 0.5\n"},
    {"t_blast", "a1 b1 1e-10\na2 b2 1e-10\na3 b3 1e-10\na4 b4 1e-10\n"},
    {"t0_int", "a1 a2 0.9\na2 a3 0.9\na1 a3 0.9\na3 a4 0.9\na4 a5 0.5\n"},
    {"t1_int", "b1 b2 0.9\nb2 b3 0.9\nb1 b3 0.9\nb3 b4 0.9\nb4 b5 0.5\n"},
};

const std::set<std::string> kInputs = {"t_params", "t_blast", "t0_int", "t1_int"};
// The names carry the prefix "out", so the set fits only runs with "-o out". It serves both as the
// expected folder contents after a finished run and as the list of files to compare between two
// runs.
const std::set<std::string> kAllOutputs = {"out-graph.sif",     "out-network.prop", "out-complexes.tsv",
                                           "out-families.tsv",  "out-nodes.tsv",    "out-complex-edges.tsv",
                                           "out-selected.tsv"};
const std::set<std::string> kNoOutputs = {};

// This form ends standard output when no vertex comes out of the inputs. kStopLines copies the
// one-line form for standard error, so both constants must stay above that map: globals of one
// source file are initialised from top to bottom.
const std::string kSizeZero = pgtest::empty_graph_error();
// The same on one line.
const std::string kSizeZeroLine =
    "The alignment graph size is 0. Most probably you have a problem with input files. Please check that your "
    "interactions and homology data files contain corresponding proteins names. Specifically, interactions file #0 "
    "should contain proteins names corresponding to proteins from the 1st column of the BLAST file, and the "
    "interactions file #1 should contain proteins names corresponding to the 2nd column in the BLAST file.";

// The text gzip-compressed with one bit of its check sum (the trailer's first
// byte) changed: the data decompresses, the check fails at its end.
std::string damaged_check_sum(const std::string& text) {
  // A gzip stream ends in eight bytes, four of CRC-32 and then four of length, so size() - 8 is
  // the first byte of the check sum. The exclusive or with 0x01 always changes that byte, whatever
  // it held, and leaves the compressed data and the length alone. A reader that ignored the check
  // would therefore get the whole text and the case would fail.
  std::string bytes = pgtest::gzip_bytes(text);
  bytes[bytes.size() - 8] = static_cast<char>(bytes[bytes.size() - 8] ^ 0x01);
  return bytes;
}

// A gzip stream has at least 18 bytes, so dropping half of it loses 9 or more, which takes the
// whole eight-byte trailer. The reader runs out of data before any check sum can be compared,
// which is why the expected stop line for this case does not mention the data check.
std::string cut_in_half(const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }

// The leading line break and the "--" line are part of what is compared. No line break is added at
// the end, because the messages differ there: "Can't open file" ends its line, "Error opening
// param file" does not, and each caller spells out which.
std::string error(const std::string& message) { return std::string("\n--\nERROR: ") + message; }
const std::string kFinished = "STATUS: Finished\n";

// Builds the whole note for a skipped line, with its line number counted from 1. Only "homologs"
// selects the E-value wording; any other word gets the wording for interactions. For ("t0_int", 6,
// "interactions") the text starts "NOTE: t0_int:6: this interactions line was skipped".
std::string skipped(const std::string& file, int line, const char* what) {
  // Making a std::string of the argument compares the characters; comparing the two pointers would
  // say nothing about the text.
  const std::string expected = std::string(what) == "homologs" ? "two protein names and an E-value of 0 or more"
                                                               : "two protein names and a finite confidence";
  return std::string("NOTE: ") + file + ":" + std::to_string(line) + ": this " + what +
         " line was skipped (the WARNING above): expected " + expected + "\n";
}

// pairs k = 0 .. count - 1 of proteins prefix<2k>, prefix<2k+1>
std::string pairs(const std::string& prefix, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    // No name is used twice, so count lines bring exactly 2 * count proteins. pairs("b", 200) runs
    // from "b0 b1 0.9" to "b398 b399 0.9", which is 400 proteins. The limit cases rely on this
    // count.
    text += prefix + std::to_string(2 * k) + " " + prefix + std::to_string(2 * k + 1) + " 0.9\n";
  }
  return text;
}

// One row of the table. The rows are written as plain brace lists, so the order of the fields here
// is the order of the values there, and moving a field means changing each row.
struct BadCase {
  // Serves as the test's name and as the key into kStopLines, so it must be unique and hold only
  // letters, digits and underscores, as GoogleTest demands. Renaming a case that stops means
  // renaming its key as well.
  const char* name;
  // An entry gives the complete new text of a file, not an addition to it; rows that only add a
  // line join it to the sound text themselves. An entry cannot take a file away, which is left to
  // prepare.
  std::map<std::string, std::string> files;  // replaces or adds files of the sound input
  std::function<void(const TempDir&)> prepare;  // folders, links and the like, after the files
  std::vector<std::string> args;                 // default: -d -i t -o out
  // Only the tail is compared, so a row need not repeat what was printed earlier, but nothing may
  // follow this text.
  std::string out_end;                            // how standard output ends
  // In this table 253 goes with a homology file or an output that cannot be opened, read or
  // written, and 255 with the other stops. Whether it is 0 also decides if the case needs a line
  // in kStopLines.
  int status;
  std::string err_part;                           // found in standard error (when not empty)
  // The inputs are added by the test and need not be listed. Rows that stop list no outputs of the
  // run, so a half-written set fails the test: MembershipFileIsAFolder expects its folder
  // out-network.prop but no out-graph.sif beside it.
  std::set<std::string> after;                    // the files beside the inputs afterwards
};

// Lists one level only, and includes folders, links and names that begin with a dot, so a
// temporary file left by the run shows up as well. The set gives a fixed order, which
// directory_iterator does not promise.
std::set<std::string> names_in(const std::string& path) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) names.insert(entry.path().filename().string());
  return names;
}

void make_directory(const TempDir& dir, const std::string& name) {
  // create_directory fails where a plain file already has the name, so the input written earlier
  // has to go first. remove does nothing when the name is absent, so the same helper also serves
  // for an output name such as out-network.prop.
  std::filesystem::remove(dir.file(name));
  std::filesystem::create_directory(dir.file(name));
}

// Builds the table row by row. A new row that stops with a status other than 0 also needs its line
// in kStopLines, or the test reports the mismatch.
std::vector<BadCase> cases() {
  const std::string long_name(10000, 'q');
  // 1 << 20 is 1,048,576 characters in a single name. The line that holds it is sound otherwise,
  // and the run is expected to finish with all outputs.
  const std::string megabyte_name(1 << 20, 'm');
  // 500 * 401 is 200,500 pairs, 500 above the limit of 200,000. The networks of that case must
  // hold each name: pairs("a", 250) gives a0 to a499, pairs("b", 200) gives b0 to b399, and the
  // extra line "b400 b0 0.9" brings in the 401st. The E-value 1e-9 lies below the threshold 1e-05
  // of the sound parameters, so no pair drops out for its value and the message can name the full
  // 200500.
  std::string blast_over_limit;  // 500 x 401 pairs, all of proteins of the networks
  for (int i = 0; i < 500; ++i) {
    for (int j = 0; j < 401; ++j) {
      blast_over_limit.append("a").append(std::to_string(i)).append(" b").append(std::to_string(j)).append(" 1e-9\n");
    }
  }
  const std::string too_many_proteins = pairs("p", 15000) + "a1 a2 0.9\n";  // a1 is the 30,001st name
  // The test calls prepare for every row without checking it, and calling an empty std::function
  // throws, so rows with nothing to prepare need this one.
  const std::function<void(const TempDir&)> nothing = [](const TempDir&) {};
  // a named temporary that a killed run of this host left in the output folder
  const std::string stale = ".pairgrove-" + pgtest::host_name() + "-" +
                            std::to_string(pgtest::pid_of_ended_process()) + "-0";
  // Runs refused at their options have no ERROR block on standard output, which ends with this
  // text instead. The reason is checked through kStopLines on standard error.
  const std::string stopped = pgtest::banner() + pgtest::debug_warnings();
  const std::string stopped_note = "NOTE: pairgrove stopped before reading anything: an option above is unknown";
  // Values follow the field order of BadCase. Binary texts pass their length to std::string, since
  // a constructor without it would stop at the first NUL: "a5 a6\0 0.9\n" counts 11 bytes. Some
  // numbers are chosen by type: 1e40 is a finite double but exceeds the largest float, about
  // 3.4e38, and 1e400 exceeds double as well. The stale temporary holds "half a graph", which is
  // the 12 bytes its note reports, and its name uses the number of a process that has ended.
  return {
      // Empty files and folders in place of files.
      {"EmptyParams", {{"t_params", ""}}, nothing, {}, error("Illegal species number (0), should be 1 or 2\n"), 255, "", {}},
      {"ParamsOnlyByteOrderMark", {{"t_params", "\xEF\xBB\xBF"}}, nothing, {},
       error("Illegal species number (0), should be 1 or 2\n"), 255, "", {}},
      {"ParamsFolder", {}, [](const TempDir& d) { make_directory(d, "t_params"); }, {},
       error("Error opening param file: t_params"), 255, "", {}},
      {"EmptyHomology", {{"t_blast", ""}}, nothing, {}, kSizeZero, 255, "", {}},
      {"HomologyFolder", {}, [](const TempDir& d) { make_directory(d, "t_blast"); }, {},
       error("Can't open file: t_blast\n"), 253, "", {}},
      {"EmptyNetwork", {{"t0_int", ""}}, nothing, {}, kSizeZero, 255, "", {}},
      {"CommentsOnlyNetwork", {{"t1_int", "# nothing\n#\n"}}, nothing, {}, kSizeZero, 255, "", {}},
      {"NetworkFolder", {}, [](const TempDir& d) { make_directory(d, "t1_int"); }, {},
       error("Can't open file: t1_int\n"), 255, "", {}},
      {"MissingNetwork", {}, [](const TempDir& d) { std::filesystem::remove(d.file("t1_int")); }, {},
       error("Can't open file: t1_int\n"), 255, "", {}},
      // Bytes that are no text: skipped lines, the rest is read.
      {"BinaryGarbageLine", {{"t0_int", std::string("\x01\x02\xff\xfe\x7f\n", 6) + kSound.at("t0_int")}}, nothing, {},
       kFinished, 0, skipped("t0_int", 1, "interactions"), kAllOutputs},
      {"NulInsideALine", {{"t0_int", std::string("a5 a6\0 0.9\n", 11) + kSound.at("t0_int")}}, nothing, {}, kFinished, 0,
       skipped("t0_int", 1, "interactions"), kAllOutputs},
      {"OneMegabyteName", {{"t0_int", megabyte_name + " a1 0.9\n" + kSound.at("t0_int")}}, nothing, {}, kFinished, 0, "",
       kAllOutputs},
      {"TenThousandCharacterName",
       {{"t_blast", kSound.at("t_blast") + long_name + " b5 1e-10\n"},
        {"t0_int", kSound.at("t0_int") + std::string("a4 ") + long_name + " 0.9\n"}},
       nothing, {}, kFinished, 0, "", kAllOutputs},
      // Numbers that are not numbers, or out of range.
      {"NanConfidence", {{"t0_int", kSound.at("t0_int") + "a1 a4 nan\n"}}, nothing, {}, kFinished, 0,
       skipped("t0_int", 6, "interactions"), kAllOutputs},
      {"InfiniteConfidence", {{"t1_int", kSound.at("t1_int") + "b1 b4 -inf\n"}}, nothing, {}, kFinished, 0,
       skipped("t1_int", 6, "interactions"), kAllOutputs},
      {"ConfidenceBeyondSinglePrecision", {{"t0_int", std::string("a1 a4 1e40\n") + kSound.at("t0_int")}}, nothing, {}, kFinished,
       0, skipped("t0_int", 1, "interactions"), kAllOutputs},
      {"NegativeConfidenceIsUsedWithANote", {{"t0_int", kSound.at("t0_int") + "a1 a4 -0.5\n"}}, nothing, {}, kFinished,
       0, "NOTE: t0_int:6: confidence -0.5 is outside [0, 1]", kAllOutputs},
      {"NanEValue", {{"t_blast", std::string("a5 b5 nan\n") + kSound.at("t_blast")}}, nothing, {}, kFinished, 0,
       skipped("t_blast", 1, "homologs"), kAllOutputs},
      {"NegativeEValue", {{"t_blast", kSound.at("t_blast") + "a5 b5 -1\n"}}, nothing, {}, kFinished, 0,
       skipped("t_blast", 5, "homologs"), kAllOutputs},
      {"HugeEValuesAreNoVertices", {{"t_blast", kSound.at("t_blast") + "a5 b5 1e400\na5 b4 inf\n"}}, nothing, {},
       kFinished, 0, "", kAllOutputs},
      {"ParameterWithTrailingLetters", {{"t_params", "species 2\nbeta 0.9xyz\nblast 1e-5\nfn0 0.5\nfn1 0.5\n"}}, nothing,
       {}, error("Illegal Beta value: nan, can be [0.8..1.0]\n"), 255,
       "NOTE: t_params:2: the value '0.9xyz' of beta is not wholly a number\n", {}},
      {"SpeciesCountOverflow", {{"t_params", "species 99999999999999999999\n"}}, nothing, {},
       error("Illegal species number (0), should be 1 or 2\n"), 255, "", {}},
      // Names that do not meet.
      {"HomologyOfOtherProteins", {{"t_blast", "c1 d1 1e-10\nc2 d2 1e-10\n"}}, nothing, {}, kSizeZero, 255, "",
       {}},
      {"OneLineNetwork",
       {{"t_params", "species 1\nbeta 0.8\nblast 1e-05\nfn0 0.5\n"}, {"t0_int", "a1 a2 0.9\n"}},
       nothing, {}, kFinished, 0, "NOTE: species 0: the estimated probabilities p_t=1.8, p_o=1, p_te=inf", kAllOutputs},
      // The limits.
      {"ProteinsOverTheLimit", {{"t0_int", too_many_proteins}}, nothing, {},
       error("Too many proteins in species 0 (at most 30000)\n"), 255,
       "NOTE: t0_int:15001: the protein a1 is one more than the 30000 a species may have\n", {}},
      {"VerticesOverTheLimit",
       {{"t_blast", blast_over_limit}, {"t0_int", pairs("a", 250)}, {"t1_int", pairs("b", 200) + "b400 b0 0.9\n"}},
       nothing, {}, error("Too many alignment-graph vertices: 200500 (at most 200000)\n"), 255, "", {}},
      // Where the outputs cannot go.
      {"OutputFolderMissing", {}, nothing, {"-d", "-i", "t", "-o", "nowhere/out"},
       error("Can't open file: nowhere/out-graph.sif\n"), 253,
       "NOTE: nowhere/out-graph.sif: cannot open: No such file or directory\n", {}},
      {"OutputPathThroughAFile", {{"plain", "a file\n"}}, nothing, {"-d", "-i", "t", "-o", "plain/out"},
       error("Can't open file: plain/out-graph.sif\n"), 253, "", {"plain"}},
      {"OutputToAFullDevice", {},
       [](const TempDir& d) { std::filesystem::create_symlink("/dev/full", d.file("out-graph.sif")); }, {},
       error("Can't write file: out-graph.sif\n"), 253, "NOTE: out-graph.sif: cannot write: No space left on device\n",
       {"out-graph.sif"}},
      {"MembershipFileIsAFolder", {},
       [](const TempDir& d) { make_directory(d, "out-network.prop"); }, {},
       error("Can't open file: out-network.prop\n"), 253, "NOTE: out-network.prop: cannot open: Is a directory\n",
       {"out-network.prop"}},
      {"TemporaryOfAKilledRunIsRemoved", {{stale, "half a graph"}}, nothing, {}, kFinished, 0,
       "NOTE: removed " + stale + " (12 bytes), a temporary file that a killed run left behind", kAllOutputs},
      // Options pairgrove does not know, or without their value: nothing is read.
      {"UnknownLongOption", {}, nothing, {"-d", "-i", "t", "-o", "out", "--evalue", "1e-20"}, stopped, 255, stopped_note,
       {}},
      {"UnknownShortOption", {}, nothing, {"-d", "-p", "2", "-i", "t", "-o", "out"}, stopped, 255, stopped_note, {}},
      {"OptionWithoutItsValue", {}, nothing, {"-d", "-o", "out", "-i"}, stopped, 255, stopped_note, {}},
      // The parameter file missing, and its values out of range.
      {"MissingParams", {}, nothing, {"-d", "-i", "u", "-o", "out"}, error("Error opening param file: u_params"), 255,
       "", {}},
      {"ThreeSpecies", {{"t_params", "species 3\nbeta 0.8\nblast 1e-05\nfn0 0.5\nfn1 0.5\n"}}, nothing, {},
       error("Illegal species number (3), should be 1 or 2\n"), 255, "", {}},
      {"BetaOutOfRange", {{"t_params", "species 2\nbeta 0.7\nblast 1e-05\nfn0 0.5\nfn1 0.5\n"}}, nothing, {},
       error("Illegal Beta value: 0.700000, can be [0.8..1.0]\n"), 255, "", {}},
      {"EValueThresholdOutOfRange", {{"t_params", "species 2\nbeta 0.8\nblast 0.01\nfn0 0.5\nfn1 0.5\n"}}, nothing,
       {}, error("Illegal blast threshold: 0.010000, can be [10e-100..1e-3]\n"), 255, "", {}},
      {"FalseNegatives0OutOfRange", {{"t_params", "species 2\nbeta 0.8\nblast 1e-05\nfn0 0.9\nfn1 0.5\n"}}, nothing,
       {}, error("Illegal false negatives for #0: 0.900000, range: [0..0.8]\n"), 255, "", {}},
      {"FalseNegatives1OutOfRange", {{"t_params", "species 2\nbeta 0.8\nblast 1e-05\nfn0 0.5\nfn1 0.85\n"}}, nothing,
       {}, error("Illegal false negatives for #1: 0.850000 range: [0..0.8]\n"), 255, "", {}},
      {"MissingHomology", {{"u_params", kSound.at("t_params")}, {"u0_int", kSound.at("t0_int")}, {"u1_int", kSound.at("t1_int")}},
       nothing, {"-d", "-i", "u", "-o", "out"}, error("Can't open file: u_blast\n"), 253, "", {}},
      // Compressed data that cannot be read whole: nothing of it is taken.
      {"DamagedCompressedNetwork", {{"t0_int", damaged_check_sum(kSound.at("t0_int"))}}, nothing, {},
       error("Can't read file: t0_int\n"), 255, "", {}},
      {"DamagedCompressedNetworkAsGz", {{"t1_int.gz", damaged_check_sum(kSound.at("t1_int"))}},
       [](const TempDir& d) { std::filesystem::remove(d.file("t1_int")); }, {}, error("Can't read file: t1_int.gz\n"),
       255, "", {"t1_int.gz"}},
      {"TruncatedCompressedHomology", {{"t_blast", cut_in_half(pgtest::gzip_bytes(kSound.at("t_blast")))}}, nothing,
       {}, error("Can't read file: t_blast\n"), 253, "", {}},
      {"DamagedCompressedParams", {{"t_params", damaged_check_sum(kSound.at("t_params"))}}, nothing, {},
       error("Can't read file: t_params\n"), 255, "", {}},
      // Option values and label files, refused before anything is read.
      {"ThreadsNotANumber", {}, nothing, {"-d", "-t", "x", "-i", "t", "-o", "out"}, stopped, 255, "", {}},
      {"MissingLabelFile", {}, nothing, {"-d", "-i", "t", "-o", "out", "--labels0", "labels.tsv"}, stopped, 255, "",
       {}},
  };
}

// The one line on standard error of each case that stops: "pairgrove: ",
// the message of standard output on one line, the system's reason where
// there is one.
const std::map<std::string, std::string> kStopLines = {
    {"EmptyParams", "Illegal species number (0), should be 1 or 2"},
    {"ParamsOnlyByteOrderMark", "Illegal species number (0), should be 1 or 2"},
    {"ParamsFolder", "Error opening param file: t_params: Is a directory"},
    {"EmptyHomology", kSizeZeroLine},
    {"HomologyFolder", "Can't open file: t_blast: Is a directory"},
    {"EmptyNetwork", kSizeZeroLine},
    {"CommentsOnlyNetwork", kSizeZeroLine},
    {"NetworkFolder", "Can't open file: t1_int: Is a directory"},
    {"MissingNetwork", "Can't open file: t1_int: No such file or directory"},
    {"ParameterWithTrailingLetters", "Illegal Beta value: nan, can be [0.8..1.0]"},
    {"SpeciesCountOverflow", "Illegal species number (0), should be 1 or 2"},
    {"HomologyOfOtherProteins", kSizeZeroLine},
    {"ProteinsOverTheLimit", "Too many proteins in species 0 (at most 30000)"},
    {"VerticesOverTheLimit", "Too many alignment-graph vertices: 200500 (at most 200000)"},
    {"OutputFolderMissing", "Can't open file: nowhere/out-graph.sif: No such file or directory"},
    {"OutputPathThroughAFile", "Can't open file: plain/out-graph.sif: Not a directory"},
    {"OutputToAFullDevice", "Can't write file: out-graph.sif: No space left on device"},
    {"MembershipFileIsAFolder", "Can't open file: out-network.prop: Is a directory"},
    {"UnknownLongOption", "unrecognized option '--evalue'"},
    {"UnknownShortOption", "invalid option -- 'p'"},
    {"OptionWithoutItsValue", "option requires an argument -- 'i'"},
    {"MissingParams", "Error opening param file: u_params: No such file or directory"},
    {"ThreeSpecies", "Illegal species number (3), should be 1 or 2"},
    {"BetaOutOfRange", "Illegal Beta value: 0.700000, can be [0.8..1.0]"},
    {"EValueThresholdOutOfRange", "Illegal blast threshold: 0.010000, can be [10e-100..1e-3]"},
    {"FalseNegatives0OutOfRange", "Illegal false negatives for #0: 0.900000, range: [0..0.8]"},
    {"FalseNegatives1OutOfRange", "Illegal false negatives for #1: 0.850000 range: [0..0.8]"},
    {"MissingHomology", "Can't open file: u_blast: No such file or directory"},
    {"DamagedCompressedNetwork", "Can't read file: t0_int: the compressed data is damaged (incorrect data check)"},
    {"DamagedCompressedNetworkAsGz",
     "Can't read file: t1_int.gz: the compressed data is damaged (incorrect data check)"},
    {"TruncatedCompressedHomology", "Can't read file: t_blast: the compressed data is damaged"},
    {"DamagedCompressedParams", "Can't read file: t_params: the compressed data is damaged (incorrect data check)"},
    {"ThreadsNotANumber", "--threads takes a whole number from 1 to 256, not 'x'"},
    {"MissingLabelFile", "labels.tsv: cannot open the file: No such file or directory"},
};

// Holds no state of its own. Each case makes its own TempDir in the test body, so no case sees the
// files of another.
class BadInput : public ::testing::TestWithParam<BadCase> {};

// Writes the inputs, runs the tool once, then checks status, standard error, standard output and
// the folder. Apart from the length check, the checks are EXPECT, so one failure still lets the
// later ones report.
TEST_P(BadInput, MessageStatusAndFilesAfterwards) {
  const BadCase& c = GetParam();
  TempDir dir;
  std::map<std::string, std::string> files = kSound;
  // Assigning through the index replaces a sound file of that name or adds a new one. The merged
  // map is used again below as the list of inputs expected to be there after the run.
  for (const auto& [name, text] : c.files) files[name] = text;
  for (const auto& [name, text] : files) dir.write(name, text);
  // Has to come after the files are written: several cases delete an input or put a folder in its
  // place, and writing later would undo that or fail.
  c.prepare(dir);
  // The tool runs inside the temporary folder with relative prefixes, so the expected messages can
  // name "t_blast" without a path that changes from run to run.
  const auto result = run_tool(c.args.empty() ? std::vector<std::string>{"-d", "-i", "t", "-o", "out"} : c.args,
                               dir.path());
  EXPECT_EQ(result.status, c.status);
  // A stop tells itself in one line on standard error, standard output as it was.
  const auto stop = kStopLines.find(c.name);
  // Works in both directions: a failing case without a line in kStopLines is reported, and so is a
  // finishing case that has one.
  EXPECT_EQ(stop != kStopLines.end(), c.status != 0) << "a case that stops has its line in kStopLines";
  // The comparison is with the complete list, so a case that stops must give exactly one such line
  // and a case that finishes must give none. Notes begin with "NOTE: " and do not count.
  const std::vector<std::string> expected_lines =
      stop != kStopLines.end() ? std::vector<std::string>{"pairgrove: " + stop->second} : std::vector<std::string>{};
  EXPECT_EQ(pgtest::lines_starting(result.err, "pairgrove: "), expected_lines) << result.err;
  if (stop != kStopLines.end()) {
    // The line break put in front lets the search match even when the line is the first on
    // standard error. The one at the end makes sure that nothing follows the message on its line
    // and that the line is finished.
    EXPECT_NE(("\n" + result.err).find("\npairgrove: " + stop->second + "\n"), std::string::npos) << result.err;
  }
  EXPECT_EQ(result.out.find("pairgrove: "), std::string::npos);
  // Must be ASSERT: the sizes are unsigned, so with output shorter than the expected end the
  // subtraction below would wrap to a huge position and substr would throw.
  ASSERT_GE(result.out.size(), c.out_end.size()) << result.out;
  EXPECT_EQ(result.out.substr(result.out.size() - c.out_end.size()), c.out_end);
  if (!c.err_part.empty()) {
    EXPECT_NE(result.err.find(c.err_part), std::string::npos) << result.err;
  }
  // Inputs are expected to survive every run, finished or stopped, so their names join the ones
  // the row lists. The rfind call with position 0 only asks whether the name starts with
  // ".pairgrove-".
  std::set<std::string> expected = c.after;
  for (const auto& [name, text] : files) {
    if (name.rfind(".pairgrove-", 0) != 0) expected.insert(name);  // a killed run's temporary goes
  }
  // Two cases delete t1_int in prepare although it is in the map of inputs, so it must leave the
  // expected set again. exists follows links and is false for a broken one, hence the second
  // question about the link itself. A new case that removes another input needs the same
  // treatment.
  if (!std::filesystem::exists(dir.file("t1_int")) && !std::filesystem::is_symlink(dir.file("t1_int"))) {
    expected.erase("t1_int");
  }
  // Comparing whole sets reports a file too many as well as one too few.
  EXPECT_EQ(names_in(dir.path()), expected);
}

// The last argument names each test after its row instead of its index, for example
// Table/BadInput.MessageStatusAndFilesAfterwards/EmptyParams, so a single case can be picked with
// a filter and stays the same when rows are added.
INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Line ends and byte-order marks change nothing: the run prints and writes
// what it does for the same files with plain line ends and no mark.
TEST(BadInputText, CrlfLineEndsAndByteOrderMarksReadAsPlainText) {
  // Both folders use the same file names and the same arguments, so any difference in output can
  // only come from the line ends, the marks or the folder itself.
  TempDir plain;
  TempDir dressed;
  for (const auto& [name, text] : kSound) {
    plain.write(name, text);
    // Each of the four inputs gets the three-byte UTF-8 mark, so the parameter, homology and
    // network files are all tested with it.
    std::string crlf = "\xEF\xBB\xBF";
    // Both branches must be std::string for the conditional to have one type. "a1 a2 0.9\n"
    // becomes "a1 a2 0.9\r\n", one byte longer for each line.
    for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    dressed.write(name, crlf);
  }
  const auto expected = run_tool({"-d", "-i", "t", "-o", "out"}, plain.path());
  const auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dressed.path());
  // Stops here if the plain run fails, because two runs that fail alike would pass the comparisons
  // below without showing anything.
  ASSERT_EQ(expected.status, 0);
  EXPECT_EQ(result.status, 0);
  // The complete texts are compared, not just their ends, so an additional note or warning about
  // the marks or line ends would fail the test.
  EXPECT_EQ(result.out, expected.out);
  EXPECT_EQ(result.err, expected.err);
  for (const std::string& name : kAllOutputs) EXPECT_EQ(dressed.read(name), plain.read(name)) << name;
}

// The same prefix for input and output: the inputs stay as they were.
TEST(BadInputText, SamePrefixForInputAndOutput) {
  TempDir dir;
  for (const auto& [name, text] : kSound) dir.write(name, text);
  // Outputs join the prefix with a hyphen, as in t-graph.sif, while inputs are named t_params,
  // t_blast, t0_int and t1_int, so the two sets do not meet even under one prefix.
  const auto result = run_tool({"-d", "-i", "t", "-o", "t"}, dir.path());
  EXPECT_EQ(result.status, 0);
  // Compares the contents, since an input that was overwritten would still exist under its name.
  for (const auto& [name, text] : kSound) EXPECT_EQ(dir.read(name), text) << name;
  // The names in kAllOutputs begin with "out" and do not fit this run, so the suffixes are joined
  // to "t" here.
  for (const char* suffix : {"-graph.sif", "-network.prop", "-complexes.tsv"}) {
    EXPECT_TRUE(dir.exists(std::string("t") + suffix)) << suffix;
  }
}

}  // namespace
