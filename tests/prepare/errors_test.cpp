// pairgrove-prepare's readers on malformed lines: each stops with an error that
// names the file and the line and says what was expected.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "prepare/homology.h"
#include "io/line_source.h"
#include "prepare/network.h"
#include "support.h"

namespace {

// Feeds malformed input to the network, homology and id-map readers and compares the complete
// error text each gives back. A table of ErrorCase rows holds a reader, an input and the expected
// message; run_reader turns the Reader value into a call and hands back just the status. The
// second test covers failures of the file itself, one when it is opened and one in the middle of
// reading. An empty status means success, so here it is the failing outcome.
enum class Reader { kDetect, kEdges, kString, kBiogrid, kMitab, kBlast, kMap };

// The input is the text of a whole file, not one line, because the messages count lines from the
// top. The expected text is compared in full and begins with f.txt, the name given to the source
// in the loop below.
struct ErrorCase {
  Reader reader;
  std::string input;
  std::string expected;
};

// What the readers collect goes into local objects and is discarded; the status alone leaves the
// function. The format readers are called directly, without detection first. That way an edge-list
// line with 4 fields reaches the edge-list reader's own message instead of the one about an
// unknown layout.
prep::Status run_reader(Reader reader, pg::io::LineSource& lines) {
  prep::NetworkOptions options;
  prep::NetworkRead read;
  switch (reader) {
    case Reader::kDetect: {
      // Detection starts from kAuto and writes its finding here. The value is dropped because
      // these cases are about the status.
      prep::NetFormat format = prep::NetFormat::kAuto;
      return prep::detect_network_format(lines, format);
    }
    case Reader::kEdges: return prep::read_edge_list(lines, options, read);
    case Reader::kString: return prep::read_string_links(lines, options, read);
    case Reader::kBiogrid: return prep::read_biogrid_tab3(lines, options, read);
    case Reader::kMitab: return prep::read_mitab(lines, options, read);
    case Reader::kBlast: {
      prep::Hits hits;
      prep::HomologyFileRead file;
      return prep::read_blast(lines, {}, hits, file);
    }
    case Reader::kMap: {
      pg::io::IdMap map;
      return pg::io::read_id_map(lines, map);
    }
  }
  // Each enumerator returns inside the switch, so a Reader value without a case is what would get
  // here. The empty status then fails the has_value check in the table test instead of passing
  // unnoticed.
  return std::nullopt;
}

// n tab-separated fields "f1", "f2", ... with some set.
std::string tabs(std::size_t n, const std::vector<std::pair<std::size_t, std::string>>& set) {
  // Field numbers in set count from 1, as in the error messages, hence the field - 1 below: {13,
  // "physical"} fills f[12] and a complaint about it says field 13. A number must lie between 1
  // and n, since the index is not checked.
  std::vector<std::string> f;
  for (std::size_t k = 0; k < n; ++k) {
    // Room for the letter, the 20 digits of the largest 64-bit number and the closing NUL, 22
    // bytes in all.
    char name[24];
    std::snprintf(name, sizeof name, "f%zu", k + 1);
    f.emplace_back(name);
  }
  for (const auto& [field, value] : set) f[field - 1] = value;
  std::string line;
  // The tab goes before every field but the first, so n fields give n - 1 tabs and no empty field
  // at the end. The conditional is evaluated before the +=, which returns line itself, and the
  // field is appended to that.
  for (std::size_t k = 0; k < n; ++k) (line += k ? "\t" : "") += f[k];
  return line + "\n";
}

// The middle of the message for a BLAST line with a wrong field count; the case adds the file and
// line before it and the count found after it. The E-value is field 11 of the long layout and
// field 3 of the short one, which is why both numbers turn up in the messages below.
const std::string kBlastLayouts =
    "12 fields (BLAST -outfmt 6: qseqid sseqid pident length mismatch gapopen qstart qend sstart send evalue "
    "bitscore) or 3 fields (qseqid sseqid evalue)";

TEST(PrepareErrors, MalformedLinesNameFileLineAndWhatWasExpected) {
  // A line the BioGRID reader accepts. Put ahead of a bad line, it shows that the message counts
  // lines: the 3-field line after it is reported as f.txt:2.
  const std::string bg_ok = tabs(37, {{13, "physical"}, {16, "559292"}, {17, "559292"}});
  // A well-formed taxon for the column that is not under test, so that the message can blame only
  // the other one.
  const std::string mi_tax = "taxid:9606(human)";
  std::string over_the_protein_limit;  // 15,000 lines of two new proteins each, then q
  // k = 0 writes p0 p1 and k = 14999 writes p29998 p29999. That is exactly 30,000 different names,
  // the most a species may have, so these lines must all be accepted.
  for (int k = 0; k < 15000; ++k) {
    over_the_protein_limit.append("p").append(std::to_string(2 * k)).append(" p").append(std::to_string(2 * k + 1));
    over_the_protein_limit.append("\n");
  }
  over_the_protein_limit += "p0 q\n";
  const ErrorCase cases[] = {
      // detection
      {Reader::kDetect, "# comment\na b c d\n",
       "f.txt:2: unknown layout (4 fields): expected an edge list (2 or 3 fields), STRING protein.links (the "
       "header protein1 protein2 ...), BioGRID TAB3 or PSI-MITAB (tab-separated, 15 or more fields); name the "
       "format with --format0 or --format1"},
      {Reader::kDetect, "# only a comment\n\n",
       "f.txt: no interaction line found (the file is empty or holds only comments)"},
      // edge lists
      {Reader::kEdges, "A B 0.5\nC\n",
       "f.txt:2: expected 2 or 3 fields (two protein ids and an optional confidence), found 1"},
      {Reader::kEdges, "A B 0.5\nA B C D\n",
       "f.txt:2: expected 2 or 3 fields (two protein ids and an optional confidence), found 4"},
      {Reader::kEdges, "# c\nA B 0.5\nC D\n", "f.txt:3: expected 3 fields like line 2, found 2"},
      {Reader::kEdges, "A B 0.5\nC D high\n",
       "f.txt:2: expected a confidence (a number between 0 and 1) in field 3, found 'high'"},
      {Reader::kEdges, "A B 0.5\nC D nan\n",
       "f.txt:2: expected a confidence (a number between 0 and 1) in field 3, found 'nan'"},
      {Reader::kEdges, "A B 950\n",
       "f.txt:1: expected a confidence between 0 and 1 in field 3, found 950 (for STRING's scores of 0 to 1000 "
       "use the format string)"},
      {Reader::kEdges, "A B 0.5\nC D -0.25\n", "f.txt:2: expected a confidence between 0 and 1 in field 3, found -0.25"},
      {Reader::kEdges, "A B 0.5\nsp|P1|X D 0.5\n",
       "f.txt:2: the protein id 'sp|P1|X' cannot be used: it holds '|', which joins the names of a vertex in "
       "pairgrove's output"},
      {Reader::kEdges, "A B 0.5\n#C D 0.5\nD #E 0.5\n",
       "f.txt:3: the protein id '#E' cannot be used: it starts with '#', which makes a comment line for pairgrove"},
      // STRING
      {Reader::kString, "protein1 protein2 score\n4932.A 4932.B 900\n",
       "f.txt:1: expected STRING's header line 'protein1 protein2 ... combined_score', found 'protein1 protein2 "
       "score'"},
      {Reader::kString, "protein1 protein2 combined_score\n4932.A 4932.B\n",
       "f.txt:2: expected 3 fields like the header, found 2"},
      {Reader::kString, "protein1 protein2 combined_score\n4932.A 4932.B 900\n4932.A 4932.C 1001\n",
       "f.txt:3: expected a combined score (a whole number from 0 to 1000) in field 3, found '1001'"},
      {Reader::kString, "protein1 protein2 combined_score\n4932.A 4932.B 0.95\n",
       "f.txt:2: expected a combined score (a whole number from 0 to 1000) in field 3, found '0.95'"},
      {Reader::kString, "",
       "f.txt: expected STRING's header line 'protein1 protein2 ... combined_score', found an empty file"},
      // BioGRID TAB3
      {Reader::kBiogrid, bg_ok + "1\t2\t3\n",
       "f.txt:2: expected the tab-separated fields of BioGRID's TAB3 layout (at least 17), found 3"},
      {Reader::kBiogrid, tabs(37, {{13, "physical"}, {16, "yeast"}, {17, "559292"}}),
       "f.txt:1: expected an organism id (a whole number) in field 16, found 'yeast'"},
      {Reader::kBiogrid, tabs(37, {{13, "physical"}, {16, "559292"}, {17, ""}}),
       "f.txt:1: expected an organism id (a whole number) in field 17, found ''"},
      {Reader::kBiogrid, tabs(37, {{13, "Physical"}, {16, "559292"}, {17, "559292"}}),
       "f.txt:1: expected the experimental system type 'physical' or 'genetic' in field 13, found 'Physical'"},
      {Reader::kBiogrid, tabs(37, {{13, "physical"}, {16, "559292"}, {17, "559292"}, {6, "YAL 001C"}}),
       "f.txt:1: the protein id 'YAL 001C' cannot be used: it holds white space, and pairgrove reads names as "
       "single words"},
      // PSI-MITAB
      {Reader::kMitab, tabs(14, {{1, "uniprotkb:P1"}}),
       "f.txt:1: expected the tab-separated fields of PSI-MITAB (at least 15), found 14"},
      {Reader::kMitab, tabs(15, {{1, "uniprotkb:P1"}, {2, "uniprotkb:P2"}, {10, "taxid:yeast"}, {11, mi_tax}}),
       "f.txt:1: expected a taxon like taxid:9606(human) in field 10, found 'taxid:yeast'"},
      {Reader::kMitab, tabs(15, {{1, "uniprotkb:P1"}, {2, "uniprotkb:P2"}, {10, mi_tax}, {11, "9606"}}),
       "f.txt:1: expected a taxon like taxid:9606(human) in field 11, found '9606'"},
      {Reader::kMitab,
       tabs(15, {{1, "uniprotkb:P1"}, {2, "uniprotkb:P2"}, {10, mi_tax}, {11, mi_tax}, {15, "intact-miscore:high"}}),
       "f.txt:1: expected a number after intact-miscore: in field 15, found 'intact-miscore:high'"},
      {Reader::kMitab,
       tabs(15, {{1, "uniprotkb:P1"}, {2, "uniprotkb:P2"}, {10, mi_tax}, {11, mi_tax}, {15, "intact-miscore:1.5"}}),
       "f.txt:1: expected a confidence between 0 and 1 in field 15, found 1.5"},
      // BLAST tabular
      {Reader::kBlast, "a b 1e-5\na b c d e\n", "f.txt:2: expected " + kBlastLayouts + ", found 5"},
      {Reader::kBlast, "a\tb\t50\t10\t5\t0\t1\t10\t1\t10\t1e-5\t30\na b 1e-5\n",
       "f.txt:2: expected 12 fields like line 1, found 3"},
      {Reader::kBlast, "a\tb\t50\t10\t5\t0\t1\t10\t1\t10\te-5\t30\n",
       "f.txt:1: expected an E-value (a number, 0 or more) in field 11, found 'e-5'"},
      {Reader::kBlast, "a b -1e-5\n", "f.txt:1: expected an E-value (a number, 0 or more) in field 3, found '-1e-5'"},
      {Reader::kBlast, "sp|P1|A_HUMAN b 1e-5\n",
       "f.txt:1: the id 'sp|P1|A_HUMAN' cannot be used: it holds '|', which joins the names of a vertex in "
       "pairgrove's output; --fasta-ids reduces ids like sp|P12345|NAME to the accession"},
      // numbers that are not finite
      {Reader::kEdges, "A B 0.5\nC D inf\n",
       "f.txt:2: expected a confidence (a number between 0 and 1) in field 3, found 'inf'"},
      {Reader::kEdges, "A B 0.5\nC D 1e999\n",
       "f.txt:2: expected a confidence (a number between 0 and 1) in field 3, found '1e999'"},
      {Reader::kBlast, "a b nan\n", "f.txt:1: expected an E-value (a number, 0 or more) in field 3, found 'nan'"},
      {Reader::kBlast, "a\tb\t50\t10\t5\t0\t1\t10\t1\t10\tinf\t30\n",
       "f.txt:1: expected an E-value (a number, 0 or more) in field 11, found 'inf'"},
      {Reader::kString, "protein1 protein2 combined_score\n4932.A 4932.B nan\n",
       "f.txt:2: expected a combined score (a whole number from 0 to 1000) in field 3, found 'nan'"},
      {Reader::kMitab,
       tabs(15, {{1, "uniprotkb:P1"}, {2, "uniprotkb:P2"}, {10, mi_tax}, {11, mi_tax}, {15, "intact-miscore:nan"}}),
       "f.txt:1: expected a number after intact-miscore: in field 15, found 'intact-miscore:nan'"},
      // a NUL byte inside a name (the message shows it as \0)
      {Reader::kEdges, std::string("A B 0.5\nC\0X D 0.5\n", 18),
       "f.txt:2: the protein id 'C\\0X' cannot be used: it holds a NUL byte (\\0), which no name can hold (is the "
       "file binary or damaged?)"},
      {Reader::kBlast, std::string("a b 1e-5\nc\0 d 1e-5\n", 20),
       "f.txt:2: the id 'c\\0' cannot be used: it holds a NUL byte (\\0), which no name can hold (is the file binary "
       "or damaged?)"},
      // the 30,001st protein of a network: more than pairgrove takes per species
      {Reader::kEdges, over_the_protein_limit,
       "f.txt:15001: the protein 'q' is one more than the 30000 proteins pairgrove takes per species (leave out "
       "interactions: --min-score, --taxon0, --taxon1)"},
      // id maps
      {Reader::kMap, "acc1 orf1\nacc2 orf2 extra\n",
       "f.txt:2: expected 2 fields (an id of the homology files and the network's name for it), found 3"},
  };
  for (const ErrorCase& c : cases) {
    pg::io::MemoryLines lines("f.txt", c.input);
    const prep::Status status = run_reader(c.reader, lines);
    // This must stop the test, because the next line dereferences the status. A wrong text there
    // is only an EXPECT, so the remaining cases still run. The streamed text tells which row
    // failed.
    ASSERT_TRUE(status.has_value()) << c.expected;
    EXPECT_EQ(status->text(), c.expected);
  }
}

// The two failures come from different calls. A missing file is reported by open_lines, a damaged
// one opens normally and is reported by the reader that pulls lines from it.
TEST(PrepareErrors, FilesThatCannotBeReadWhole) {
  pgtest::TempDir dir;
  std::unique_ptr<pg::io::LineSource> lines;
  const prep::Status missing = pg::io::open_lines(dir.file("none.txt"), lines);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->text(), dir.file("none.txt") + ": cannot open the file: No such file or directory");

  // a gzip file cut short: the lines before the cut are read, then the error
  std::string text;
  // Writes p0 q0, p1 q1 and so on. The 10,000 names stay under the limit of 30,000 proteins, so
  // that error cannot come up before the cut does. The parentheses are needed because += groups
  // from the right.
  for (int k = 0; k < 5000; ++k) (((text += "p") += std::to_string(k)) += " q") += std::to_string(k) + "\n";
  gzFile file = gzopen(dir.file("cut.gz").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
  // Closing flushes the compressed data and writes the gzip trailer; the file must not be read
  // back before this.
  gzclose(file);
  const std::string whole = dir.read("cut.gz");
  // Half of the compressed bytes still start with a valid header, but the end of the stream and
  // its checksum are gone.
  dir.write("cut.gz", whole.substr(0, whole.size() / 2));
  // Opening has to succeed, since the start of the file is intact. The damage shows once reading
  // reaches the cut.
  ASSERT_EQ(pg::io::open_lines(dir.file("cut.gz"), lines), std::nullopt);
  prep::NetworkRead read;
  const prep::Status cut = prep::read_edge_list(*lines, {}, read);
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(cut->file, dir.file("cut.gz"));
  // The exact line depends on how the data was compressed, so only a range is checked: above 1
  // because lines before the cut were read, below 5000 because the later ones are lost.
  EXPECT_GT(cut->line, 1);
  EXPECT_LT(cut->line, 5000);
  // Searching backwards from position 0 can match only at the very start, so this tests the prefix
  // and leaves the reason after it open.
  EXPECT_EQ(cut->message.rfind("cannot read the file: ", 0), 0u) << cut->message;
}

}  // namespace
