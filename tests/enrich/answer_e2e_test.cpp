// pairgrove-enrich's answer table on a hand-made two-species run whose tests
// are worked out by hand.
//
// Ontology: cellular component root GO:0000001 with the children complex W
// (GO:0000009), X (GO:0000010), Y (GO:0000011) and Z (GO:0000012); biological
// process root GO:0000020 with the child process P (GO:0000021).
//
// Species 0, network A..L, every protein annotated in both namespaces (N = 12):
// A, B, C to W, X and P; D, E, F to Y and the process root; G..L to the two
// roots. Species 1, network a..l, components only (N = 12): a, b, c to X;
// d, e, f to Z; g..l to the root.
//
// Selected view: core 1 = A,B,C / a,b,c (complex 1), core 2 = D,E,F / d,e,f
// (complex 3). A term on all 3 proteins of a core with K = 3: p = 1/C(12,3) =
// 1/220; a root: p = 1. Tests: core 1 W, X, root, P, process root in species 0,
// X, root in species 1; core 2 Y, root, process root, and Z, root: 12, six of
// p 1/220, so q = 12/220/6 = 0.00909091 <= 0.05 for those six, 1 for the rest.
//   core 1: species 0 component W (tied with X at the same p: the smaller id),
//     process P; species 1 X; both pass for X: same_component yes.
//   core 2: Y in species 0, Z in species 1, no process term that passes (the
//     process root has p = 1): same_component no.
//
// Complexes view (no selected view): complex 1 = A,B,C,G / a,b,c,g, complex 2
// = A,B,C,H / a,b,c,h in the same family, complex 3 = D,E,F,I / d,e,f,i. A term
// on 3 of 4 proteins with K = 3: p = C(9,1)/C(12,4) = 9/495 = 1/55. Tests: 7 for
// each of complexes 1 and 2 (4 of p 1/55), 5 for complex 3 (2 of p 1/55): 19,
// ten of p 1/55, q = 19/55/10 = 0.0345455. Rows for the founders, complexes 1
// and 3, as above.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"
#include "text.h"

namespace {

using pgtest::RunResult;
using pgtest::TempDir;
using Rows = std::vector<std::vector<std::string>>;

const char* const kObo =
    "format-version: 1.2\n"
    "[Term]\nid: GO:0000001\nname: cellular anatomical entity\nnamespace: cellular_component\n\n"
    "[Term]\nid: GO:0000009\nname: complex W\nnamespace: cellular_component\nis_a: GO:0000001\n\n"
    "[Term]\nid: GO:0000010\nname: complex X\nnamespace: cellular_component\nis_a: GO:0000001\n\n"
    "[Term]\nid: GO:0000011\nname: complex Y\nnamespace: cellular_component\nis_a: GO:0000001\n\n"
    "[Term]\nid: GO:0000012\nname: complex Z\nnamespace: cellular_component\nis_a: GO:0000001\n\n"
    "[Term]\nid: GO:0000020\nname: biological_process\nnamespace: biological_process\n\n"
    "[Term]\nid: GO:0000021\nname: process P\nnamespace: biological_process\nis_a: GO:0000020\n";

// "<protein>\t<term>" lines for each protein of a list and each term.
std::string annotations(const std::string& proteins, const std::vector<std::string>& terms) {
  std::string text;
  for (char protein : proteins) {
    for (const std::string& term : terms) text += std::string(1, protein) + "\t" + term + "\n";
  }
  return text;
}

// A network in which every protein of `proteins` has an interaction.
std::string network(const std::string& proteins) {
  std::string text;
  for (std::size_t k = 0; k + 1 < proteins.size(); k += 2) {
    text += std::string(1, proteins[k]) + " " + std::string(1, proteins[k + 1]) + " 0.9\n";
  }
  return text;
}

const char* const kComplexes =
    "complex\tscore\tthreshold\tvertices\tspecies0_protein_count\tspecies0_interactions\tspecies0_proteins\t"
    "species1_protein_count\tspecies1_interactions\tspecies1_proteins\tfamily\tp_value\tq_value\tp_empirical\n"
    "1\t90.500000\t30.000000\t4\t4\t3\tA,B,C,G\t4\t3\ta,b,c,g\t1\t0.001\t0.002\t0.003\n"
    "2\t80.250000\t30.000000\t4\t4\t3\tA,B,C,H\t4\t3\ta,b,c,h\t1\t0.004\t0.005\t0.006\n"
    "3\t70.125000\t30.000000\t4\t4\t3\tD,E,F,I\t4\t3\td,e,f,i\t2\t0.007\t0.008\t0.009\n";

// With the run's symbol columns: species 0's give way to the label file given
// to pairgrove-enrich, species 1's are copied.
const char* const kSelected =
    "selected\tcomplex\tscore\tthreshold\tp_value\tq_value\tvertices\tdensity\tmembers\t"
    "species0_protein_count\tspecies0_interactions\tspecies0_proteins\t"
    "species1_protein_count\tspecies1_interactions\tspecies1_proteins\tfamily\tp_empirical\t"
    "species0_symbols\tspecies1_symbols\n"
    "1\t1\t90.500000\t30.000000\t0.001\t0.002\t3\t1\tA|a,B|b,C|c\t3\t3\tA,B,C\t3\t3\ta,b,c\t1\t0.003\t"
    "RUN_A,B,C\tSYM_a,b,c\n"
    "2\t3\t70.125000\t30.000000\t0.007\t0.008\t3\t1\tD|d,E|e,F|f\t3\t3\tD,E,F\t3\t3\td,e,f\t2\t0.009\t"
    "D,E,F\td,e,f\n";

const std::vector<std::string> kHeader = {
    "rank", "complex", "score", "p_value", "q_value",
    "species0_proteins", "species0_symbols", "species0_component_id", "species0_component_name",
    "species0_component_q", "species0_process_id", "species0_process_name", "species0_process_q",
    "species1_proteins", "species1_symbols", "species1_component_id", "species1_component_name",
    "species1_component_q", "species1_process_id", "species1_process_name", "species1_process_q",
    "same_component"};

class Answer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("go.obo", kObo);
    dir_.write("ann0.tsv", annotations("ABC", {"GO:0000009", "GO:0000010", "GO:0000021"}) +
                               annotations("DEF", {"GO:0000011", "GO:0000020"}) +
                               annotations("GHIJKL", {"GO:0000001", "GO:0000020"}));
    dir_.write("ann1.tsv", annotations("abc", {"GO:0000010"}) + annotations("def", {"GO:0000012"}) +
                               annotations("ghijkl", {"GO:0000001"}));
    dir_.write("labels0.tsv", "A\tALPHA\nB\tBETA\n");
    dir_.write("in0_int", network("ABCDEFGHIJKL"));
    dir_.write("in1_int", network("abcdefghijkl"));
    dir_.write("run-complexes.tsv", kComplexes);
  }

  RunResult enrich(const std::vector<std::string>& extra) const {
    std::vector<std::string> args{"-o", "run", "-i", "in", "--go", "go.obo", "--annotations0", "ann0.tsv",
                                  "--annotations1", "ann1.tsv"};
    args.insert(args.end(), extra.begin(), extra.end());
    return pgtest::run_program(PAIRGROVE_ENRICH_EXE, args, dir_.path());
  }

  TempDir dir_;
};

// The best terms by the rules above; same_component looks beyond the tests
// kept per core (--top 1 keeps W alone of species 0's components of core 1,
// yet X passes in both species) and beyond the rows written (--max-q 0).
TEST_F(Answer, SelectedCoresBestTermsAndSameComponentWorkedOutByHand) {
  dir_.write("run-selected.tsv", kSelected);
  const std::string q = "0.00909091";
  const Rows expected{kHeader,
                      {"1", "1", "90.500000", "0.001", "0.002", "3", "ALPHA,BETA,C", "GO:0000009", "complex W", q,
                       "GO:0000021", "process P", q, "3", "SYM_a,b,c", "GO:0000010", "complex X", q, "", "", "",
                       "yes"},
                      {"2", "3", "70.125000", "0.007", "0.008", "3", "D,E,F", "GO:0000011", "complex Y", q, "", "", "",
                       "3", "d,e,f", "GO:0000012", "complex Z", q, "", "", "", "no"}};
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{}, {"--top", "1"}, {"--max-q", "0"}, {"--top", "0", "--max-q", "1"}}) {
    SCOPED_TRACE(options.empty() ? "defaults" : options[0] + " " + options[1]);
    std::vector<std::string> args = options;
    args.insert(args.end(), {"--labels0", "labels0.tsv"});
    const RunResult run = enrich(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(pgtest::tsv_rows(dir_.read("run-answer.tsv")), expected);
    EXPECT_NE(run.out.find("Wrote run-answer.tsv (2 selected cores)\n"), std::string::npos) << run.out;
  }
}

// Without a selected view: a row per family founder; the symbols are the ids
// where neither a label file nor the run's table names them.
TEST_F(Answer, FamilyFoundersWithoutASelectedView) {
  const RunResult run = enrich({});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string q = "0.0345455";
  EXPECT_EQ(pgtest::tsv_rows(dir_.read("run-answer.tsv")),
            (Rows{kHeader,
                  {"1", "1", "90.500000", "0.001", "0.002", "4", "A,B,C,G", "GO:0000009", "complex W", q, "GO:0000021",
                   "process P", q, "4", "a,b,c,g", "GO:0000010", "complex X", q, "", "", "", "yes"},
                  {"2", "3", "70.125000", "0.007", "0.008", "4", "D,E,F,I", "GO:0000011", "complex Y", q, "", "", "",
                   "4", "d,e,f,i", "GO:0000012", "complex Z", q, "", "", "", "no"}}));
  EXPECT_NE(run.out.find("Wrote run-answer.tsv (2 family founders)\n"), std::string::npos) << run.out;
}

// A species without annotations has no terms, and no shared one; a run of
// one species has no species-1 columns and no same_component.
TEST_F(Answer, SpeciesWithoutAnnotationsAndOneSpeciesRun) {
  const RunResult run = pgtest::run_program(
      PAIRGROVE_ENRICH_EXE, {"-o", "run", "-i", "in", "--go", "go.obo", "--annotations0", "ann0.tsv"}, dir_.path());
  ASSERT_EQ(run.status, 0) << run.err;
  // Species 0 alone: 5 + 5 + 3 = 13 tests, 3 + 3 + 1 of p 1/55: q = 13/55/7 =
  // 0.0337662.
  const std::string q = "0.0337662";
  EXPECT_EQ(pgtest::tsv_rows(dir_.read("run-answer.tsv")),
            (Rows{kHeader,
                  {"1", "1", "90.500000", "0.001", "0.002", "4", "A,B,C,G", "GO:0000009", "complex W", q, "GO:0000021",
                   "process P", q, "4", "a,b,c,g", "", "", "", "", "", "", "no"},
                  {"2", "3", "70.125000", "0.007", "0.008", "4", "D,E,F,I", "GO:0000011", "complex Y", q, "", "", "",
                   "4", "d,e,f,i", "", "", "", "", "", "", "no"}}));

  dir_.write("one-complexes.tsv",
             "complex\tscore\tspecies0_proteins\tfamily\tp_value\tq_value\n1\t90.5\tA,B,C\t1\t\t\n2\t80\tD,E,F\t2\t\t\n");
  const RunResult one = pgtest::run_program(
      PAIRGROVE_ENRICH_EXE, {"-o", "one", "-i", "in", "--go", "go.obo", "--annotations0", "ann0.tsv"}, dir_.path());
  ASSERT_EQ(one.status, 0) << one.err;
  // Sets of 3: W, X, the root, P, the process root; Y, the two roots: 8
  // tests, 4 of p 1/220: q = 8/220/4 = 0.00909091.
  const std::string q3 = "0.00909091";
  EXPECT_EQ(pgtest::tsv_rows(dir_.read("one-answer.tsv")),
            (Rows{std::vector<std::string>(kHeader.begin(), kHeader.begin() + 13),
                  {"1", "1", "90.5", "", "", "3", "A,B,C", "GO:0000009", "complex W", q3, "GO:0000021", "process P", q3},
                  {"2", "2", "80", "", "", "3", "D,E,F", "GO:0000011", "complex Y", q3, "", "", ""}}));
}

}  // namespace
