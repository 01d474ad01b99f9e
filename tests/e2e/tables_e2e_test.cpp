// End-to-end tests of the result tables written beside the graph and
// membership files, and of the command line's help, version and the family
// option. The complexes of the fixtures follow from their design (cliques of
// strong interactions in a sea of background pairs); every other column is
// worked out by hand from the input files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support.h"
#include "text.h"

namespace {

using pgtest::background;
using pgtest::clique;
using pgtest::numbered;
using pgtest::run_tool;
using pgtest::TempDir;
using pgtest::tsv_rows;
using Rows = std::vector<std::vector<std::string>>;

// The score printed on the "Complex <number> score: " line.
std::string printed_score(const std::string& out, int number) {
  const std::string key = "Complex " + std::to_string(number) + " score: ";
  const auto at = out.find(key);
  if (at == std::string::npos) return "?";
  return out.substr(at + key.size(), out.find('\n', at) - at - key.size());
}

std::string names(const char* prefix, std::vector<int> numbers) {
  std::vector<std::string> list;
  for (int k : numbers) list.push_back(numbered(prefix, k));
  std::sort(list.begin(), list.end());
  std::string joined;
  for (const auto& name : list) joined += (joined.empty() ? "" : ",") + name;
  return joined;
}

std::vector<int> range(int first, int last) {
  std::vector<int> v;
  for (int k = first; k <= last; ++k) v.push_back(k);
  return v;
}

// One species: two 10-cliques that share c9, the first of confidence 0.95
// (complex 1), the second of 0.9 (complex 2). Vertex order: c0..c18.
struct TwoCliques : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    dir.write("k_params", "species 1\nbeta 0.8\nblast 1e-07\nfn0 0.5\n");
    dir.write("k0_int", clique("c", 0, 10, "0.95") + clique("c", 9, 10, "0.9") + background("x", 1500));
  }
};

TEST_F(TwoCliques, ComplexesNodesAndEdgesOfAVertexInTwoComplexes) {
  auto result = run_tool({"-d", "-i", "k", "-o", "out"}, dir.path());
  ASSERT_EQ(result.status, 0);
  ASSERT_NE(result.out.find("found 2 filtered networks\n"), std::string::npos);
  const std::string s1 = printed_score(result.out, 1);
  const std::string s2 = printed_score(result.out, 2);
  const std::string first = names("c", range(0, 9));
  const std::string second = names("c", range(9, 18));
  EXPECT_EQ(second, "c10,c11,c12,c13,c14,c15,c16,c17,c18,c9");  // names sort as text

  // Size 10 is held against the built-in 74.3668; a 10-clique lists 45 pairs.
  EXPECT_EQ(tsv_rows(dir.read("out-complexes.tsv")),
            (Rows{{"complex", "score", "threshold", "vertices", "species0_protein_count", "species0_interactions",
                   "species0_proteins", "family", "p_value", "q_value", "p_empirical"},
                  {"1", s1, "74.366800", "10", "10", "45", first, "1", "", "", ""},
                  {"2", s2, "74.366800", "10", "10", "45", second, "2", "", "", ""}}));
  // Jaccard 1/19 < 0.3: two families of one complex each.
  EXPECT_EQ(tsv_rows(dir.read("out-families.tsv")),
            (Rows{{"family", "founder", "score", "complexes", "members", "species0_founder", "species0_core",
                   "species0_union"},
                  {"1", "1", s1, "1", "1", first, first, first},
                  {"2", "2", s2, "1", "2", second, second, second}}));

  // Without a label file, the label columns are there and empty.
  Rows nodes{{"name", "species0_protein", "complexes", "best_complex", "best_score", "species0_symbol",
              "species0_description"}};
  for (int v = 0; v <= 18; ++v) {
    const std::string name = numbered("c", v);
    if (v < 9) nodes.push_back({name, name, "1", "1", s1, "", ""});
    if (v == 9) nodes.push_back({name, name, "1,2", "1", s1, "", ""});
    if (v > 9) nodes.push_back({name, name, "2", "2", s2, "", ""});
  }
  EXPECT_EQ(tsv_rows(dir.read("out-nodes.tsv")), nodes);

  Rows edges{{"source", "target", "complex", "species0_relation", "species0_confidence"}};
  for (int i = 0; i <= 9; ++i) {
    for (int j = i + 1; j <= 9; ++j) edges.push_back({numbered("c", i), numbered("c", j), "1", "interaction", "0.95"});
  }
  for (int i = 9; i <= 18; ++i) {
    for (int j = i + 1; j <= 18; ++j) edges.push_back({numbered("c", i), numbered("c", j), "2", "interaction", "0.9"});
  }
  EXPECT_EQ(tsv_rows(dir.read("out-complex-edges.tsv")), edges);
}

// Both 10-cliques are dense (45 of 45 pairs) and share 1 of 19 proteins:
// both are selected, best score over threshold first, unless the bound is at
// or below 1/19.
TEST_F(TwoCliques, SelectedViewKeepsCoresOverlappingBelowTheBound) {
  auto result = run_tool({"-d", "-i", "k", "-o", "out"}, dir.path());
  auto strict = run_tool({"-d", "-i", "k", "-o", "strict", "--select-jaccard", "0.05"}, dir.path());
  ASSERT_EQ(result.status, 0);
  ASSERT_EQ(strict.status, 0);
  const std::string s1 = printed_score(result.out, 1);
  const std::string s2 = printed_score(result.out, 2);
  const std::string first = names("c", range(0, 9));
  const std::string second = names("c", range(9, 18));
  const Rows header{{"selected", "complex", "score", "threshold", "p_value", "q_value", "vertices", "density",
                     "members", "species0_protein_count", "species0_interactions", "species0_proteins", "family",
                     "p_empirical"}};
  Rows expected = header;
  expected.push_back({"1", "1", s1, "74.366800", "", "", "10", "1", first, "10", "45", first, "1", ""});
  expected.push_back({"2", "2", s2, "74.366800", "", "", "10", "1", second, "10", "45", second, "2", ""});
  EXPECT_EQ(tsv_rows(dir.read("out-selected.tsv")), expected);
  expected.pop_back();
  EXPECT_EQ(tsv_rows(dir.read("strict-selected.tsv")), expected);
}

TEST_F(TwoCliques, FamilyJaccardOptionMergesAtTheBoundary) {
  // The two complexes share 1 of 19 proteins: 0.0526 joins them at 0.05,
  // not at 0.06.
  auto merged = run_tool({"-d", "-i", "k", "-o", "m", "--family-jaccard", "0.05"}, dir.path());
  auto apart = run_tool({"-d", "-i", "k", "-o", "a", "--family-jaccard=0.06"}, dir.path());
  ASSERT_EQ(merged.status, 0);
  ASSERT_EQ(apart.status, 0);
  const std::string s1 = printed_score(merged.out, 1);
  EXPECT_EQ(tsv_rows(dir.read("m-families.tsv"))[1],
            (std::vector<std::string>{"1", "1", s1, "2", "1,2", names("c", range(0, 9)), "c9",
                                      names("c", range(0, 18))}));
  EXPECT_EQ(tsv_rows(dir.read("m-families.tsv")).size(), 2u);
  EXPECT_EQ(tsv_rows(dir.read("m-complexes.tsv"))[2][7], "1");
  EXPECT_EQ(tsv_rows(dir.read("a-families.tsv")).size(), 3u);
  // The option changes nothing else.
  EXPECT_EQ(dir.read("m-network.prop"), dir.read("a-network.prop"));
  EXPECT_EQ(dir.read("m-complex-edges.tsv"), dir.read("a-complex-edges.tsv"));
}

// Two species: cliques a0..a4 (0.95, with a0-a1 listed again as 0.5) and
// a4..a8 (0.9); b0..b4 (0.95), b4..b8 (0.9), b9 linked to b0..b3 (0.95) and
// b4 (0.5). Vertices ai|bi and a4|b9, which shares a4 with a4|b4. The ten
// vertices form one complex.
void write_two_species(const TempDir& dir) {
  std::string b_links;
  for (int i = 0; i < 4; ++i) b_links += "b9 " + numbered("b", i) + " 0.95\n";
  dir.write("t_params", "species 2\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.5\n");
  dir.write("t0_int", clique("a", 0, 5, "0.95") + "a1 a0 0.5\n" + clique("a", 4, 5, "0.9") + background("x", 600));
  dir.write("t1_int", clique("b", 0, 5, "0.95") + clique("b", 4, 5, "0.9") + b_links + "b4 b9 0.5\n" +
                          background("y", 700));
  std::string blast;
  for (int i = 0; i < 9; ++i) blast += numbered("a", i) + " " + numbered("b", i) + " 1e-50\n";
  dir.write("t_blast", blast + "a4 b9 1e-40\n");
}

TEST(TablesRun, TwoSpeciesRelationsSharedProteinAndARepeatedPair) {
  TempDir dir;
  write_two_species(dir);
  auto result = run_tool({"-d", "-i", "t", "-o", "out"}, dir.path());
  ASSERT_EQ(result.status, 0);
  ASSERT_NE(result.out.find("found 1 filtered networks\n"), std::string::npos);
  const std::string score = printed_score(result.out, 1);

  // Species 0: nine proteins, 10 + 10 distinct listed pairs (a0-a1 once);
  // species 1: ten proteins, 10 + 10 + 4 + 1 pairs.
  EXPECT_EQ(tsv_rows(dir.read("out-complexes.tsv")),
            (Rows{{"complex", "score", "threshold", "vertices", "species0_protein_count", "species0_interactions",
                   "species0_proteins", "species1_protein_count", "species1_interactions", "species1_proteins",
                   "family", "p_value", "q_value", "p_empirical"},
                  {"1", score, "74.366800", "10", "9", "20", names("a", range(0, 8)), "10", "25",
                   names("b", range(0, 9)), "1", "", "", ""}}));
  const std::string a_all = names("a", range(0, 8));
  const std::string b_all = names("b", range(0, 9));
  EXPECT_EQ(tsv_rows(dir.read("out-families.tsv"))[1],
            (std::vector<std::string>{"1", "1", score, "1", "1", a_all, a_all, a_all, b_all, b_all, b_all}));

  // Vertices in file order; a4 is the species-0 protein of two of them.
  Rows nodes{{"name", "species0_protein", "species1_protein", "complexes", "best_complex", "best_score",
              "species0_symbol", "species0_description", "species1_symbol", "species1_description"}};
  for (int i = 0; i < 9; ++i) {
    nodes.push_back({numbered("a", i) + "|" + numbered("b", i), numbered("a", i), numbered("b", i), "1", "1", score,
                     "", "", "", ""});
  }
  nodes.push_back({"a4|b9", "a4", "b9", "1", "1", score, "", "", "", ""});
  EXPECT_EQ(tsv_rows(dir.read("out-nodes.tsv")), nodes);

  // Pairs listed in some species, by the rules of the input above.
  struct Relation {
    std::string word, confidence;
  };
  auto clique_of = [](int i, int j) { return (i <= 4 && j <= 4) ? 1 : (i >= 4 && j >= 4) ? 2 : 0; };
  // Vertex k < 9 is ak|bk; vertex 9 is a4|b9.
  std::function<Relation(int, int, int)> relation = [&](int l, int u, int v) -> Relation {
    const int pu = l == 0 ? (u == 9 ? 4 : u) : u;  // protein numbers: a-index or b-index
    const int pv = l == 0 ? (v == 9 ? 4 : v) : v;
    if (pu == pv) return {"same protein", ""};
    if (l == 1 && (pu == 9 || pv == 9)) {
      const int other = pu == 9 ? pv : pu;
      if (other <= 3) return {"interaction", "0.95"};
      if (other == 4) return {"interaction", "0.5"};
      return {"shared neighbour", ""};  // through b4
    }
    const int c = clique_of(pu, pv);
    if (c == 1) return {"interaction", "0.95"};
    if (c == 2) return {"interaction", "0.9"};
    return {"none", ""};
  };
  Rows edges{{"source", "target", "complex", "species0_relation", "species0_confidence", "species1_relation",
              "species1_confidence"}};
  auto vertex = [](int k) { return k == 9 ? std::string("a4|b9") : numbered("a", k) + "|" + numbered("b", k); };
  for (int u = 0; u < 10; ++u) {
    for (int v = u + 1; v < 10; ++v) {
      const Relation r0 = relation(0, u, v);
      const Relation r1 = relation(1, u, v);
      if (r0.word != "interaction" && r1.word != "interaction") continue;
      edges.push_back({vertex(u), vertex(v), "1", r0.word, r0.confidence, r1.word, r1.confidence});
    }
  }
  ASSERT_EQ(edges.size(), 1u + 20 + 9);
  EXPECT_EQ(tsv_rows(dir.read("out-complex-edges.tsv")), edges);
  // The same pairs as the graph file lists among the members.
  EXPECT_EQ(pgtest::occurrences(dir.read("out-graph.sif"), "\n"), 29);
}

// Label files give the node table each protein's symbol and description: a
// plain file (a comment, a protein without a description, a CRLF line end, an
// id the networks lack) for species 0, a gzip one with a header for species 1.
// Nothing but the label columns changes.
TEST(Labels, NodeTableGivesEachProteinItsSymbolAndDescription) {
  TempDir dir;
  write_two_species(dir);
  dir.write("a.tsv", "# species 0\na0\tALPHA0\na1\tALPHA1\tfirst alpha, with spaces\r\na4\tALPHA4\tshared\nzz\tZZ\tnot in the network\n");
  std::string b_labels = "id\tsymbol\tdescription\n";
  for (int i = 0; i < 10; i += 3) b_labels += numbered("b", i) + "\tBETA" + std::to_string(i) + "\tbeta " + std::to_string(i) + "\n";
  dir.write("b.tsv.gz", pgtest::gzip_bytes(b_labels));  // b0, b3, b6, b9
  auto plain = run_tool({"-d", "-i", "t", "-o", "plain"}, dir.path());
  auto labelled = run_tool({"-d", "-i", "t", "-o", "out", "--labels0", "a.tsv", "--labels1", "b.tsv.gz"}, dir.path());
  ASSERT_EQ(labelled.status, 0);
  ASSERT_EQ(plain.status, 0);

  auto label = [](int i, const std::vector<std::pair<int, std::vector<std::string>>>& known) {
    for (const auto& [k, fields] : known) {
      if (k == i) return fields;
    }
    return std::vector<std::string>{"", ""};
  };
  const std::vector<std::pair<int, std::vector<std::string>>> a_labels{
      {0, {"ALPHA0", ""}}, {1, {"ALPHA1", "first alpha, with spaces"}}, {4, {"ALPHA4", "shared"}}};
  const std::vector<std::pair<int, std::vector<std::string>>> b_known{
      {0, {"BETA0", "beta 0"}}, {3, {"BETA3", "beta 3"}}, {6, {"BETA6", "beta 6"}}, {9, {"BETA9", "beta 9"}}};
  const auto plain_nodes = tsv_rows(dir.read("plain-nodes.tsv"));
  const auto nodes = tsv_rows(dir.read("out-nodes.tsv"));
  ASSERT_EQ(nodes.size(), 11u);
  EXPECT_EQ(nodes[0], plain_nodes[0]);
  for (std::size_t k = 1; k < nodes.size(); ++k) {
    SCOPED_TRACE(nodes[k][0]);
    std::vector<std::string> expected(plain_nodes[k].begin(), plain_nodes[k].end() - 4);
    const int a = std::stoi(nodes[k][1].substr(1));
    const int b = std::stoi(nodes[k][2].substr(1));
    for (const auto& fields : {label(a, a_labels), label(b, b_known)}) expected.insert(expected.end(), fields.begin(), fields.end());
    EXPECT_EQ(nodes[k], expected);
  }
  EXPECT_EQ(nodes[10], (std::vector<std::string>{"a4|b9", "a4", "b9", "1", "1", printed_score(plain.out, 1), "ALPHA4",
                                                 "shared", "BETA9", "beta 9"}));

  std::string printed = labelled.out;
  printed.replace(printed.find("t out beta"), 10, "t plain beta");
  EXPECT_EQ(printed, plain.out);
  EXPECT_EQ(labelled.err, plain.err);
  for (const char* suffix : {"-graph.sif", "-network.prop", "-families.tsv", "-complex-edges.tsv"}) {
    EXPECT_EQ(dir.read(std::string("out") + suffix), dir.read(std::string("plain") + suffix)) << suffix;
  }
}

// With label files, the complexes and selected tables end with the symbols of
// each species' proteins, in the order of its proteins column, a protein
// without a label named by its id; a run given the labels of one species
// alone has both columns. Every other cell is the unlabelled run's.
TEST(Labels, ComplexAndSelectedTablesEndWithTheSymbols) {
  TempDir dir;
  write_two_species(dir);
  dir.write("a.tsv", "a0\tALPHA0\na1\tALPHA1\tfirst alpha\na4\tALPHA4\nzz\tZZ\n");
  dir.write("b.tsv", "b0\tBETA0\nb3\tBETA3\nb6\tBETA6\nb9\tBETA9\n");
  auto plain = run_tool({"-d", "-i", "t", "-o", "plain"}, dir.path());
  ASSERT_EQ(plain.status, 0);
  // The complex holds a0..a8 and b0..b9; its core (density 0.8, as above)
  // a0..a4 and b0..b4, b9.
  const std::string a_ids = "a0,a1,a2,a3,a4,a5,a6,a7,a8";
  const std::string b_ids = "b0,b1,b2,b3,b4,b5,b6,b7,b8,b9";
  const std::string a_core_ids = "a0,a1,a2,a3,a4";
  const std::string b_core_ids = "b0,b1,b2,b3,b4,b9";
  const std::string a_symbols = "ALPHA0,ALPHA1,a2,a3,ALPHA4,a5,a6,a7,a8";
  const std::string b_symbols = "BETA0,b1,b2,BETA3,b4,b5,BETA6,b7,b8,BETA9";
  const std::string a_core_symbols = "ALPHA0,ALPHA1,a2,a3,ALPHA4";
  const std::string b_core_symbols = "BETA0,b1,b2,BETA3,b4,BETA9";
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> complex_symbols;
    std::vector<std::string> core_symbols;
  };
  const Case cases[] = {
      {{"--labels0", "a.tsv", "--labels1", "b.tsv"}, {a_symbols, b_symbols}, {a_core_symbols, b_core_symbols}},
      {{"--labels1", "b.tsv"}, {a_ids, b_symbols}, {a_core_ids, b_core_symbols}},
      {{"--labels0", "a.tsv"}, {a_symbols, b_ids}, {a_core_symbols, b_core_ids}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0]);
    std::vector<std::string> arguments{"-d", "-i", "t", "-o", "out"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    auto labelled = run_tool(arguments, dir.path());
    ASSERT_EQ(labelled.status, 0);
    for (const auto& [suffix, symbols] : {std::pair{std::string("-complexes.tsv"), c.complex_symbols},
                                          std::pair{std::string("-selected.tsv"), c.core_symbols}}) {
      SCOPED_TRACE(suffix);
      Rows expected = tsv_rows(dir.read("plain" + suffix));
      ASSERT_EQ(expected.size(), 2u);
      expected[0].insert(expected[0].end(), {"species0_symbols", "species1_symbols"});
      expected[1].insert(expected[1].end(), symbols.begin(), symbols.end());
      EXPECT_EQ(tsv_rows(dir.read("out" + suffix)), expected);
    }
    // The proteins columns the symbols follow.
    const Rows complexes = tsv_rows(dir.read("out-complexes.tsv"));
    EXPECT_EQ(complexes[1][6], a_ids);
    EXPECT_EQ(complexes[1][9], b_ids);
    const Rows selected = tsv_rows(dir.read("out-selected.tsv"));
    EXPECT_EQ(selected[1][11], a_core_ids);
    EXPECT_EQ(selected[1][14], b_core_ids);
  }
}

// A label file that cannot be read stops the run before it starts, with the
// file and line on standard error, status 255 and no output file.
TEST(Labels, UnreadableLabelFileStopsBeforeTheRun) {
  struct Case {
    std::string content;  // empty: no file
    std::string error;
  };
  const Case cases[] = {
      {"", "pairgrove: l.tsv: cannot open the file: No such file or directory\n"},
      {"a0\tA0\na1\n",
       "pairgrove: l.tsv:2: expected a protein id, a tab and its symbol (then optionally a tab and a description), "
       "found 'a1'\n"},
      {"a0 A0\n",
       "pairgrove: l.tsv:1: expected a protein id, a tab and its symbol (then optionally a tab and a description), "
       "found 'a0 A0'\n"},
      {"a0\tA0\na0\tB0\n", "pairgrove: l.tsv:2: expected each protein once, found 'a0' again\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    TempDir dir;
    write_two_species(dir);
    if (!c.content.empty()) dir.write("l.tsv", c.content);
    for (const char* option : {"--labels0", "--labels1"}) {
      auto result = run_tool({"-d", "-i", "t", "-o", "out", option, "l.tsv"}, dir.path());
      EXPECT_EQ(result.status, 255);
      EXPECT_EQ(result.out, pgtest::banner() + pgtest::debug_warnings());
      EXPECT_EQ(result.err, pgtest::debug_note() + c.error);
      EXPECT_FALSE(dir.exists("out-nodes.tsv"));
    }
  }
}

// A label file that names none of its species' proteins (the other species'
// file) and one the run does not use are noted; the run goes on.
TEST(Labels, NotesOnAFileOfTheOtherSpeciesAndOnAnUnusedOne) {
  TempDir dir;
  write_two_species(dir);
  dir.write("a.tsv", "a0\tALPHA0\n");
  dir.write("b.tsv", "b0\tBETA0\n");
  auto swapped = run_tool({"-d", "-i", "t", "-o", "out", "--labels0", "b.tsv", "--labels1", "a.tsv"}, dir.path());
  EXPECT_EQ(swapped.status, 0);
  // species 0: a0..a8 and the 1200 background proteins; species 1: b0..b9 and 1400.
  EXPECT_EQ(swapped.err,
            pgtest::debug_note() +
            "NOTE: t0_int:11: the interaction a1 a0 repeats line 1 (a0 a1); both count, so the pair weighs twice in "
            "the statistics; list every pair once (pairgrove-prepare keeps the highest confidence)\n"
            "NOTE: --labels0 b.tsv: none of the 1209 proteins of species 0 has a label there; its first column must "
            "hold the names of t0_int (is it the other species' file?)\n"
            "NOTE: --labels1 a.tsv: none of the 1410 proteins of species 1 has a label there; its first column must "
            "hold the names of t1_int (is it the other species' file?)\n");

  dir.write("s_params", "species 1\n");
  dir.write("s0_int", clique("a", 0, 6, "0.95") + background("x", 600));
  auto unused = run_tool({"-d", "-i", "s", "-o", "one", "--labels0", "a.tsv", "--labels1", "b.tsv"}, dir.path());
  EXPECT_EQ(unused.status, 0);
  EXPECT_EQ(unused.err, pgtest::debug_note() + "NOTE: --labels1 b.tsv: the run has one species; the file is not used\n");
  EXPECT_EQ(tsv_rows(dir.read("one-nodes.tsv"))[0],
            (std::vector<std::string>{"name", "species0_protein", "complexes", "best_complex", "best_score",
                                      "species0_symbol", "species0_description"}));
}

// The complex of the two-species input above, trimmed. Pooled density: 20 + 25
// listed of 36 + 45 pairs. Inside per member: ai|bi for i < 4 4 + 5, a4|b4 8 + 9,
// a5|b5 .. a8|b8 4 + 4, a4|b9 8 + 5: of the tied four, a8|b8 sorts last and
// goes (37/64 left); then a7|b7 (3 + 3; 31/49), then a6|b6 (2 + 2): 11 + 16 of
// 15 + 21 = 0.75 reaches 0.7. Above 0.75 (the default 0.8), a5|b5 (1 + 1) goes
// too: 10 + 15 of 10 + 15.
TEST(TablesRun, SelectedCoreOfTwoSpeciesTrimmedByPooledDensity) {
  TempDir dir;
  std::string b_links;
  for (int i = 0; i < 4; ++i) b_links += "b9 " + numbered("b", i) + " 0.95\n";
  dir.write("t_params", "species 2\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.5\n");
  dir.write("t0_int", clique("a", 0, 5, "0.95") + "a1 a0 0.5\n" + clique("a", 4, 5, "0.9") + background("x", 600));
  dir.write("t1_int", clique("b", 0, 5, "0.95") + clique("b", 4, 5, "0.9") + b_links + "b4 b9 0.5\n" +
                          background("y", 700));
  std::string blast;
  for (int i = 0; i < 9; ++i) blast += numbered("a", i) + " " + numbered("b", i) + " 1e-50\n";
  dir.write("t_blast", blast + "a4 b9 1e-40\n");
  auto standard = run_tool({"-d", "-i", "t", "-o", "out", "--core-density", "0.7"}, dir.path());
  auto tight = run_tool({"-d", "-i", "t", "-o", "tight"}, dir.path());
  ASSERT_EQ(standard.status, 0);
  ASSERT_EQ(tight.status, 0);
  const std::string score = printed_score(standard.out, 1);
  const Rows header{{"selected", "complex", "score", "threshold", "p_value", "q_value", "vertices", "density",
                     "members", "species0_protein_count", "species0_interactions", "species0_proteins",
                     "species1_protein_count", "species1_interactions", "species1_proteins", "family", "p_empirical"}};
  Rows expected = header;
  expected.push_back({"1", "1", score, "74.366800", "", "", "7", "0.75", "a0|b0,a1|b1,a2|b2,a3|b3,a4|b4,a4|b9,a5|b5",
                      "6", "11", names("a", range(0, 5)), "7", "16", "b0,b1,b2,b3,b4,b5,b9", "1", ""});
  EXPECT_EQ(tsv_rows(dir.read("out-selected.tsv")), expected);
  expected = header;
  expected.push_back({"1", "1", score, "74.366800", "", "", "6", "1", "a0|b0,a1|b1,a2|b2,a3|b3,a4|b4,a4|b9", "5",
                      "10", names("a", range(0, 4)), "6", "15", "b0,b1,b2,b3,b4,b9", "1", ""});
  EXPECT_EQ(tsv_rows(dir.read("tight-selected.tsv")), expected);
  // The options change the selected view alone.
  EXPECT_EQ(dir.read("out-complexes.tsv"), dir.read("tight-complexes.tsv"));
  EXPECT_EQ(dir.read("out-network.prop"), dir.read("tight-network.prop"));
}

TEST(TablesRun, NoComplexGivesHeaderOnlyTables) {
  TempDir dir;
  dir.write("c_params", "species 1\n");
  dir.write("c0_int", "p0 p1 0.9\np1 p2 0.9\np2 p3 0.9\n");
  ASSERT_EQ(run_tool({"-d", "-i", "c", "-o", "out"}, dir.path()).status, 0);
  EXPECT_EQ(dir.read("out-complexes.tsv"),
            "complex\tscore\tthreshold\tvertices\tspecies0_protein_count\tspecies0_interactions\tspecies0_proteins"
            "\tfamily\tp_value\tq_value\tp_empirical\n");
  EXPECT_EQ(dir.read("out-selected.tsv"),
            "selected\tcomplex\tscore\tthreshold\tp_value\tq_value\tvertices\tdensity\tmembers"
            "\tspecies0_protein_count\tspecies0_interactions\tspecies0_proteins\tfamily\tp_empirical\n");
  EXPECT_EQ(dir.read("out-families.tsv"),
            "family\tfounder\tscore\tcomplexes\tmembers\tspecies0_founder\tspecies0_core\tspecies0_union\n");
  EXPECT_EQ(dir.read("out-nodes.tsv"),
            "name\tspecies0_protein\tcomplexes\tbest_complex\tbest_score\tspecies0_symbol\tspecies0_description\n");
  EXPECT_EQ(dir.read("out-complex-edges.tsv"), "source\ttarget\tcomplex\tspecies0_relation\tspecies0_confidence\n");
}

TEST(TablesRun, TableThatCannotBeWrittenStopsWith253) {
  for (const char* table :
       {"out-complexes.tsv", "out-families.tsv", "out-nodes.tsv", "out-complex-edges.tsv", "out-selected.tsv"}) {
    TempDir dir;
    dir.write("c_params", "species 1\n");
    dir.write("c0_int", "p0 p1 0.9\np1 p2 0.9\n");
    std::filesystem::create_directory(dir.file(table));
    auto result = run_tool({"-d", "-i", "c", "-o", "out"}, dir.path());
    const std::string tail = std::string("\n--\nERROR: Can't open file: ") + table + "\n";
    ASSERT_GE(result.out.size(), tail.size()) << table;
    EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail) << table;
    EXPECT_EQ(result.status, 253) << table;
  }
  if (!std::ifstream("/dev/full").good()) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  dir.write("c_params", "species 1\n");
  dir.write("c0_int", "p0 p1 0.9\np1 p2 0.9\n");
  std::filesystem::create_symlink("/dev/full", dir.file("out-nodes.tsv"));
  auto result = run_tool({"-d", "-i", "c", "-o", "out"}, dir.path());
  EXPECT_NE(result.out.find("\n--\nERROR: Can't write file: out-nodes.tsv\n"), std::string::npos);
  EXPECT_EQ(result.status, 253);
}

TEST_F(TwoCliques, NoGraphOptionSkipsOnlyTheGraphFile) {
  auto with = run_tool({"-d", "-i", "k", "-o", "w"}, dir.path());
  auto without = run_tool({"-d", "-i", "k", "-o", "n", "--no-graph"}, dir.path());
  ASSERT_EQ(without.status, 0);
  std::string printed = without.out;
  printed.replace(printed.find("k n beta"), 8, "k w beta");
  EXPECT_EQ(printed, with.out);
  EXPECT_FALSE(dir.exists("n-graph.sif"));
  for (const char* suffix :
       {"-network.prop", "-complexes.tsv", "-families.tsv", "-nodes.tsv", "-complex-edges.tsv", "-selected.tsv"}) {
    EXPECT_EQ(dir.read(std::string("n") + suffix), dir.read(std::string("w") + suffix)) << suffix;
  }
  EXPECT_EQ(without.err, pgtest::debug_note());
  // A graph file of an earlier run is left as it is, and said so.
  dir.write("n-graph.sif", "old\n");
  auto again = run_tool({"-d", "-i", "k", "-o", "n", "--no-graph"}, dir.path());
  EXPECT_EQ(again.err,
            pgtest::debug_note() + "NOTE: --no-graph: n-graph.sif is from an earlier run and stays as it was\n");
  EXPECT_EQ(dir.read("n-graph.sif"), "old\n");
}

TEST(CommandLine, HelpAndVersionPrintAndExitWithoutRunning) {
  TempDir dir;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"-i", "x", "--help", "-d"}, {"--he"}}) {
    auto result = run_tool(args, dir.path());
    EXPECT_EQ(result.status, 0) << args[0];
    EXPECT_EQ(result.out.rfind("Usage: pairgrove -i PREFIX -o PREFIX [options]\n", 0), 0u) << args[0];
    for (const char* part : {"--family-jaccard", "--core-density", "--select-jaccard", "-complex-edges.tsv",
                             "-selected.tsv", "Exit status", "man pairgrove"}) {
      EXPECT_NE(result.out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(result.out.find("STATUS"), std::string::npos);
  }
  auto version = run_tool({"--version"}, dir.path());
  EXPECT_EQ(version.out, "Pairgrove v1.15\n");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CommandLine, ThreadsMustBeAWholeNumberFrom1To256) {
  TempDir dir;
  for (const char* value : {"0", "-1", "257", "2x", "two", ""}) {
    auto result = run_tool({"-i", "x", "-t", value}, dir.path());
    EXPECT_EQ(result.status, 255) << value;
    EXPECT_EQ(result.out, pgtest::banner()) << value;
    EXPECT_EQ(result.err, std::string("pairgrove: --threads takes a whole number from 1 to 256, not '") + value + "'\n");
  }
}

TEST(CommandLine, RatioOptionsOutsideZeroToOneStop) {
  TempDir dir;
  for (const std::string option : {"--family-jaccard", "--core-density", "--select-jaccard"}) {
    for (const char* value : {"1.5", "-0.1", "abc", "0.3x", "nan", ""}) {
      auto result = run_tool({"-i", "x", option, value}, dir.path());
      EXPECT_EQ(result.status, 255) << option << value;
      EXPECT_EQ(result.out, pgtest::banner()) << option << value;
      EXPECT_EQ(result.err, "pairgrove: " + option + " takes a number from 0 to 1, not '" + value + "'\n");
    }
  }
}

}  // namespace
