// pairgrove-enrich on hand-made runs whose tests are worked out by hand.
//
// Ontology (cellular component): GO:0000001 root <-is_a- GO:0000002 organelle
// <-is_a- GO:0000003 nucleus (alt_id GO:0000099) <-part_of- GO:0000004
// nuclear complex.
//
// Species 0: network A..J. Annotations (GAF): A, B, C nuclear complex; D the
// nucleus by its alt_id; E, F organelle; G, H root; I a NOT line (left out);
// J the nucleus by IEA (left out with --exclude-evidence IEA); Z outside the
// network; an obsolete and an unknown term. Annotated (N) 8: A..H.
// Propagated K: nuclear complex 3, nucleus 4, organelle 6, root 8.
//   complex 1 = A,B,C,I: n = 3 (I has nothing)
//     nuclear complex k=3: 1/C(8,3) = 1/56; nucleus k=3: C(4,3)/56 = 1/14;
//     organelle k=3: C(6,3)/56 = 5/14; root: 1
//   complex 2 = A,D,E,G: n = 4 (nuclear complex k=1: no test)
//     nucleus k=2: (C(4,2)^2 + C(4,3) C(4,1) + 1)/C(8,4) = 53/70;
//     organelle k=3: (C(6,3) C(2,1) + C(6,4))/70 = 11/14; root: 1
//   7 tests, q = 7p/r from the top: 0.125, 0.25, 0.833333, then 1.
//   the selected core A,B,C of complex 1: the tests of complex 1, 4 of them:
//   q = 0.0714286, 0.142857, 0.47619, 1.
//
// Species 1 (two-species run): network a..j, a table with evidence codes:
// a, b, c nuclear complex; d nucleus; e nucleus by IEA (left out); f, g, h
// root. N = 7; K: nuclear complex 3, nucleus 4, organelle 4, root 7.
//   complex 1 = a,b,c,i: n = 3: nuclear complex 1/C(7,3) = 1/35; nucleus and
//     organelle 4/35; root 1
//   complex 2 = a,d,e,g: n = 3 (e left out): nucleus and organelle k=2:
//     (C(4,2) C(3,1) + C(4,3))/35 = 22/35; root 1
//   With species 0's 7 tests, 14 in all: q (14p/r from the top) 0.2 for both
//   nuclear complexes, 0.32 for 1/14 and 4/35, 0.833333 for 5/14, else 1.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "enrich/annotations.h"
#include "enrich/enrichment.h"
#include "enrich/network.h"
#include "enrich/ontology.h"
#include "io/line_source.h"
#include "support.h"
#include "text.h"

namespace {

using pgtest::RunResult;
using pgtest::TempDir;

const char* const kObo =
    "format-version: 1.2\n"
    "[Term]\nid: GO:0000001\nname: cellular anatomical entity\nnamespace: cellular_component\n\n"
    "[Term]\nid: GO:0000002\nname: organelle\nnamespace: cellular_component\nis_a: GO:0000001\n\n"
    "[Term]\nid: GO:0000003\nname: nucleus\nnamespace: cellular_component\nalt_id: GO:0000099\n"
    "is_a: GO:0000002 ! organelle\n\n"
    "[Term]\nid: GO:0000004\nname: nuclear complex\nnamespace: cellular_component\n"
    "relationship: part_of GO:0000003 ! nucleus\n\n"
    "[Term]\nid: GO:0000005\nname: biological_process\nnamespace: biological_process\n\n"
    "[Term]\nid: GO:0000007\nname: obsolete component\nnamespace: cellular_component\nis_obsolete: true\n";

std::string gaf_line(const std::string& id, const std::string& qualifier, const std::string& term,
                     const std::string& evidence) {
  return "SGD\t" + id + "\t" + id + "sym\t" + qualifier + "\t" + term + "\tPMID:1\t" + evidence +
         "\t\tC\tname\t\tprotein\ttaxon:4932\t20220701\tSGD\n";
}

const std::string kGaf = "!gaf-version: 2.2\n" + gaf_line("A", "part_of", "GO:0000004", "IDA") +
                         gaf_line("B", "part_of", "GO:0000004", "IPI") + gaf_line("C", "part_of", "GO:0000004", "IDA") +
                         gaf_line("D", "located_in", "GO:0000099", "IDA") +
                         gaf_line("E", "located_in", "GO:0000002", "IDA") +
                         gaf_line("F", "located_in", "GO:0000002", "IDA") +
                         gaf_line("G", "located_in", "GO:0000001", "IDA") +
                         gaf_line("H", "located_in", "GO:0000001", "IDA") +
                         gaf_line("I", "NOT|part_of", "GO:0000004", "IDA") +
                         gaf_line("J", "located_in", "GO:0000003", "IEA") +
                         gaf_line("Z", "located_in", "GO:0000003", "IDA") +
                         gaf_line("A", "located_in", "GO:0000007", "IDA") +
                         gaf_line("A", "located_in", "GO:7777777", "IDA");

const char* const kTable1 =
    "a\tGO:0000004\tTAS\tC\nb\tGO:0000004\tIDA\tC\nc\tGO:0000004\tIDA\tC\nd\tGO:0000003\tIDA\tC\n"
    "e\tGO:0000003\tIEA\tC\nf\tGO:0000001\tIDA\tC\ng\tGO:0000001\tIDA\tC\nh\tGO:0000001\tIDA\tC\n";

const char* const kComplexes1 =
    "complex\tscore\tthreshold\tvertices\tspecies0_protein_count\tspecies0_interactions\tspecies0_proteins\t"
    "family\tp_value\tq_value\n"
    "1\t50\t30\t4\t4\t3\tA,B,C,I\t1\t\t\n"
    "2\t40\t30\t4\t4\t2\tA,D,E,G\t2\t\t\n";

const char* const kSelected =
    "selected\tcomplex\tscore\tthreshold\tp_value\tq_value\tvertices\tdensity\tmembers\tspecies0_protein_count\t"
    "species0_interactions\tspecies0_proteins\tfamily\n"
    "1\t1\t40\t30\t\t\t3\t1\tA,B,C\t3\t3\tA,B,C\t1\n";

const char* const kComplexes2 =
    "complex\tscore\tthreshold\tvertices\tspecies0_protein_count\tspecies0_interactions\tspecies0_proteins\t"
    "species1_protein_count\tspecies1_interactions\tspecies1_proteins\tfamily\n"
    "1\t50\t30\t4\t4\t3\tA,B,C,I\t4\t3\ta,b,c,i\t1\n"
    "2\t40\t30\t4\t4\t2\tA,D,E,G\t4\t2\ta,d,e,g\t2\n";

const char* const kHeader = "view\tcomplex\tspecies\tnamespace\tterm\tname\tk\tn\tK\tN\tp\tq\tmembers\tsymbols";

class EnrichRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("go.obo", kObo);
    dir_.write("ann0.gaf", kGaf);
    dir_.write("ann1.tsv", kTable1);
    dir_.write("labels0.tsv", "A\tALPHA\tthe first\nB\tBETA\n");
    dir_.write("in0_int", "A B 0.9\nC D 0.9\nE F 0.9\nG H 0.9\nI J 0.9\n");
    dir_.write("in1_int", "a b 0.9\nc d 0.9\ne f 0.9\ng h 0.9\ni j 0.9\n");
  }

  RunResult enrich(std::vector<std::string> args) const {
    return pgtest::run_program(PAIRGROVE_ENRICH_EXE, args, dir_.path());
  }

  TempDir dir_;
};

TEST_F(EnrichRun, OneSpeciesWithSelectedCoresWorkedOutByHand) {
  dir_.write("run-complexes.tsv", kComplexes1);
  dir_.write("run-selected.tsv", kSelected);
  const RunResult run = enrich({"-o", "run", "-i", "in", "--go", "go.obo", "--annotations0", "ann0.gaf",
                                "--exclude-evidence", "IEA", "--max-q", "1", "--top", "0", "--labels0",
                                "labels0.tsv", "--species-names", "yeast"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir_.read("run-enrichment.tsv"),
            std::string(kHeader) +
                "\n"
                "complex\t1\t0\tcellular_component\tGO:0000004\tnuclear complex\t3\t3\t3\t8\t0.0178571\t0.125\tA,B,C\tALPHA,BETA,C\n"
                "complex\t1\t0\tcellular_component\tGO:0000003\tnucleus\t3\t3\t4\t8\t0.0714286\t0.25\tA,B,C\tALPHA,BETA,C\n"
                "complex\t1\t0\tcellular_component\tGO:0000002\torganelle\t3\t3\t6\t8\t0.357143\t0.833333\tA,B,C\tALPHA,BETA,C\n"
                "complex\t1\t0\tcellular_component\tGO:0000001\tcellular anatomical entity\t3\t3\t8\t8\t1\t1\tA,B,C\tALPHA,BETA,C\n"
                "complex\t2\t0\tcellular_component\tGO:0000003\tnucleus\t2\t4\t4\t8\t0.757143\t1\tA,D\tALPHA,D\n"
                "complex\t2\t0\tcellular_component\tGO:0000002\torganelle\t3\t4\t6\t8\t0.785714\t1\tA,D,E\tALPHA,D,E\n"
                "complex\t2\t0\tcellular_component\tGO:0000001\tcellular anatomical entity\t4\t4\t8\t8\t1\t1\tA,D,E,G\tALPHA,D,E,G\n"
                "selected\t1\t0\tcellular_component\tGO:0000004\tnuclear complex\t3\t3\t3\t8\t0.0178571\t0.0714286\tA,B,C\tALPHA,BETA,C\n"
                "selected\t1\t0\tcellular_component\tGO:0000003\tnucleus\t3\t3\t4\t8\t0.0714286\t0.142857\tA,B,C\tALPHA,BETA,C\n"
                "selected\t1\t0\tcellular_component\tGO:0000002\torganelle\t3\t3\t6\t8\t0.357143\t0.47619\tA,B,C\tALPHA,BETA,C\n"
                "selected\t1\t0\tcellular_component\tGO:0000001\tcellular anatomical entity\t3\t3\t8\t8\t1\t1\tA,B,C\tALPHA,BETA,C\n");
  // No set reaches q <= 0.05 (so there is no p limit); the tests column
  // counts each view's tests.
  const auto summary = pgtest::tsv_rows(dir_.read("run-enrichment-summary.tsv"));
  ASSERT_EQ(summary.size(), 7u);
  EXPECT_EQ(summary[0], (std::vector<std::string>{"view", "species", "namespace", "sets", "enriched_sets",
                                                  "enriched_share", "random_sets", "random_enriched_sets",
                                                  "random_enriched_share", "tests", "p_limit",
                                                  "random_enriched_sets_at_p_limit",
                                                  "random_enriched_share_at_p_limit"}));
  const char* const spaces[] = {"cellular_component", "biological_process", "molecular_function"};
  for (int row = 1; row <= 6; ++row) {
    const bool complexes = row <= 3;
    EXPECT_EQ(summary[row],
              (std::vector<std::string>{complexes ? "complex" : "selected", "0", spaces[(row - 1) % 3],
                                        complexes ? "2" : "1", "0", "0.0000", complexes ? "2" : "1", "0", "0.0000",
                                        complexes ? "7" : "4", "", "0", "0.0000"}))
        << row;
  }
  // What was read and left out, on standard output.
  EXPECT_NE(run.out.find("left out: 1 NOT, 1 by evidence code, 1 unknown terms, 1 obsolete terms, 1 proteins not in "
                         "the network (1 ids)"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("1 lines name a term by an alt_id"), std::string::npos);
  EXPECT_NE(run.out.find("annotated network proteins (N): cellular_component 8 biological_process 0 "
                         "molecular_function 0"),
            std::string::npos);
  EXPECT_NE(run.out.find("run-complexes.tsv: 2 complexes, 7 tests"), std::string::npos);
  EXPECT_NE(run.out.find("run-selected.tsv: 1 selected cores, 4 tests"), std::string::npos);
  EXPECT_NE(run.out.find("  complex   yeast        cellular_component       2      0.0%     0.0%               0.0%\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("  the bar of the selected view: no test reaches it\n"), std::string::npos);
  EXPECT_NE(run.out.find("Wrote run-enrichment.tsv (11 rows at q <= 1)"), std::string::npos);
}

TEST_F(EnrichRun, QThresholdTopAndEvidence) {
  dir_.write("run-complexes.tsv", kComplexes1);
  dir_.write("run-selected.tsv", kSelected);
  const std::vector<std::string> common = {"-o", "run", "-i", "in", "--go", "go.obo", "--annotations0", "ann0.gaf"};
  const auto rows = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = common;
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult run = enrich(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> summary;  // view, complex, term, N, q of each row
    for (const auto& row : pgtest::tsv_rows(dir_.read("run-enrichment.tsv"))) {
      summary.push_back(row[0] + " " + row[1] + " " + row[4] + " " + row[9] + " " + row[11]);
    }
    return summary;
  };
  // q exactly 0.25 is kept.
  EXPECT_EQ(rows({"--exclude-evidence", "ND,IEA", "--max-q", "0.25"}),
            (std::vector<std::string>{"view complex term N q", "complex 1 GO:0000004 8 0.125",
                                      "complex 1 GO:0000003 8 0.25", "selected 1 GO:0000004 8 0.0714286",
                                      "selected 1 GO:0000003 8 0.142857"}));
  EXPECT_EQ(rows({"--exclude-evidence", "IEA", "--max-q", "1", "--top", "1"}),
            (std::vector<std::string>{"view complex term N q", "complex 1 GO:0000004 8 0.125",
                                      "complex 2 GO:0000003 8 1", "selected 1 GO:0000004 8 0.0714286"}));
  // The default 0.05: no row.
  EXPECT_EQ(rows({"--exclude-evidence", "IEA"}), (std::vector<std::string>{"view complex term N q"}));
  // With the IEA line, J joins the population of 9.
  EXPECT_EQ(rows({"--top", "1", "--max-q", "1"})[1].substr(0, 25), "complex 1 GO:0000004 9 0.");
}

TEST_F(EnrichRun, TwoSpeciesQValuesOverBothAndBestFirst) {
  dir_.write("run-complexes.tsv", kComplexes2);
  const RunResult run =
      enrich({"-o", "run", "-i", "in", "--go", "go.obo", "--annotations0", "ann0.gaf", "--annotations1", "ann1.tsv",
              "--exclude-evidence", "IEA", "--max-q", "1", "--top", "0"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> got;
  for (const auto& row : pgtest::tsv_rows(dir_.read("run-enrichment.tsv"))) {
    got.push_back(row[1] + " " + row[2] + " " + row[4] + " " + row[6] + "/" + row[7] + " " + row[8] + "/" + row[9] +
                  " " + row[10] + " " + row[11] + " " + row[12] + " [" + row[13] + "]");
  }
  EXPECT_EQ(got, (std::vector<std::string>{
                     "complex species term k/n K/N p q members [symbols]",
                     "1 0 GO:0000004 3/3 3/8 0.0178571 0.2 A,B,C []",
                     "1 1 GO:0000004 3/3 3/7 0.0285714 0.2 a,b,c []",
                     "1 0 GO:0000003 3/3 4/8 0.0714286 0.32 A,B,C []",
                     "1 1 GO:0000002 3/3 4/7 0.114286 0.32 a,b,c []",  // a tie: by term id
                     "1 1 GO:0000003 3/3 4/7 0.114286 0.32 a,b,c []",
                     "1 0 GO:0000002 3/3 6/8 0.357143 0.833333 A,B,C []",
                     "1 0 GO:0000001 3/3 8/8 1 1 A,B,C []",
                     "1 1 GO:0000001 3/3 7/7 1 1 a,b,c []",
                     "2 1 GO:0000002 2/3 4/7 0.628571 1 a,d []",
                     "2 1 GO:0000003 2/3 4/7 0.628571 1 a,d []",
                     "2 0 GO:0000003 2/4 4/8 0.757143 1 A,D []",
                     "2 0 GO:0000002 3/4 6/8 0.785714 1 A,D,E []",
                     "2 0 GO:0000001 4/4 8/8 1 1 A,D,E,G []",
                     "2 1 GO:0000001 3/3 7/7 1 1 a,d,g []",
                 }));
  const auto summary = pgtest::tsv_rows(dir_.read("run-enrichment-summary.tsv"));
  ASSERT_EQ(summary.size(), 7u);  // no selected view: the complexes of both species
  EXPECT_EQ(summary[4][1], "1");
  EXPECT_EQ(summary[4][9], "14");

  // Annotations of species 1 alone.
  const RunResult one = enrich({"-o", "run", "-i", "in", "--go", "go.obo", "--annotations1", "ann1.tsv", "--max-q",
                                "1", "--species-names", "yeast,human"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_NE(one.out.find("yeast: network in0_int, 10 proteins\n  no annotations: not tested\n"), std::string::npos)
      << one.out;
  const auto rows = pgtest::tsv_rows(dir_.read("run-enrichment.tsv"));
  EXPECT_TRUE(std::all_of(rows.begin() + 1, rows.end(), [](const auto& row) { return row[2] == "1"; }));
}

TEST_F(EnrichRun, BadInputsNameFileAndLineAndWriteNothing) {
  dir_.write("run-complexes.tsv", kComplexes1);
  dir_.write("run-enrichment.tsv", "earlier\n");
  const std::vector<std::string> base = {"-o", "run", "-i", "in", "--go", "go.obo", "--annotations0", "ann0.gaf"};
  const auto error_of = [&](const std::vector<std::string>& replace) {
    std::vector<std::string> args = base;
    for (std::size_t k = 0; k + 1 < replace.size(); k += 2) {
      const auto place = std::find(args.begin(), args.end(), replace[k]);
      if (place == args.end()) {
        args.push_back(replace[k]);
        args.push_back(replace[k + 1]);
      } else {
        *(place + 1) = replace[k + 1];
      }
    }
    const RunResult run = enrich(args);
    EXPECT_EQ(run.status, 1);
    return run.err;
  };
  dir_.write("bad.obo", std::string(kObo) + "[Term]\nid: GO:0000008\nis_a GO:0000001\n");
  EXPECT_EQ(error_of({"--go", "bad.obo"}), "pairgrove-enrich: error: bad.obo:38: expected a 'tag: value' line, found "
                                           "'is_a GO:0000001'\n");
  dir_.write("bad.gaf", kGaf + "SGD\tX\tY\t\tGO:0000001\n");
  EXPECT_EQ(error_of({"--annotations0", "bad.gaf"}),
            "pairgrove-enrich: error: bad.gaf:15: expected the 15 to 17 tab-separated columns of a GAF 2.x line, "
            "found 5\n");
  dir_.write("other-complexes.tsv", "complex\tspecies0_proteins\n1\tA,Q\n");
  EXPECT_EQ(error_of({"-o", "other"}),
            "pairgrove-enrich: error: other-complexes.tsv:2: expected proteins of the network in0_int in column "
            "'species0_proteins', found 'Q' (are the tables and -i of the same run?)\n");
  EXPECT_EQ(error_of({"--annotations1", "ann1.tsv"}),
            "pairgrove-enrich: error: run-complexes.tsv: a run of one species: --annotations1 has no species 1\n");
  EXPECT_EQ(error_of({"--labels1", "labels0.tsv"}),
            "pairgrove-enrich: error: run-complexes.tsv: a run of one species: --labels1 has no species 1\n");
  // An ontology without a current term, and annotations that annotate none of
  // the species' network proteins, leave nothing to test: refused, with what
  // the file held and the likely cause.
  dir_.write("empty.obo", "");
  EXPECT_EQ(error_of({"--go", "empty.obo"}),
            "pairgrove-enrich: error: empty.obo: no Gene Ontology term read (0 terms): expected the [Term] stanzas of "
            "an OBO file such as go-basic.obo\n");
  dir_.write("obsolete.obo", "format-version: 1.2\n[Term]\nid: GO:0000007\nname: gone\nis_obsolete: true\n");
  EXPECT_EQ(error_of({"--go", "obsolete.obo"}),
            "pairgrove-enrich: error: obsolete.obo: no current Gene Ontology term read (0 terms, 1 obsolete): expected "
            "the [Term] stanzas of an OBO file such as go-basic.obo\n");
  dir_.write("empty.tsv", "");
  EXPECT_EQ(error_of({"--annotations0", "empty.tsv"}),
            "pairgrove-enrich: error: empty.tsv: 0 of the 10 proteins of species 0 annotated by --annotations0: the "
            "file holds no annotation line\n");
  dir_.write("header.gaf", "!gaf-version: 2.2\n!generated-by: nobody\n");
  EXPECT_EQ(error_of({"--annotations0", "header.gaf", "--species-names", "yeast"}),
            "pairgrove-enrich: error: header.gaf: 0 of the 10 proteins of species 0 (yeast) annotated by "
            "--annotations0: the file holds no annotation line\n");
  // Species 1's table: its 8 lines name a..h, the network A..J.
  EXPECT_EQ(error_of({"--annotations0", "ann1.tsv"}),
            "pairgrove-enrich: error: ann1.tsv: 0 of the 10 proteins of species 0 annotated by --annotations0: of its 8 "
            "lines, left out 8 proteins not in the network (8 ids): its ids (such as 'a') name no protein of the "
            "network in0_int (which names its proteins such as 'A'): the annotations of another species, or ids to map "
            "to the network's names with --map0 FILE (annotation id, network name)?\n");
  // The GAF's 13 lines: I's NOT, an unknown and an obsolete term, then 10
  // whose ids the empty map does not hold (A first).
  dir_.write("empty.map", "");
  EXPECT_EQ(error_of({"--map0", "empty.map"}),
            "pairgrove-enrich: error: ann0.gaf: 0 of the 10 proteins of species 0 annotated by --annotations0: of its "
            "13 lines, left out 1 NOT, 1 unknown terms, 1 obsolete terms, 10 ids not in the id map: the id map "
            "empty.map (--map0, 0 entries) holds none of its ids (such as 'A'); an id map holds the annotation file's "
            "ids in its first column, the network's names in its second\n");
  // A map of A alone, to a name outside the network: A's line is not in the
  // network, the 9 others of known terms are not in the map.
  dir_.write("outside.map", "A\tX\n");
  EXPECT_EQ(error_of({"--map0", "outside.map"}),
            "pairgrove-enrich: error: ann0.gaf: 0 of the 10 proteins of species 0 annotated by --annotations0: of its "
            "13 lines, left out 1 NOT, 1 unknown terms, 1 obsolete terms, 9 ids not in the id map, 1 proteins not in "
            "the network (1 ids): the names the id map outside.map (--map0) gives its ids (such as 'A') are no "
            "proteins of the network (which names its proteins such as 'A')\n");
  // Another ontology: every GO id but the NOT line's is unknown.
  dir_.write("other.obo", "[Term]\nid: GO:0000005\nname: biological_process\nnamespace: biological_process\n");
  EXPECT_EQ(error_of({"--go", "other.obo"}),
            "pairgrove-enrich: error: ann0.gaf: 0 of the 10 proteins of species 0 annotated by --annotations0: of its "
            "13 lines, left out 1 NOT, 12 unknown terms: none of its GO ids is a current term of other.obo (--go): the "
            "Gene Ontology these annotations use?\n");
  // Every line left out by its evidence code.
  EXPECT_EQ(error_of({"--annotations0", "ann1.tsv", "--exclude-evidence", "TAS,IDA,IEA"}),
            "pairgrove-enrich: error: ann1.tsv: 0 of the 10 proteins of species 0 annotated by --annotations0: of its 8 "
            "lines, left out 8 by evidence code: every line is a NOT annotation or has an excluded evidence code "
            "(--exclude-evidence)\n");
  // A GAF of the other species' proteins: --gaf-id0 is a way out too. On a
  // run of two species, the file of the other one is named.
  std::string gaf1 = "!gaf-version: 2.2\n";
  for (const char* id : {"a", "b", "c"}) gaf1 += gaf_line(id, "part_of", "GO:0000004", "IDA");
  dir_.write("ann1.gaf", gaf1);
  EXPECT_EQ(error_of({"--annotations0", "ann1.gaf"}),
            "pairgrove-enrich: error: ann1.gaf: 0 of the 10 proteins of species 0 annotated by --annotations0: of its 3 "
            "lines, left out 3 proteins not in the network (3 ids): its ids (such as 'a') name no protein of the "
            "network in0_int (which names its proteins such as 'A'): the annotations of another species, or ids to map "
            "to the network's names with --map0 FILE (annotation id, network name) or to read from another GAF "
            "column with --gaf-id0 symbol or synonym?\n");
  dir_.write("two-complexes.tsv", kComplexes2);
  EXPECT_EQ(error_of({"-o", "two", "--annotations1", "ann0.gaf", "--species-names", "yeast,human"}),
            "pairgrove-enrich: error: ann0.gaf: 0 of the 10 proteins of species 1 (human) annotated by --annotations1: "
            "of its 13 lines, left out 1 NOT, 1 unknown terms, 1 obsolete terms, 10 proteins not in the network (10 "
            "ids): its ids (such as 'A') name no protein of the network in1_int (which names its proteins such as "
            "'a'): the annotations of another species (--annotations0 is species 0's), or ids to map to the network's "
            "names with --map1 FILE (annotation id, network name) or to read from another GAF column with --gaf-id1 "
            "symbol or synonym?\n");
  EXPECT_EQ(error_of({"-i", "none"}).rfind("pairgrove-enrich: error: none0_int: cannot ", 0), 0u);
  EXPECT_EQ(error_of({"-o", "none"}).rfind("pairgrove-enrich: error: none-complexes.tsv: cannot read: ", 0), 0u);
  EXPECT_EQ(dir_.read("run-enrichment.tsv"), "earlier\n");
  EXPECT_FALSE(dir_.exists("run-enrichment-summary.tsv"));

  // The second file cannot be written: neither appears.
  ASSERT_EQ(::mkdir(dir_.file("run-enrichment-summary.tsv").c_str(), 0755), 0);
  const RunResult run = enrich(base);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("run-enrichment-summary.tsv"), std::string::npos) << run.err;
  EXPECT_EQ(dir_.read("run-enrichment.tsv"), "earlier\n");
}

// The README's yeast run and its enrichment, made once: an empty or
// wrong-species ontology, annotation file or id map given afterwards is
// refused (status 1, one line naming the file and what matched) and leaves
// the enrichment's two tables as they were, byte for byte. The figures are
// the README's and examples/yeast-human/go/README.md's: 4930 proteins in
// dip0_int (whose first line names Q0032), 29,058 yeast annotation lines of
// which 1,188 name an unknown and 697 an obsolete term, 104,633 human lines
// (the first of A1A4S6), 11,244 rows written.
class YeastRunEnrichment : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir();
    std::filesystem::create_directory_symlink(std::filesystem::path(PAIRGROVE_SOURCE_DIR) / "examples",
                                              dir_->file("examples"));
    std::filesystem::create_directory(dir_->file("out"));
    const RunResult run = pgtest::run_tool({"-i", "examples/yeast-human/dip", "-o", "out/dip"}, dir_->path());
    ASSERT_EQ(run.status, 0) << run.err;
    const RunResult enrich = pgtest::run_program(PAIRGROVE_ENRICH_EXE, kReadme, dir_->path());
    ASSERT_EQ(enrich.status, 0) << enrich.err;
    ASSERT_NE(enrich.out.find("Wrote out/dip-enrichment.tsv (11244 rows at q <= 0.05)\n"), std::string::npos);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  static const std::vector<std::string> kReadme;
  static TempDir* dir_;
};

const std::vector<std::string> YeastRunEnrichment::kReadme = {
    "-o", "out/dip", "-i", "examples/yeast-human/dip", "--go", "examples/yeast-human/go/go-basic.subset.obo.gz",
    "--annotations0", "examples/yeast-human/go/yeast_go.tsv.gz", "--species-names", "yeast"};
TempDir* YeastRunEnrichment::dir_ = nullptr;

TEST_F(YeastRunEnrichment, EmptyOrOtherSpeciesInputsAreRefusedAndTheTablesStay) {
  const std::string tables[] = {"out/dip-enrichment.tsv", "out/dip-enrichment-summary.tsv", "out/dip-answer.tsv"};
  const std::string before[] = {dir_->read(tables[0]), dir_->read(tables[1]), dir_->read(tables[2])};
  ASSERT_EQ(std::count(before[0].begin(), before[0].end(), '\n'), 11245);
  dir_->write("empty.obo", "");
  dir_->write("header.obo", "format-version: 1.2\ndata-version: releases/2022-07-01\ndefault-namespace: gene_ontology\n");
  dir_->write("empty.tsv", "");
  dir_->write("empty.map", "");
  dir_->write("nowhere.map", "YAL002W\tnot_a_protein\n");
  const std::string yeast = "examples/yeast-human/go/yeast_go.tsv.gz";
  const std::string human = "examples/yeast-human/go/human_go.tsv.gz";
  const std::string no_term =
      ": no Gene Ontology term read (0 terms): expected the [Term] stanzas of an OBO file such as go-basic.obo";
  const std::string none_of_yeast = ": 0 of the 4930 proteins of species 0 (yeast) annotated by --annotations0: ";
  const struct {
    std::vector<std::string> replace;  // option, value: in place of the README's, or added
    std::string message;               // what standard error starts with, after "pairgrove-enrich: error: "
    std::string hint;                  // found in it
  } cases[] = {
      {{"--go", "empty.obo"}, "empty.obo" + no_term, ""},
      {{"--go", "/dev/null"}, "/dev/null" + no_term, ""},
      {{"--go", "header.obo"}, "header.obo" + no_term, ""},
      {{"--annotations0", "empty.tsv"}, "empty.tsv" + none_of_yeast + "the file holds no annotation line\n", ""},
      {{"--map0", "empty.map"},
       yeast + none_of_yeast + "of its 29058 lines, left out 1188 unknown terms, 697 obsolete terms, 27173 ids not in "
                               "the id map: the id map empty.map (--map0, 0 entries) holds none of its ids",
       ""},
      {{"--map0", "nowhere.map"}, yeast + none_of_yeast + "of its 29058 lines, left out 1188 unknown terms, 697 obsolete terms, ",
       ": the names the id map nowhere.map (--map0) gives its ids (such as 'YAL002W') are no proteins of the network "
       "(which names its proteins such as 'Q0032')\n"},
      {{"--annotations0", human}, human + none_of_yeast + "of its 104633 lines, left out ",
       ": its ids (such as 'A1A4S6') name no protein of the network examples/yeast-human/dip0_int (which names its "
       "proteins such as 'Q0032'): the annotations of another species, or ids to map to the network's names with "
       "--map0 FILE (annotation id, network name)?\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replace[0] + " " + c.replace[1]);
    std::vector<std::string> args = kReadme;
    const auto place = std::find(args.begin(), args.end(), c.replace[0]);
    if (place == args.end()) {
      args.insert(args.end(), c.replace.begin(), c.replace.end());
    } else {
      *(place + 1) = c.replace[1];
    }
    const RunResult run = pgtest::run_program(PAIRGROVE_ENRICH_EXE, args, dir_->path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("pairgrove-enrich: error: " + c.message, 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.hint), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(dir_->read(tables[k]), before[k]) << tables[k];
  }
  // Nothing but the run's files and the enrichment's in the folder: no temporary left.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_->file("out"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dip-answer.tsv", "dip-complex-edges.tsv", "dip-complexes.tsv",
                                             "dip-enrichment-summary.tsv",
                                             "dip-enrichment.tsv", "dip-families.tsv", "dip-graph.sif",
                                             "dip-network.prop", "dip-nodes.tsv", "dip-selected.tsv"}));
}

TEST_F(EnrichRun, CommandLine) {
  const RunResult help = enrich({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--exclude-evidence"), std::string::npos);
  const RunResult version = enrich({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.substr(0, 18), "pairgrove-enrich v");
  EXPECT_EQ(enrich({}).status, 2);
  const RunResult no_annotations = enrich({"-o", "run", "-i", "in", "--go", "go.obo"});
  EXPECT_EQ(no_annotations.status, 2);
  EXPECT_EQ(no_annotations.err, "pairgrove-enrich: --annotations0 or --annotations1 is required\n");
  EXPECT_EQ(enrich({"-o", "run", "-i", "in", "--go", "go.obo", "--annotations0", "a", "--max-q", "2"}).status, 2);
  EXPECT_EQ(enrich({"-o", "run", "-i", "in", "--go", "go.obo", "--annotations0", "a", "--gaf-id0", "name"}).status, 2);
}

TEST(EnrichView, SummaryCountsSetsAtTheQThreshold) {
  pg::io::MemoryLines obo_lines("go.obo", kObo);
  pg::enrich::Ontology go;
  ASSERT_EQ(pg::enrich::read_ontology(obo_lines, go), std::nullopt);
  pg::io::MemoryLines network_lines("in0_int", "A B 0.9\nC D 0.9\nE F 0.9\nG H 0.9\nI J 0.9\n");
  pg::enrich::NetworkProteins network;
  ASSERT_EQ(pg::enrich::read_network_proteins(network_lines, network), std::nullopt);
  pg::io::MemoryLines gaf_lines("ann0.gaf", kGaf);
  pg::enrich::AnnotationOptions options;
  options.excluded_evidence = {"IEA"};
  pg::enrich::SpeciesAnnotations annotations;
  ASSERT_EQ(pg::enrich::read_annotations(gaf_lines, go, network, options, annotations), std::nullopt);
  const pg::enrich::SpeciesAnnotation annotation = pg::enrich::propagate(go, annotations);
  pg::enrich::SetView view;
  for (const std::vector<std::string>& names : {std::vector<std::string>{"A", "B", "C", "I"}, {"A", "D", "E", "G"}}) {
    pg::enrich::ProteinSet& set = view.sets.emplace_back();
    for (const std::string& name : names) set.proteins[0].push_back(network.find(name));
  }
  // threshold, sets enriched, random sets at the bar (-1: left to chance)
  const struct {
    double threshold;
    long enriched, random_at_bar;
  } cases[] = {
      // every test passes: each random set of 4 of A..J holds at least 2 of
      // the 8 annotated proteins, so a test of the root
      {1.0, 2, 2},
      {0.13, 1, -1},  // complex 1's best q is 0.125
      {0.12, 0, 0},
  };
  for (const auto& [threshold, enriched, random_at_bar] : cases) {
    pg::enrich::EnrichmentSettings settings;
    settings.summary_q = threshold;
    const pg::enrich::ViewEnrichment result = pg::enrich::enrich_view(view, {&annotation}, go, settings);
    EXPECT_EQ(result.discovery.tests(), 7);
    ASSERT_TRUE(result.groups[0].has_value());
    EXPECT_FALSE(result.groups[1].has_value());
    const auto& cc = (*result.groups[0])[0];
    EXPECT_EQ(cc.sets, 2);
    EXPECT_EQ(cc.enriched_sets, enriched) << threshold;
    EXPECT_EQ(cc.random_sets, 2);
    if (random_at_bar >= 0) {
      EXPECT_EQ(cc.random_enriched_at_limit, random_at_bar) << threshold;
    }
    const double expected_limit = enriched == 2 ? 0.0 : enriched == 1 ? std::log(1.0 / 56.0) : -INFINITY;
    EXPECT_DOUBLE_EQ(result.log_p_limit, expected_limit) << threshold;
    EXPECT_EQ((*result.groups[0])[1].enriched_sets, 0);  // no process annotated
  }
}

TEST(RandomSets, DistinctUniformAndFixedBySeed) {
  using pg::enrich::RandomSets;
  using pg::enrich::ViewKind;
  RandomSets sets(10, 1, ViewKind::kComplexes, 0);
  std::vector<int> hits(10, 0);
  const int draws = 20000;
  for (int d = 0; d < draws; ++d) {
    const std::vector<int>& set = sets.draw(3);
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(std::set<int>(set.begin(), set.end()).size(), 3u);
    for (int protein : set) {
      ASSERT_GE(protein, 0);
      ASSERT_LT(protein, 10);
      ++hits[protein];
    }
  }
  // Each protein in 3 of 10 draws: 6000, standard deviation 65.
  for (int count : hits) EXPECT_NEAR(count, 6000, 400);
  const auto first = [](std::uint64_t seed, ViewKind view, int species) {
    RandomSets again(1000, seed, view, species);
    return again.draw(15);
  };
  EXPECT_EQ(first(1, ViewKind::kComplexes, 0), first(1, ViewKind::kComplexes, 0));
  EXPECT_NE(first(1, ViewKind::kComplexes, 0), first(2, ViewKind::kComplexes, 0));
  EXPECT_NE(first(1, ViewKind::kComplexes, 0), first(1, ViewKind::kSelected, 0));
  EXPECT_NE(first(1, ViewKind::kComplexes, 0), first(1, ViewKind::kComplexes, 1));
  RandomSets small(4, 1, ViewKind::kComplexes, 0);
  EXPECT_EQ(small.draw(9).size(), 4u);
}

}  // namespace
