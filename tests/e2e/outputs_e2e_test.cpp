// The outputs of a run appear together at its successful end: a run that
// stops before (an error, a signal) leaves the files of an earlier run as
// they were and no file of its own; symbolic links are followed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support.h"

namespace {

using pgtest::run_tool;
using pgtest::TempDir;

const char* const kSuffixes[] = {"-graph.sif", "-network.prop", "-complexes.tsv", "-families.tsv", "-nodes.tsv",
                                 "-complex-edges.tsv", "-selected.tsv"};

std::set<std::string> names_in(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::map<std::string, std::string> outputs(const TempDir& dir, const std::string& prefix) {
  std::map<std::string, std::string> files;
  for (const char* suffix : kSuffixes) files[suffix] = dir.read(prefix + suffix);
  return files;
}

// Two inputs of one species in one folder: "small" (the first run) and "dip"
// (the yeast network of the example, a full run of about two seconds).
struct Outputs : ::testing::Test {
  TempDir dir;
  std::map<std::string, std::string> earlier;  // what the first run wrote to prefix "o"
  std::map<std::string, std::string> finished;  // what a whole run of dip writes
  void SetUp() override {
    dir.write("small_params", "species 1\n");
    std::string lines;
    for (int i = 0; i < 6; ++i) {
      for (int j = i + 1; j < 6; ++j) lines += std::string("s") + std::to_string(i) + " s" + std::to_string(j) + " 0.9\n";
    }
    for (int k = 0; k < 300; ++k) {
      lines += std::string("x") + std::to_string(2 * k) + " x" + std::to_string(2 * k + 1) + " 0.5\n";
    }
    dir.write("small0_int", lines);
    std::filesystem::copy_file(std::filesystem::path(PAIRGROVE_SOURCE_DIR) / "examples/yeast-human/yh0_int",
                               dir.file("dip0_int"));
    dir.write("dip_params", "species 1\nbeta 0.8\nblast 1e-07\nfn0 0.5\n");
    ASSERT_EQ(run_tool({"-d", "-i", "small", "-o", "o"}, dir.path()).status, 0);
    earlier = outputs(dir, "o");
    ASSERT_EQ(run_tool({"-i", "dip", "-o", "whole"}, dir.path()).status, 0);
    finished = outputs(dir, "whole");
  }
};

TEST_F(Outputs, ASignalAtAnyPhaseLeavesTheEarlierFilesAndNoOtherFile) {
  const std::set<std::string> before = names_in(dir);
  int interrupted = 0;
  for (int signal : {SIGTERM, SIGINT, SIGKILL}) {
    for (const char* marker : {"SIMULATION: 0% completed", "randomized graphs (i2/2)", "STATUS: Building graph\n",
                               "REAL: 0% completed", "Before filtering"}) {
      const auto result = pgtest::run_tool_until({"-i", "dip", "-o", "o"}, dir.path(), marker, signal);
      if (result.status == 0) {  // it ended before the signal came: a whole new set
        EXPECT_EQ(outputs(dir, "o"), finished) << marker;
        for (const auto& [suffix, text] : earlier) dir.write(std::string("o") + suffix, text);
        continue;
      }
      ++interrupted;
      EXPECT_EQ(result.status, 128 + signal) << marker;
      EXPECT_EQ(outputs(dir, "o"), earlier) << marker << " signal " << signal;
      EXPECT_EQ(names_in(dir), before) << marker << " signal " << signal;
    }
  }
  EXPECT_GE(interrupted, 10);
}

TEST_F(Outputs, AFailedRunLeavesTheEarlierFilesAndNoOtherFile) {
  // The nodes table cannot be opened: by then the graph, membership,
  // complex and family files are written, but none takes its place.
  std::filesystem::remove(dir.file("o-nodes.tsv"));
  std::filesystem::create_directory(dir.file("o-nodes.tsv"));
  const std::set<std::string> before = names_in(dir);
  const auto result = run_tool({"-i", "dip", "-o", "o"}, dir.path());
  EXPECT_EQ(result.status, 253);
  EXPECT_NE(result.out.find("\n--\nERROR: Can't open file: o-nodes.tsv\n"), std::string::npos);
  EXPECT_EQ(names_in(dir), before);
  for (const char* suffix : kSuffixes) {
    if (std::string(suffix) != "-nodes.tsv") {
      EXPECT_EQ(dir.read(std::string("o") + suffix), earlier[suffix]) << suffix;
    }
  }
}

TEST_F(Outputs, SymbolicLinksAreFollowedAndModesKept) {
  std::filesystem::create_directory(dir.file("store"));
  dir.write("store/prop", "old\n");
  ::chmod(dir.file("store/prop").c_str(), 0640);
  std::filesystem::remove(dir.file("o-network.prop"));
  std::filesystem::create_symlink("store/prop", dir.file("o-network.prop"));
  std::filesystem::remove(dir.file("o-nodes.tsv"));
  std::filesystem::create_symlink("store/missing", dir.file("o-nodes.tsv"));  // a link to no file yet
  std::filesystem::remove(dir.file("o-complexes.tsv"));
  ASSERT_EQ(run_tool({"-i", "dip", "-o", "o"}, dir.path()).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("o-network.prop")));
  EXPECT_EQ(dir.read("store/prop"), finished["-network.prop"]);
  struct stat status {};
  ASSERT_EQ(::stat(dir.file("store/prop").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("o-nodes.tsv")));
  EXPECT_EQ(dir.read("store/missing"), finished["-nodes.tsv"]);
  EXPECT_EQ(dir.read("o-complexes.tsv"), finished["-complexes.tsv"]);
}

}  // namespace
