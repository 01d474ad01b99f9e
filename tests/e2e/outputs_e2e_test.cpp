// The outputs of a run appear together at its successful end: a run that
// stops before (an error, a signal) leaves the files of an earlier run as
// they were and no file of its own; symbolic links are followed. Faults are
// provoked for real: signals at a chosen rename (strace), a full tmpfs, a
// file system without unnamed temporary files (fuse2fs), two runs at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "faults.h"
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
      for (int j = i + 1; j < 6; ++j) lines.append("s").append(std::to_string(i)).append(" s").append(std::to_string(j)).append(" 0.9\n");
    }
    for (int k = 0; k < 300; ++k) {
      lines.append("x").append(std::to_string(2 * k)).append(" x").append(std::to_string(2 * k + 1)).append(" 0.5\n");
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

// A signal among the renames of the commit takes effect once all six files
// are in place: the run changes all of them, never some.
TEST_F(Outputs, ASignalAmongTheRenamesTakesEffectOnceAllAreInPlace) {
  if (pgtest::find_program("strace").empty()) GTEST_SKIP() << "strace is not installed";
  const std::set<std::string> before = names_in(dir);
  for (int when : {1, 3, 6}) {
    for (const auto& [suffix, text] : earlier) dir.write(std::string("o") + suffix, text);
    const auto result = pgtest::run_injected("rename", "signal=SIGTERM:when=" + std::to_string(when), PAIRGROVE_EXE,
                                             {"-i", "dip", "-o", "o"}, dir.path());
    EXPECT_EQ(result.status, 128 + SIGTERM) << "at rename " << when;
    EXPECT_EQ(result.out.find("STATUS: Finished"), std::string::npos);
    EXPECT_TRUE(outputs(dir, "o") == finished) << "a mixed set after a signal at rename " << when;
    EXPECT_EQ(names_in(dir), before) << "at rename " << when;
  }
}

// On a file system without unnamed temporary files (fuse2fs here, NFS in
// the field), a run killed with SIGKILL among its renames leaves named
// temporaries behind; the next run in that folder removes them, each with a
// note, and leaves the temporaries of a live process alone.
TEST(OutputsWithoutUnnamedFiles, TheNextRunRemovesTheTemporariesOfAKilledRun) {
  if (pgtest::find_program("strace").empty()) GTEST_SKIP() << "strace is not installed";
  TempDir dir;
  std::string why_not;
  const auto mount = pgtest::Mount::fuse2fs(dir.file("fs.img"), dir.file("fs"), 32, why_not);
  if (!mount) GTEST_SKIP() << why_not;
  const std::string work = mount->path() + "/work";
  std::filesystem::create_directory(work);
  std::filesystem::copy_file(std::filesystem::path(PAIRGROVE_SOURCE_DIR) / "examples/yeast-human/yh0_int",
                             work + "/dip0_int");
  {
    std::ofstream params(work + "/dip_params");
    params << "species 1\n";
  }
  // a temporary of a live process (this test's) of this host stays
  const std::string live = ".pairgrove-" + pgtest::host_name() + "-" + std::to_string(::getppid()) + "-0";
  std::ofstream(work + "/" + live) << "live";
  const auto killed = pgtest::run_injected("rename", "signal=SIGKILL:when=2", PAIRGROVE_EXE,
                                           {"-d", "-i", "dip", "-o", "o"}, work);
  ASSERT_EQ(killed.status, 128 + SIGKILL);
  std::vector<std::string> left;
  for (const std::string& name : pgtest::entries_of(work)) {
    if (name.rfind(".pairgrove-", 0) == 0 && name != live) left.push_back(name);
  }
  ASSERT_GE(left.size(), 5u) << "the named temporaries not yet renamed";
  for (const std::string& name : left) {
    EXPECT_EQ(name.rfind(".pairgrove-" + pgtest::host_name() + "-", 0), 0u) << name;
  }

  const auto next = pgtest::run_tool({"-d", "-i", "dip", "-o", "o"}, work);
  EXPECT_EQ(next.status, 0);
  for (const std::string& name : left) {
    EXPECT_NE(next.err.find("NOTE: removed " + name + " ("), std::string::npos) << next.err;
  }
  std::vector<std::string> expected = {"dip0_int", "dip_params", live};
  for (const char* suffix : kSuffixes) expected.push_back(std::string("o") + suffix);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(pgtest::entries_of(work), expected);
}

// A full disk: "Can't write file" as ever, the system's reason in a note,
// the earlier set as it was and nothing else on the file system.
TEST_F(Outputs, AFullDiskLeavesTheEarlierSetAndGivesTheReason) {
  std::string why_not;
  const auto mount = pgtest::Mount::tmpfs(dir.file("disk"), 256, why_not);
  if (!mount) GTEST_SKIP() << why_not;
  for (const auto& [suffix, text] : earlier) dir.write("disk/o" + suffix, text);
  const auto result = run_tool({"-d", "-i", "dip", "-o", "disk/o"}, dir.path());
  EXPECT_EQ(result.status, 253);
  const std::string error = "\n--\nERROR: Can't write file: disk/o-graph.sif\n";
  ASSERT_GE(result.out.size(), error.size());
  EXPECT_EQ(result.out.substr(result.out.size() - error.size()), error);
  EXPECT_NE(result.err.find("NOTE: disk/o-graph.sif: cannot write: No space left on device\n"), std::string::npos)
      << result.err;
  EXPECT_TRUE(outputs(dir, "disk/o") == earlier);
  EXPECT_EQ(pgtest::entries_of(mount->path()).size(), std::size(kSuffixes));
}

// Two runs that put their sets in place under one prefix at the same time:
// the second waits for the first (with a note), and the folder ends with the
// second's whole set. Run A (dip) is held for three seconds after its first
// rename; run B (small) comes to its commit meanwhile.
TEST_F(Outputs, TwoRunsOnOnePrefixPutTheirSetsInPlaceOneAfterTheOther) {
  if (pgtest::find_program("strace").empty()) GTEST_SKIP() << "strace is not installed";
  const auto graph_size = [&] { return std::filesystem::file_size(dir.file("o-graph.sif")); };
  const auto small_graph = graph_size();
  pgtest::Started first(pgtest::find_program("strace"),
                        pgtest::injected_arguments("rename", "delay_exit=3000000:when=1", PAIRGROVE_EXE,
                                                   {"-d", "-i", "dip", "-o", "o"}),
                        dir.path());
  ASSERT_TRUE(pgtest::wait_until([&] { return graph_size() != small_graph; }, 60)) << "run A never renamed";
  const auto second = run_tool({"-d", "-i", "small", "-o", "o"}, dir.path());
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(second.err.find("NOTE: another run is putting its outputs in place under 'o'; waiting for it: this run's "
                            "files will then replace its files\n"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(first.wait().status, 0);
  EXPECT_TRUE(outputs(dir, "o") == earlier) << "a mixed set";
  EXPECT_FALSE(dir.exists(".o.pairgrove-lock"));
}

// --no-wait: while another process holds the prefix, the run stops with an
// error and puts nothing in place.
TEST_F(Outputs, NoWaitStopsWhileAnotherRunHoldsThePrefix) {
  const int held = ::open(dir.file(".o.pairgrove-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const std::set<std::string> before = names_in(dir);
  const auto refused = run_tool({"-d", "--no-wait", "-i", "dip", "-o", "o"}, dir.path());
  EXPECT_EQ(refused.status, 253);
  const std::string error = "\n--\nERROR: Another run is writing the output files o-* (--no-wait): none was written\n";
  ASSERT_GE(refused.out.size(), error.size());
  EXPECT_EQ(refused.out.substr(refused.out.size() - error.size()), error);
  EXPECT_NE(refused.err.find("\npairgrove: Another run is writing the output files o-* (--no-wait): none was written\n"),
            std::string::npos)
      << refused.err;
  EXPECT_TRUE(outputs(dir, "o") == earlier);
  EXPECT_EQ(names_in(dir), before);

  // without --no-wait it waits for the lock, then writes
  pgtest::Started waiting(PAIRGROVE_EXE, {"-d", "-i", "dip", "-o", "o"}, dir.path());
  ASSERT_TRUE(pgtest::wait_until([&] { return waiting.err_so_far().find("waiting for it") != std::string::npos; }, 60));
  EXPECT_TRUE(waiting.running());
  EXPECT_TRUE(outputs(dir, "o") == earlier);
  ::close(held);
  const auto done = waiting.wait();
  EXPECT_EQ(done.status, 0);
  EXPECT_TRUE(outputs(dir, "o") != earlier);
  EXPECT_FALSE(dir.exists(".o.pairgrove-lock"));
}

}  // namespace
