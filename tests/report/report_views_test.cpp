// pairgrove-report's views beside the complexes (report_fixtures.h): names a
// person reads (species names, protein labels), the selected view, the Gene
// Ontology enrichment, the Cytoscape network and the plot of a large run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "report_fixtures.h"
#include "support.h"
#include "text.h"

namespace {

using namespace report_fixtures;

class ReportViews : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("run-complexes.tsv", kComplexes);
    dir_.write("run-nodes.tsv", kNodes);
    dir_.write("run-complex-edges.tsv", kEdges);
  }
  std::string run_page(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"-o", "run"};
    args.insert(args.end(), extra.begin(), extra.end());
    const pgtest::RunResult r = run_report(args, dir_.path());
    EXPECT_EQ(r.status, 0) << r.err;
    return dir_.read("run-report.html");
  }
  pgtest::TempDir dir_;
};

// The error of a run that must fail, after "pairgrove-report: error: ".
std::string failure(const pgtest::TempDir& dir, const std::vector<std::string>& extra, int status = 1) {
  std::vector<std::string> args = {"-o", "run"};
  args.insert(args.end(), extra.begin(), extra.end());
  const pgtest::RunResult r = run_report(args, dir.path());
  EXPECT_EQ(r.status, status) << r.out;
  EXPECT_FALSE(dir.exists("run-report.html"));
  const std::string prefix = "pairgrove-report: error: ";
  return r.err.rfind(prefix, 0) == 0 ? r.err.substr(prefix.size()) : r.err;
}

// D and G share the symbol GAMMA: in complex 3, which holds both, each shows
// its id too.
const char* const kLabels0 = "A\tALPHA\tthe first protein\nB\tBETA\nD\tGAMMA\tone\nG\tGAMMA\tanother\nZZ\tUNUSED\n";
const char* const kLabels1 = "W\tOMEGA\tlast letter\n";

TEST_F(ReportViews, SpeciesNamesAndLabelsWhereverProteinsAreRead) {
  dir_.write("labels0.tsv", kLabels0);
  dir_.write("labels1.tsv", kLabels1);
  const std::string page = run_page({"--species-names", "yeast,human", "--labels0", "labels0.tsv", "--labels1",
                                     "labels1.tsv", "--per-family", "0"});
  // Box labels: the symbol, or the id without one; a symbol two proteins of
  // the drawing share gets the id.
  const std::string one = figure(page, 1);
  for (const auto& [text, times] : std::vector<std::pair<std::string, int>>{{"class=\"s0\">ALPHA</text>", 1},
                                                                           {"class=\"s0\">BETA</text>", 1},
                                                                           {"class=\"s0\">C</text>", 2},
                                                                           {"class=\"s1\">OMEGA</text>", 1},
                                                                           {"class=\"s1\">X</text>", 1}}) {
    EXPECT_EQ(pgtest::occurrences(one, text), times) << text;
  }
  EXPECT_EQ(pgtest::occurrences(figure(page, 2), "class=\"s0\">GAMMA</text>"), 1);
  EXPECT_EQ(pgtest::occurrences(figure(page, 3), "class=\"s0\">GAMMA (D)</text>"), 1);
  EXPECT_EQ(pgtest::occurrences(figure(page, 3), "class=\"s0\">GAMMA (G)</text>"), 1);
  // Hover text: symbol, id and description per species; the edges by symbol.
  EXPECT_NE(one.find("<title>yeast: ALPHA (A), the first protein\nhuman: OMEGA (W), last letter\nvertex A|W, in "
                     "complexes 1, 2, 3</title>"),
            std::string::npos);
  EXPECT_NE(one.find("<title>yeast: ALPHA \u2013 BETA interaction (confidence 0.9)\nhuman: OMEGA \u2013 X interaction "
                     "(confidence 0.8)</title>"),
            std::string::npos);
  // Member lists: symbols, with the id and description on hover.
  EXPECT_NE(one.find("<span class=\"sp0\">yeast</span> (3 proteins, 3 interactions): <span title=\"ALPHA (A), the first "
                     "protein\">ALPHA</span>, <span title=\"BETA (B)\">BETA</span>, C</p>"),
            std::string::npos);
  // The species' names in the header, the summary and the legend.
  EXPECT_NE(page.find("in two species, <span class=\"sp0\">yeast</span> and <span class=\"sp1\">human</span>"),
            std::string::npos);
  EXPECT_NE(page.find("<b>8</b><span><span class=\"sp1\">human</span> proteins in complexes"), std::string::npos);
  EXPECT_NE(page.find(">interaction in yeast, shared neighbour in human</text>"), std::string::npos);
  EXPECT_EQ(page.find("species 0"), std::string::npos);
  // The tables' data: names, and the labels of the proteins that have one.
  const Json data = page_data(page);
  EXPECT_EQ(data["species"], Json::array({"yeast", "human"}));
  const Json& proteins0 = data["proteins"][0];
  EXPECT_EQ(proteins0[0], Json::array({"A", "ALPHA", "the first protein"}));
  EXPECT_EQ(proteins0[1], Json::array({"B", "BETA", ""}));
  EXPECT_EQ(proteins0[2], Json::array({"C"}));
  EXPECT_EQ(proteins0.size(), 8u);  // A..H: UNUSED is no protein of the run
  EXPECT_EQ(data["proteins"][1][4], Json::array({"W", "OMEGA", "last letter"}));  // S T U V W
}

TEST_F(ReportViews, LabelColumnsOfTheNodeTableWhenNoFileIsGiven) {
  std::string nodes = replace(kNodes, "best_score\n", "best_score\tspecies0_symbol\tspecies0_description\tspecies1_symbol\t"
                                                      "species1_description\n");
  for (const char* row : {"A|W\tA\tW\t1,2,3\t1\t50.500000", "B|X\tB\tX\t1,2\t1\t50.500000", "C|Y\tC\tY\t1\t1\t50.500000",
                          "C|Z\tC\tZ\t1\t1\t50.500000", "D|V\tD\tV\t2,3\t2\t40.250000", "E|U\tE\tU\t2\t2\t40.250000",
                          "F|U\tF\tU\t2\t2\t40.250000", "G|T\tG\tT\t3\t3\t31.125000", "H|S\tH\tS\t3\t3\t31.125000"}) {
    const bool a = std::string(row).rfind("A|W", 0) == 0;
    nodes = replace(nodes, std::string(row) + "\n", std::string(row) + (a ? "\tAFROMNODES\tfrom the node table\t\t\n" : "\t\t\t\t\n"));
  }
  dir_.write("run-nodes.tsv", nodes);
  EXPECT_EQ(pgtest::occurrences(figure(run_page({}), 1), "class=\"s0\">AFROMNODES</text>"), 1);
  // A label file comes first.
  dir_.write("labels0.tsv", kLabels0);
  const std::string page = run_page({"--labels0", "labels0.tsv"});
  EXPECT_EQ(pgtest::occurrences(figure(page, 1), "class=\"s0\">ALPHA</text>"), 1);
  EXPECT_EQ(page.find("AFROMNODES"), std::string::npos);
}

TEST_F(ReportViews, BadNamesAndLabelsAreRefused) {
  dir_.write("short.tsv", "A\tALPHA\nB\n");
  dir_.write("other.tsv", "P1\tONE\nP2\tTWO\n");
  EXPECT_EQ(failure(dir_, {"--species-names", "yeast"}), "--species-names: expected 2 names as the run has species, found 1\n");
  EXPECT_EQ(failure(dir_, {"--species-names", "yeast,,human"}, 2),
            "--species-names: expected NAME0[,NAME1], found 'yeast,,human'\nRun with --help for more information.\n");
  EXPECT_EQ(failure(dir_, {"--labels0", "short.tsv"}),
            "short.tsv:2: expected a protein id, a tab and its symbol (then optionally a tab and a description), found 'B'\n");
  EXPECT_EQ(failure(dir_, {"--labels1", "other.tsv"}),
            "other.tsv: expected labels of species 1's proteins (such as 'W'), found none among its 2 labels\n");
  EXPECT_EQ(failure(dir_, {"--labels0", "missing.tsv"}).rfind("missing.tsv: ", 0), 0u);
  pgtest::TempDir one;
  one.write("run-complexes.tsv", kComplexes1);
  one.write("run-nodes.tsv", kNodes1);
  one.write("run-complex-edges.tsv", kEdges1);
  one.write("labels.tsv", "P\tPEE\n");
  EXPECT_EQ(failure(one, {"--labels1", "labels.tsv"}),
            "labels.tsv: expected no labels of species 1 for a run of one species, found --labels1\n");
}

// Two cores: the first from complex 2 (D|V E|U F|U: D|V-E|U in both species,
// E|U-F|U the same protein U), the second from complex 1 (A|W B|X C|Y:
// A|W-B|X both, A|W-C|Y shared neighbour in species 1, B|X-C|Y species 1 only).
const char* const kSelected =
    "selected\tcomplex\tscore\tthreshold\tp_value\tq_value\tvertices\tdensity\tmembers\tspecies0_protein_count\t"
    "species0_interactions\tspecies0_proteins\tspecies1_protein_count\tspecies1_interactions\tspecies1_proteins\tfamily\n"
    "1\t2\t40.250000\t35.000000\t0.001\t0.003\t3\t0.666667\tD|V,E|U,F|U\t3\t2\tD,E,F\t2\t1\tU,V\t2\n"
    "2\t1\t50.500000\t30.000000\t0.002\t0.003\t3\t1\tA|W,B|X,C|Y\t3\t2\tA,B,C\t3\t2\tW,X,Y\t1\n";

TEST_F(ReportViews, SelectedViewLeadsThePage) {
  dir_.write("run-selected.tsv", kSelected);
  const std::string page = run_page({});
  const std::size_t selected = page.find("<section id=\"selected\">");
  ASSERT_NE(selected, std::string::npos);
  EXPECT_LT(page.find("<section id=\"summary\">"), selected);
  EXPECT_LT(selected, page.find("<section id=\"drawings\">"));
  EXPECT_NE(page.find("3 complexes, 2 selected."), std::string::npos);
  EXPECT_NE(page.find("<b>2</b><span>selected cores"), std::string::npos);
  // The cores drawn in rank order, each with its vertices and the edges of
  // its complex among them.
  const std::string first = figure_by_id(page, "selected-1");
  const std::string second = figure_by_id(page, "selected-2");
  EXPECT_LT(page.find("id=\"selected-1\""), page.find("id=\"selected-2\""));
  EXPECT_EQ(drawn_vertices(first), (std::vector<std::string>{"D|V", "E|U", "F|U"}));
  EXPECT_EQ(drawn_vertices(second), (std::vector<std::string>{"A|W", "B|X", "C|Y"}));
  EXPECT_EQ(pgtest::occurrences(first, "class=\"edge rel_"), 2);
  EXPECT_EQ(pgtest::occurrences(first, "class=\"edge rel_conserved\""), 1);
  EXPECT_EQ(pgtest::occurrences(first, "class=\"edge rel_same0\""), 1);
  EXPECT_EQ(pgtest::occurrences(second, "class=\"edge rel_"), 3);
  EXPECT_EQ(pgtest::occurrences(second, "class=\"edge rel_neighbour0\""), 1);
  EXPECT_NE(first.find("<b>Selected 1</b> &middot; the core of <a href=\"#row-2\">complex 2</a> &middot; score 40.25 "
                       "(threshold 35.00) &middot; p 0.001 &middot; q 0.003 &middot; 3 of 5 vertices &middot; density "
                       "0.67 &middot; family 2"),
            std::string::npos);
  EXPECT_NE(first.find("(2 proteins, 1 interactions): U, V</p>"), std::string::npos);
  // The table's data of the cores.
  const Json data = page_data(page);
  ASSERT_EQ(data["selected"].size(), 2u);
  const Json& core = data["selected"][0];
  EXPECT_EQ(core[0], 1);
  EXPECT_EQ(core[1], 2);
  EXPECT_DOUBLE_EQ(core[4].get<double>(), 0.001);
  EXPECT_DOUBLE_EQ(core[7].get<double>(), 0.67);
  EXPECT_EQ(core[8], 2);
  EXPECT_EQ(decoded_members(data, 0, core[10]), (std::vector<std::string>{"D", "E", "F"}));
  EXPECT_EQ(decoded_members(data, 1, core[12]), (std::vector<std::string>{"U", "V"}));
  EXPECT_EQ(data["drawn"]["selected"], Json::array({1, 2}));
  // --top 1: the best core drawn; --complex: that complex alone.
  const std::string top = run_page({"--top", "1"});
  EXPECT_FALSE(figure_by_id(top, "selected-1").empty());
  EXPECT_TRUE(figure_by_id(top, "selected-2").empty());
  EXPECT_NE(top.find("The best 1 drawn"), std::string::npos);
  const std::string alone = run_page({"--complex", "3"});
  EXPECT_EQ(pgtest::occurrences(alone, "<figure class=\"complex\""), 1);
  EXPECT_FALSE(figure(alone, 3).empty());
  EXPECT_EQ(page_data(alone)["selected"].size(), 2u);
}

TEST_F(ReportViews, MalformedSelectedTablesAreRefused) {
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"1\t2\t40.25", "1\t9\t40.25",
       "run-selected.tsv:2: expected the number of a reported complex in column 'complex', found 9\n"},
      {"D|V,E|U,F|U", "D|V,E|U,G|T",
       "run-selected.tsv:2: expected vertices of complex 2 in column 'members', found 'G|T', which the node table does "
       "not list in it\n"},
      {"D|V,E|U,F|U", "D|V,E|U,Q|Q", "run-selected.tsv:2: expected vertices of the node table in column 'members', found 'Q|Q'\n"},
      {"\t3\t0.666667\tD|V,E|U,F|U", "\t4\t0.666667\tD|V,E|U,F|U",
       "run-selected.tsv:2: expected 4 vertices in column 'members' as column 'vertices' says, found 3\n"},
      {"\t3\t2\tD,E,F", "\t3\t2\tD,E,G",
       "run-selected.tsv:2: expected the proteins of the members in column 'species0_proteins', found 'D,E,G'\n"},
      {"\t0.001\t0.003\t3", "\tnan\t0.003\t3",
       "run-selected.tsv:2: expected a finite number in column 'p_value', found 'nan'\n"},
      {"\t0.666667\t", "\t1.5\t", "run-selected.tsv:2: expected a density (0 to 1) in column 'density', found '1.5'\n"},
      {"\n2\t1\t50.5", "\n1\t1\t50.5",
       "run-selected.tsv:3: expected each rank once in column 'selected', found 1 again (first on line 2)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    dir_.write("run-selected.tsv", replace(kSelected, c.from, c.to));
    EXPECT_EQ(failure(dir_, {}), c.message);
  }
}

// Complex 1 has four terms (best q first: 0.002, 0.01, 0.04, 0.05) and the
// first core one; complex 2 none. The summary lists a process row first.
const char* const kEnrichment =
    "view\tcomplex\tspecies\tnamespace\tterm\tname\tk\tn\tK\tN\tp\tq\tmembers\tsymbols\n"
    "complex\t1\t0\tbiological_process\tGO:0000001\tprocess one\t2\t3\t5\t20\t0.01\t0.04\tA,B\t\n"
    "complex\t1\t1\tcellular_component\tGO:0000002\tthe component\t3\t4\t6\t18\t0.0001\t0.002\tW,X,Y\t\n"
    "complex\t1\t0\tmolecular_function\tGO:0000003\ta function\t2\t3\t4\t20\t0.001\t0.01\tA,C\t\n"
    "complex\t1\t0\tbiological_process\tGO:0000004\tfourth\t2\t3\t8\t20\t0.02\t0.05\tA,B\t\n"
    "selected\t2\t0\tcellular_component\tGO:0000005\tcore component\t2\t3\t4\t20\t0.001\t0.009\tD,E\t\n";
const char* const kEnrichmentSummary =
    "view\tspecies\tnamespace\tsets\tenriched_sets\tenriched_share\trandom_sets\trandom_enriched_sets\t"
    "random_enriched_share\ttests\n"
    "complex\t0\tbiological_process\t3\t1\t0.333333\t300\t12\t0.04\t40\n"
    "complex\t0\tcellular_component\t3\t2\t0.666667\t300\t3\t0.01\t40\n"
    "selected\t1\tcellular_component\t2\t1\t0.5\t200\t2\t0.01\t40\n";

TEST_F(ReportViews, EnrichedTermsOfEachDrawingAndTheSummary) {
  dir_.write("run-selected.tsv", kSelected);
  dir_.write("run-enrichment.tsv", kEnrichment);
  dir_.write("run-enrichment-summary.tsv", kEnrichmentSummary);
  const std::string page = run_page({"--species-names", "yeast,human"});
  const std::string one = figure(page, 1);
  const std::size_t component = one.find("<b>the component</b> (component, human, q 0.002)");
  const std::size_t function = one.find("<b>a function</b> (function, yeast, q 0.01)");
  const std::size_t process = one.find("<b>process one</b> (process, yeast, q 0.04)");
  ASSERT_NE(component, std::string::npos);
  EXPECT_LT(component, function);
  EXPECT_LT(function, process);
  EXPECT_EQ(one.find("fourth"), std::string::npos);
  EXPECT_NE(one.find("; 1 more</p>"), std::string::npos);
  EXPECT_NE(one.find("title=\"GO:0000002: 3 of 4 annotated members (6 of 18 in the network), p 0.0001\""),
            std::string::npos);
  EXPECT_NE(figure_by_id(page, "selected-1").find("<b>core component</b> (component, yeast, q 0.009)"), std::string::npos);
  EXPECT_EQ(figure_by_id(page, "selected-2").find("core component"), std::string::npos);
  EXPECT_NE(figure(page, 2).find("GO: no enriched term"), std::string::npos);
  // The summary: cellular component first.
  const std::string summary = between(page, "<h3>Gene Ontology enrichment</h3>", "</table>");
  const std::size_t cc = summary.find("<td>complexes</td><td><span class=\"sp0\">yeast</span></td><td>component</td>"
                                      "<td class=\"n\">2 of 3 (66.7%)</td><td class=\"n\">3 of 300 (1.0%)</td>"
                                      "<td class=\"n\">40</td>");
  const std::size_t bp = summary.find("<td>process</td><td class=\"n\">1 of 3 (33.3%)</td>");
  ASSERT_NE(cc, std::string::npos) << summary;
  ASSERT_NE(bp, std::string::npos) << summary;
  EXPECT_LT(cc, bp);
  EXPECT_NE(summary.find("<td>selected cores</td><td><span class=\"sp1\">human</span></td>"), std::string::npos);
  // The tables' data: the best term of each complex and core.
  const Json data = page_data(page);
  const Json& terms = data["terms"];
  const Json& best = terms[data["complexes"][0].back().get<std::size_t>()];
  EXPECT_EQ(best[0], "the component");
  EXPECT_EQ(best[1], "component");
  EXPECT_EQ(best[2], 1);
  EXPECT_EQ(data["complexes"][1].back(), -1);
  EXPECT_EQ(terms[data["selected"][0].back().get<std::size_t>()][0], "core component");
}

TEST_F(ReportViews, MalformedEnrichmentIsRefused) {
  const struct {
    const char* file;
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"run-enrichment.tsv", "cellular_component\tGO:0000002", "cellular\tGO:0000002",
       "run-enrichment.tsv:3: expected 'cellular_component', 'biological_process' or 'molecular_function' in column "
       "'namespace', found 'cellular'\n"},
      {"run-enrichment.tsv", "\t0.0001\t0.002\t", "\t0.0001\tnan\t",
       "run-enrichment.tsv:3: expected a finite number in column 'q', found 'nan'\n"},
      {"run-enrichment.tsv", "\t0.0001\t0.002\t", "\t1.5\t0.002\t",
       "run-enrichment.tsv:3: expected a share (0 to 1) in column 'p', found '1.5'\n"},
      {"run-enrichment.tsv", "\t3\t4\t6\t18\t", "\t5\t4\t6\t18\t",
       "run-enrichment.tsv:3: expected k <= n, k <= K, n <= N and K <= N, found k=5 n=4 K=6 N=18\n"},
      {"run-enrichment.tsv", "complex\t1\t1\tcell", "complex\t7\t1\tcell",
       "run-enrichment.tsv:3: expected the number of a reported complex in column 'complex', found 7\n"},
      {"run-enrichment.tsv", "selected\t2", "cores\t2",
       "run-enrichment.tsv:6: expected 'complex' or 'selected' in column 'view', found 'cores'\n"},
      {"run-enrichment-summary.tsv", "\t3\t2\t0.666667\t", "\t3\t4\t0.666667\t",
       "run-enrichment-summary.tsv:3: expected no more enriched sets than sets, found 4 of 3 and 3 of 300 random ones\n"},
      {"run-enrichment-summary.tsv", "\t0.01\t40\n", "\tinf\t40\n",
       "run-enrichment-summary.tsv:3: expected a finite number in column 'random_enriched_share', found 'inf'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    const bool terms = std::string(c.file) == "run-enrichment.tsv";
    dir_.write("run-enrichment.tsv", terms ? replace(kEnrichment, c.from, c.to) : kEnrichment);
    dir_.write("run-enrichment-summary.tsv", terms ? kEnrichmentSummary : replace(kEnrichmentSummary, c.from, c.to));
    EXPECT_EQ(failure(dir_, {}), c.message);
  }
  // Species 1 in a one-species run.
  pgtest::TempDir one;
  one.write("run-complexes.tsv", kComplexes1);
  one.write("run-nodes.tsv", kNodes1);
  one.write("run-complex-edges.tsv", kEdges1);
  one.write("run-enrichment.tsv", "view\tcomplex\tspecies\tnamespace\tterm\tname\tk\tn\tK\tN\tp\tq\tmembers\tsymbols\n"
                                  "complex\t1\t1\tcellular_component\tGO:1\tx\t2\t2\t2\t9\t0.1\t0.1\tP,Q\t\n");
  EXPECT_EQ(failure(one, {}), "run-enrichment.tsv:2: expected a species of the run (0) in column 'species', found 1\n");
}

// The box of each vertex in a drawing of the page: its centre.
std::map<std::string, std::pair<double, double>> box_centres(const std::string& figure_html) {
  std::map<std::string, std::pair<double, double>> centres;
  const std::string key = "class=\"node vertex\" data-v=\"";
  for (std::size_t at = figure_html.find(key); at != std::string::npos; at = figure_html.find(key, at + 1)) {
    const std::size_t start = at + key.size();
    const std::string name = figure_html.substr(start, figure_html.find('"', start) - start);
    const std::string rect = between(figure_html.substr(at), "<rect ", "/>");
    double x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(std::sscanf(rect.c_str(), "<rect x=\"%lf\" y=\"%lf\" width=\"%lf\" height=\"%lf\"", &x, &y, &w, &h), 4) << rect;
    centres[name] = {x + w / 2, y + h / 2};
  }
  return centres;
}

TEST_F(ReportViews, CytoscapeNetworkOfTheComplexesLaidOutAsDrawn) {
  const pgtest::RunResult r = run_report({"-o", "run", "--cytoscape", "--per-family", "0"}, dir_.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Wrote run-report.html: 3 complexes, 3 drawn\nWrote run.cyjs: 3 drawings, 13 nodes, 12 edges\n");
  const Json network = Json::parse(dir_.read("run.cyjs"));
  EXPECT_EQ(network["format_version"], "1.0");
  EXPECT_EQ(network["data"]["name"], "run: 3 complexes");
  const Json& nodes = network["elements"]["nodes"];
  const Json& edges = network["elements"]["edges"];
  ASSERT_EQ(nodes.size(), 13u);  // 4 + 5 + 4: a vertex in two complexes has a node in each
  ASSERT_EQ(edges.size(), 12u);  // every row of the complex edge table
  std::map<std::string, Json> by_id;
  for (const Json& n : nodes) by_id[n["data"]["id"].get<std::string>()] = n;
  ASSERT_EQ(by_id.count("complex-2/A|W"), 1u);
  const Json& a = by_id["complex-2/A|W"]["data"];
  EXPECT_EQ(a["name"], "A / W");
  EXPECT_EQ(a["vertex"], "A|W");
  EXPECT_EQ(a["species0_protein"], "A");
  EXPECT_EQ(a["species1_protein"], "W");
  EXPECT_EQ(a["species0_symbol"], "");
  EXPECT_EQ(a["complex"], 2);
  EXPECT_EQ(a["family"], 2);
  EXPECT_EQ(a["complexes"], Json::array({1, 2, 3}));
  EXPECT_EQ(a["best_complex"], 1);
  EXPECT_DOUBLE_EQ(a["best_score"].get<double>(), 50.5);
  EXPECT_FALSE(a.contains("selected"));
  // Edges: their ends in the same complex, the relations and confidences.
  std::map<std::string, int> kinds;
  for (const Json& e : edges) {
    const Json& d = e["data"];
    ++kinds[d["interaction"].get<std::string>()];
    ASSERT_EQ(by_id.count(d["source"].get<std::string>()), 1u);
    ASSERT_EQ(by_id.count(d["target"].get<std::string>()), 1u);
    EXPECT_EQ(by_id[d["source"].get<std::string>()]["data"]["complex"], d["complex"]);
    for (int l = 0; l < 2; ++l) {
      const std::string relation = "species" + std::to_string(l) + "_relation";
      const std::string confidence = "species" + std::to_string(l) + "_confidence";
      EXPECT_EQ(d.contains(confidence), d[relation] == "interaction") << d.dump();
    }
  }
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"conserved", 4}, {"neighbour0", 2}, {"neighbour1", 1}, {"only0", 2},
                                               {"only1", 1}, {"same0", 1}, {"same1", 1}}));
  const Json& b_c = edges[4]["data"];  // B|X - C|Z of complex 1: species 0 only
  EXPECT_EQ(b_c["id"], "complex-1/e4");
  EXPECT_EQ(b_c["source"], "complex-1/B|X");
  EXPECT_EQ(b_c["target"], "complex-1/C|Z");
  EXPECT_DOUBLE_EQ(b_c["species0_confidence"].get<double>(), 0.5);
  EXPECT_EQ(b_c["species1_relation"], "none");
  // Positions: each complex as its drawing on the page (the same layout,
  // moved), the complexes side by side without overlap.
  const std::string page = dir_.read("run-report.html");
  std::vector<std::pair<double, double>> spans;  // x extent of each complex
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const auto centres = box_centres(figure(page, n));
    ASSERT_FALSE(centres.empty());
    const std::string part = "complex-" + std::to_string(n) + "/";
    const auto& [first_name, first] = *centres.begin();
    const Json& origin = by_id[part + first_name]["position"];
    double low = 1e300, high = -1e300;
    for (const auto& [name, centre] : centres) {
      const Json& p = by_id[part + name]["position"];
      EXPECT_NEAR(p["x"].get<double>() - origin["x"].get<double>(), centre.first - first.first, 0.2) << name;
      EXPECT_NEAR(p["y"].get<double>() - origin["y"].get<double>(), centre.second - first.second, 0.2) << name;
      low = std::min(low, p["x"].get<double>());
      high = std::max(high, p["x"].get<double>());
    }
    spans.emplace_back(low, high);
  }
  EXPECT_LT(spans[0].second, spans[1].first);
  EXPECT_LT(spans[1].second, spans[2].first);
}

TEST_F(ReportViews, CytoscapeNetworkOfTheSelectedCoresTopOrOneComplex) {
  dir_.write("run-selected.tsv", kSelected);
  const struct {
    std::vector<std::string> args;
    const char* line;
    std::set<std::string> nodes;
  } cases[] = {
      {{}, "Wrote run.cyjs: 2 drawings, 6 nodes, 5 edges\n",
       {"selected-1/D|V", "selected-1/E|U", "selected-1/F|U", "selected-2/A|W", "selected-2/B|X", "selected-2/C|Y"}},
      {{"--top", "1"}, "Wrote run.cyjs: 1 drawing, 3 nodes, 2 edges\n",
       {"selected-1/D|V", "selected-1/E|U", "selected-1/F|U"}},
      {{"--complex", "2"}, "Wrote run.cyjs: 1 drawing, 5 nodes, 5 edges\n",
       {"complex-2/A|W", "complex-2/B|X", "complex-2/D|V", "complex-2/E|U", "complex-2/F|U"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> args = {"-o", "run", "--cytoscape"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const pgtest::RunResult r = run_report(args, dir_.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    const Json network = Json::parse(dir_.read("run.cyjs"));
    std::set<std::string> ids;
    for (const Json& n : network["elements"]["nodes"]) ids.insert(n["data"]["id"].get<std::string>());
    EXPECT_EQ(ids, c.nodes);
  }
  const Json network = Json::parse(dir_.read("run.cyjs"));
  EXPECT_FALSE(network["elements"]["nodes"][0]["data"].contains("selected"));  // --complex: a complex, no core
  run_report({"-o", "run", "--cytoscape"}, dir_.path());
  const Json cores = Json::parse(dir_.read("run.cyjs"));
  const Json& d = cores["elements"]["nodes"][0]["data"];
  EXPECT_EQ(d["selected"], 1);
  EXPECT_EQ(d["complex"], 2);
  EXPECT_EQ(d["family"], 2);
}

// Past 1,500 complexes the plot shades score bins instead of drawing a point
// per complex: 1,600 complexes of 4 vertices, scores 100 down to 20.05, each
// its own family.
TEST(ReportLargeRun, PlotShowsBinsAndTheDrawnComplexesAsPoints) {
  pgtest::TempDir dir;
  std::string complexes =
      "complex\tscore\tthreshold\tvertices\tspecies0_protein_count\tspecies0_interactions\tspecies0_proteins\t"
      "species1_protein_count\tspecies1_interactions\tspecies1_proteins\tfamily\n";
  std::string nodes = "name\tspecies0_protein\tspecies1_protein\tcomplexes\tbest_complex\tbest_score\n";
  constexpr int kComplexCount = 1600;
  for (int k = 1; k <= kComplexCount; ++k) {
    char score[32];
    std::snprintf(score, sizeof score, "%.6f", 100.0 - 0.05 * (k - 1));
    std::string p0, p1;
    for (int j = 0; j < 4; ++j) {
      // (Appended piece by piece: g++ 12 warns falsely on "p" + std::to_string(k).)
      std::string a = "p";
      a.append(std::to_string(k)).append("x").append(std::to_string(j));
      std::string b = "q";
      b.append(a, 1, std::string::npos);
      p0 += (j > 0 ? "," : "") + a;
      p1 += (j > 0 ? "," : "") + b;
      nodes += a + "|" + b + "\t" + a + "\t" + b + "\t" + std::to_string(k) + "\t" + std::to_string(k) + "\t" + score + "\n";
    }
    complexes += std::to_string(k) + "\t" + score + "\t20.000000\t4\t4\t0\t" + p0 + "\t4\t0\t" + p1 + "\t" +
                 std::to_string(k) + "\n";
  }
  dir.write("run-complexes.tsv", complexes);
  dir.write("run-nodes.tsv", nodes);
  dir.write("run-complex-edges.tsv",
            "source\ttarget\tcomplex\tspecies0_relation\tspecies0_confidence\tspecies1_relation\tspecies1_confidence\n");
  const pgtest::RunResult r = run_report({"-o", "run"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = dir.read("run-report.html");
  const std::string plot = between(page, "id=\"score-plot\"", "</svg>");
  int binned = 0;
  const std::string key = "<rect class=\"cell\" data-count=\"";
  for (std::size_t at = plot.find(key); at != std::string::npos; at = plot.find(key, at + 1)) {
    binned += std::atoi(plot.c_str() + at + key.size());
  }
  EXPECT_EQ(binned, kComplexCount);
  EXPECT_EQ(pgtest::occurrences(plot, "<circle class=\"point"), 20);  // the 20 drawn
  EXPECT_EQ(page_data(page)["complexes"].size(), static_cast<std::size_t>(kComplexCount));
}

}  // namespace

namespace answer_fixture {

// The answer table pairgrove-enrich writes for the two cores above.
const char* const kAnswer =
    "rank\tcomplex\tscore\tp_value\tq_value\tspecies0_proteins\tspecies0_symbols\tspecies0_component_id\t"
    "species0_component_name\tspecies0_component_q\tspecies0_process_id\tspecies0_process_name\tspecies0_process_q\t"
    "species1_proteins\tspecies1_symbols\tspecies1_component_id\tspecies1_component_name\tspecies1_component_q\t"
    "species1_process_id\tspecies1_process_name\tspecies1_process_q\tsame_component\n"
    "1\t2\t40.250000\t0.001\t0.003\t3\tDEE,E,F\tGO:0000005\tcore component\t0.009\t\t\t\t2\tU,V\tGO:0000005\t"
    "core component\t0.02\tGO:0000009\ta process\t0.03\tyes\n"
    "2\t1\t50.500000\t0.002\t0.003\t3\tA,B,C\t\t\t\t\t\t\t3\tW,X,Y\t\t\t\t\t\t\tno\n";

// Row r of the answer's data: its cells and, per species, its count,
// symbols, decoded proteins and terms.
struct AnswerCells {
  Json row;
  std::vector<std::string> proteins[2];
};
AnswerCells answer_row(const Json& data, std::size_t r) {
  AnswerCells cells{data["answer"]["rows"][r], {}};
  for (int l = 0; l < 2; ++l) {
    cells.proteins[l] = decoded_members(data, l, cells.row[6 + l][2].get<std::string>());
  }
  return cells;
}

}  // namespace answer_fixture

// The page's first table: from the tables alone (symbols, p and q), with the
// best terms of the enrichment table, or as pairgrove-enrich's answer table
// gives it; a row per selected core, else per family founder.
TEST_F(ReportViews, AnswerLeadsThePageFromWhatTheRunHas) {
  using answer_fixture::answer_row;
  dir_.write("labels0.tsv", kLabels0);
  // The tables alone: the cores, symbols from the labels (D is GAMMA).
  dir_.write("run-selected.tsv", kSelected);
  std::string page = run_page({"--labels0", "labels0.tsv"});
  const std::size_t answer = page.find("<section id=\"answer\">");
  ASSERT_NE(answer, std::string::npos);
  EXPECT_LT(answer, page.find("<section id=\"summary\">"));
  EXPECT_NE(page.find("<nav><a href=\"#answer\">Best</a>"), std::string::npos);
  Json data = page_data(page);
  EXPECT_EQ(data["answer"]["cores"], true);
  EXPECT_EQ(data["answer"]["terms"], false);
  EXPECT_EQ(data["answer"]["same"], false);
  ASSERT_EQ(data["answer"]["rows"].size(), 2u);
  auto first = answer_row(data, 0);
  EXPECT_EQ(first.row[0], 1);
  EXPECT_EQ(first.row[1], 2);
  EXPECT_DOUBLE_EQ(first.row[2].get<double>(), 40.25);
  EXPECT_DOUBLE_EQ(first.row[3].get<double>(), 0.001);
  EXPECT_DOUBLE_EQ(first.row[4].get<double>(), 0.003);
  EXPECT_TRUE(first.row[5].is_null());
  EXPECT_EQ(first.row[6][0], 3);
  EXPECT_EQ(first.row[6][1], "GAMMA,E,F");
  EXPECT_EQ(first.proteins[0], (std::vector<std::string>{"D", "E", "F"}));
  EXPECT_EQ(first.row[7][1], "U,V");
  EXPECT_EQ(first.proteins[1], (std::vector<std::string>{"U", "V"}));
  EXPECT_TRUE(first.row[6][3].is_null());
  EXPECT_EQ(answer_row(data, 1).row[6][1], "ALPHA,BETA,C");

  // With the enrichment table: the cores' terms are the selected view's.
  dir_.write("run-enrichment.tsv", kEnrichment);
  data = page_data(run_page({}));
  EXPECT_EQ(data["answer"]["terms"], true);
  EXPECT_EQ(data["answer"]["same"], false);
  first = answer_row(data, 0);
  EXPECT_EQ(first.row[6][1], "D,E,F");
  EXPECT_EQ(first.row[6][3], Json::array({"GO:0000005", "core component", 0.009}));
  EXPECT_TRUE(first.row[6][4].is_null());
  EXPECT_TRUE(first.row[7][3].is_null());
  EXPECT_TRUE(answer_row(data, 1).row[6][3].is_null());

  // Without a selected view: the family founders, complexes 1 and 2 (3 is in
  // family 1), with the complexes' terms: species 1's component (q 0.002),
  // species 0's process of the smallest q (0.04, not 0.05).
  std::filesystem::remove(dir_.file("run-selected.tsv"));
  page = run_page({});
  EXPECT_NE(page.find("One row per family of overlapping complexes"), std::string::npos);
  data = page_data(page);
  EXPECT_EQ(data["answer"]["cores"], false);
  ASSERT_EQ(data["answer"]["rows"].size(), 2u);
  first = answer_row(data, 0);
  EXPECT_EQ(first.row[1], 1);
  EXPECT_EQ(first.proteins[0], (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(first.proteins[1], (std::vector<std::string>{"W", "X", "Y", "Z"}));
  EXPECT_TRUE(first.row[6][3].is_null());
  EXPECT_EQ(first.row[6][4], Json::array({"GO:0000001", "process one", 0.04}));
  EXPECT_EQ(first.row[7][3], Json::array({"GO:0000002", "the component", 0.002}));
  EXPECT_EQ(answer_row(data, 1).row[1], 2);

  // pairgrove-enrich's answer table: as written, same_component included.
  dir_.write("run-selected.tsv", kSelected);
  dir_.write("run-answer.tsv", answer_fixture::kAnswer);
  page = run_page({"--labels0", "labels0.tsv"});
  data = page_data(page);
  EXPECT_EQ(data["answer"]["same"], true);
  first = answer_row(data, 0);
  EXPECT_EQ(first.row[5], true);
  EXPECT_EQ(first.row[6][1], "DEE,E,F");  // the table's symbols, not the labels'
  EXPECT_EQ(first.proteins[0], (std::vector<std::string>{"D", "E", "F"}));
  EXPECT_EQ(first.row[7][3], Json::array({"GO:0000005", "core component", 0.02}));
  EXPECT_EQ(first.row[7][4], Json::array({"GO:0000009", "a process", 0.03}));
  EXPECT_EQ(answer_row(data, 1).row[5], false);
  EXPECT_NE(page.find("from <code>run-answer.tsv</code>"), std::string::npos);
}

TEST_F(ReportViews, MalformedAnswerTablesAreRefused) {
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"1\t2\t40.25", "1\t9\t40.25",
       "run-answer.tsv:2: expected the number of a reported complex in column 'complex', found 9 (is the answer table "
       "of another run?)\n"},
      {"\tyes\n", "\tmaybe\n", "run-answer.tsv:2: expected yes or no in column 'same_component', found 'maybe'\n"},
      {"\t0.009\t", "\t1.5\t",
       "run-answer.tsv:2: expected a probability (0 to 1) in column 'species0_component_q', found '1.5'\n"},
      {"species1_symbols\t", "species1_names\t", "run-answer.tsv:1: expected a column 'species1_symbols', found the columns"},
  };
  dir_.write("run-selected.tsv", kSelected);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    dir_.write("run-answer.tsv", replace(answer_fixture::kAnswer, c.from, c.to));
    EXPECT_EQ(failure(dir_, {}).rfind(c.message, 0), 0u) << failure(dir_, {});
  }
}
