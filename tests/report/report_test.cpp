// pairgrove-report on small hand-written runs (report_fixtures.h): the page
// holds exactly the complexes, members, edge styles and counts of the tables;
// malformed tables and logs stop it with the file and line, and leave an
// earlier page as it was.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "report/drawing.h"
#include "report/page.h"
#include "report/report.h"
#include "report/run_log.h"
#include "report/tables.h"
#include "report_fixtures.h"
#include "support.h"
#include "text.h"

namespace {

using namespace report_fixtures;

class ReportRun : public ::testing::Test {
 protected:
  void write_run(const char* complexes = kComplexes, const char* nodes = kNodes, const char* edges = kEdges) {
    dir_.write("run-complexes.tsv", complexes);
    dir_.write("run-nodes.tsv", nodes);
    dir_.write("run-complex-edges.tsv", edges);
  }
  pgtest::TempDir dir_;
};

// Edge styles per complex, worked out from the comment at the top.
struct StyleCount {
  int complex;
  const char* kind;
  int edges;
};

TEST_F(ReportRun, PageHoldsTheComplexesMembersEdgeStylesAndCounts) {
  write_run();
  // --per-family 0: every complex drawn (complexes 1 and 3 are of one family).
  const pgtest::RunResult r = run_report({"-o", "run", "--per-family", "0"}, dir_.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Wrote run-report.html: 3 complexes, 3 drawn\n");
  const std::string page = dir_.read("run-report.html");

  // One drawing per complex, best first, each with its vertices.
  EXPECT_EQ(pgtest::occurrences(page, "<figure class=\"complex\""), 3);
  EXPECT_LT(page.find("id=\"complex-1\""), page.find("id=\"complex-2\""));
  EXPECT_LT(page.find("id=\"complex-2\""), page.find("id=\"complex-3\""));
  EXPECT_NE(page.find("<h2>All 3 complexes</h2>"), std::string::npos);
  const std::vector<std::vector<std::string>> vertices = {
      {"A|W", "B|X", "C|Y", "C|Z"}, {"A|W", "B|X", "D|V", "E|U", "F|U"}, {"A|W", "D|V", "G|T", "H|S"}};
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const std::string f = figure(page, n);
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(drawn_vertices(f), vertices[n - 1]);
  }
  // Each box holds both proteins, each in its species' colour; hovering it
  // names the vertex and its complexes.
  EXPECT_EQ(pgtest::occurrences(figure(page, 1), "class=\"s0\">C</text>"), 2);
  EXPECT_EQ(pgtest::occurrences(figure(page, 1), "class=\"s1\">Z</text>"), 1);
  EXPECT_NE(figure(page, 2).find("<title>species 0: A\nspecies 1: W\nvertex A|W, in complexes 1, 2, 3</title>"),
            std::string::npos);

  const StyleCount styles[] = {
      {1, "conserved", 1}, {1, "neighbour0", 1}, {1, "only1", 1}, {1, "same1", 1}, {1, "only0", 1},
      {1, "neighbour1", 0}, {1, "same0", 0},     {2, "conserved", 2}, {2, "neighbour1", 1}, {2, "neighbour0", 1},
      {2, "same0", 1},     {2, "only0", 0},      {2, "only1", 0},   {2, "same1", 0},     {3, "conserved", 1},
      {3, "only0", 1},     {3, "only1", 0},      {3, "single", 0},
  };
  for (const StyleCount& s : styles) {
    SCOPED_TRACE(std::to_string(s.complex) + " " + s.kind);
    const std::string f = figure(page, s.complex);
    EXPECT_EQ(pgtest::occurrences(f, std::string("class=\"edge rel_") + s.kind + "\""), s.edges);
    const std::string counted =
        "<span class=\"kind_" + std::string(s.kind) + "\" data-count=\"" + std::to_string(s.edges) + "\">";
    EXPECT_EQ(pgtest::occurrences(f, counted), s.edges > 0 ? 1 : 0);
  }
  // Styles: conserved dark and thick, species 1 only in species 1's colour,
  // a shared neighbour dashed, the same protein dotted.
  for (const char* rule : {".rel_conserved{stroke:#2b2b2b;stroke-width:2.6}", ".rel_only1{stroke:#0072B2;stroke-width:1.4}",
                           ".rel_neighbour0{stroke:#D55E00;stroke-width:1.4;stroke-dasharray:5,2}",
                           ".rel_same1{stroke:#0072B2;stroke-width:2.0;stroke-dasharray:1,5}", ".s0{fill:#D55E00}"}) {
    EXPECT_NE(between(page, "<style>", "</style>").find(rule), std::string::npos) << rule;
  }
  // Hovering an edge names both relations and the listed confidences.
  EXPECT_NE(figure(page, 1).find("<title>species 0: B \u2013 C interaction (confidence 0.5)\nspecies 1: X \u2013 Z "
                                 "none</title>"),
            std::string::npos);
  EXPECT_NE(figure(page, 1).find("<title>species 0: C same protein\nspecies 1: Y \u2013 Z interaction "
                                 "(confidence 0.9)</title>"),
            std::string::npos);

  // The table's data: every complex with its numbers and members; the
  // drawn ones are linked.
  const Json data = page_data(page);
  ASSERT_TRUE(data.is_object());
  ASSERT_EQ(data["complexes"].size(), 3u);
  const Json& second = data["complexes"][1];
  EXPECT_EQ(second[0], 2);
  EXPECT_DOUBLE_EQ(second[1].get<double>(), 40.25);
  EXPECT_DOUBLE_EQ(second[2].get<double>(), 35.0);
  EXPECT_EQ(second[3], 5);
  EXPECT_TRUE(second[4].is_null());  // no p-value column
  EXPECT_EQ(second[6], 2);           // family
  EXPECT_EQ(second[7], 4);           // species 0 interactions
  EXPECT_EQ(decoded_members(data, 0, second[8]), (std::vector<std::string>{"A", "B", "D", "E", "F"}));
  EXPECT_EQ(second[9], 3);
  EXPECT_EQ(decoded_members(data, 1, second[10]), (std::vector<std::string>{"U", "V", "W", "X"}));
  EXPECT_EQ(data["drawn"]["complexes"], Json::array({1, 2, 3}));
  EXPECT_EQ(data["species"], Json::array({"species 0", "species 1"}));
  EXPECT_TRUE(data["selected"].is_null());
  EXPECT_NE(page.find("<div class=\"table-wrap\" id=\"complex-table\"></div>"), std::string::npos);

  // The summary cards: 3 complexes, families 1 and 2, 9 vertices, 8 proteins
  // per species (A-H, S-Z), 12 edge rows.
  const std::string summary = between(page, "<section id=\"summary\"", "</section>");
  for (const char* card : {"<b>3</b><span>complexes reported", "<b>2</b><span>families", "<b>9</b><span>vertices",
                           "<b>8</b><span><span class=\"sp0\">species 0</span> proteins",
                           "<b>8</b><span><span class=\"sp1\">species 1</span> proteins", "<b>12</b><span>edges"}) {
    EXPECT_NE(summary.find(card), std::string::npos) << card;
  }
  // Without a log, the thresholds are the table's: size 4 (complexes 1 and 3)
  // and size 5 (complex 2).
  EXPECT_NE(summary.find("<td class=\"n\">4</td><td class=\"n\">30.00</td><td class=\"n\">2</td><td class=\"n\">50.50</td>"),
            std::string::npos);
  EXPECT_NE(summary.find("<td class=\"n\">5</td><td class=\"n\">35.00</td><td class=\"n\">1</td><td class=\"n\">40.25</td>"),
            std::string::npos);
  EXPECT_EQ(pgtest::occurrences(summary, "<td class=\"n\">6</td>"), 0);

  // The plot: a point per complex, a threshold line per size.
  const std::string plot = between(page, "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"score-plot\"", "</svg>");
  EXPECT_EQ(pgtest::occurrences(plot, "<circle class=\"point"), 3);
  EXPECT_EQ(pgtest::occurrences(plot, "<line class=\"threshold\""), 2);

  // Self-contained: nothing fetched.
  EXPECT_EQ(page.find("<script src"), std::string::npos);
  EXPECT_EQ(page.find("<link"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("href=\"http"), std::string::npos);
}

// By default one complex of each family is drawn: complexes 1 and 2 (family
// 1 and 2); complex 3, of family 1, only in the table.
TEST_F(ReportRun, OneDrawingPerFamilyUnlessAsked) {
  write_run();
  const struct {
    std::vector<std::string> args;
    std::vector<int> drawn;
    const char* title;
  } cases[] = {
      {{}, {1, 2}, "The best complex of each family"},
      {{"--top", "1"}, {1}, "The best complex of each family"},
      {{"--per-family", "2"}, {1, 2, 3}, "All 3 complexes"},
      {{"--per-family", "0", "--top", "2"}, {1, 2}, "The 2 best complexes"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-o", "run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const pgtest::RunResult r = run_report(args, dir_.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = dir_.read("run-report.html");
    std::vector<int> drawn;
    for (int n = 1; n <= 3; ++n) {
      if (!figure(page, n).empty()) drawn.push_back(n);
    }
    EXPECT_EQ(drawn, c.drawn) << c.title;
    EXPECT_NE(page.find(std::string("<h2>") + c.title + "</h2>"), std::string::npos) << c.title;
    EXPECT_EQ(page_data(page)["drawn"]["complexes"], Json(c.drawn)) << c.title;
  }
}

TEST_F(ReportRun, LogAddsTheLearnedThresholdsAndCounts) {
  write_run();
  dir_.write("run.txt", kLog);
  const pgtest::RunResult r = run_report({"-o", "run", "--log", "run.txt", "--top", "1"}, dir_.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = dir_.read("run-report.html");
  const std::string summary = between(page, "<section id=\"summary\"", "</section>");
  // NET_TH sizes 4..15: 29.5 33.25 36 ... 72.5; complexes of size 4 and 5.
  const struct {
    int size;
    const char* threshold;
    int complexes;
  } rows[] = {{4, "29.50", 2}, {5, "33.25", 1}, {6, "36.00", 0}, {14, "68.00", 0}, {15, "72.50", 0}};
  for (const auto& row : rows) {
    const std::string line = "<tr><td class=\"n\">" + std::to_string(row.size) + "</td><td class=\"n\">" +
                             row.threshold + "</td><td class=\"n\">" + std::to_string(row.complexes) + "</td>";
    EXPECT_NE(summary.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(pgtest::occurrences(summary, "<tr><td class=\"n\">"), 12);
  // The last graph of a full run is the real one; the last reading too.
  for (const char* fact : {"<code>data/toy</code>", "10 vertices with an edge, 30 edges", "7 before the overlap filter",
                           "5 reached their size", "3 reported", "12 passing",
                           "17 interactions on 20 proteins", "35 interactions on 18 proteins"}) {
    EXPECT_NE(summary.find(fact), std::string::npos) << fact;
  }
  EXPECT_NE(summary.find("learned"), std::string::npos);
  // --top 1: one drawing, and the table links that one alone.
  EXPECT_EQ(pgtest::occurrences(page, "<figure class=\"complex\""), 1);
  EXPECT_FALSE(figure(page, 1).empty());
  EXPECT_EQ(page.find("href=\"#complex-2\""), std::string::npos);
  EXPECT_EQ(page_data(page)["drawn"]["complexes"], Json::array({1}));
}

TEST_F(ReportRun, OneComplexAndSvgFiles) {
  write_run();
  const pgtest::RunResult r = run_report({"-o", "run", "--complex", "2", "--svg-dir", "svg"}, dir_.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = dir_.read("run-report.html");
  EXPECT_EQ(pgtest::occurrences(page, "<figure class=\"complex\""), 1);
  EXPECT_FALSE(figure(page, 2).empty());
  EXPECT_EQ(files_in(dir_.file("svg")), std::vector<std::string>{"complex-2.svg"});
  const std::string svg = dir_.read("svg/complex-2.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  const std::string drawing = between(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"drawing-svg\"", "</svg>");
  EXPECT_EQ(pgtest::occurrences(drawing, "class=\"node vertex\""), 5);
  EXPECT_EQ(pgtest::occurrences(drawing, "class=\"edge rel_conserved\""), 2);
  EXPECT_NE(svg.find("Complex 2: score 40.25 (threshold 35.00), 5 vertices, family 2"), std::string::npos);
  EXPECT_NE(svg.find("class=\"legend_same0\""), std::string::npos);
  // Its styles travel with it.
  EXPECT_NE(svg.find("<style>"), std::string::npos);
  EXPECT_NE(svg.find(".rel_conserved{stroke:#2b2b2b;stroke-width:2.6}"), std::string::npos);

  const pgtest::RunResult missing = run_report({"-o", "run", "--complex", "4"}, dir_.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "pairgrove-report: error: run-complexes.tsv: expected complex 4 (--complex), found only "
                         "complexes 1 to 3\n");
}

TEST_F(ReportRun, OneSpeciesRunHasNoSpeciesOneColumns) {
  write_run(kComplexes1, kNodes1, kEdges1);
  const pgtest::RunResult r = run_report({"-o", "run"}, dir_.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = dir_.read("run-report.html");
  EXPECT_EQ(page.find("species 1"), std::string::npos);
  EXPECT_EQ(pgtest::occurrences(figure(page, 1), "class=\"edge rel_single\""), 4);
  EXPECT_EQ(drawn_vertices(figure(page, 1)), (std::vector<std::string>{"P", "Q", "R", "S"}));
  const Json data = page_data(page);
  EXPECT_EQ(data["species"], Json::array({"species 0"}));
  EXPECT_EQ(data["complexes"][0].size(), 9u);  // 7 columns, then the interactions and members of species 0
  EXPECT_EQ(decoded_members(data, 0, data["complexes"][0][8]), (std::vector<std::string>{"P", "Q", "R", "S"}));
}

TEST_F(ReportRun, RunWithoutComplexes) {
  auto header = [](const char* table) { return std::string(table, std::string(table).find('\n') + 1); };
  write_run(header(kComplexes).c_str(), header(kNodes).c_str(), header(kEdges).c_str());
  const pgtest::RunResult r = run_report({"-o", "run"}, dir_.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Wrote run-report.html: 0 complexes, 0 drawn\n");
  const std::string page = dir_.read("run-report.html");
  EXPECT_EQ(pgtest::occurrences(page, "<figure"), 0);
  EXPECT_EQ(page_data(page)["complexes"], Json::array());
  EXPECT_EQ(pgtest::occurrences(page, "<circle class=\"point"), 0);
  EXPECT_NE(page.find("<b>0</b><span>complexes reported"), std::string::npos);
  EXPECT_NE(page.find("No complex to draw."), std::string::npos);
}

struct ErrorCase {
  const char* what;
  std::string complexes, nodes, edges;
  std::vector<std::string> extra_args;
  std::string log;
  std::string message;  // after "pairgrove-report: error: "
};

TEST_F(ReportRun, MalformedInputsNameFileAndLineAndLeaveNoPage) {
  std::string without_scores = kLog;
  for (const char* line : {"Complex 1 score: 50.500000\n", "Complex 2 score: 40.250000\n", "Complex 3 score: 31.125000\n"}) {
    without_scores = replace(without_scores, line, "");
  }
  const std::string nodes_without_complexes =
      replace(kNodes, "name\tspecies0_protein\tspecies1_protein\tcomplexes", "name\tspecies0_protein\tspecies1_protein\tcomplex");
  const std::vector<ErrorCase> cases = {
      {"missing column", kComplexes, nodes_without_complexes, kEdges, {}, "",
       "run-nodes.tsv:1: expected a column 'complexes', found the columns "
       "'name,species0_protein,species1_protein,complex,best_complex,best_score'"},
      {"bad score", replace(kComplexes, "40.250000", "40.2x"), kNodes, kEdges, {}, "",
       "run-complexes.tsv:3: expected a number in column 'score', found '40.2x'"},
      {"bad protein count", replace(kComplexes, "\t4\t2\tA,D,G,H", "\tfour\t2\tA,D,G,H"), kNodes, kEdges, {}, "",
       "run-complexes.tsv:4: expected a whole number of at least 0 in column 'species0_protein_count', found 'four'"},
      {"short row", replace(kComplexes, "\t4\tA,B,D,E,F", "\tA,B,D,E,F"), kNodes, kEdges, {}, "",
       "run-complexes.tsv:3: expected 11 tab-separated fields as in the header, found 10"},
      {"protein count", replace(kComplexes, "A,B,C", "A,B"), kNodes, kEdges, {}, "",
       "run-complexes.tsv:2: expected 3 proteins in column 'species0_proteins' as column 'species0_protein_count' says, "
       "found 2"},
      {"missing file", kComplexes, kNodes, "", {}, "",
       "run-complex-edges.tsv: cannot read: No such file or directory"},
      {"unknown complex in nodes", kComplexes, replace(kNodes, "G|T\tG\tT\t3", "G|T\tG\tT\t3,7"), kEdges, {}, "",
       "run-nodes.tsv:9: expected complex numbers of run-complexes.tsv, found complex 7"},
      {"vertex count", kComplexes, replace(kNodes, "H|S\tH\tS\t3\t3\t", "H|S\tH\tS\t2\t2\t"), kEdges, {}, "",
       "run-complexes.tsv:3: expected complex 2 to have its 5 vertices in run-nodes.tsv, found 6"},
      {"unknown vertex", kComplexes, kNodes, replace(kEdges, "G|T\tH|S", "G|T\tH|Q"), {}, "",
       "run-complex-edges.tsv:12: expected a vertex of run-nodes.tsv in column 'target', found 'H|Q'"},
      {"vertex of another complex", kComplexes, kNodes, replace(kEdges, "H|S\tA|W\t3", "H|S\tC|Y\t3"), {}, "",
       "run-complex-edges.tsv:13: expected a vertex of complex 3 in column 'target', found 'C|Y', which run-nodes.tsv "
       "does not list in it"},
      {"bad relation", kComplexes, kNodes, replace(kEdges, "none\t\tinteraction\t0.7", "nothing\t\tinteraction\t0.7"), {},
       "",
       "run-complex-edges.tsv:4: expected 'interaction', 'shared neighbour', 'same protein' or 'none' in column "
       "'species0_relation', found 'nothing'"},
      {"bad confidence", kComplexes, kNodes, replace(kEdges, "\t0.7\n", "\t\n"), {}, "",
       "run-complex-edges.tsv:4: expected a number in column 'species1_confidence', found ''"},
      {"short NET_TH", kComplexes, kNodes, kEdges, {"--log", "run.txt"}, replace(kLog, " 72.5 \n", " \n"),
       "run.txt:8: expected 16 thresholds (sizes 0 to 15) in the NET_TH line, found 15"},
      {"bad NET_TH", kComplexes, kNodes, kEdges, {"--log", "run.txt"}, replace(kLog, " 36 ", " 3b "),
       "run.txt:8: expected a number in the NET_TH line, found '3b'"},
      {"log of another run", kComplexes, kNodes, kEdges, {"--log", "run.txt"},
       replace(kLog, "Complex 2 score: 40.250000", "Complex 2 score: 41.000000"),
       "run.txt:17: expected complex 2 to score 40.250000 as in the tables (a log of the same run), found 41.000000"},
      // The log of another run without complex lines: its Params line names
      // another output, or its counts are not the tables'.
      {"log of another output", kComplexes, kNodes, kEdges, {"--log", "run.txt"},
       replace(without_scores, "out/run beta", "out/toy beta"),
       "run.txt:2: expected the log of the run written to 'run' (-o), found the log of a run written to 'out/toy'"},
      {"log of another output, prefixes with spaces", kComplexes, kNodes, kEdges, {"--log", "run.txt"},
       replace(without_scores, "data/toy out/run beta", "my data/toy out/my run/toy beta"),
       "run.txt:2: expected the log of the run written to 'run' (-o), found the log of a run whose input and output "
       "prefixes are 'my data/toy out/my run/toy'"},
      {"log of one species", kComplexes, kNodes, kEdges, {"--log", "run.txt"},
       replace(without_scores, "factor=2,2,-1", "factor=2,-1,-1"),
       "run.txt:2: expected the log of a run of 2 species as the tables hold, found the log of a run of 1"},
      {"log with another count", kComplexes, kNodes, kEdges, {"--log", "run.txt"},
       replace(without_scores, "found 3 filtered", "found 0 filtered"),
       "run.txt:15: expected 3 filtered networks as the tables hold complexes (the log of the run that wrote the "
       "tables), found 0"},
      {"log with other proteins", kComplexes, kNodes, kEdges, {"--log", "run.txt"},
       replace(without_scores, "species 1: 8 distinct", "species 1: 9 distinct"),
       "run.txt:17: expected 8 distinct proteins of species 1 in complexes as the tables hold (the log of the run that "
       "wrote the tables), found 9"},
      {"log of an unfinished run", kComplexes, kNodes, kEdges, {"--log", "run.txt"},
       std::string(kLog).substr(0, std::string(kLog).find("before filtering")),
       "run.txt: expected the line 'found N filtered networks' of a finished run (the log of the run that wrote the "
       "tables), found none"},
      // Numbers that are not finite, in every reader.
      {"nan score in the log", kComplexes, kNodes, kEdges, {"--log", "run.txt"},
       replace(kLog, "Complex 2 score: 40.250000", "Complex 2 score: nan"),
       "run.txt:17: expected a finite score in the line 'Complex N score: S', found nan"},
      {"inf in NET_TH", kComplexes, kNodes, kEdges, {"--log", "run.txt"}, replace(kLog, " 36 ", " inf "),
       "run.txt:8: expected a number in the NET_TH line, found 'inf'"},
      {"nan score", replace(kComplexes, "40.250000", "nan"), kNodes, kEdges, {}, "",
       "run-complexes.tsv:3: expected a finite number in column 'score', found 'nan'"},
      {"infinite threshold", replace(kComplexes, "35.000000", "-inf"), kNodes, kEdges, {}, "",
       "run-complexes.tsv:3: expected a finite number in column 'threshold', found '-inf'"},
      {"nan confidence", kComplexes, kNodes, replace(kEdges, "\t0.7\n", "\tNaN\n"), {}, "",
       "run-complex-edges.tsv:4: expected a finite number in column 'species1_confidence', found 'NaN'"},
      {"not a log", kComplexes, kNodes, kEdges, {"--log", "run.txt"}, "hello\nworld\n",
       "run.txt: expected the standard output of a pairgrove run (a line starting 'Params: '), found none in 2 lines"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    pgtest::TempDir dir;
    dir.write("run-complexes.tsv", c.complexes);
    dir.write("run-nodes.tsv", c.nodes);
    if (!c.edges.empty()) dir.write("run-complex-edges.tsv", c.edges);
    if (!c.log.empty()) dir.write("run.txt", c.log);
    dir.write("run-report.html", "the page of an earlier report\n");
    const std::vector<std::string> before = files_in(dir.path());
    std::vector<std::string> args = {"-o", "run", "--svg-dir", "svg"};
    args.insert(args.end(), c.extra_args.begin(), c.extra_args.end());
    const pgtest::RunResult r = run_report(args, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "pairgrove-report: error: " + c.message + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(files_in(dir.path()), before);  // no SVG folder, no temporary file
    EXPECT_EQ(dir.read("run-report.html"), "the page of an earlier report\n");
  }
}

// The two prefixes of a log's Params line, either with spaces, taken apart by
// the report's -o: the output is what follows a space and ends in the same
// last component; of several, the one whose every component ends the
// report's prefix made absolute, else the one that shares more of its last
// components; on a tie the longest.
TEST(ReportLog, PrefixesTakenApartByTheReportsOwn) {
  const struct {
    const char* prefixes;
    const char* report;          // the report's -o
    const char* input;           // nullptr: none fits (another run's log)
    const char* output;
  } cases[] = {
      {"examples/yeast-human/dip out/dip", "out/dip", "examples/yeast-human/dip", "out/dip"},
      {"examples/yeast-human/dip out/my run/dip", "out/my run/dip", "examples/yeast-human/dip", "out/my run/dip"},
      // "data/dip out/dip" ends in dip too, but shares only "dip" with out/dip.
      {"my data/dip out/dip", "out/dip", "my data/dip", "out/dip"},
      {"in put/dip out/my run/dip", "out/my run/dip", "in put/dip", "out/my run/dip"},
      {"in out/my dip", "out/my dip", "in", "out/my dip"},
      // The report elsewhere, with an absolute path to the same folder.
      {"in/dip out/my run/dip", "/data/project/out/my run/dip", "in/dip", "out/my run/dip"},
      {"/home/a b/in/dip /home/a b/out/dip", "/home/a b/out/dip", "/home/a b/in/dip", "/home/a b/out/dip"},
      // Nothing tells "a" from "a b": both outputs share "d" alone.
      {"a b c/d", "/x/d", "a", "b c/d"},
      {"in out/toy", "out/run", nullptr, nullptr},
      {"in out/my run/dip2", "out/my run/dip", nullptr, nullptr},
      {"in/dip", "in/dip", nullptr, nullptr},  // one prefix only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.prefixes) + " | " + c.report);
    const auto split = report::split_prefixes(c.prefixes, c.report);
    ASSERT_EQ(split.has_value(), c.input != nullptr);
    if (!split) continue;
    EXPECT_EQ(split->input, c.input);
    EXPECT_EQ(split->output, c.output);
  }
}

// Real runs of pairgrove (one species, -d) whose input and output prefixes
// hold spaces: the report reads their logs, from the run's folder and from
// the output folder, shows the input prefix whole, and still refuses the log
// of another output.
TEST(ReportLog, RealRunsOnPrefixesWithSpaces) {
  pgtest::TempDir dir;
  const std::string example = std::string(PAIRGROVE_SOURCE_DIR) + "/examples/yeast-human/";
  std::filesystem::create_directories(dir.file("my data"));
  std::filesystem::create_directories(dir.file("out/my run"));
  std::filesystem::copy_file(example + "dip_params", dir.file("my data/dip_params"));
  std::filesystem::copy_file(example + "dip0_int", dir.file("my data/dip0_int"));
  const pgtest::RunResult run = pgtest::run_program(PAIRGROVE_EXE, {"-d", "-i", "my data/dip", "-o", "out/my run/dip"},
                                                    dir.path());
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_NE(run.out.find("Params: my data/dip out/my run/dip beta="), std::string::npos) << run.out;
  dir.write("out/my run/dip.txt", run.out);
  const std::string shown = "<tr><th>input prefix</th><td><code>my data/dip</code></td></tr>";

  const pgtest::RunResult here = run_report({"-o", "out/my run/dip", "--log", "out/my run/dip.txt"}, dir.path());
  ASSERT_EQ(here.status, 0) << here.err;
  const std::size_t complexes = pgtest::tsv_rows(dir.read("out/my run/dip-complexes.tsv")).size() - 1;
  EXPECT_EQ(here.out.rfind("Wrote out/my run/dip-report.html: " + std::to_string(complexes) + " complexes, ", 0), 0u)
      << here.out;
  EXPECT_NE(dir.read("out/my run/dip-report.html").find(shown), std::string::npos);
  // From the output folder: "dip" is the absolute path .../out/my run/dip.
  const pgtest::RunResult there = run_report({"-o", "dip", "--log", "dip.txt"}, dir.file("out/my run"));
  ASSERT_EQ(there.status, 0) << there.err;
  EXPECT_NE(dir.read("out/my run/dip-report.html").find(shown), std::string::npos);

  // The same log, its output changed by hand: another run's.
  std::string other = run.out;
  other.replace(other.find("out/my run/dip beta="), 14, "out/my run/dip2");
  dir.write("out/my run/other.txt", other);
  const pgtest::RunResult refused = run_report({"-o", "out/my run/dip", "--log", "out/my run/other.txt"}, dir.path());
  EXPECT_EQ(refused.status, 1);
  const long line = pgtest::occurrences(run.out.substr(0, run.out.find("Params: ")), "\n") + 1;
  EXPECT_EQ(refused.err, "pairgrove-report: error: out/my run/other.txt:" + std::to_string(line) +
                             ": expected the log of the run written to 'out/my run/dip' (-o), found the log of a run "
                             "whose input and output prefixes are 'my data/dip out/my run/dip2'\n");
}

TEST(ReportCommandLine, UsageErrorsAndHelp) {
  pgtest::TempDir dir;
  const pgtest::RunResult help = run_report({"--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"-o,--output", "--log", "--top", "--complex", "--svg-dir"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const pgtest::RunResult no_prefix = run_report({"--top", "3"}, dir.path());
  EXPECT_EQ(no_prefix.status, 2);
  EXPECT_NE(no_prefix.err.find("--output is required"), std::string::npos) << no_prefix.err;
  // A value that is not a number, or a number out of range, says which.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } bad_values[] = {
      {{"--top", "many"}, "--top: expected a whole number of at least 0, found 'many' (not a number)"},
      {{"--top", "-1"}, "--top: expected a whole number of at least 0, found -1 (out of range)"},
      {{"--top", "2.5"}, "--top: expected a whole number of at least 0, found 2.5 (not a whole number)"},
      {{"--top", "99999999999999999999"},
       "--top: expected a whole number of at least 0, found 99999999999999999999 (out of range)"},
      {{"--complex", "abc"}, "--complex: expected a whole number of at least 1, found 'abc' (not a number)"},
      {{"--complex", "0"}, "--complex: expected a whole number of at least 1, found 0 (out of range)"},
      {{"--complex", "1e3"}, "--complex: expected a whole number of at least 1, found 1e3 (not a whole number)"},
  };
  for (const auto& bad : bad_values) {
    std::vector<std::string> args = {"-o", "x"};
    args.insert(args.end(), bad.args.begin(), bad.args.end());
    const pgtest::RunResult r = run_report(args, dir.path());
    EXPECT_EQ(r.status, 2) << bad.message;
    EXPECT_EQ(r.err, std::string("pairgrove-report: error: ") + bad.message +
                         "\nRun with --help for more information.\n");
  }
  // --version alone.
  const pgtest::RunResult version = run_report({"--version"}, dir.path());
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_EQ(version.out, "pairgrove-report v1.15\n");
  EXPECT_EQ(version.err, "");
  dir.write("x-complexes.tsv", kComplexes);
  dir.write("x-nodes.tsv", kNodes);
  dir.write("x-complex-edges.tsv", kEdges);
  const pgtest::RunResult no_log = run_report({"-o", "x", "--log", "missing.txt"}, dir.path());
  EXPECT_EQ(no_log.status, 1);
  EXPECT_EQ(no_log.err, "pairgrove-report: error: missing.txt: cannot read: No such file or directory\n");
  EXPECT_EQ(files_in(dir.path()),
            (std::vector<std::string>{"x-complex-edges.tsv", "x-complexes.tsv", "x-nodes.tsv"}));
}

// The edge style follows the two relations: interaction in both, in one with
// what the other species has.
TEST(ReportEdgeKind, FromTheRelationsOfBothSpecies) {
  using report::EdgeKind;
  using report::Relation;
  const struct {
    Relation r0, r1;
    int species;
    EdgeKind kind;
  } cases[] = {
      {Relation::kInteraction, Relation::kInteraction, 2, EdgeKind::kConserved},
      {Relation::kInteraction, Relation::kNone, 2, EdgeKind::kOnly0},
      {Relation::kNone, Relation::kInteraction, 2, EdgeKind::kOnly1},
      {Relation::kInteraction, Relation::kSharedNeighbour, 2, EdgeKind::kNeighbour0},
      {Relation::kSharedNeighbour, Relation::kInteraction, 2, EdgeKind::kNeighbour1},
      {Relation::kInteraction, Relation::kSameProtein, 2, EdgeKind::kSameProtein0},
      {Relation::kSameProtein, Relation::kInteraction, 2, EdgeKind::kSameProtein1},
      {Relation::kSharedNeighbour, Relation::kSameProtein, 2, EdgeKind::kOther},
      {Relation::kInteraction, Relation::kNone, 1, EdgeKind::kSingleSpecies},
  };
  for (const auto& c : cases) {
    report::Edge e;
    e.relation[0] = c.r0;
    e.relation[1] = c.r1;
    EXPECT_EQ(report::edge_kind(e, c.species), c.kind) << report::relation_name(c.r0) << " / " << report::relation_name(c.r1);
  }
}

}  // namespace
