// The readers of pairgrove-enrich on hand-made fixtures: the OBO ontology
// (propagation over is_a and part_of only, alt_id, obsolete terms), GAF 2.1 /
// 2.2 annotations (NOT lines, the evidence filter, the id columns, id maps)
// and plain annotation tables, plain and gzip-compressed; malformed lines
// named with their file and line.
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "enrich/annotations.h"
#include "enrich/enrichment.h"
#include "enrich/network.h"
#include "enrich/ontology.h"
#include "io/id_map.h"
#include "io/line_source.h"
#include "support.h"

namespace {

using pg::enrich::AnnotationFormat;
using pg::enrich::AnnotationOptions;
using pg::enrich::GafId;
using pg::enrich::Namespace;
using pg::enrich::NetworkProteins;
using pg::enrich::Ontology;
using pg::enrich::SpeciesAnnotations;
using pg::enrich::TermStatus;

// A small ontology:
//   cellular component: 0001 (root) <-is_a- 0002 organelle <-is_a- 0003 nucleus
//     <-part_of- 0004 nuclear complex; 0003 has the alt_id 0099
//   biological process: 0005 (root) <-regulates- 0006 (not propagated),
//     0006 is_a 0005 only through nothing: 0006 is a root of its own
//   0007 obsolete; 0008 names a parent that is no term of the file
const char* const kObo =
    "format-version: 1.4\n"
    "data-version: releases/2022-07-01\n"
    "default-namespace: cellular_component\n"
    "! a comment line\n"
    "\n"
    "[Term]\n"
    "id: GO:0000001\n"
    "name: cellular anatomical entity\n"
    "\n"
    "[Term]\n"
    "id: GO:0000002 ! organelle\n"
    "name: organelle\n"
    "is_a: GO:0000001 {source=\"x\"} ! cellular anatomical entity\n"
    "\n"
    "[Term]\n"
    "id: GO:0000003\n"
    "name: nucleus\n"
    "namespace: cellular_component\n"
    "alt_id: GO:0000099\n"
    "def: \"A membrane-bounded organelle.\" [GOC:go_curators]\n"
    "is_a: GO:0000002 ! organelle\n"
    "\n"
    "[Term]\n"
    "id: GO:0000004\n"
    "name: nuclear complex\n"
    "relationship: part_of GO:0000003 ! nucleus\n"
    "intersection_of: GO:0000001\n"
    "\n"
    "[Term]\n"
    "id: GO:0000005\n"
    "name: biological_process\n"
    "namespace: biological_process\n"
    "\n"
    "[Term]\n"
    "id: GO:0000006\n"
    "name: regulation of biological process\n"
    "namespace: biological_process\n"
    "relationship: regulates GO:0000005 ! biological_process\n"
    "\n"
    "[Term]\n"
    "id: GO:0000007\n"
    "name: obsolete thing\n"
    "namespace: molecular_function\n"
    "is_obsolete: true\n"
    "replaced_by: GO:0000003\n"
    "\n"
    "[Term]\n"
    "id: GO:0000008\n"
    "name: binding\n"
    "namespace: molecular_function\n"
    "is_a: GO:0009999\n"
    "\n"
    "[Typedef]\n"
    "id: part_of\n"
    "name: part of\n"
    "is_transitive: true\n";

// Checks with EXPECT because ASSERT needs a void function and this one returns the ontology. The
// message behind << is only evaluated when the comparison fails, so status->text() is never called
// on an empty status.
Ontology read_obo(const std::string& text) {
  pg::io::MemoryLines lines("go.obo", text);
  Ontology ontology;
  const pg::FileStatus status = pg::enrich::read_ontology(lines, ontology);
  EXPECT_EQ(status, std::nullopt) << status->text();
  return ontology;
}

// Runs the reader on text expected to fail and hands back the whole message. A text that is
// accepted gives "no error", so a case that wrongly passes shows up as a plain string difference.
// The name given to MemoryLines is the "go.obo" that begins each message.
std::string obo_error(const std::string& text) {
  pg::io::MemoryLines lines("go.obo", text);
  Ontology ontology;
  const pg::FileStatus status = pg::enrich::read_ontology(lines, ontology);
  return status ? status->text() : "no error";
}

// The ids of a term and its ancestors.
std::vector<std::string> up_from(const Ontology& ontology, const std::string& id) {
  // find() gives an index into ontology.terms, and of() yields indices of the same kind, the term
  // itself among them. The id must therefore be one the ontology knows.
  pg::enrich::Ancestry ancestry(ontology);
  std::vector<std::string> ids;
  for (int term : ancestry.of(ontology.find(id).term)) ids.push_back(ontology.terms[term].id);
  return ids;
}

// ASSERT is allowed here because the function returns void, but it leaves only this helper, not
// the test that called it. gzclose writes out what is still buffered, so the file is complete once
// this returns and can be opened for reading.
void write_gzip(const std::string& path, const std::string& text) {
  gzFile file = gzopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
  gzclose(file);
}

// Nine stanzas give eight terms: the obsolete one is kept in the list and counted apart, while the
// [Typedef] adds none.
TEST(OboReader, TermsNamesNamespacesAndPropagation) {
  const Ontology go = read_obo(kObo);
  // ASSERT, since the lines below index into terms.
  ASSERT_EQ(go.terms.size(), 8u);
  EXPECT_EQ(go.obsolete_terms, 1);
  EXPECT_EQ(go.dangling_parents, 1);  // GO:0009999
  const auto& nucleus = go.terms[go.find("GO:0000003").term];
  EXPECT_EQ(nucleus.name, "nucleus");
  EXPECT_EQ(nucleus.space, Namespace::kCellularComponent);
  // GO:0000002 has no namespace line and takes the default-namespace of the header. GO:0000008 on
  // the next line shows that a term's own namespace wins over that default.
  EXPECT_EQ(go.terms[go.find("GO:0000002").term].space, Namespace::kCellularComponent);
  EXPECT_EQ(go.terms[go.find("GO:0000008").term].space, Namespace::kMolecularFunction);
  // part_of, then is_a twice; the trailing modifier and comment are no part of the id
  EXPECT_EQ(up_from(go, "GO:0000004"), (std::vector<std::string>{"GO:0000001", "GO:0000002", "GO:0000003", "GO:0000004"}));
  // regulates is not followed
  EXPECT_EQ(up_from(go, "GO:0000006"), (std::vector<std::string>{"GO:0000006"}));
  // Its only parent is the GO:0009999 counted as dangling above. Such a parent is dropped, not
  // added as an empty term, so the ancestry holds the term alone.
  EXPECT_EQ(up_from(go, "GO:0000008"), (std::vector<std::string>{"GO:0000008"}));

  // An alt_id leads to the index of the term that lists it, with a status of its own. Callers can
  // use the index as usual and still count how often an alternative id was met.
  const auto alt = go.find("GO:0000099");
  EXPECT_EQ(alt.status, TermStatus::kAltId);
  EXPECT_EQ(go.terms[alt.term].id, "GO:0000003");
  EXPECT_EQ(go.find("GO:0000003").status, TermStatus::kKnown);
  EXPECT_EQ(go.find("GO:0000007").status, TermStatus::kObsolete);
  EXPECT_EQ(go.find("GO:1234567").status, TermStatus::kUnknown);
  EXPECT_EQ(go.find("part_of").status, TermStatus::kUnknown);  // a [Typedef], not a term
}

// GO:1 is_a GO:2 and GO:2 part_of GO:1, so the walk upwards comes back to its start. Each term
// must be visited once only, or the ancestry would never end. The two links are of different
// kinds, so the cycle closes only if both are followed.
TEST(OboReader, GzipFileAndCycles) {
  pgtest::TempDir dir;
  // A cycle (no GO release has one) ends where it closes.
  write_gzip(dir.file("go.obo.gz"),
             "[Term]\nid: GO:1\nnamespace: biological_process\nis_a: GO:2\n\n"
             "[Term]\nid: GO:2\nnamespace: biological_process\nrelationship: part_of GO:1\n");
  Ontology go;
  ASSERT_EQ(pg::enrich::read_ontology_file(dir.file("go.obo.gz"), go), std::nullopt);
  EXPECT_EQ(up_from(go, "GO:1"), (std::vector<std::string>{"GO:1", "GO:2"}));
  // A path that cannot be opened has to give a status. Without one it would look like an ontology
  // with no terms.
  Ontology missing;
  EXPECT_NE(pg::enrich::read_ontology_file(dir.file("none.obo"), missing), std::nullopt);
}

TEST(OboReader, MalformedStanzasNameTheLine) {
  const std::string term = "[Term]\nid: GO:1\nnamespace: biological_process\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"[Term]\nname: nameless\n\n[Term]\nid: GO:2\n",
       "go.obo:1: expected an id line in the [Term] stanza that starts here, found none"},
      {term + "name x\n", "go.obo:4: expected a 'tag: value' line, found 'name x'"},
      {term + ": x\n", "go.obo:4: expected a 'tag: value' line, found ': x'"},
      {term + "is_a GO:2\n", "go.obo:4: expected a 'tag: value' line, found 'is_a GO:2'"},
      {term + "\n" + term, "go.obo:6: expected each term once, found GO:1 again (first on line 2)"},
      {"[Term]\nid: GO:1\nname: x\n",
       "go.obo:1: expected the namespace of GO:1 (cellular_component, biological_process or molecular_function), "
       "found none"},
      {"[Term]\nid: GO:1\nnamespace: anatomy\n",
       "go.obo:3: expected the namespace of GO:1 (cellular_component, biological_process or molecular_function), "
       "found 'anatomy'"},
      {term + "is_a: ! nothing\n", "go.obo:4: expected a term id after 'is_a:', found none"},
      {term + "alt_id:\n", "go.obo:4: expected a term id after 'alt_id:', found none"},
      {term + "relationship: part_of\n",
       "go.obo:4: expected a relation and a term id after 'relationship:', found 'part_of'"},
      {term + "id: GO:3\n", "go.obo:4: expected one id line per stanza, found a second one: 'GO:3'"},
      {term + "\n[Term\nid: GO:2\n", "go.obo:5: expected a stanza header such as [Term], found '[Term'"},
      {term + "alt_id: GO:2\n\n[Term]\nid: GO:2\nnamespace: biological_process\n",
       "go.obo:4: expected an alt_id that is no term of its own, found GO:2 (a term on line 7)"},
      {term + "alt_id: GO:9\n\n[Term]\nid: GO:2\nnamespace: biological_process\nalt_id: GO:9\n",
       "go.obo:9: expected an alt_id of one term, found GO:9 for GO:1 and GO:2"},
  };
  // EXPECT lets the remaining cases run after a failure, and the printed text tells which one
  // failed.
  for (const auto& c : cases) EXPECT_EQ(obo_error(c.text), c.error) << c.text;
  // An obsolete term needs no namespace.
  EXPECT_EQ(obo_error("[Term]\nid: GO:1\nis_obsolete: true\n"), "no error");
}

// The network of the annotation fixtures: P1..P4 (accessions) and YAL001C.
NetworkProteins network() {
  // Lines that must give no names: the comment, the pair scored nan (P5, P6) and the pair with no
  // score (P7, P8). The self pair P4 P4 must not enter P4 a second time. Tabs and spaces both
  // separate the fields.
  pg::io::MemoryLines lines("n0_int", "# proteins\nP1 P2 0.9\nP3\tP4\t0.5\nP4 P4 0.9\nP5 P6 nan\nP7 P8\nYAL001C P1 1\n");
  NetworkProteins out;
  EXPECT_EQ(pg::enrich::read_network_proteins(lines, out), std::nullopt);
  return out;
}

TEST(NetworkProteins, NamesOfTheLinesPairgroveReads) {
  // The positions checked here are the protein numbers used by the tests below: 0 to 3 are P1 to
  // P4 and 4 is YAL001C. Changing the fixture's proteins shifts those numbers.
  const NetworkProteins proteins = network();
  EXPECT_EQ(proteins.names, (std::vector<std::string>{"P1", "P2", "P3", "P4", "YAL001C"}));
  EXPECT_EQ(proteins.find("P4"), 3);
  EXPECT_EQ(proteins.find("P5"), -1);
}

// A GAF 2.2 line: the 15 columns, then the optional 16 and 17 when given.
std::string gaf(const std::string& id, const std::string& symbol, const std::string& qualifier,
                const std::string& term, const std::string& evidence, const std::string& synonyms = "",
                bool seventeen = false) {
  // The arguments fill columns 2, 3, 4, 5, 7 and 11. Column 9 is the constant C even for terms of
  // the other two namespaces, so a term's namespace has to come from the ontology.
  std::string line = "UniProtKB\t" + id + "\t" + symbol + "\t" + qualifier + "\t" + term + "\tPMID:1\t" + evidence +
                     "\t\tC\tsome protein\t" + synonyms + "\tprotein\ttaxon:559292\t20220701\tSGD";
  // Two more tabs add columns 16 and 17, both empty.
  if (seventeen) line += "\t\t";
  return line + "\n";
}

// Status and annotations together, so a test can check the failure or the result of one call.
struct Read {
  pg::FileStatus status;
  SpeciesAnnotations annotations;
};

// The ontology and the network are static: they are read on the first call and shared by later
// ones. The default options exclude no evidence code.
Read read_annotations(const std::string& text, const AnnotationOptions& options = {}) {
  static const Ontology go = read_obo(kObo);
  static const NetworkProteins proteins = network();
  pg::io::MemoryLines lines("a.gaf", text);
  Read read;
  read.status = pg::enrich::read_annotations(lines, go, proteins, options, read.annotations);
  return read;
}

// The terms of a protein as ids.
std::vector<std::string> terms_of(const SpeciesAnnotations& annotations, int protein) {
  // A separate reading of the same kObo text, so its term indices match those stored by
  // read_annotations. The protein number must be a position in the fixture network; a protein
  // without annotations has an empty list.
  static const Ontology go = read_obo(kObo);
  std::vector<std::string> ids;
  for (int term : annotations.terms[protein]) {
    ids.push_back(go.terms[term].id);
  }
  return ids;
}

// Eleven annotation lines under two header lines. Four are kept under the IEA filter: P1 with
// GO:0000004, P2 through the alt_id, and P4 twice with the same term. The NOT lines name terms
// that P1 and P4 also hold, P1 through an ancestor, to show that a NOT line drops only itself.
const std::string kGaf = "!gaf-version: 2.2\n!generated-by: hand\n" +
                         gaf("P1", "CDC28", "located_in", "GO:0000004", "IDA", "YBR160W|CDC28") +
                         gaf("P1", "CDC28", "NOT|located_in", "GO:0000001", "IDA") +
                         gaf("P2", "SRC", "enables", "GO:0000008", "IEA", "", true) +
                         gaf("P2", "SRC", "located_in", "GO:0000099", "ISS") +
                         gaf("P3", "ABC1", "located_in", "GO:0000007", "TAS") +
                         gaf("P3", "ABC1", "located_in", "GO:7777777", "TAS") +
                         gaf("Q9", "XYZ1", "located_in", "GO:0000003", "IDA") +
                         gaf("Q8", "TFC3", "located_in", "GO:0000003", "IDA", "YAL001C|TFC3") +
                         gaf("P4", "P4SYM", "NOT", "GO:0000003", "IMP") +
                         gaf("P4", "P4SYM", "located_in", "GO:0000003", "IMP") +
                         gaf("P4", "P4SYM", "located_in", "GO:0000003", "IDA");

// A dropped line is counted under one reason, so the counts add up to the lines read: 2 negated +
// 1 excluded + 1 obsolete + 1 unknown + 2 not in the network + 4 kept = 11.
TEST(GafReader, NotLinesEvidenceFilterAltIdsAndCounts) {
  AnnotationOptions options;
  // No line carries ND, so the one exclusion counted below is the IEA line of P2.
  options.excluded_evidence = {"IEA", "ND"};
  const Read read = read_annotations(kGaf, options);
  ASSERT_EQ(read.status, std::nullopt) << read.status->text();
  const SpeciesAnnotations& a = read.annotations;
  EXPECT_EQ(a.format, AnnotationFormat::kGaf);
  EXPECT_EQ(terms_of(a, 0), (std::vector<std::string>{"GO:0000004"}));  // the NOT line is left out
  EXPECT_EQ(terms_of(a, 1), (std::vector<std::string>{"GO:0000003"}));  // the alt_id's term; IEA left out
  EXPECT_EQ(terms_of(a, 2), (std::vector<std::string>{}));              // obsolete and unknown terms
  EXPECT_EQ(terms_of(a, 3), (std::vector<std::string>{"GO:0000003"}));  // twice over, once kept
  EXPECT_EQ(terms_of(a, 4), (std::vector<std::string>{}));              // YAL001C: only a synonym names it
  const pg::enrich::AnnotationCounts& c = a.counts;
  // The two lines beginning with ! are not counted.
  EXPECT_EQ(c.lines, 11);
  EXPECT_EQ(c.negated, 2);
  EXPECT_EQ(c.evidence_excluded, 1);
  EXPECT_EQ(c.obsolete_terms, 1);
  EXPECT_EQ(c.unknown_terms, 1);
  EXPECT_EQ(c.not_in_network, 2);
  EXPECT_EQ(c.ids_not_in_network, 2);
  // The alt_id line is counted here and again among the kept ones; this is a note on a line, not a
  // reason to drop it.
  EXPECT_EQ(c.alt_ids, 1);
  // Counts lines, not distinct terms: both P4 lines count although its list holds the term once.
  // The proteins are P1, P2 and P4.
  EXPECT_EQ(c.kept, 4);
  EXPECT_EQ(c.proteins, 3);
  // Stays 0 because no id map is given.
  EXPECT_EQ(c.unmapped, 0);

  // Without the filter the IEA line counts.
  const Read all = read_annotations(kGaf);
  // The file names GO:0000008 first, yet GO:0000003 comes first here: a protein's terms are in the
  // order of the ontology's indices, not of the lines.
  EXPECT_EQ(terms_of(all.annotations, 1), (std::vector<std::string>{"GO:0000003", "GO:0000008"}));
  EXPECT_EQ(all.annotations.counts.evidence_excluded, 0);
}

// The same reader with the protein name taken from another column, or passed through a map before
// it is looked up in the network.
TEST(GafReader, IdColumnsAndIdMaps) {
  AnnotationOptions by_synonym;
  by_synonym.gaf_id = GafId::kSynonym;
  const Read synonyms = read_annotations(kGaf, by_synonym);
  ASSERT_EQ(synonyms.status, std::nullopt);
  // Column 11 holds several names split at |, and one of them in the network is enough.
  EXPECT_EQ(terms_of(synonyms.annotations, 4), (std::vector<std::string>{"GO:0000003"}));  // YAL001C|TFC3
  EXPECT_EQ(terms_of(synonyms.annotations, 0), (std::vector<std::string>{}));  // YBR160W is not in the network

  AnnotationOptions by_symbol;
  by_symbol.gaf_id = GafId::kSymbol;
  // The id X1 is unknown to the network while the symbol P2 is protein 1, so the term can only
  // arrive through column 3.
  const Read symbols = read_annotations(gaf("X1", "P2", "", "GO:0000004", "IDA"), by_symbol);
  ASSERT_EQ(symbols.status, std::nullopt);
  EXPECT_EQ(terms_of(symbols.annotations, 1), (std::vector<std::string>{"GO:0000004"}));

  // The map turns the file's ids into network names, one id into several.
  pg::io::MemoryLines map_lines("map.tsv", "Q9\tP3\nQ9\tP4\nQ7\tGONE\n");
  pg::io::IdMap map;
  ASSERT_EQ(pg::io::read_id_map(map_lines, map), std::nullopt);
  AnnotationOptions mapped;
  // The options hold a pointer, so the map has to outlive the read; here both live to the end of
  // the test.
  mapped.id_map = &map;
  // Q9 maps to P3 and P4, so its one line annotates both. P1 is a network name but has no entry in
  // the map, and there is no falling back to the name itself.
  const Read read = read_annotations(gaf("Q9", "s", "", "GO:0000004", "IDA") + gaf("Q7", "s", "", "GO:0000004", "IDA") +
                                         gaf("P1", "s", "", "GO:0000004", "IDA"),
                                     mapped);
  ASSERT_EQ(read.status, std::nullopt);
  EXPECT_EQ(terms_of(read.annotations, 2), (std::vector<std::string>{"GO:0000004"}));
  EXPECT_EQ(terms_of(read.annotations, 3), (std::vector<std::string>{"GO:0000004"}));
  EXPECT_EQ(terms_of(read.annotations, 0), (std::vector<std::string>{}));  // P1 is not in the map
  // Unmapped means the map has no entry for the id (P1). An id that has an entry whose names are
  // all outside the network, as Q7 with GONE, counts as not in the network instead.
  EXPECT_EQ(read.annotations.counts.unmapped, 1);
  EXPECT_EQ(read.annotations.counts.not_in_network, 1);  // Q7 maps to no network protein
  EXPECT_EQ(read.annotations.format, AnnotationFormat::kGaf);  // told by 15 columns without a header
}

TEST(GafReader, MalformedLinesNameTheFileAndLine) {
  const std::string header = "!gaf-version: 2.1\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {header + "UniProtKB\tP1\tX\t\tGO:0000003\n",
       "a.gaf:2: expected the 15 to 17 tab-separated columns of a GAF 2.x line, found 5"},
      {header + gaf("P1", "X", "", "GO:0000003", "IDA").insert(0, "\t\t\t"),
       "a.gaf:2: expected the 15 to 17 tab-separated columns of a GAF 2.x line, found 18"},
      {header + gaf("", "X", "", "GO:0000003", "IDA"), "a.gaf:2: expected a DB Object ID in column 2, found an empty field"},
      {header + gaf("P1", "X", "", "", "IDA"), "a.gaf:2: expected a GO id in column 5, found an empty field"},
      {header + gaf("P1", "X", "", "GO:0000003", "IDA") + gaf("P1", "X", "", "GO:0000003", ""),
       "a.gaf:3: expected an evidence code in column 7, found an empty field"},
  };
  for (const auto& c : cases) {
    const Read read = read_annotations(c.text);
    // ASSERT, because the next line reads the text of a status that must be there.
    ASSERT_NE(read.status, std::nullopt) << c.text;
    EXPECT_EQ(read.status->text(), c.error);
  }
}

// The text is read once from memory and once from a gzip file, and both must give the same terms
// and counts. A third field is an evidence code in some rows and the aspect C in others, so the
// reader has to tell them apart.
TEST(AnnotationTable, ColumnsEvidenceHeaderAndGzip) {
  // As the bundled yeast table (ORF, GO id, aspect) and human table
  // (accession, GO id, evidence code, aspect).
  const std::string text =
      "protein\tgo_id\tevidence\n"
      "# a comment\n"
      "P1\tGO:0000004\tC\n"
      "P2\tGO:0000003\tIEA\tC\n"
      "P3\tGO:0000003\tIDA\tC\n"
      "P4\tGO:0000099\n"
      "P9\tGO:0000003\tTAS\n"
      "P1\tGO:0000007\tTAS\n";
  AnnotationOptions options;
  // Drops the P2 row only. Rows that give no evidence code pass, as the filter has nothing to
  // compare.
  options.excluded_evidence = {"IEA"};
  pgtest::TempDir dir;
  write_gzip(dir.file("table.tsv.gz"), text);
  for (const bool gzip : {false, true}) {
    static const Ontology go = read_obo(kObo);
    static const NetworkProteins proteins = network();
    // Fresh in each pass, so the counts of the first reading cannot add to those of the second.
    SpeciesAnnotations a;
    pg::FileStatus status;
    if (gzip) {
      status = pg::enrich::read_annotations_file(dir.file("table.tsv.gz"), go, proteins, options, a);
    } else {
      pg::io::MemoryLines lines("table.tsv", text);
      status = pg::enrich::read_annotations(lines, go, proteins, options, a);
    }
    ASSERT_EQ(status, std::nullopt) << status->text();
    EXPECT_EQ(a.format, AnnotationFormat::kTable);
    EXPECT_EQ(terms_of(a, 0), (std::vector<std::string>{"GO:0000004"}));
    EXPECT_EQ(terms_of(a, 1), (std::vector<std::string>{}));  // IEA
    EXPECT_EQ(terms_of(a, 2), (std::vector<std::string>{"GO:0000003"}));
    EXPECT_EQ(terms_of(a, 3), (std::vector<std::string>{"GO:0000003"}));  // by its alt_id
    // The column header and the comment are not counted. Of the six rows three are kept (P1, P3,
    // P4) and three dropped: P2 for its evidence, P9 as not in the network, and P1's second row
    // for its obsolete term.
    EXPECT_EQ(a.counts.lines, 6);
    EXPECT_EQ(a.counts.evidence_excluded, 1);
    EXPECT_EQ(a.counts.without_evidence, 2);  // P1 C, P4: kept, the filter cannot apply
    EXPECT_EQ(a.counts.not_in_network, 1);
    EXPECT_EQ(a.counts.obsolete_terms, 1);
  }
  // The good first row shows that the error names the row at fault. The message says a.gaf because
  // read_annotations gives its lines that name; the name does not make the text a GAF.
  const Read bad = read_annotations("P1\tGO:0000003\nP2\n");
  ASSERT_NE(bad.status, std::nullopt);
  EXPECT_EQ(bad.status->text(),
            "a.gaf:2: expected a protein id, a tab and a GO id (then optionally more tab-separated fields), found 'P2'");
  // Only a tab separates the fields of a table, unlike the network file, where spaces do as well.
  const Read spaces = read_annotations("P1 GO:0000003\n");
  ASSERT_NE(spaces.status, std::nullopt);
  EXPECT_EQ(spaces.status->text(),
            "a.gaf:1: expected a protein id, a tab and a GO id (then optionally more tab-separated fields), found "
            "'P1 GO:0000003'");
}

// P1 and P2 are annotated in the cellular component and P3 in the other two namespaces, so each
// namespace's population can be checked apart.
TEST(Propagation, PopulationCountsOverIsAAndPartOf) {
  const Ontology go = read_obo(kObo);
  const Read read = read_annotations(gaf("P1", "s", "", "GO:0000004", "IDA") + gaf("P2", "s", "", "GO:0000099", "IDA") +
                                     gaf("P3", "s", "", "GO:0000006", "IDA") + gaf("P3", "s", "", "GO:0000008", "IDA"));
  ASSERT_EQ(read.status, std::nullopt);
  const pg::enrich::SpeciesAnnotation annotation = pg::enrich::propagate(go, read.annotations);
  // Spaces are indexed 0 for cellular component, 1 for biological process and 2 for molecular
  // function.
  const auto& cc = annotation.spaces[0];
  // term_proteins is indexed by the ontology-wide term index, so one lookup serves every
  // namespace.
  const auto count = [&](const pg::enrich::NamespaceAnnotation& space, const std::string& id) {
    return space.term_proteins[go.find(id).term];
  };
  // Counts proteins with at least one term in this namespace; P3 has none here and is left out.
  EXPECT_EQ(cc.annotated, 2);  // P1, P2
  EXPECT_EQ(count(cc, "GO:0000004"), 1);
  EXPECT_EQ(count(cc, "GO:0000003"), 2);  // P1 through part_of, P2 by the alt_id
  // Each protein counts once for every ancestor it reaches. P1 climbs from GO:0000004 and P2 from
  // GO:0000003, which gives 2 from the nucleus up to the root.
  EXPECT_EQ(count(cc, "GO:0000002"), 2);
  EXPECT_EQ(count(cc, "GO:0000001"), 2);
  const auto& bp = annotation.spaces[1];
  EXPECT_EQ(bp.annotated, 1);
  EXPECT_EQ(count(bp, "GO:0000006"), 1);
  EXPECT_EQ(count(bp, "GO:0000005"), 0);  // regulates does not propagate
  // P3 again, through GO:0000008: one protein can belong to the population of several namespaces.
  EXPECT_EQ(annotation.spaces[2].annotated, 1);
  // Picks from the given proteins those holding the term after propagation. P1 is returned
  // although its own annotation is the more specific GO:0000004; proteins 2 and 3 have nothing in
  // this namespace.
  EXPECT_EQ(pg::enrich::members_with_term(cc, {0, 1, 2, 3}, go.find("GO:0000003").term), (std::vector<int>{0, 1}));
}

}  // namespace
