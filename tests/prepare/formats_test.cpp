// pairgrove-prepare's format readers on small fixtures of every format, with
// the prepared interaction and homology files worked out by hand (each pair's
// names in byte order, the lines sorted). Each network
// fixture is read twice: from memory and from a gzip file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "prepare/homology.h"
#include "io/line_source.h"
#include "prepare/network.h"
#include "prepare/prepare.h"
#include "support.h"

namespace {

using prep::NetFormat;
using prep::NetworkOptions;

// The 37 tab-separated fields of a BioGRID TAB3 line; the rest are '-'.
std::string tab3(const std::string& entrez_a, const std::string& entrez_b, const std::string& systematic_a,
                 const std::string& systematic_b, const std::string& symbol_a, const std::string& symbol_b,
                 const std::string& type, const std::string& organism_a, const std::string& organism_b) {
  // Indexes here count from 0, so f[12] is the field that error messages call 13. A '-' stands for
  // a missing value, and passing "-" as a systematic name is how a case gets an interactor without
  // one.
  std::vector<std::string> f(37, "-");
  f[0] = "1001";
  f[1] = entrez_a;
  f[2] = entrez_b;
  f[3] = "31000";
  f[4] = "31001";
  f[5] = systematic_a;
  f[6] = systematic_b;
  f[7] = symbol_a;
  f[8] = symbol_b;
  // Keeps the system and its type in agreement: any type other than "physical" gets the name of a
  // genetic system.
  f[11] = type == "physical" ? "Two-hybrid" : "Synthetic Lethality";
  f[12] = type;
  f[13] = "Smith J (2001)";
  f[14] = "PUBMED:11000000";
  f[15] = organism_a;
  f[16] = organism_b;
  f[17] = "Low Throughput";
  f[22] = "BIOGRID";
  std::string line;
  for (std::size_t k = 0; k < f.size(); ++k) (line += k ? "\t" : "") += f[k];
  return line + "\n";
}

// The leading '#' belongs to the header. The case with Entrez ids leaves this line out, so
// detection there has nothing but data lines to go by.
const std::string kTab3Header =
    "#BioGRID Interaction ID\tEntrez Gene Interactor A\tEntrez Gene Interactor B\tBioGRID ID Interactor A\t"
    "BioGRID ID Interactor B\tSystematic Name Interactor A\tSystematic Name Interactor B\tOfficial Symbol "
    "Interactor A\tOfficial Symbol Interactor B\tSynonyms Interactor A\tSynonyms Interactor B\tExperimental "
    "System\tExperimental System Type\tAuthor\tPublication Source\tOrganism ID Interactor A\tOrganism ID "
    "Interactor B\tThroughput\tScore\tModification\tQualifications\tTags\tSource Database\tSWISS-PROT "
    "Accessions Interactor A\tTREMBL Accessions Interactor A\tREFSEQ Accessions Interactor A\tSWISS-PROT "
    "Accessions Interactor B\tTREMBL Accessions Interactor B\tREFSEQ Accessions Interactor B\tOntology Term "
    "IDs\tOntology Term Names\tOntology Term Categories\tOntology Term Qualifier IDs\tOntology Term Qualifier "
    "Names\tOntology Term Types\tOrganism Name Interactor A\tOrganism Name Interactor B\n";

// A PSI-MITAB line of `columns` fields (15 for 2.5, 42 for 2.7); negative is
// field 36 when there is one.
std::string mitab(const std::string& id_a, const std::string& id_b, const std::string& alt_a,
                  const std::string& alt_b, const std::string& taxon_a, const std::string& taxon_b,
                  const std::string& confidence, std::size_t columns = 15, const std::string& negative = "false") {
  // columns must be at least 15, because f[14] is written below without a check.
  std::vector<std::string> f(columns, "-");
  f[0] = id_a;
  f[1] = id_b;
  f[2] = alt_a;
  f[3] = alt_b;
  f[4] = "psi-mi:abc1_yeast(display_long)";
  f[6] = "psi-mi:\"MI:0018\"(two hybrid)";
  f[7] = "Smith et al. (2005)";
  f[8] = "pubmed:15000000|imex:IM-1234";
  f[9] = taxon_a;
  f[10] = taxon_b;
  f[11] = "psi-mi:\"MI:0915\"(physical association)";
  f[12] = "psi-mi:\"MI:0469\"(IntAct)";
  f[13] = "intact:EBI-100001|imex:IM-1234-1";
  // The confidence field may hold several entries joined by '|'. From "author
  // score:high|intact-miscore:0.4" the reader takes 0.4; with "-" the pair gets the default of
  // 0.9.
  f[14] = confidence;
  // A line of 15 columns has no such field, and the argument is ignored. In the case with 42
  // columns the pair O00001 O00002 comes twice, first with "true" and score 0.9, then with "false"
  // and 0.37. The expected 0.37 with no repeat shows that the negative line was dropped before
  // pairs were merged.
  if (columns > 35) f[35] = negative;
  std::string line;
  for (std::size_t k = 0; k < f.size(); ++k) (line += k ? "\t" : "") += f[k];
  return line + "\n";
}

// Names 15 columns, so it goes only before lines of 15 fields; the case with 42 columns runs
// without a header.
const std::string kMitabHeader =
    "#ID(s) interactor A\tID(s) interactor B\tAlt. ID(s) interactor A\tAlt. ID(s) interactor B\tAlias(es) "
    "interactor A\tAlias(es) interactor B\tInteraction detection method(s)\tPublication 1st author(s)\t"
    "Publication Identifier(s)\tTaxid interactor A\tTaxid interactor B\tInteraction type(s)\tSource "
    "database(s)\tInteraction identifier(s)\tConfidence value(s)\n";

// Two entries with the same number, joined by '|'. The reader has to get one organism, 4932, out
// of the whole field.
const std::string kYeast = "taxid:4932(yeast)|taxid:4932(Saccharomyces cerevisiae)";
const std::string kHuman = "taxid:9606(human)|taxid:9606(Homo sapiens)";

// One fixture with all that is expected of it. When given is not kAuto, detection is skipped, and
// detected has to repeat the same format for the check in read_case to hold.
struct NetCase {
  const char* name;
  NetFormat given;     // kAuto: detected from the content
  NetFormat detected;  // the format read
  NetworkOptions options;
  std::string input;
  std::string expected;  // the prepared interaction file
  // Lines that pair a protein with itself. They are counted here and do not appear in the expected
  // text.
  long self;
  // Lines whose pair was already seen, in either direction. "A B 0.5" followed by "B A 0.7" counts
  // 1.
  long repeats;
  // Reasons with their counts, compared as a vector, so the order matters. A reason that dropped
  // nothing must be absent, not listed with 0.
  std::vector<std::pair<std::string, long>> dropped;
};

// Starts from the default options, so a case states just what it changes. Taking a plain function
// pointer works because the lambdas passed in capture nothing.
NetworkOptions with(void (*set)(NetworkOptions&)) {
  NetworkOptions options;
  set(options);
  return options;
}

// Builds the table anew on each call, and both fixture tests loop over it. Isoform merging can be
// traced in the first MITAB case: Q67890-2 becomes Q67890, so its line with 0.56 and the last line
// with 0.4 are the same pair. That gives one repeat, and the higher value, 0.56, stays. The line
// with intact:EBI-3 takes its name P11111 from the alternative ids.
std::vector<NetCase> network_cases() {
  const NetFormat kAuto = NetFormat::kAuto;
  const NetFormat kEdges = NetFormat::kEdgeList;
  const NetFormat kString = NetFormat::kString;
  const NetFormat kBiogrid = NetFormat::kBiogrid;
  const NetFormat kMitab = NetFormat::kMitab;
  // The second edge-list case shows the merging rules. "A B 0.5" and "B A 0.7" become A B 0.7, one
  // repeat with the higher confidence kept; "A A 1" is counted as a self-interaction; "C B 0.25"
  // is written as B C. Header detection is tried from both sides: "gene1 gene2" is skipped, "ID1
  // ID3" is data. With the header forced on, the first line is lost even though it looks like
  // data, and A B is missing from the result.
  return {
      // ---- edge lists ----
      {"edges: two columns, tabs, constant confidence", kAuto, kEdges, {},
       "YAL001C\tYBR002W\nYBR002W\tYCL003X\n", "YAL001C YBR002W 0.9\nYBR002W YCL003X 0.9\n", 0, 0, {}},
      {"edges: three columns, header, both directions, self, CRLF", kAuto, kEdges, {},
       "protein_a protein_b weight\r\nA B 0.5\r\nB A 0.7\r\nA A 1\r\nC B 0.25\r\n", "A B 0.7\nB C 0.25\n", 1, 1, {}},
      {"edges: two-column header, comments, blank lines, --confidence", kAuto, kEdges,
       with([](NetworkOptions& o) { o.confidence = 0.5; }), "# exported network\n\ngene1\tgene2\nx\ty\n\n# end\n",
       "x y 0.5\n", 0, 0, {}},
      {"edges: names like ID1 are data, not a header", kAuto, kEdges, {}, "ID1 ID3\nID2 ID3\n",
       "ID1 ID3 0.9\nID2 ID3 0.9\n", 0, 0, {}},
      {"edges: header forced off", kEdges, kEdges, with([](NetworkOptions& o) { o.header = prep::HeaderRule::kNo; }),
       "source target\nA B\n", "A B 0.9\nsource target 0.9\n", 0, 0, {}},
      {"edges: header forced on", kEdges, kEdges, with([](NetworkOptions& o) { o.header = prep::HeaderRule::kYes; }),
       "A B 0.5\nC D 0.5\n", "C D 0.5\n", 0, 0, {}},
      {"edges: runs of spaces and tabs, last line without line end", kAuto, kEdges, {}, "a  b\t 0.125\nb c 1",
       "a b 0.125\nb c 1\n", 0, 0, {}},
      // ---- STRING ----
      {"string: links, both directions, taxon prefix kept", kAuto, kString, {},
       "protein1 protein2 combined_score\n4932.YAL001C 4932.YBR002W 950\n4932.YBR002W 4932.YAL001C 950\n"
       "4932.YAL001C 4932.YCL003X 150\n",
       "4932.YAL001C 4932.YBR002W 0.95\n4932.YAL001C 4932.YCL003X 0.15\n", 0, 1, {}},
      {"string: taxon prefix stripped, --min-score", kAuto, kString,
       with([](NetworkOptions& o) {
         o.strip_taxon = true;
         // Compared on STRING's own scale, before the division by 1000: 950 passes and is written
         // as 0.95, 150 is dropped and counted. The limit also appears in the expected reason.
         o.min_score = 400;
       }),
       "protein1 protein2 combined_score\n4932.YAL001C 4932.YBR002W 950\n4932.YBR002W 4932.YAL001C 950\n"
       "4932.YAL001C 4932.YCL003X 150\n",
       "YAL001C YBR002W 0.95\n", 0, 1, {{"combined score below 400 (--min-score)", 1}}},
      {"string: links.detailed, score in the last of 10 columns", kAuto, kString, {},
       "protein1 protein2 neighborhood fusion cooccurence coexpression experimental database textmining "
       "combined_score\n9606.ENSP01 9606.ENSP02 0 0 0 62 0 0 300 312\n9606.ENSP02 9606.ENSP01 0 0 0 62 0 0 300 312\n",
       "9606.ENSP01 9606.ENSP02 0.312\n", 0, 1, {}},
      {"string: links.full, scores 1000 and 0", kAuto, kString, with([](NetworkOptions& o) { o.strip_taxon = true; }),
       "protein1 protein2 neighborhood neighborhood_transferred fusion cooccurence homology coexpression "
       "coexpression_transferred experiments experiments_transferred database database_transferred textmining "
       "textmining_transferred combined_score\n"
       "511145.b0001 511145.b0002 0 0 0 0 0 0 0 900 0 900 0 0 0 1000\n"
       "511145.b0002 511145.b0003 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
       "b0001 b0002 1\nb0002 b0003 0\n", 0, 0, {}},
      // ---- BioGRID TAB3 ----
      {"biogrid: physical only, systematic names", kAuto, kBiogrid, {},
       kTab3Header + tab3("851229", "852180", "YAL001C", "YBR002W", "TFC3", "XYZ2", "physical", "559292", "559292") +
           tab3("851229", "850333", "YAL001C", "YCL003X", "TFC3", "ABC3", "genetic", "559292", "559292") +
           tab3("852180", "851229", "YBR002W", "YAL001C", "XYZ2", "TFC3", "physical", "559292", "559292") +
           tab3("856000", "851229", "-", "YAL001C", "Q0045", "TFC3", "physical", "559292", "559292"),
       "YAL001C YBR002W 0.9\n", 0, 1,
       {{"genetic interactions (--biogrid-all-types keeps them)", 1}, {"an interactor without systematic name", 1}}},
      {"biogrid: official symbols, one organism", kAuto, kBiogrid,
       with([](NetworkOptions& o) {
         // Takes the names from the symbol columns. The systematic names in these lines are '-',
         // so under the default choice both lines would be dropped for lacking one.
         o.biogrid_id = prep::BiogridId::kSymbol;
         // Both interactors have to belong to the organism. The second line pairs 9606 with 10090
         // and is dropped for its one foreign partner.
         o.taxon = 9606;
       }),
       kTab3Header + tab3("7157", "4193", "-", "-", "TP53", "MDM2", "physical", "9606", "9606") +
           tab3("7157", "22059", "-", "-", "TP53", "Trp53", "physical", "9606", "10090"),
       "MDM2 TP53 0.9\n", 0, 0, {{"an interactor of another organism than 9606 (--taxon)", 1}}},
      {"biogrid: Entrez ids, genetic too, no header", kAuto, kBiogrid,
       with([](NetworkOptions& o) {
         // Entrez ids are ordered as text like any other name, so the input pair 7157 1026 is
         // written as 1026 7157.
         o.biogrid_id = prep::BiogridId::kEntrez;
         // Keeps the genetic line, which is why this case expects two pairs and no dropped reason.
         o.biogrid_all_types = true;
       }),
       tab3("7157", "4193", "-", "-", "TP53", "MDM2", "physical", "9606", "9606") +
           tab3("7157", "1026", "-", "-", "TP53", "CDKN1A", "genetic", "9606", "9606"),
       "1026 7157 0.9\n4193 7157 0.9\n", 0, 0, {}},
      // ---- PSI-MITAB ----
      {"mitab: 2.5, header, isoforms merged, miscore, alt ids, taxon", kAuto, kMitab,
       with([](NetworkOptions& o) { o.taxon = 4932; }),
       kMitabHeader +
           mitab("uniprotkb:P12345", "uniprotkb:Q67890-2", "intact:EBI-1", "intact:EBI-2", kYeast, kYeast,
                 "intact-miscore:0.56") +
           mitab("intact:EBI-3", "uniprotkb:P12345", "uniprotkb:P11111|intact:EBI-3", "-", kYeast, kYeast, "-") +
           mitab("chebi:\"CHEBI:15422\"", "uniprotkb:P12345", "-", "-", kYeast, kYeast, "-") +
           mitab("uniprotkb:P12345", "uniprotkb:P22222", "-", "-", kYeast, kHuman, "-") +
           mitab("uniprotkb:Q67890", "uniprotkb:P12345", "-", "-", kYeast, kYeast,
                 "author score:high|intact-miscore:0.4"),
       "P11111 P12345 0.9\nP12345 Q67890 0.56\n", 0, 1,
       {{"an interactor without a uniprotkb: id", 1}, {"an interactor of another organism than 4932 (--taxon)", 1}}},
      {"mitab: isoforms kept, every organism", kAuto, kMitab,
       with([](NetworkOptions& o) { o.keep_isoforms = true; }),
       kMitabHeader +
           mitab("uniprotkb:P12345", "uniprotkb:Q67890-2", "intact:EBI-1", "intact:EBI-2", kYeast, kYeast,
                 "intact-miscore:0.56") +
           mitab("chebi:\"CHEBI:15422\"", "uniprotkb:P12345", "-", "-", kYeast, kYeast, "-") +
           mitab("uniprotkb:P12345", "uniprotkb:P22222", "-", "-", kYeast, kHuman, "-") +
           mitab("uniprotkb:Q67890", "uniprotkb:P12345", "-", "-", kYeast, kYeast, "intact-miscore:0.4"),
       "P12345 P22222 0.9\nP12345 Q67890 0.4\nP12345 Q67890-2 0.56\n", 0, 0,
       {{"an interactor without a uniprotkb: id", 1}}},
      {"mitab: 2.7 without header, negative interactions, in vitro taxon", kAuto, kMitab, {},
       mitab("uniprotkb:O00001", "uniprotkb:O00002", "-", "-", kHuman, kHuman, "intact-miscore:0.9", 42, "true") +
           mitab("uniprotkb:O00001", "uniprotkb:O00002", "-", "-", kHuman, kHuman, "intact-miscore:0.37", 42) +
           mitab("uniprotkb:O00001", "uniprotkb:O00003", "-", "-", kHuman, "taxid:-1(in vitro)", "-", 42),
       "O00001 O00002 0.37\nO00001 O00003 0.9\n", 0, 0, {{"negative interactions", 1}}},
  };
}

// Reads the fixture from a line source as pairgrove-prepare does.
void read_case(const NetCase& c, pg::io::LineSource& detect, pg::io::LineSource& lines, prep::NetworkRead& out) {
  // Detection and reading get separate sources over the same content, because lines that detection
  // takes from a source would be missing for the reader. The given format stays in force unless it
  // is kAuto.
  NetFormat format = c.given;
  if (format == NetFormat::kAuto) {
    // A failed ASSERT leaves this helper but not the test that called it; expect_result still runs
    // afterwards on whatever was read.
    ASSERT_EQ(prep::detect_network_format(detect, format), std::nullopt);
  }
  EXPECT_EQ(format, c.detected);
  const prep::Status status = prep::read_network(lines, format, c.options, out);
  // The streamed part is evaluated only when the check fails, so status is not dereferenced while
  // it is empty.
  ASSERT_EQ(status, std::nullopt) << status->text();
}

// Compares the network as the text that would be written, which covers names, order and number
// format at once. The counters are checked apart from it, since lines left out or merged leave no
// trace in that text.
void expect_result(const NetCase& c, const prep::NetworkRead& read) {
  EXPECT_EQ(prep::network_text(read.net), c.expected);
  EXPECT_EQ(read.net.self_interactions, c.self);
  EXPECT_EQ(read.net.repeats, c.repeats);
  EXPECT_EQ(read.dropped.items, c.dropped);
}

TEST(PrepareFormats, NetworkFixturesFromMemory) {
  for (const NetCase& c : network_cases()) {
    // Adds the case name to failures reported inside the two helpers, whose own line numbers are
    // the same for every case.
    SCOPED_TRACE(c.name);
    pg::io::MemoryLines detect("f", c.input);
    pg::io::MemoryLines lines("f", c.input);
    prep::NetworkRead read;
    read_case(c, detect, lines, read);
    expect_result(c, read);
  }
}

// Returns nothing because the ASSERT macros can only be used in functions returning void.
void write_gzip(const std::string& path, const std::string& text) {
  gzFile file = gzopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // gzwrite returns the number of uncompressed bytes it took, or 0 on an error, so comparing with
  // the text size also catches a partial write.
  ASSERT_EQ(gzwrite(file, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
  // Part of the data may be written only on closing, so this result has to be checked too, and
  // before the file is opened for reading.
  ASSERT_EQ(gzclose(file), Z_OK);
}

TEST(PrepareFormats, NetworkFixturesFromGzipFiles) {
  pgtest::TempDir dir;
  for (const NetCase& c : network_cases()) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same file. The sources are declared inside the loop, so those of
    // the previous case are destroyed before this write.
    write_gzip(dir.file("net.gz"), c.input);
    std::unique_ptr<pg::io::LineSource> detect, lines;
    ASSERT_EQ(pg::io::open_lines(dir.file("net.gz"), detect), std::nullopt);
    ASSERT_EQ(pg::io::open_lines(dir.file("net.gz"), lines), std::nullopt);
    prep::NetworkRead read;
    read_case(c, *detect, *lines, read);
    expect_result(c, read);
    // The source is named by the path it was opened with, and that name is what error messages
    // start with.
    EXPECT_EQ(lines->name(), dir.file("net.gz"));
  }
}

TEST(PrepareFormats, LongLinesAcrossTheGzipBuffer) {
  pgtest::TempDir dir;
  // lines longer than the reader's first buffer, and many short ones after
  const std::string long_a(100000, 'a');
  const std::string long_b(70000, 'b');
  // A single line of 170,006 bytes: the two names, two spaces, 0.5 and the line end. The names
  // differ in their letter, and the one of a's comes first in byte order, so the pair is expected
  // as written.
  std::string text = long_a + " " + long_b + " 0.5\n";
  std::vector<std::string> short_lines;
  for (int k = 0; k < 20000; ++k) {  // a chain: 20,001 proteins, below the 30,000 a species may have
    std::string a = "p";
    std::string b = "p";
    a += std::to_string(k);
    b += std::to_string(k + 1);
    text += a + " " + b + " 0.25\n";
    // The input line was added before this swap, so the reader has to turn the pair itself: for k
    // = 9 the file says p9 p10 and the result must say p10 p9, as '1' sorts before '9'.
    if (b < a) std::swap(a, b);  // each pair written with its names in byte order
    short_lines.push_back(a + " " + b + " 0.25\n");
  }
  // Written sorted by name: p0, p1, p10, p100, ...
  std::sort(short_lines.begin(), short_lines.end());
  // The long pair goes first without being sorted in, since 'a' comes before 'p'.
  std::string expected = long_a + " " + long_b + " 0.5\n";
  for (const std::string& line : short_lines) expected += line;
  write_gzip(dir.file("big.gz"), text);
  dir.write("big.txt", text);
  // Both files hold the same text and go through open_lines, which must yield the same network
  // from the compressed and the plain one.
  for (const char* name : {"big.gz", "big.txt"}) {
    std::unique_ptr<pg::io::LineSource> lines;
    ASSERT_EQ(pg::io::open_lines(dir.file(name), lines), std::nullopt);
    prep::NetworkRead read;
    ASSERT_EQ(prep::read_edge_list(*lines, {}, read), std::nullopt);
    // The long line and the 20,000 short ones; a line split or joined at a buffer's edge would
    // change this count.
    EXPECT_EQ(read.lines, 20001);
    EXPECT_EQ(prep::network_text(read.net), expected) << name;
  }
}

// ---- homology ----

prep::Network network_of(const std::vector<std::pair<std::string, std::string>>& pairs) {
  // Each pair gets the same confidence, because the homology cases compare names, E-values and
  // counts, none of which shows it.
  prep::Network net;
  for (const auto& [a, b] : pairs) net.add(a, b, 0.5);
  return net;
}

// One run of the homology path: the files are read in turn into a single collection of hits, which
// is then paired against the two networks.
struct HomologyCase {
  const char* name;
  prep::HomologyOptions options;
  std::vector<std::string> files;
  std::string map0;  // empty: no map
  prep::Network net0, net1;
  std::string expected;  // the prepared homology file
  // The first four count distinct ids, not lines. In the first case these are a1, a2, a3, b1, b2
  // and b9: three in network 0, two in network 1, and b9 in neither. left_out counts hit pairs,
  // here the single pair of b9 and a1.
  long ids, ids0, ids1, neither, not_in_map0, left_out;
};

TEST(PrepareFormats, HomologyFixtures) {
  const std::string t = "\t";
  // In the first case a1 and b1 meet at 1e-10, 1e-20 and, turned around in the second file, 1e-30;
  // the smallest is kept. In the second case acc1 maps to orfA and orfB, so its one hit gives two
  // pairs. acc3 maps to orfZ, which the network lacks, and acc4 is not in the map, so both name
  // nothing and their two hits are left out. Only acc4 counts as not in the map: P1 and P2 are not
  // in it either, but they name proteins of network 1.
  const HomologyCase cases[] = {
      {"12 and 3 columns, both directions, HSPs, 0.0, an id in no network",
       {},
       {"a1\tb1\t50.0\t100\t50\t0\t1\t100\t1\t100\t1e-10\t80\n"
        "a1\tb1\t40.0\t30\t18\t0\t120\t150\t110\t140\t1e-20\t40\n"
        "a2\tb2\t90.0\t300\t30\t0\t1\t300\t1\t300\t0.0\t600\n",
        "b1 a1 1e-30\nb2 a3 5e-5\n# BLASTP 2.12.0+\nb9 a1 1e-50\n\n"},
       "",
       network_of({{"a1", "a2"}, {"a2", "a3"}}),
       network_of({{"b1", "b2"}}),
       "a1 b1 1e-30\na2 b2 0\na3 b2 5e-05\n",
       6, 3, 2, 1, 0, 1},
      {"FASTA ids, an id map naming two proteins, unmapped ids",
       [] {
         prep::HomologyOptions o;
         // Cuts sp|acc1|X_YEAST down to acc1 before anything is looked up. The map and network 1
         // hold the short names, so without it no id would match.
         o.fasta_ids = true;
         return o;
       }(),
       {"sp|acc1|X_YEAST sp|P1|Y_HUMAN 1e-9\ntr|acc2|Z_YEAST sp|P2|W_HUMAN 2e-9\nsp|acc3|Q_YEAST sp|P1|Y_HUMAN 1e-9\n"
        "sp|acc4|R_YEAST sp|P1|Y_HUMAN 1e-9\n"},
       "acc1 orfA\nacc1\torfB\nacc2 orfC\nacc3 orfZ\n",
       network_of({{"orfA", "orfB"}, {"orfC", "orfA"}}),
       network_of({{"P1", "P2"}}),
       "orfA P1 1e-09\norfB P1 1e-09\norfC P2 2e-09\n",
       6, 2, 2, 2, 1, 2},
  };
  for (const HomologyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives across all files of a case, since the smallest E-value of a pair may come from a later
    // file than its first hit.
    prep::Hits hits;
    for (std::size_t k = 0; k < c.files.size(); ++k) {
      pg::io::MemoryLines lines("h", c.files[k]);
      prep::HomologyFileRead read;
      const prep::Status status = prep::read_blast(lines, c.options, hits, read);
      ASSERT_EQ(status, std::nullopt) << status->text();
    }
    // Declared outside the if because maps[0] points to it until pair_hits has run.
    pg::io::IdMap map;
    // A null entry means that ids are looked up in that network as they are. Species 1 has no map
    // in either case.
    const pg::io::IdMap* maps[2] = {nullptr, nullptr};
    if (!c.map0.empty()) {
      pg::io::MemoryLines lines("m", c.map0);
      ASSERT_EQ(pg::io::read_id_map(lines, map), std::nullopt);
      maps[0] = &map;
    }
    // A hit may name its proteins in either order; the pairing finds out which network each id
    // belongs to and puts species 0 first. The text needs the same two networks again to be
    // written.
    const prep::Pairing pairing = prep::pair_hits(hits, c.net0, c.net1, maps);
    EXPECT_EQ(prep::homology_text(pairing, c.net0, c.net1), c.expected);
    EXPECT_EQ(pairing.ids, c.ids);
    EXPECT_EQ(pairing.ids_species0, c.ids0);
    EXPECT_EQ(pairing.ids_species1, c.ids1);
    EXPECT_EQ(pairing.ids_neither, c.neither);
    EXPECT_EQ(pairing.not_in_map[0], c.not_in_map0);
    EXPECT_EQ(pairing.hits_left_out, c.left_out);
  }
}

// The accession is what stands between the first two bars, even when nothing follows the second.
// An id without bars, or with nothing between them as in x||y, comes back unchanged and so does
// not turn into an empty name.
TEST(PrepareFormats, FastaAccession) {
  EXPECT_EQ(prep::fasta_accession("sp|P12345|NAME_HUMAN"), "P12345");
  EXPECT_EQ(prep::fasta_accession("tr|A0A024R161|A0A024R161_HUMAN"), "A0A024R161");
  EXPECT_EQ(prep::fasta_accession("ref|NP_000537.3|"), "NP_000537.3");
  EXPECT_EQ(prep::fasta_accession("P12345"), "P12345");
  EXPECT_EQ(prep::fasta_accession("x||y"), "x||y");
}

// The first check fixes the defaults, the second changed values and their short form: 1 and 0 are
// written without decimals. With one species there is no fn1 line, though params.fn[1] still holds
// its default.
TEST(PrepareFormats, ParamsFile) {
  prep::RunParams params;
  EXPECT_EQ(prep::params_text(2, params), "species 2\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.5\n");
  params.beta = 1;
  params.evalue = 1e-10;
  params.fn[0] = 0;
  EXPECT_EQ(prep::params_text(1, params), "species 1\nbeta 1\nblast 1e-10\nfn0 0\n");
}

}  // namespace
