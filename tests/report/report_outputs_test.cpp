// pairgrove-report's files as one output transaction: a signal at a chosen
// write or rename (provoked with strace's fault injection) leaves no
// temporary file and no half-written one; a page that is a symbolic link is
// followed and keeps its mode.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "faults.h"
#include "report_fixtures.h"
#include "support.h"

namespace {

using namespace report_fixtures;

bool have_strace() { return std::system("strace -V > /dev/null 2>&1") == 0; }

// A run of the report under strace, with SIGTERM delivered after the n-th
// call of the system call.
pgtest::RunResult report_with_signal_at(const std::string& syscall, int n, const std::vector<std::string>& args,
                                        const std::string& cwd) {
  std::vector<std::string> all = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + syscall,
                                  "-e", "inject=" + syscall + ":signal=SIGTERM:when=" + std::to_string(n),
                                  PAIRGROVE_REPORT_EXE};
  all.insert(all.end(), args.begin(), args.end());
  return pgtest::run_program("/usr/bin/env", all, cwd);
}

void write_run(const pgtest::TempDir& dir) {
  dir.write("run-complexes.tsv", kComplexes);
  dir.write("run-nodes.tsv", kNodes);
  dir.write("run-complex-edges.tsv", kEdges);
}

// The earlier report's files, each with its own text.
const std::vector<std::string> kEarlier = {"run-report.html", "svg/complex-1.svg", "svg/complex-2.svg",
                                           "svg/complex-3.svg"};

void write_earlier_report(const pgtest::TempDir& dir) {
  std::filesystem::create_directories(dir.file("svg"));
  for (const std::string& name : kEarlier) dir.write(name, "earlier " + name + "\n");
}

// SIGTERM after every write in turn, from the first SVG file's to the
// page's: until the report has said what it wrote, the earlier files stay
// as they were, with no temporary file beside them.
TEST(ReportOutputs, SignalDuringTheWritesLeavesTheEarlierFilesAndNoTemporary) {
  if (!have_strace()) GTEST_SKIP() << "strace is missing: the signal cannot be provoked";
  int before_commit = 0;
  for (int n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    pgtest::TempDir dir;
    write_run(dir);
    write_earlier_report(dir);
    const std::vector<std::string> before = files_in(dir.path());
    const std::vector<std::string> svg_before = files_in(dir.file("svg"));
    const pgtest::RunResult r = report_with_signal_at("write", n, {"-o", "run", "--svg-dir", "svg", "--per-family", "0"}, dir.path());
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
    EXPECT_EQ(files_in(dir.path()), before);
    EXPECT_EQ(files_in(dir.file("svg")), svg_before);
    if (!r.out.empty()) break;  // the signal came with the report's own line, after the files were in place
    ++before_commit;
    for (const std::string& name : kEarlier) EXPECT_EQ(dir.read(name), "earlier " + name + "\n") << name;
  }
  EXPECT_GE(before_commit, 4);  // at least one write per file
}

// Two reports on one prefix at once: the second to reach its renames waits
// for the first, says that its files will replace the first's, and they do;
// a file that only the first wrote (its .cyjs) stays. Report A is held for
// five seconds after its first rename; report B comes to its renames
// meanwhile. Their pages and SVG files differ by the species' names.
TEST(ReportOutputs, TwoReportsOnOnePrefixTheSecondsFilesReplaceTheFirsts) {
  if (!have_strace()) GTEST_SKIP() << "strace is missing: the first report cannot be held";
  pgtest::TempDir dir;
  write_run(dir);
  pgtest::Started first(pgtest::find_program("strace"),
                        pgtest::injected_arguments("rename", "delay_exit=5000000:when=1", PAIRGROVE_REPORT_EXE,
                                                   {"-o", "run", "--svg-dir", "svg", "--top", "1", "--cytoscape",
                                                    "--species-names", "alpha,beta"}),
                        dir.path());
  ASSERT_TRUE(pgtest::wait_until(
      [&] { return dir.exists("run-report.html") || dir.exists("svg/complex-1.svg") || dir.exists("run.cyjs"); }, 60))
      << "report A never renamed";
  const pgtest::RunResult second =
      run_report({"-o", "run", "--svg-dir", "svg", "--top", "1", "--species-names", "gamma,delta"}, dir.path());
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.err,
            "NOTE: another run is putting its outputs in place under 'run'; waiting for it: this run's files will then "
            "replace its files\n");
  const pgtest::RunResult done = first.wait();
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(done.err.find("NOTE"), std::string::npos) << done.err;
  for (const std::string name : {"run-report.html", "svg/complex-1.svg"}) {
    const std::string text = dir.read(name);
    EXPECT_NE(text.find(">gamma<"), std::string::npos) << name;
    EXPECT_EQ(text.find("alpha"), std::string::npos) << name;
  }
  EXPECT_EQ(files_in(dir.file("svg")), std::vector<std::string>{"complex-1.svg"});
  EXPECT_NE(dir.read("run.cyjs").find("\"species\":[\"alpha\",\"beta\"]"), std::string::npos);
  EXPECT_FALSE(dir.exists(".run.pairgrove-lock"));
}

// SIGTERM after each link (a name for an unnamed file) and each rename of the
// files into place: no temporary file is left, and each file is the earlier
// one or the new one, whole.
TEST(ReportOutputs, SignalAmongTheRenamesLeavesNoTemporaryNorHalfAFile) {
  if (!have_strace()) GTEST_SKIP() << "strace is missing: the signal cannot be provoked";
  pgtest::TempDir reference;  // the files of an undisturbed run
  write_run(reference);
  ASSERT_EQ(run_report({"-o", "run", "--svg-dir", "svg", "--per-family", "0"}, reference.path()).status, 0);
  for (int k = 0; k < 8; ++k) {
    const std::string syscall = k < 4 ? "linkat" : "rename";
    const int n = k % 4 + 1;
    SCOPED_TRACE(syscall + " " + std::to_string(n));
    pgtest::TempDir dir;
    write_run(dir);
    write_earlier_report(dir);
    const std::vector<std::string> before = files_in(dir.path());
    const std::vector<std::string> svg_before = files_in(dir.file("svg"));
    const pgtest::RunResult r = report_with_signal_at(syscall, n, {"-o", "run", "--svg-dir", "svg", "--per-family", "0"}, dir.path());
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
    EXPECT_EQ(files_in(dir.path()), before);
    EXPECT_EQ(files_in(dir.file("svg")), svg_before);
    for (const std::string& name : kEarlier) {
      const std::string text = dir.read(name);
      EXPECT_TRUE(text == "earlier " + name + "\n" || text == reference.read(name)) << name;
    }
  }
}

TEST(ReportOutputs, PageThatIsALinkIsFollowedAndKeepsItsMode) {
  pgtest::TempDir dir;
  write_run(dir);
  std::filesystem::create_directories(dir.file("pages"));
  dir.write("pages/report.html", "earlier page\n");
  ASSERT_EQ(::chmod(dir.file("pages/report.html").c_str(), 0640), 0);
  std::filesystem::create_symlink("pages/report.html", dir.file("run-report.html"));
  const pgtest::RunResult r = run_report({"-o", "run"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("run-report.html")));
  EXPECT_EQ(dir.read("pages/report.html").rfind("<!DOCTYPE html>", 0), 0u);
  struct stat status {};
  ASSERT_EQ(::stat(dir.file("pages/report.html").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(files_in(dir.file("pages")), std::vector<std::string>{"report.html"});
}

}  // namespace
