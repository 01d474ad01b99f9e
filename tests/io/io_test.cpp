// The shared input/output layer: tab-separated tables read by column name
// with checked fields, and the output transaction.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "faults.h"
#include "io/fields.h"
#include "io/labels.h"
#include "io/line_source.h"
#include "io/output_transaction.h"
#include "io/table_schema.h"
#include "io/tsv.h"
#include "support.h"
#include "text.h"

namespace {

using pg::FileStatus;
using pg::io::ColumnPlaces;
using pg::io::TsvRow;
using pg::io::TsvTable;

// The first error of reading column `column` of the only row as a number.
std::string number_error(const std::string& field) {
  const TsvTable table("t.tsv", "id\tscore\r\n1\t" + field + "\r\n");
  ColumnPlaces place;
  // The row looks its columns up through these places, so they must be located before a field is
  // read by name.
  EXPECT_EQ(table.locate({"score"}, place), std::nullopt);
  const TsvRow row(table, table.rows().at(0), place);
  double value = 0.0;
  const FileStatus status = row.number("score", value);
  // The "ok " prefix keeps a value apart from an error text; std::to_string prints six decimals,
  // so 2.5 comes back as "ok 2.500000".
  return status ? status->text() : "ok " + std::to_string(value);
}

TEST(Tsv, NumbersMustBeWholeAndFinite) {
  EXPECT_EQ(number_error("2.5"), "ok 2.500000");
  EXPECT_EQ(number_error("-1e3"), "ok -1000.000000");
  // These words do spell floating-point values, so they get the message about a finite number and
  // not the one about a number.
  for (const std::string bad : {"nan", "inf", "-inf"}) {
    EXPECT_EQ(number_error(bad), "t.tsv:2: expected a finite number in column 'score', found '" + bad + "'") << bad;
  }
  // Text after the number and a space before it are both refused, though strtod alone would accept
  // them. 1e400 is beyond the range of a double (about 1.8e308) and is reported as no number, not
  // as an infinite one.
  for (const std::string bad : {"", "2.5x", " 2", "1e400"}) {
    EXPECT_EQ(number_error(bad), "t.tsv:2: expected a number in column 'score', found '" + bad + "'") << bad;
  }
}

TEST(Tsv, ColumnsByNameWidthAndLists) {
  // The second data row is one field short. Building the table does not fail on it; the width is
  // checked row by row on request.
  const TsvTable table("t.tsv", "b\ta\tlist\nx\t7\tP1,P2\ny\t0\n");
  ColumnPlaces place;
  ASSERT_EQ(table.locate({"a", "b", "list"}, place), std::nullopt);
  // Places count from 0 in the order of the header, not in the order asked for: "a" is asked first
  // but stands second.
  EXPECT_EQ(place.at("a"), 1u);
  ASSERT_EQ(table.rows().size(), 2u);
  EXPECT_EQ(table.check_width(table.rows()[0]), std::nullopt);
  EXPECT_EQ(table.check_width(table.rows()[1])->text(), "t.tsv:3: expected 3 tab-separated fields as in the header, found 2");
  const TsvRow row(table, table.rows()[0], place);
  int a = 0;
  EXPECT_EQ(row.integer("a", 1, a), std::nullopt);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(row.names("list"), (std::vector<std::string>{"P1", "P2"}));
  ColumnPlaces missing;
  // The message lists the header's columns with commas in place of the tabs.
  EXPECT_EQ(table.locate({"c"}, missing)->text(), "t.tsv:1: expected a column 'c', found the columns 'b,a,list'");
  EXPECT_EQ(TsvTable("e.tsv", "").locate({"complex"}, missing)->text(),
            "e.tsv:1: expected a header line with a column 'complex', found an empty file");
}

TEST(TableSchema, PerSpeciesColumns) {
  // The headers are spelled out in full, so a renamed, moved or dropped column fails here. The
  // species columns form one block per species, numbered from 0, with "family" after the last
  // block.
  EXPECT_EQ(pg::io::header_line(pg::io::complexes_table_columns(1)),
            "complex\tscore\tthreshold\tvertices\tspecies0_protein_count\tspecies0_interactions\tspecies0_proteins\tfamily"
            "\tp_value\tq_value\tp_empirical");
  // Here p_value and q_value stand before the species blocks, and p_empirical alone follows
  // "family".
  EXPECT_EQ(pg::io::header_line(pg::io::selected_table_columns(2)),
            "selected\tcomplex\tscore\tthreshold\tp_value\tq_value\tvertices\tdensity\tmembers"
            "\tspecies0_protein_count\tspecies0_interactions\tspecies0_proteins"
            "\tspecies1_protein_count\tspecies1_interactions\tspecies1_proteins\tfamily\tp_empirical");
  // With label files, the symbols come after every other column.
  EXPECT_EQ(pg::io::header_line(pg::io::complexes_table_columns(2, true)),
            "complex\tscore\tthreshold\tvertices\tspecies0_protein_count\tspecies0_interactions\tspecies0_proteins"
            "\tspecies1_protein_count\tspecies1_interactions\tspecies1_proteins\tfamily\tp_value\tq_value\tp_empirical"
            "\tspecies0_symbols\tspecies1_symbols");
  EXPECT_EQ(pg::io::header_line(pg::io::selected_table_columns(1, true)),
            "selected\tcomplex\tscore\tthreshold\tp_value\tq_value\tvertices\tdensity\tmembers"
            "\tspecies0_protein_count\tspecies0_interactions\tspecies0_proteins\tfamily\tp_empirical\tspecies0_symbols");
  // Leaving the second argument out means no symbol columns.
  EXPECT_EQ(pg::io::selected_table_columns(2, false), pg::io::selected_table_columns(2));
  EXPECT_EQ(pg::io::header_line(pg::io::complex_edges_table_columns(2)),
            "source\ttarget\tcomplex\tspecies0_relation\tspecies0_confidence\tspecies1_relation\tspecies1_confidence");
  // The prefix may hold a directory; the table's suffix is appended to it as it stands.
  EXPECT_EQ(pg::io::kNodesTable.file("out/yh"), "out/yh-nodes.tsv");
}

TEST(OutputTransaction, FilesAppearTogetherOnlyOnCommit) {
  pgtest::TempDir dir;
  dir.write("a.txt", "old a");
  {
    // write_output is not handed the transaction: it takes part in the one that is open in this
    // scope. The inner block ends its life before the next one starts.
    pg::io::OutputTransaction transaction;
    ASSERT_EQ(pg::io::write_output(dir.file("a.txt"), "new a"), std::nullopt);
    ASSERT_EQ(pg::io::write_output(dir.file("b.txt"), "new b"), std::nullopt);
    // Before the commit a reader still sees the old content of a.txt and no b.txt at all.
    EXPECT_EQ(dir.read("a.txt"), "old a");
    EXPECT_FALSE(dir.exists("b.txt"));
    ASSERT_EQ(transaction.commit(), std::nullopt);
  }
  EXPECT_EQ(dir.read("a.txt"), "new a");
  EXPECT_EQ(dir.read("b.txt"), "new b");
  {
    // This one is destroyed without a commit, so an existing file must keep its content and a new
    // one must not appear.
    pg::io::OutputTransaction abandoned;
    ASSERT_EQ(pg::io::write_output(dir.file("a.txt"), "lost"), std::nullopt);
    ASSERT_EQ(pg::io::write_output(dir.file("c.txt"), "lost"), std::nullopt);
  }
  EXPECT_EQ(dir.read("a.txt"), "new a");
  EXPECT_FALSE(dir.exists("c.txt"));
  // Listing the whole directory also catches temporaries left under other names, which the checks
  // by name would miss. The iterator's order is unspecified, hence the sort.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(OutputTransaction, OpenErrorGivesTheReason) {
  pgtest::TempDir dir;
  pg::io::OutputTransaction transaction;
  // The directory "missing" does not exist, so the error comes from the write itself and not from
  // a later commit. It names the path the caller gave, not a temporary one.
  const FileStatus status = pg::io::write_output(dir.file("missing/x.txt"), "x");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->text(), dir.file("missing/x.txt") + ": cannot open: No such file or directory");
}

}  // namespace

namespace {

TEST(Labels, SymbolsDescriptionsAndBadLines) {
  pg::io::Labels labels;
  // One source covers a comment line, a row without a description, a row with one and a \r\n
  // ending, and an empty last line, which is skipped.
  pg::io::MemoryLines lines("names.tsv", "# yeast\nYBR160W\tCDC28\nP06239\tLCK\tLCK proto-oncogene\r\n\n");
  ASSERT_EQ(pg::io::read_labels(lines, labels), std::nullopt);
  EXPECT_EQ(labels.symbol_or_id("YBR160W"), "CDC28");
  EXPECT_EQ(labels.find("P06239")->description, "LCK proto-oncogene");
  // An id without a label is returned unchanged, so a caller can print the result without checking
  // first.
  EXPECT_EQ(labels.symbol_or_id("YAL001C"), "YAL001C");
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"YBR160W CDC28\n", "names.tsv:1: expected a protein id, a tab and its symbol (then optionally a tab and a "
                          "description), found 'YBR160W CDC28'"},
      {"A\tX\nA\tY\n", "names.tsv:2: expected each protein once, found 'A' again"},
      {"A\t\n", "names.tsv:1: expected a protein id, a tab and its symbol (then optionally a tab and a description), "
                "found 'A\t'"},
  };
  for (const auto& c : bad) {
    // Each case needs its own labels: "A" occurs in two of them and would otherwise count as a
    // duplicate across cases.
    pg::io::Labels out;
    pg::io::MemoryLines source("names.tsv", c.text);
    const pg::FileStatus status = pg::io::read_labels(source, out);
    ASSERT_TRUE(status) << c.text;
    EXPECT_EQ(status->text(), c.error);
  }
}

}  // namespace

namespace {

// Only the temporaries of processes of this host that are gone, and that no
// process holds, are removed; each with a note.
TEST(OutputTransaction, StaleTemporariesOfEndedProcessesAreRemoved) {
  pgtest::TempDir dir;
  const std::string host = pgtest::host_name();
  const std::string ended = std::to_string(pgtest::pid_of_ended_process());
  // The names are built from the host, the process id and a number. Each of the following differs
  // from this one in a single respect that must protect it.
  const std::string stale = ".pairgrove-" + host + "-" + ended + "-0";
  const std::string held = ".pairgrove-" + host + "-" + ended + "-1";       // a process still holds it
  const std::string live = ".pairgrove-" + host + "-" + std::to_string(::getpid()) + "-0";
  // The parent is a running process other than this one, so the check cannot be just a comparison
  // with the own process id.
  const std::string parent = ".pairgrove-" + host + "-" + std::to_string(::getppid()) + "-2";
  // A process id of another host says nothing about the processes here, so this file has to stay
  // although the id has ended on this host.
  const std::string other_host = ".pairgrove-" + host + "x-" + ended + "-0";
  const std::string not_ours = ".pairgrove-" + host + "-" + ended + "-0.tsv";
  for (const std::string& name : {stale, held, live, parent, other_host, not_ours, std::string("o-nodes.tsv")}) {
    // Seven bytes, which the note reports as "(7 bytes)".
    dir.write(name, "1234567");
  }
  std::filesystem::create_directory(dir.file(".pairgrove-" + host + "-" + ended + "-3"));  // not a file
  // A flock lock belongs to the open file description, so a second open of the file conflicts with
  // it even within one process. This lets the test itself play the process that holds the file.
  const int holder = ::open(dir.file(held).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  std::FILE* notes = std::tmpfile();
  // The prefix "o" tells which directory to search; the temporaries' names do not begin with it.
  // The count of 1 also covers the directory and o-nodes.tsv, which the last loop does not check.
  EXPECT_EQ(pg::io::remove_stale_temporaries(dir.file("o"), notes), 1);
  ::close(holder);
  // The notes were written through this same stream, so it must be repositioned before reading
  // from it.
  std::rewind(notes);
  char text[512] = {};
  const std::size_t got = std::fread(text, 1, sizeof text - 1, notes);
  std::fclose(notes);
  EXPECT_EQ(std::string(text, got), "NOTE: removed " + dir.file(stale) +
                                        " (7 bytes), a temporary file that a killed run left behind (process " +
                                        ended + " of this host is gone)\n");
  EXPECT_FALSE(dir.exists(stale));
  for (const std::string& name : {held, live, parent, other_host, not_ours}) EXPECT_TRUE(dir.exists(name)) << name;
}

TEST(LineSource, ByteOrderMarkOfTheFirstLineIsDropped) {
  pgtest::TempDir dir;
  // The literals are split because a hex escape takes in all hex digits that follow: "\xBFA" would
  // be read as one escape.
  const std::string text = "\xEF\xBB\xBF" "A B\n\xEF\xBB\xBF" "C D\n";
  gzFile file = gzopen(dir.file("marked.gz").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
  gzclose(file);
  dir.write("marked.txt", text);
  std::unique_ptr<pg::io::LineSource> plain;
  std::unique_ptr<pg::io::LineSource> packed;
  ASSERT_EQ(pg::io::open_lines(dir.file("marked.txt"), plain), std::nullopt);
  ASSERT_EQ(pg::io::open_lines(dir.file("marked.gz"), packed), std::nullopt);
  pg::io::MemoryLines memory("m", text);
  // The cast gives the three entries one type, without which the braced list has no deducible
  // element type.
  for (pg::io::LineSource* lines : {plain.get(), packed.get(), static_cast<pg::io::LineSource*>(&memory)}) {
    std::string_view line;
    ASSERT_TRUE(lines->next(line));
    EXPECT_EQ(line, "A B") << lines->name();
    ASSERT_TRUE(lines->next(line));
    EXPECT_EQ(line, "\xEF\xBB\xBF" "C D") << "only the first line's mark goes";
  }
  // With the mark kept, the first column would be named by the mark plus "id", and locating "id"
  // would fail.
  const TsvTable table("t.tsv", "\xEF\xBB\xBF" "id\tscore\n1\t2\n");
  ColumnPlaces place;
  EXPECT_EQ(table.locate({"id"}, place), std::nullopt);
}

// A rewindable source gives the lines read so far again after a rewind, with
// their numbers, and reads each line of its source once: a cut gzip stream's
// error comes after the lines, as from the source itself.
TEST(LineSource, RewindGivesTheKeptLinesAgainAndReadsTheSourceOnce) {
  // counts what the source gives
  class Counted : public pg::io::MemoryLines {
   public:
    using MemoryLines::MemoryLines;
    bool next(std::string_view& line) override {
      const bool more = MemoryLines::next(line);
      // Counted after the call and whatever its result, so the call that finds the end counts too.
      calls += 1;
      return more;
    }
    int calls = 0;
  };
  // The text mixes \r\n with \n and leaves the last line without a newline; "d" must still come
  // out as a line.
  auto counted = std::make_unique<Counted>("c.txt", "a\r\nb\nc\nd");
  // Taken before the move: ownership passes to the rewindable lines, but the object stays where it
  // is, so the reference holds as long as they live.
  Counted& source = *counted;
  pg::io::RewindableLines lines(std::move(counted));
  EXPECT_EQ(lines.name(), "c.txt");
  // each step: rewind (0 none, 1 rewind, 2 last rewind), then lines read
  struct Step {
    int rewind;
    std::vector<std::string> expected;  // with the number after a colon
  };
  // In the fourth step a and b come from the kept lines. The fifth goes on without a rewind: c is
  // still kept, d and the end come from the source.
  const Step steps[] = {
      {0, {"a:1"}},
      {1, {"a:1", "b:2"}},
      {1, {"a:1", "b:2", "c:3"}},
      {2, {"a:1", "b:2"}},
      {0, {"c:3", "d:4", "end"}},  // the kept lines end, the source goes on
  };
  for (const Step& step : steps) {
    if (step.rewind == 1) lines.rewind();
    if (step.rewind == 2) lines.rewind_last();
    std::vector<std::string> got;
    std::string_view line;
    // Reading stops at the expected number of results, so a step does not pull further lines from
    // the source and upset the next step or the count.
    while (got.size() < step.expected.size()) {
      got.push_back(lines.next(line) ? std::string(line) + ":" + std::to_string(lines.line_number()) : "end");
      if (got.back() == "end") break;
    }
    EXPECT_EQ(got, step.expected);
  }
  // The steps take 11 results in all, yet the source is asked 5 times.
  EXPECT_EQ(source.calls, 5) << "four lines and the end, each read once";

  pgtest::TempDir dir;
  const std::string packed = pgtest::gzip_bytes(pgtest::chain("p", 5000));
  // The first half keeps the gzip header, so the file opens and gives lines before the stream
  // breaks off.
  dir.write("cut.gz", packed.substr(0, packed.size() / 2));
  std::unique_ptr<pg::io::LineSource> cut;
  ASSERT_EQ(pg::io::open_lines(dir.file("cut.gz"), cut), std::nullopt);
  pg::io::RewindableLines rewindable(std::move(cut));
  EXPECT_TRUE(rewindable.compressed());
  std::string_view line;
  ASSERT_TRUE(rewindable.next(line));
  // The line just read is given again, so the count below includes it.
  rewindable.rewind_last();
  long count = 0;
  while (rewindable.next(line)) ++count;
  // Bounds and not an exact number: how many lines precede the cut depends on the compression.
  // More than one shows that reading went on past the kept line.
  EXPECT_GT(count, 1);
  EXPECT_LT(count, 5000);
  // next() returns false at the end and on an error alike; error() tells the two apart.
  ASSERT_TRUE(rewindable.error().has_value());
  EXPECT_EQ(rewindable.error()->message.rfind("cannot read the file: ", 0), 0u) << rewindable.error()->message;
}

// A directory opens for reading, then reads as an error or as nothing (an
// empty file): every reader of the layer names it as what it is, once, and a
// read error names the file once too (zlib's message repeats the path).
TEST(LineSource, DirectoriesAndReadErrorsNameTheFileOnce) {
  pgtest::TempDir dir;
  const std::string folder = dir.file("folder");
  std::filesystem::create_directory(folder);
  std::unique_ptr<pg::io::LineSource> lines;
  const FileStatus opened = pg::io::open_lines(folder, lines);
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(opened->text(), folder + ": cannot open the file: Is a directory");
  std::string text;
  const FileStatus whole = pg::io::read_lines_text(folder, text);
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->text(), folder + ": cannot open the file: Is a directory");
  const FileStatus table = pg::io::read_file(folder, text);
  ASSERT_TRUE(table.has_value());
  // read_file words its error as "cannot read", the line readers as "cannot open the file"; the
  // reason after it is the same.
  EXPECT_EQ(table->text(), folder + ": cannot read: Is a directory");
  pg::io::Labels labels;
  const FileStatus labelled = pg::io::read_labels_file(folder, labels);
  ASSERT_TRUE(labelled.has_value());
  EXPECT_EQ(labelled->text(), folder + ": cannot open the file: Is a directory");
  // A link to a directory is one too.
  std::filesystem::create_directory_symlink(folder, dir.file("link"));
  const FileStatus linked = pg::io::read_file(dir.file("link"), text);
  ASSERT_TRUE(linked.has_value());
  // The message names the link as the caller gave it, not the directory it leads to.
  EXPECT_EQ(linked->text(), dir.file("link") + ": cannot read: Is a directory");

  // Reading this process's memory from address 0 fails with EIO.
  ASSERT_EQ(pg::io::open_lines("/proc/self/mem", lines), std::nullopt);
  std::string_view line;
  EXPECT_FALSE(lines->next(line));
  ASSERT_TRUE(lines->error().has_value());
  EXPECT_EQ(lines->error()->text(), "/proc/self/mem:1: cannot read the file: Input/output error");
}

// A network's confidence as pairgrove reads it ("%f"): the number a word
// begins with, in single precision, when finite.
TEST(Fields, LeadingFloatReadsAsScanf) {
  // An empty value means that the word begins with no finite number. "-2e-3," is read up to the
  // comma, "0x1p3" is 1 times 2 to the power 3, so 8, and 1e-50, too small for single precision,
  // becomes 0 and is still accepted.
  const struct {
    const char* word;
    std::optional<float> value;
  } cases[] = {
      {"0.5", 0.5f},   {"0.5x", 0.5f}, {".5", 0.5f},        {"-2e-3,", -0.002f}, {"0x1p3", 8.0f},
      {"1e-50", 0.0f}, {"x1", {}},     {"", {}},            {"nan", {}},         {"-inf", {}},
      {"1e39", {}},  // beyond single precision
  };
  for (const auto& c : cases) EXPECT_EQ(pg::io::leading_float(c.word), c.value) << c.word;
}

TEST(Fields, QuotedShowsNulBytes) {
  // The length is passed because a string built from the literal alone would end at the NUL byte.
  EXPECT_EQ(pg::io::quoted(std::string("A\0B", 3)), "'A\\0B'");
  // Long text is shortened to 40 characters between the quotes: the first 37 and three dots.
  EXPECT_EQ(pg::io::quoted(std::string(50, 'x')), "'" + std::string(37, 'x') + "...'");
}

}  // namespace
