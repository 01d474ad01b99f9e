// pairgrove-prepare under faults provoked for real: a full disk (a small
// tmpfs), signals at its writes (strace), another run holding the prefix, a
// killed run's temporary, damaged gzip data, byte-order marks, inputs that
// can be read only once (pipes, named FIFOs) and the limits of pairgrove. Its
// files appear together, only when all are written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "faults.h"
#include "io/line_source.h"
#include "prepare/network.h"
#include "support.h"
#include "text.h"

namespace {

using pgtest::TempDir;

pgtest::RunResult prepare(const std::vector<std::string>& args, const std::string& cwd) {
  return pgtest::run_program(PAIRGROVE_PREPARE_EXE, args, cwd);
}

using pgtest::chain;

const char* const kSetFiles[] = {"p_params", "p0_int", "p1_int", "p_blast"};

std::map<std::string, std::string> input_set(const TempDir& dir, const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const char* name : kSetFiles) files[name] = dir.read(folder + name);
  return files;
}

// Two species; `size` sets the length of species 1's network.
void write_inputs(const TempDir& dir, int size) {
  dir.write("n0.tsv", chain("a", 3));
  dir.write("n1.tsv", chain("b", size));
  dir.write("h.tsv", "a0 b0 1e-20\na1 b1 1e-30\na2 b2 1e-5\n");
}

std::vector<std::string> arguments(const std::string& prefix) {
  return {"-o", prefix, "--net0", "n0.tsv", "--net1", "n1.tsv", "--homology", "h.tsv"};
}

// A full disk: the error gives the system's reason, and the earlier set
// stays whole (no file replaced, none cut).
TEST(PrepareFaults, AFullDiskLeavesTheEarlierSet) {
  TempDir dir;
  std::string why_not;
  const auto disk = pgtest::Mount::tmpfs(dir.file("disk"), 128, why_not);
  if (!disk) GTEST_SKIP() << why_not;
  write_inputs(dir, 3);
  ASSERT_EQ(prepare(arguments("disk/p"), dir.path()).status, 0);
  const auto earlier = input_set(dir, "disk/");
  write_inputs(dir, 20000);  // species 1's file no longer fits
  const auto result = prepare(arguments("disk/p"), dir.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "pairgrove-prepare: error: disk/p1_int: cannot write: No space left on device\n");
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(input_set(dir, "disk/") == earlier);
  EXPECT_EQ(pgtest::entries_of(disk->path()), (std::vector<std::string>{"p0_int", "p1_int", "p_blast", "p_params"}));
}

// A signal at any of its writes: the earlier set as it was and no other
// file, or (when the run was done by then) the whole new set.
TEST(PrepareFaults, ASignalAtAnyWriteLeavesTheEarlierSetOrTheNewOne) {
  if (pgtest::find_program("strace").empty()) GTEST_SKIP() << "strace is not installed";
  TempDir dir;
  write_inputs(dir, 20000);
  std::filesystem::create_directory(dir.file("new"));
  ASSERT_EQ(prepare(arguments("new/p"), dir.path()).status, 0);
  const auto finished = input_set(dir, "new/");
  std::filesystem::remove_all(dir.file("new"));
  write_inputs(dir, 3);
  ASSERT_EQ(prepare(arguments("p"), dir.path()).status, 0);
  const auto earlier = input_set(dir, "");
  write_inputs(dir, 20000);
  const auto before = pgtest::entries_of(dir.path());
  int interrupted = 0;
  for (int signal : {SIGKILL, SIGTERM}) {
    for (int when = 1; when <= 8; ++when) {
      const auto result = pgtest::run_injected(
          "write", "signal=" + std::string(signal == SIGKILL ? "SIGKILL" : "SIGTERM") + ":when=" + std::to_string(when),
          PAIRGROVE_PREPARE_EXE, arguments("p"), dir.path());
      // (the last writes print the summary, once the set is in place)
      const auto now = input_set(dir, "");
      EXPECT_TRUE(now == earlier || now == finished) << "a mixed set after a signal at write " << when;
      EXPECT_EQ(pgtest::entries_of(dir.path()), before) << "write " << when;
      if (result.status == 0) {
        EXPECT_TRUE(now == finished) << "write " << when;
      } else {
        EXPECT_EQ(result.status, 128 + signal) << "write " << when;
      }
      if (now == earlier) ++interrupted;
      for (const auto& [name, text] : earlier) dir.write(name, text);
    }
  }
  EXPECT_GE(interrupted, 8);  // the five writes of the four files, with either signal
}

// Another run holding the prefix: --no-wait stops with an error and writes
// nothing; without it, the run waits (with a note) and then writes.
TEST(PrepareFaults, AnotherRunHoldingThePrefix) {
  TempDir dir;
  write_inputs(dir, 3);
  const int held = ::open(dir.file(".p.pairgrove-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::vector<std::string> args = arguments("p");
  args.push_back("--no-wait");
  const auto refused = prepare(args, dir.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "pairgrove-prepare: error: p: another run is putting its outputs in place under this prefix (it holds "
            ".p.pairgrove-lock)\n");
  EXPECT_FALSE(dir.exists("p_params"));

  pgtest::Started waiting(PAIRGROVE_PREPARE_EXE, arguments("p"), dir.path());
  ASSERT_TRUE(pgtest::wait_until([&] { return waiting.err_so_far().find("waiting for it") != std::string::npos; }, 60));
  EXPECT_EQ(waiting.err_so_far(),
            "NOTE: another run is putting its outputs in place under 'p'; waiting for it: this run's files will then "
            "replace its files\n");
  EXPECT_TRUE(waiting.running());
  EXPECT_FALSE(dir.exists("p_params"));
  ::close(held);
  const auto done = waiting.wait();
  EXPECT_EQ(done.status, 0);
  EXPECT_EQ(dir.read("p_params"), "species 2\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.5\n");
  EXPECT_FALSE(dir.exists(".p.pairgrove-lock"));
}

// The temporary file of a killed run in the output folder goes, with a note.
TEST(PrepareFaults, TemporaryOfAKilledRunIsRemoved) {
  TempDir dir;
  write_inputs(dir, 3);
  std::filesystem::create_directory(dir.file("out"));
  const std::string ended = std::to_string(pgtest::pid_of_ended_process());
  const std::string stale = ".pairgrove-" + pgtest::host_name() + "-" + ended + "-2";
  dir.write("out/" + stale, "half a file");
  const auto result = prepare(arguments("out/p"), dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "NOTE: removed out/" + stale +
                            " (11 bytes), a temporary file that a killed run left behind (process " + ended +
                            " of this host is gone)\n");
  EXPECT_EQ(pgtest::entries_of(dir.file("out")), (std::vector<std::string>{"p0_int", "p1_int", "p_blast", "p_params"}));
}

// A byte-order mark before the first line is no part of the first name: the
// same set as from the files without marks.
TEST(PrepareFaults, ByteOrderMarksAreNotPartOfTheFirstName) {
  TempDir plain;
  TempDir marked;
  const std::map<std::string, std::string> files = {
      {"n0.tsv", "A B 0.5\nA C 0.5\nB C 0.5\nC D 0.5\n"},   // A starts the first line and comes again
      {"n1.tsv", "X Y 0.5\nY Z 0.5\n"},
      {"h.tsv", "A X 1e-20\nB Y 1e-30\n"},                // the first hit, A X, must stay
  };
  for (const auto& [name, text] : files) {
    plain.write(name, text);
    marked.write(name, "\xEF\xBB\xBF" + text);
  }
  const auto expected = prepare(arguments("p"), plain.path());
  const auto result = prepare(arguments("p"), marked.path());
  ASSERT_EQ(expected.status, 0);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, expected.out);
  for (const char* name : kSetFiles) EXPECT_EQ(marked.read(name), plain.read(name)) << name;
  EXPECT_EQ(marked.read("p_blast"), "A X 1e-20\nB Y 1e-30\n");
  EXPECT_NE(result.out.find("  species 0: 4 proteins"), std::string::npos) << result.out;
}

// A run in the background that must end within the time; one that hangs
// fails the test and is killed.
pgtest::RunResult run_within(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd) {
  pgtest::Started run(exe, args, cwd);
  if (!pgtest::wait_until([&run] { return !run.running(); }, 30)) {
    ADD_FAILURE() << "still running after 30 s (killed)";
    return {};
  }
  return run.wait();
}

// Inputs that can be read only once: each input given as a pipe (bash's
// process substitution, <(cat FILE)) or a named FIFO that another process
// fills, every other input a regular file. The written set is that of the
// same run on the regular files (worked out by hand below): format detection
// and the FASTA check look at the lines read once, gzip data is told from
// its first bytes in the pipe, and nothing hangs.
TEST(PrepareFaults, PipesAndNamedFifosGiveTheSetOfTheRegularFiles) {
  TempDir dir;
  dir.write("n0.string", "protein1 protein2 combined_score\nA1 A2 900\nA2 A3 800\nA3 A4 700\n");
  dir.write("n1.tsv.gz", pgtest::gzip_bytes("# species 1\nB1 B2 0.5\nB2 B3 0.6\nB3 B4 0.7\n"));
  dir.write("h1.tsv", "acc1 B1 1e-20\n");
  std::string blast6;  // 12 columns, the E-value in the 11th
  for (const auto& [query, subject, evalue] : std::vector<std::tuple<const char*, const char*, const char*>>{
           {"acc2", "B2", "1e-30"}, {"acc3", "B3", "1e-25"}, {"acc4", "B4", "1e-40"}, {"acc1", "B2", "1e-10"},
           {"acc2", "B3", "1e-12"}}) {
    blast6 += std::string(query) + "\t" + subject + "\t50\t10\t5\t0\t1\t10\t1\t10\t" + evalue + "\t30\n";
  }
  dir.write("h2.blast6", blast6);
  dir.write("map0.tsv", "acc1 A1\nacc2 A2\nacc3 A3\nacc4 A4\n");
  const std::vector<std::string> args = {"-o",         "p",  "--net0",     "n0.string", "--net1", "n1.tsv.gz",
                                         "--homology", "h1.tsv", "--homology", "h2.blast6", "--map0", "map0.tsv"};
  const std::map<std::string, std::string> expected = {
      {"p_params", "species 2\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.5\n"},
      {"p0_int", "A1 A2 0.9\nA2 A3 0.8\nA3 A4 0.7\n"},
      {"p1_int", "B1 B2 0.5\nB2 B3 0.6\nB3 B4 0.7\n"},
      {"p_blast", "A1 B1 1e-20\nA1 B2 1e-10\nA2 B2 1e-30\nA2 B3 1e-12\nA3 B3 1e-25\nA4 B4 1e-40\n"},
  };
  const auto regular = prepare(args, dir.path());
  ASSERT_EQ(regular.status, 0) << regular.err;
  ASSERT_EQ(input_set(dir, ""), expected);

  const std::string bash = pgtest::find_program("bash");
  if (bash.empty()) GTEST_SKIP() << "bash is not installed";
  const std::vector<std::set<std::string>> piped = {
      {"n0.string"}, {"n1.tsv.gz"}, {"h2.blast6"}, {"map0.tsv"}, {"n0.string", "n1.tsv.gz", "h2.blast6", "map0.tsv"}};
  for (const std::set<std::string>& once : piped) {
    for (const bool fifo : {false, true}) {
      SCOPED_TRACE(std::string(fifo ? "named FIFO: " : "process substitution: ") + *once.begin() +
                   (once.size() > 1 ? " and the others" : ""));
      for (const char* name : kSetFiles) std::filesystem::remove(dir.file(name));
      std::vector<std::unique_ptr<pgtest::Started>> writers;
      std::vector<std::string> run_args;
      std::string script = "exec '" + std::string(PAIRGROVE_PREPARE_EXE) + "'";
      for (const std::string& arg : args) {
        if (once.count(arg) == 0) {
          run_args.push_back(arg);
          script += " '" + arg + "'";
        } else if (fifo) {
          const std::string name = "fifo." + arg;
          std::filesystem::remove(dir.file(name));
          ASSERT_EQ(::mkfifo(dir.file(name).c_str(), 0600), 0);
          // the writer blocks until the run opens the FIFO; the destructor
          // ends one that is left waiting
          writers.push_back(std::make_unique<pgtest::Started>(
              bash, std::vector<std::string>{"-c", "exec cat '" + arg + "' > '" + name + "'"}, dir.path()));
          run_args.push_back(name);
        } else {
          script += " <(cat '" + arg + "')";
        }
      }
      const auto result = fifo ? run_within(PAIRGROVE_PREPARE_EXE, run_args, dir.path())
                               : run_within(bash, {"-c", script}, dir.path());
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, "");
      if (result.status == 0) {
        EXPECT_EQ(input_set(dir, ""), expected);
      }
    }
  }
}

// pairgrove takes at most 200,000 vertices: the homology pairs that pass the
// E-value threshold with both proteins in the networks. 400 x 500 such pairs
// are written (pairgrove counts 200,000 vertices on them); one more is
// refused before anything is written.
TEST(PrepareFaults, VerticesOverPairgrovesLimitAreRefused) {
  TempDir dir;
  std::string net0;
  std::string net1;
  for (int k = 0; k < 400; k += 2) net0.append("a").append(std::to_string(k)).append(" a").append(std::to_string(k + 1)).append(" 0.9\n");
  for (int k = 0; k < 500; k += 2) net1.append("b").append(std::to_string(k)).append(" b").append(std::to_string(k + 1)).append(" 0.9\n");
  std::string blast;
  for (int i = 0; i < 400; ++i) {
    for (int j = 0; j < 500; ++j) blast.append("a").append(std::to_string(i)).append(" b").append(std::to_string(j)).append(" 1e-10\n");
  }
  net1 += "b500 b0 0.9\n";
  blast += "a0 b500 1e-3\nx1 b1 1e-10\n";  // above the threshold; a protein of no network
  dir.write("n0.tsv", net0);
  dir.write("n1.tsv", net1);
  dir.write("h.tsv", blast);
  const auto at_limit = prepare(arguments("p"), dir.path());
  ASSERT_EQ(at_limit.status, 0) << at_limit.err;
  EXPECT_NE(at_limit.out.find("  homology pairs: 200001, 200000 passing E <= 1e-07\n"), std::string::npos);
  const auto run = pgtest::run_tool_until({"-d", "-i", "p", "-o", "p"}, dir.path(), "MAX_VER=200000\n", SIGTERM);
  EXPECT_NE(run.out.find("Final number of (possibly isolated) vertices is 200000. MAX_VER=200000\n"), std::string::npos)
      << run.out;

  dir.write("h.tsv", blast + "a1 b500 1e-9\n");
  std::filesystem::remove(dir.file("p_params"));
  const auto over = prepare(arguments("p"), dir.path());
  EXPECT_EQ(over.status, 1);
  EXPECT_EQ(over.err,
            "pairgrove-prepare: error: p_blast: 200001 protein pairs pass E <= 1e-07, each a vertex of pairgrove's "
            "alignment graph, which takes at most 200000 (a smaller --evalue keeps fewer)\n");
  EXPECT_FALSE(dir.exists("p_params"));
}

// gzip data damaged in the middle decodes into garbage lines before zlib
// notices (at the latest at the check sum): the error is the damage, never
// the garbage line's field count.
TEST(PrepareFaults, DamagedGzipDataIsReportedAsSuch) {
  TempDir dir;
  const std::string text = chain("p", 20000);
  gzFile file = gzopen(dir.file("whole.gz").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
  gzclose(file);
  const std::string whole = dir.read("whole.gz");
  int garbage_first = 0;  // damaged files whose garbage lines come before zlib's error
  for (int part = 3; part <= 7; ++part) {
    std::string damaged = whole;
    damaged[damaged.size() * static_cast<std::size_t>(part) / 10] ^= static_cast<char>(0xff);
    dir.write("net.gz", damaged);
    std::unique_ptr<pg::io::LineSource> lines;
    ASSERT_EQ(pg::io::open_lines(dir.file("net.gz"), lines), std::nullopt);
    prep::NetworkRead read;
    const prep::Status raw = prep::read_edge_list(*lines, {}, read);
    ASSERT_TRUE(raw.has_value()) << "the damage went unnoticed at " << part << "/10";
    if (raw->message.rfind("cannot read the file", 0) != 0) ++garbage_first;

    const auto result = prepare({"-o", "p", "--net0", "net.gz"}, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot read the file: the compressed data is damaged ("), std::string::npos)
        << result.err;
    EXPECT_FALSE(dir.exists("p_params"));
  }
  EXPECT_GE(garbage_first, 1) << "no damaged file showed garbage lines first";
}

}  // namespace
