// The output phase of the companion programs pairgrove-report,
// pairgrove-evaluate and pairgrove-enrich, as pairgrove's and
// pairgrove-prepare's: another run holding the lock of their outputs (with and
// without --no-wait), the temporaries of a killed run removed at the start,
// gzip input damaged in the middle reported as damaged, and a directory given
// in place of any file a program reads named as such. One row per program that
// this build makes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "faults.h"
#include "support.h"
#include "text.h"
#ifdef PAIRGROVE_REPORT_EXE
#include "../report/report_fixtures.h"
#endif

namespace {

using pgtest::TempDir;

using pgtest::chain;

const char* const kSmallObo =
    "format-version: 1.2\n"
    "[Term]\nid: GO:0000001\nname: cellular anatomical entity\nnamespace: cellular_component\n\n"
    "[Term]\nid: GO:0000003\nname: nucleus\nnamespace: cellular_component\nis_a: GO:0000001\n\n";

struct Companion {
  std::string program;
  std::string exe;
  // Writes the inputs of a sound run into the folder (the folders of the
  // outputs, "out" and any other, are made by the test).
  std::function<void(const TempDir&)> write_inputs;
  std::vector<std::string> args;
  std::vector<std::string> outputs;          // the files a run writes
  std::vector<std::string> output_folders;   // where they go, in the order the program cleans them
  std::string locked;                        // the output (or prefix) whose lock the test holds
  std::string lock_file;                     // its lock file
  // gzip input: the file damaged, and how to make it large (20,000 lines).
  std::string gzip_input;
  std::function<std::string()> large_gzip_text;
  std::vector<std::string> gzip_args;  // the arguments that read it
};

std::vector<Companion> companions() {
  std::vector<Companion> out;
#ifdef PAIRGROVE_REPORT_EXE
  out.push_back(Companion{
      "pairgrove-report",
      PAIRGROVE_REPORT_EXE,
      [](const TempDir& dir) {
        dir.write("out/p-complexes.tsv", report_fixtures::kComplexes);
        dir.write("out/p-nodes.tsv", report_fixtures::kNodes);
        dir.write("out/p-complex-edges.tsv", report_fixtures::kEdges);
      },
      {"-o", "out/p", "--top", "1", "--svg-dir", "svg"},
      {"out/p-report.html", "svg/complex-1.svg"},
      {"out", "svg"},
      "out/p",
      "out/.p.pairgrove-lock",
      "labels0.gz",
      [] {
        std::string text = "A\tALPHA\tthe first\n";
        for (int k = 0; k < 20000; ++k) text.append("Y").append(std::to_string(k)).append("\tSYM").append(std::to_string(k)).append("\n");
        return text;
      },
      {"-o", "out/p", "--labels0", "labels0.gz"},
  });
#endif
#ifdef PAIRGROVE_EVALUATE_EXE
  out.push_back(Companion{
      "pairgrove-evaluate",
      PAIRGROVE_EVALUATE_EXE,
      [](const TempDir& dir) {
        dir.write("net_int", "a b 0.9\nb c 0.9\nc d 0.9\n");
        dir.write("ref.tsv", "R1\t3\ta\tb\tc\n");
        dir.write("clusters.txt", "a b c\n");
      },
      {"--reference", "ref.tsv", "--network", "net_int", "--matches", "m/matches.tsv", "--summary", "out/summary.tsv",
       "clusters.txt"},
      {"m/matches.tsv", "out/summary.tsv"},
      {"m", "out"},
      "out/summary.tsv",  // the summary's lock (without --summary, the matches table's)
      "out/.summary.tsv.pairgrove-lock",
      "net.gz",
      [] { return "a b 0.9\nb c 0.9\nc d 0.9\n" + chain("p", 20000); },
      {"--reference", "ref.tsv", "--network", "net.gz", "--summary", "out/summary.tsv", "clusters.txt"},
  });
#endif
#ifdef PAIRGROVE_ENRICH_EXE
  out.push_back(Companion{
      "pairgrove-enrich",
      PAIRGROVE_ENRICH_EXE,
      [](const TempDir& dir) {
        dir.write("go.obo", kSmallObo);
        dir.write("in0_int", "A B 0.9\nB C 0.9\nC D 0.9\nD E 0.9\n");
        dir.write("ann0.tsv", "A\tGO:0000003\nB\tGO:0000003\nC\tGO:0000001\nD\tGO:0000001\n");
        dir.write("out/p-complexes.tsv", "complex\tspecies0_proteins\n1\tA,B,C\n");
      },
      {"-o", "out/p", "-i", "in", "--go", "go.obo", "--annotations0", "ann0.tsv"},
      {"out/p-enrichment.tsv", "out/p-enrichment-summary.tsv"},
      {"out"},
      "out/p",
      "out/.p.pairgrove-lock",
      "go.gz",
      [] {
        std::string text = kSmallObo;
        for (int k = 0; k < 20000; ++k) {
          text.append("[Term]\nid: GO:1").append(std::to_string(100000 + k));
          text.append("\nname: term ").append(std::to_string(k));
          text.append("\nnamespace: cellular_component\nis_a: GO:0000001\n\n");
        }
        return text;
      },
      {"-o", "out/p", "-i", "in", "--go", "go.gz", "--annotations0", "ann0.tsv"},
  });
#endif
  return out;
}

void make_folders(const TempDir& dir, const Companion& c) {
  for (const std::string& folder : c.output_folders) std::filesystem::create_directories(dir.file(folder));
}

// Another run holding the lock: with --no-wait the program stops with an
// error and writes nothing; without, it waits (with a note), and writes once
// the lock is free.
TEST(CompanionOutputs, AnotherRunHoldingTheLock) {
  const std::vector<Companion> all = companions();
  if (all.empty()) GTEST_SKIP() << "no companion program in this build";
  for (const Companion& c : all) {
    SCOPED_TRACE(c.program);
    TempDir dir;
    make_folders(dir, c);
    c.write_inputs(dir);
    const int held = ::open(dir.file(c.lock_file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::vector<std::string> no_wait = c.args;
    no_wait.push_back("--no-wait");
    const auto refused = pgtest::run_program(c.exe, no_wait, dir.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, c.program + ": error: " + c.locked +
                               ": another run is putting its outputs in place under this prefix (it holds " +
                               c.lock_file + ")\n");
    for (const std::string& output : c.outputs) EXPECT_FALSE(dir.exists(output)) << output;

    pgtest::Started waiting(c.exe, c.args, dir.path());
    ASSERT_TRUE(
        pgtest::wait_until([&] { return waiting.err_so_far().find("waiting for it") != std::string::npos; }, 60));
    EXPECT_EQ(waiting.err_so_far(),
              "NOTE: another run is putting its outputs in place under '" + c.locked +
                  "'; waiting for it: this run's files will then replace its files\n");
    EXPECT_TRUE(waiting.running());
    for (const std::string& output : c.outputs) EXPECT_FALSE(dir.exists(output)) << output;
    ::close(held);
    const auto done = waiting.wait();
    EXPECT_EQ(done.status, 0) << done.err;
    for (const std::string& output : c.outputs) EXPECT_TRUE(dir.exists(output)) << output;
    EXPECT_FALSE(dir.exists(c.lock_file));
  }
}

// The temporaries of a killed run in each folder the program writes go at
// the start, with a note each; that of a live process stays.
TEST(CompanionOutputs, TemporariesOfAKilledRunAreRemoved) {
  const std::vector<Companion> all = companions();
  if (all.empty()) GTEST_SKIP() << "no companion program in this build";
  const std::string ended = std::to_string(pgtest::pid_of_ended_process());
  const std::string stale = ".pairgrove-" + pgtest::host_name() + "-" + ended + "-0";
  const std::string live = ".pairgrove-" + pgtest::host_name() + "-" + std::to_string(::getpid()) + "-0";
  for (const Companion& c : all) {
    SCOPED_TRACE(c.program);
    TempDir dir;
    make_folders(dir, c);
    c.write_inputs(dir);
    std::string notes;
    for (const std::string& folder : c.output_folders) {
      dir.write(folder + "/" + stale, "half a file");
      notes += "NOTE: removed " + folder + "/" + stale +
               " (11 bytes), a temporary file that a killed run left behind (process " + ended +
               " of this host is gone)\n";
    }
    const std::string& first_folder = c.output_folders.front();
    dir.write(first_folder + "/" + live, "live");
    const auto run = pgtest::run_program(c.exe, c.args, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.substr(0, notes.size()), notes);
    for (const std::string& folder : c.output_folders) {
      const std::vector<std::string> left = pgtest::entries_of(dir.file(folder));
      EXPECT_EQ(std::count(left.begin(), left.end(), stale), 0) << folder;
    }
    EXPECT_TRUE(dir.exists(first_folder + "/" + live));
    for (const std::string& output : c.outputs) EXPECT_TRUE(dir.exists(output)) << output;
  }
}

// gzip data damaged in the middle decodes into garbage lines before zlib
// notices (at the latest at the check sum): the error is the damage, never a
// garbage line's fields, and nothing is written.
TEST(CompanionInputs, DamagedGzipDataIsReportedAsSuch) {
  const std::vector<Companion> all = companions();
  if (all.empty()) GTEST_SKIP() << "no companion program in this build";
  for (const Companion& c : all) {
    SCOPED_TRACE(c.program);
    TempDir dir;
    make_folders(dir, c);
    c.write_inputs(dir);
    const std::string whole = pgtest::gzip_bytes(c.large_gzip_text());
    dir.write(c.gzip_input, whole);
    const auto sound = pgtest::run_program(c.exe, c.gzip_args, dir.path());
    ASSERT_EQ(sound.status, 0) << sound.err;
    for (const std::string& folder : c.output_folders) std::filesystem::remove_all(dir.file(folder));
    make_folders(dir, c);
    c.write_inputs(dir);
    for (int part = 3; part <= 7; ++part) {
      SCOPED_TRACE("damaged at " + std::to_string(part) + "/10");
      std::string damaged = whole;
      damaged[damaged.size() * static_cast<std::size_t>(part) / 10] ^= static_cast<char>(0xff);
      dir.write(c.gzip_input, damaged);
      const auto result = pgtest::run_program(c.exe, c.gzip_args, dir.path());
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err.rfind(c.program + ": error: " + c.gzip_input + ":", 0), 0u) << result.err;
      EXPECT_NE(result.err.find(": cannot read the file: the compressed data is damaged"), std::string::npos)
          << result.err;
      for (const std::string& output : c.outputs) EXPECT_FALSE(dir.exists(output)) << output;
    }
  }
}

// A directory opens for reading and then reads as an error or as nothing (an
// empty table, "found an empty file"): in place of each kind of file each
// program reads, it is named as what it is, "Is a directory", with the
// program's status for a file it cannot use, and nothing is written.
// pairgrove-prepare checks its input files on its command line (status 2, as
// for a file that is not there); pairgrove's label files stop the run before
// it starts (status 255).
TEST(CompanionInputs, ADirectoryInPlaceOfAFileIsNamed) {
  struct Case {
    std::string program;
    std::string exe;
    std::function<void(const TempDir&)> write_inputs;
    std::vector<std::string> args;
    std::string directory;  // the file of args made a directory
    int status;
    std::string err;        // the whole of standard error
    std::vector<std::string> outputs;
  };
  std::vector<Case> cases;
  const auto with = [](std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const auto error = [](const std::string& program, const std::string& file, const std::string& verb) {
    return program + ": error: " + file + ": " + verb + ": Is a directory\n";
  };
  const std::string open = "cannot open the file";  // the readers of lines (plain or gzip)
  const std::string read = "cannot read";           // the readers of a run's tables and log
  for (const Companion& c : companions()) {
    std::vector<std::pair<std::string, std::vector<std::string>>> files;  // the file, the arguments that read it
    if (c.program == "pairgrove-report") {
      for (const char* table : {"out/p-complexes.tsv", "out/p-nodes.tsv", "out/p-complex-edges.tsv",
                                "out/p-selected.tsv", "out/p-enrichment.tsv", "out/p-enrichment-summary.tsv"}) {
        files.push_back({table, c.args});
      }
      files.push_back({"run.txt", with(c.args, {"--log", "run.txt"})});
      for (const char* labels : {"--labels0", "--labels1"}) files.push_back({"labels", with(c.args, {labels, "labels"})});
    } else if (c.program == "pairgrove-evaluate") {
      for (const char* file : {"ref.tsv", "net_int", "clusters.txt"}) files.push_back({file, c.args});
      files.push_back({"map.tsv", with(c.args, {"--map", "map.tsv"})});
    } else if (c.program == "pairgrove-enrich") {
      for (const char* file : {"out/p-complexes.tsv", "out/p-selected.tsv", "in0_int", "go.obo", "ann0.tsv"}) {
        files.push_back({file, c.args});
      }
      files.push_back({"map0.tsv", with(c.args, {"--map0", "map0.tsv"})});
      files.push_back({"labels0.tsv", with(c.args, {"--labels0", "labels0.tsv"})});
    }
    for (const auto& [file, args] : files) {
      const bool table = file.rfind("out/", 0) == 0 || file == "run.txt";
      cases.push_back(Case{c.program, c.exe, c.write_inputs, args, file, 1,
                           error(c.program, file, table ? read : open),
                           c.outputs});
    }
  }
#ifdef PAIRGROVE_PREPARE_EXE
  const auto prepare_inputs = [](const TempDir& dir) {
    dir.write("net0.tsv", "A B\nB C\n");
    dir.write("net1.tsv", "a b\nb c\n");
    dir.write("blast.tsv", "A a 1e-20\nB b 1e-20\n");
  };
  const std::vector<std::string> prepare_args = {"-o", "out/p", "--net0", "net0.tsv", "--net1", "net1.tsv",
                                                 "--homology", "blast.tsv"};
  const std::vector<std::pair<std::string, std::string>> prepare_files = {
      {"net0.tsv", "--net0"}, {"net1.tsv", "--net1"}, {"blast.tsv", "--homology"}, {"map0.tsv", "--map0"},
      {"map1.tsv", "--map1"}};
  for (const auto& [file, option] : prepare_files) {
    const bool given = file.rfind("map", 0) != 0;
    cases.push_back(Case{"pairgrove-prepare", PAIRGROVE_PREPARE_EXE, prepare_inputs,
                         given ? prepare_args : with(prepare_args, {option, file}), file, 2,
                         option + ": " + file + ": Is a directory\nRun with --help for more information.\n",
                         {"out/p_params", "out/p0_int", "out/p1_int", "out/p_blast"}});
  }
#endif
  const auto core_inputs = [](const TempDir& dir) {
    dir.write("t_params", "species 2\nbeta 0.8\nblast 1e-05\nfn0 0.5\nfn1 0.5\n");
    dir.write("t_blast", "a1 b1 1e-10\na2 b2 1e-10\n");
    dir.write("t0_int", "a1 a2 0.9\n");
    dir.write("t1_int", "b1 b2 0.9\n");
  };
  for (const char* labels : {"--labels0", "--labels1"}) {
    cases.push_back(Case{"pairgrove", PAIRGROVE_EXE, core_inputs, {"-d", "-i", "t", "-o", "out/p", labels, "l.tsv"},
                         "l.tsv", 255, pgtest::debug_note() + "pairgrove: l.tsv: cannot open the file: Is a directory\n",
                         {"out/p-graph.sif", "out/p-network.prop", "out/p-complexes.tsv"}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " with a directory for " + c.directory);
    TempDir dir;
    for (const char* folder : {"out", "m", "svg"}) std::filesystem::create_directories(dir.file(folder));
    c.write_inputs(dir);
    std::filesystem::remove(dir.file(c.directory));
    std::filesystem::create_directories(dir.file(c.directory));
    const auto result = pgtest::run_program(c.exe, c.args, dir.path());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    for (const std::string& output : c.outputs) EXPECT_FALSE(dir.exists(output)) << output;
  }
}

}  // namespace
