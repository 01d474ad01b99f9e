// The bundled yeast-human example, run as the README's quick start and the
// documentation's pages run it: every figure they quote is what the runs print
// or write, and the
// tables agree with the "Complex N score" lines, the membership file and the
// graph file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"
#include "text.h"

namespace {

using pgtest::tsv_rows;

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The place of the column named name in a table's header.
std::size_t column_of(const std::vector<std::string>& header, const std::string& name) {
  const auto at = std::find(header.begin(), header.end(), name);
  EXPECT_NE(at, header.end()) << name;
  return static_cast<std::size_t>(at - header.begin());
}

// The full runs of the quick start (yeast-human, with labels) and of the
// documentation (the yeast network alone), made once for all tests here.
class Example : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new pgtest::TempDir();
    std::filesystem::create_directory_symlink(std::filesystem::path(PAIRGROVE_SOURCE_DIR) / "examples",
                                              dir_->file("examples"));
    std::filesystem::create_directory(dir_->file("out"));
    auto dip = pgtest::run_tool({"-i", "examples/yeast-human/dip", "-o", "out/dip"}, dir_->path());
    auto yh = pgtest::run_tool({"-i", "examples/yeast-human/yh", "-o", "out/yh", "--labels0",
                                "examples/yeast-human/raw/yeast_names.tsv.gz", "--labels1",
                                "examples/yeast-human/raw/human_names.tsv.gz"},
                               dir_->path());
    statuses_ = {dip.status, yh.status};
    dir_->write("out/dip.txt", dip.out);
    dir_->write("out/yh.txt", yh.out);
#ifdef PAIRGROVE_EVALUATE_EXE
    // The README's evaluation against the bundled MIPS catalogue: all
    // complexes, and the founders of the families.
    const std::vector<std::string> against = {"--reference", "examples/yeast-human/mips_complexes.tsv", "--network",
                                              "examples/yeast-human/dip0_int"};
    for (const std::vector<std::string>& rest : std::vector<std::vector<std::string>>{
             {"--matches", "out/dip-matches.tsv", "--summary", "out/dip-evaluation.tsv", "out/dip-complexes.tsv"},
             {"--column", "species0_founder", "--summary", "out/dip-founders-evaluation.tsv", "out/dip-families.tsv"}}) {
      std::vector<std::string> args = against;
      args.insert(args.end(), rest.begin(), rest.end());
      statuses_.push_back(pgtest::run_program(PAIRGROVE_EVALUATE_EXE, args, dir_->path()).status);
    }
#endif
#ifdef PAIRGROVE_ENRICH_EXE
    // The README's enrichment of the yeast run.
    auto enrich = pgtest::run_program(PAIRGROVE_ENRICH_EXE,
                                      {"-o", "out/dip", "-i", "examples/yeast-human/dip", "--go",
                                       "examples/yeast-human/go/go-basic.subset.obo.gz", "--annotations0",
                                       "examples/yeast-human/go/yeast_go.tsv.gz", "--species-names", "yeast"},
                                      dir_->path());
    statuses_.push_back(enrich.status);
    dir_->write("out/dip-enrich.txt", enrich.out);
    // The quick start's enrichment of the yeast-human run.
    auto pair = pgtest::run_program(
        PAIRGROVE_ENRICH_EXE,
        {"-o", "out/yh", "-i", "examples/yeast-human/yh", "--go", "examples/yeast-human/go/go-basic.subset.obo.gz",
         "--annotations0", "examples/yeast-human/go/yeast_go.tsv.gz", "--annotations1",
         "examples/yeast-human/go/human_go.tsv.gz", "--species-names", "yeast,human"},
        dir_->path());
    statuses_.push_back(pair.status);
    dir_->write("out/yh-enrich.txt", pair.out);
#endif
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string out(const std::string& name) { return dir_->read("out/" + name); }

  // The complexes of a run as the membership file gives them: complex number
  // -> its vertices, in file order.
  static std::map<int, std::vector<std::string>> membership(const std::string& run) {
    std::map<int, std::vector<std::string>> members;
    const auto lines = lines_of(out(run + "-network.prop"));
    EXPECT_EQ(lines.at(0), "network");
    for (std::size_t k = 1; k < lines.size(); ++k) {
      const auto at = lines[k].find(" = (");
      const std::string vertex = lines[k].substr(0, at);
      const std::string numbers = lines[k].substr(at + 4, lines[k].size() - at - 5);
      for (const auto& number : split(numbers, ':')) {
        if (!number.empty()) members[std::stoi(number)].push_back(vertex);
      }
    }
    return members;
  }

  static void check_readme();
  static void check_blocks(const std::vector<std::string>& page, int& blocks);
  static void check_quick_start();
  static void check_all_tables();
  static void check_edge_table();
  static void check_labels();
  static void check_significance();
  static void check_selected(const std::string& run, int species, bool full, bool labelled);

  static pgtest::TempDir* dir_;
  static std::vector<int> statuses_;
};

pgtest::TempDir* Example::dir_ = nullptr;
std::vector<int> Example::statuses_;

// The README and the pages of docs/, in that order.
std::vector<std::filesystem::path> documentation() {
  const std::filesystem::path source(PAIRGROVE_SOURCE_DIR);
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(source / "docs")) {
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  pages.insert(pages.begin(), source / "README.md");
  return pages;
}

// A block of the README or of a page of docs/ preceded by
// "<!-- checked: FILE -->" quotes lines of out/FILE: each of its lines (but
// "...") must be a line of that file, in the order of the file.
void Example::check_readme() {
  int blocks = 0;
  for (const auto& page : documentation()) {
    SCOPED_TRACE(page.filename().string());
    check_blocks(lines_of(slurp(page)), blocks);
  }
  EXPECT_GE(blocks, 6);
  check_quick_start();
}

void Example::check_blocks(const std::vector<std::string>& readme, int& blocks) {
  const std::string marker = "<!-- checked: ";
  for (std::size_t k = 0; k < readme.size(); ++k) {
    if (readme[k].rfind(marker, 0) != 0) continue;
    const std::string file = readme[k].substr(marker.size(), readme[k].find(" -->") - marker.size());
#ifndef PAIRGROVE_EVALUATE_EXE
    if (file.find("evaluation") != std::string::npos || file.find("matches") != std::string::npos) {
      continue;  // pairgrove-evaluate is not built
    }
#endif
#ifndef PAIRGROVE_ENRICH_EXE
    if (file.rfind("dip-enrich", 0) == 0) continue;  // pairgrove-enrich is not built
#endif
    std::ifstream actual(dir_->file("out/" + file), std::ios::binary);
    ASSERT_TRUE(actual.good()) << file;
    std::size_t quoted = 0;
    std::size_t line = k + 1;
    while (line < readme.size() && readme[line].empty()) ++line;
    for (; line < readme.size() && readme[line].rfind("    ", 0) == 0; ++line) {
      const std::string text = readme[line].substr(4);
      if (text == "...") continue;
      bool found = false;
      for (std::string got; !found && std::getline(actual, got);) found = got == text;
      EXPECT_TRUE(found) << "line " << line + 1 << " is not in out/" << file << " (in order): " << text;
      ++quoted;
    }
    EXPECT_GT(quoted, 0u) << "line " << k + 1;
    ++blocks;
  }
}

void Example::check_quick_start() {
  const auto readme = lines_of(slurp(std::filesystem::path(PAIRGROVE_SOURCE_DIR) / "README.md"));
  // Figures quoted in the text of the quick start and of the report's
  // explanation: every code span that holds a digit is printed by a run.
  const std::string printed = out("dip.txt") + out("yh.txt");
  bool inside = false;
  int spans = 0;
  for (std::size_t k = 0; k < readme.size(); ++k) {
    const std::string& line = readme[k];
    if (line.rfind("## ", 0) == 0) inside = line == "## Quick start";
    if (!inside || line.rfind("    ", 0) == 0) continue;
    for (std::size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open + 1)) {
      const std::size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      const std::string span = line.substr(open + 1, close - open - 1);
      open = close;
      // Figures hold digits; names of files, options and packages hold '/' or '-'.
      if (span.find_first_of("0123456789") == std::string::npos || span.find_first_of("/-") != std::string::npos) {
        continue;
      }
      EXPECT_NE(printed.find(span), std::string::npos) << "README line " << k + 1 << ": " << span;
      ++spans;
    }
  }
  EXPECT_GE(spans, 5);
}

// The complex table agrees with the listing and the membership file; the node
// table with the membership file; every family holds its complexes once.
void check_tables(const std::string& run, int species, const std::map<int, std::vector<std::string>>& members,
                  const std::string& report, const std::function<std::string(const std::string&)>& Example_out) {
  const auto complexes = tsv_rows(Example_out(run + "-complexes.tsv"));
  ASSERT_GT(complexes.size(), 1u);
  std::map<int, int> family_of;
  for (std::size_t k = 1; k < complexes.size(); ++k) {
    const auto& row = complexes[k];
    const int number = std::stoi(row[0]);
    ASSERT_EQ(number, static_cast<int>(k));
    EXPECT_NE(report.find("Complex " + row[0] + " score: " + row[1] + "\n"), std::string::npos) << run << " " << k;
    const auto& vertices = members.at(number);
    EXPECT_EQ(row[3], std::to_string(vertices.size()));
    for (int l = 0; l < species; ++l) {
      std::set<std::string> proteins;
      for (const auto& v : vertices) proteins.insert(split(v, '|').at(static_cast<std::size_t>(l)));
      const auto listed = split(row[4 + 3 * l + 2], ',');
      EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), proteins) << run << " complex " << number;
      EXPECT_EQ(row[4 + 3 * l], std::to_string(proteins.size()));
    }
    family_of[number] = std::stoi(row.at(4 + 3 * static_cast<std::size_t>(species)));
  }
  EXPECT_EQ(members.size(), complexes.size() - 1);

  const auto families = tsv_rows(Example_out(run + "-families.tsv"));
  std::set<int> seen;
  for (std::size_t f = 1; f < families.size(); ++f) {
    const auto numbers = split(families[f][4], ',');
    EXPECT_EQ(families[f][1], numbers.at(0));  // the founder is the first member
    EXPECT_EQ(families[f][3], std::to_string(numbers.size()));
    for (const auto& n : numbers) {
      EXPECT_TRUE(seen.insert(std::stoi(n)).second);
      EXPECT_EQ(family_of[std::stoi(n)], static_cast<int>(f));
    }
  }
  EXPECT_EQ(seen.size(), members.size());

  std::map<std::string, std::string> lists;  // vertex -> its complexes, as the membership file lists them
  for (const auto& [number, vertices] : members) {
    for (const auto& v : vertices) {
      std::string& list = lists[v];
      if (!list.empty()) list += ',';
      list += std::to_string(number);
    }
  }
  const auto nodes = tsv_rows(Example_out(run + "-nodes.tsv"));
  EXPECT_EQ(nodes.size() - 1, lists.size());
  for (std::size_t k = 1; k < nodes.size(); ++k) {
    EXPECT_EQ(nodes[k][static_cast<std::size_t>(species) + 1], lists[nodes[k][0]]) << nodes[k][0];
    EXPECT_EQ(nodes[k][static_cast<std::size_t>(species) + 2], split(lists[nodes[k][0]], ',').at(0));
  }
}

void Example::check_all_tables() {
  check_tables("dip", 1, membership("dip"), out("dip.txt"), out);
  check_tables("yh", 2, membership("yh"), out("yh.txt"), out);
}

void Example::check_edge_table() {
  // One species: the graph file lists every interaction; the edge table the
  // ones among each complex's members, with the same relation.
  std::set<std::pair<std::string, std::string>> sif;
  for (const auto& line : lines_of(out("dip-graph.sif"))) {
    const auto parts = split(line, ' ');
    sif.insert({parts.at(0), parts.at(2)});
  }
  const auto members = membership("dip");
  std::map<int, int> rows_of;
  for (const auto& row : tsv_rows(out("dip-complex-edges.tsv"))) {
    if (row[0] == "source") continue;
    EXPECT_TRUE(sif.count({row[0], row[1]})) << row[0] << " " << row[1];
    EXPECT_EQ(row[3], "interaction");
    ++rows_of[std::stoi(row[2])];
  }
  for (const auto& [number, vertices] : members) {
    std::set<std::string> in(vertices.begin(), vertices.end());
    int listed = 0;
    for (const auto& [a, b] : sif) listed += in.count(a) && in.count(b) ? 1 : 0;
    EXPECT_EQ(rows_of[number], listed) << "complex " << number;
  }
}

// A gzip-compressed label file: protein -> its symbol and description (the
// description empty when the line has none).
std::map<std::string, std::pair<std::string, std::string>> read_label_file(const std::string& path) {
  std::map<std::string, std::pair<std::string, std::string>> labels;
  gzFile file = gzopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << path;
  if (file == nullptr) return labels;
  std::string text;
  char buffer[65536];
  for (int got; (got = gzread(file, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  gzclose(file);
  for (const auto& line : lines_of(text)) {
    const auto fields = split(line, '\t');
    labels[fields.at(0)] = {fields.at(1), fields.size() > 2 ? fields[2] : ""};
  }
  return labels;
}

// The label columns of the two-species run hold each protein's label from
// the files given, empty for the proteins they do not list.
void Example::check_labels() {
  const std::string raw = std::string(PAIRGROVE_SOURCE_DIR) + "/examples/yeast-human/raw/";
  const std::map<std::string, std::pair<std::string, std::string>> labels[2] = {
      read_label_file(raw + "yeast_names.tsv.gz"), read_label_file(raw + "human_names.tsv.gz")};
  const auto nodes = tsv_rows(out("yh-nodes.tsv"));
  ASSERT_EQ(nodes.at(0).size(), 10u);
  int labelled[2] = {0, 0};
  for (std::size_t k = 1; k < nodes.size(); ++k) {
    ASSERT_EQ(nodes[k].size(), 10u) << k;
    for (std::size_t l = 0; l < 2; ++l) {
      const auto found = labels[l].find(nodes[k][1 + l]);
      const std::pair<std::string, std::string> expected =
          found == labels[l].end() ? std::pair<std::string, std::string>{} : found->second;
      EXPECT_EQ(nodes[k][6 + 2 * l], expected.first) << nodes[k][0];
      EXPECT_EQ(nodes[k][7 + 2 * l], expected.second) << nodes[k][0];
      labelled[l] += found != labels[l].end();
    }
  }
  // Most proteins of the example have a label.
  EXPECT_GT(labelled[0], static_cast<int>(nodes.size()) / 2);
  EXPECT_GT(labelled[1], static_cast<int>(nodes.size()) / 2);
}

// The README's commands (its indented lines that start with a command, lines
// ending in '\' joined) run on what a clone holds: no path leaves the
// repository, every examples/ or workflow/ file they name is there, and no
// two pairgrove runs write the same output prefix (the raw-data run keeps the
// quick start's files).
TEST(Readme, CommandsStayInsideTheRepositoryAndKeepEachOthersFiles) {
  const std::filesystem::path source(PAIRGROVE_SOURCE_DIR);
  std::vector<std::string> readme;
  for (const auto& page : documentation()) {
    for (auto& line : lines_of(slurp(page))) readme.push_back(std::move(line));
  }
  const std::set<std::string> commands = {"./build/pairgrove", "./build/pairgrove-prepare", "./build/pairgrove-report",
                                          "snakemake", "mkdir", "cmake", "ctest", "./scripts/install-deps",
                                          "scripts/fuzz", "scripts/check-report-browser"};
  std::vector<std::vector<std::string>> lines;  // each command line's words
  for (std::size_t k = 0; k < readme.size(); ++k) {
    if (readme[k].rfind("    ", 0) != 0) continue;
    std::string line = readme[k];
    while (!line.empty() && line.back() == '\\' && k + 1 < readme.size()) line.pop_back(), line += readme[++k];
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (!words.empty() && commands.count(words[0])) lines.push_back(words);
  }
  ASSERT_GE(lines.size(), 15u);
  std::map<std::string, int> outputs;  // pairgrove's -o prefixes
  int files = 0;
  for (const auto& words : lines) {
    std::string program;
    for (std::size_t w = 0; w < words.size(); ++w) {
      const std::string& word = words[w];
      if (w == 0 || words[w - 1] == "&&") program = word;
      EXPECT_EQ(word.find("../"), std::string::npos) << word;
      if (word.rfind("examples/", 0) == 0 || word.rfind("workflow/", 0) == 0) {
        // an input prefix (-i) names its parameter file
        const std::string file = words[w - 1] == "-i" ? word + "_params" : word;
        EXPECT_TRUE(std::filesystem::exists(source / file)) << file;
        ++files;
      }
      if (program == "./build/pairgrove" && word == "-o" && w + 1 < words.size()) ++outputs[words[w + 1]];
    }
  }
  EXPECT_GE(files, 20);
  EXPECT_EQ(outputs.count("out/yh"), 1u);
  EXPECT_EQ(outputs.count("out/raw/yh"), 1u);
  for (const auto& [prefix, count] : outputs) EXPECT_EQ(count, 1) << prefix << " is written by " << count << " runs";
}

// The p-values of the full one-species run: within a size, a higher score
// never has a larger p, refined (p_value) or empirical (p_empirical); the
// refined value is never above the empirical one, and below it only in the
// tail; the q-values are Benjamini-Hochberg's of the printed refined p-values (up to
// their 6 digits). The debug run has none of them.
void Example::check_significance() {
  const auto rows = tsv_rows(out("dip-complexes.tsv"));
  ASSERT_EQ(rows[0].at(8), "p_value");
  ASSERT_EQ(rows[0].at(9), "q_value");
  ASSERT_EQ(rows[0].at(10), "p_empirical");
  ASSERT_EQ(rows[0].size(), 11u);
  std::vector<double> p;
  std::vector<double> q;
  std::map<int, std::vector<std::array<double, 3>>> by_size;  // size -> (score, p, empirical p)
  for (std::size_t k = 1; k < rows.size(); ++k) {
    p.push_back(std::stod(rows[k][8]));
    q.push_back(std::stod(rows[k][9]));
    const double empirical = std::stod(rows[k][10]);
    EXPECT_GT(p.back(), 0.0);
    EXPECT_LE(p.back(), q.back());
    EXPECT_LE(q.back(), 1.0);
    EXPECT_LE(p.back(), empirical) << "complex " << k;
    EXPECT_LE(empirical, 1.0);
    by_size[std::stoi(rows[k][3])].push_back({std::stod(rows[k][1]), p.back(), empirical});
  }
  int refined = 0;
  for (auto& [size, list] : by_size) {
    std::sort(list.begin(), list.end());
    for (std::size_t k = 1; k < list.size(); ++k) {
      EXPECT_LE(list[k][1], list[k - 1][1]) << "size " << size;
      EXPECT_LE(list[k][2], list[k - 1][2]) << "size " << size;
    }
    // Where the tail lowered the value, fewer than ten samples reach the
    // score: the empirical value is at most 10 / (samples + 1), below 0.01
    // with the yeast network's more than 1000 samples of every size.
    for (const auto& [score, refined_p, empirical] : list) {
      if (refined_p < empirical) {
        ++refined;
        EXPECT_LT(empirical, 0.01) << "size " << size << " score " << score;
      }
    }
  }
  EXPECT_GT(refined, 0);
  std::vector<std::size_t> order(p.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&p](std::size_t a, std::size_t b) { return p[a] < p[b]; });
  // The q-values are Benjamini-Hochberg's over the tests of the search, m of
  // them, more than the rows: where a q-value is below the next one's, it is
  // m * p / rank itself, which gives m; the rows are the smallest p-values of
  // m tests, at most one per root and size (4930 roots, 12 sizes).
  double tests = 0.0;
  for (std::size_t j = order.size(); j-- > 0 && tests == 0.0;) {
    const double next = j + 1 < order.size() ? q[order[j + 1]] : 1.0;
    if (q[order[j]] < next * (1 - 1e-5)) tests = q[order[j]] * static_cast<double>(j + 1) / p[order[j]];
  }
  EXPECT_GT(tests, 2.0 * static_cast<double>(p.size()));
  EXPECT_LT(tests, 4930.0 * 12);
  double least = 1.0;
  for (std::size_t j = order.size(); j-- > 0;) {
    least = std::min(least, p[order[j]] * tests / static_cast<double>(j + 1));
    EXPECT_NEAR(q[order[j]], least, 1e-4 * least) << "complex " << order[j] + 1;
  }
  // The two-species run has them too, q never below p.
  const auto yh = tsv_rows(out("yh-complexes.tsv"));
  const std::size_t p_column = column_of(yh.at(0), "p_value"), q_column = column_of(yh.at(0), "q_value");
  for (std::size_t k = 1; k < yh.size(); ++k) {
    EXPECT_LE(std::stod(yh[k].at(p_column)), std::stod(yh[k].at(q_column))) << "complex " << k;
  }
}

// The selected view agrees with the complexes it came from: same score,
// threshold, p and q and family; its members are members of the complex and
// its proteins theirs; its density is the listed pairs among its proteins
// (counted here from the input files) over the possible ones; no two cores
// share 0.15 of their proteins or more (the default); the ranking by score
// over threshold; a core below the default density 0.8 has 3 members.
void Example::check_selected(const std::string& run, int species, bool full, bool labelled) {
  std::set<std::pair<std::string, std::string>> listed[2];
  for (int l = 0; l < species; ++l) {
    const std::string file = std::string(PAIRGROVE_SOURCE_DIR) + "/examples/yeast-human/" + run + std::to_string(l) + "_int";
    for (const auto& line : lines_of(slurp(file))) {
      const auto words = split(line, ' ');
      listed[l].insert({std::min(words.at(0), words.at(1)), std::max(words.at(0), words.at(1))});
    }
  }
  const auto complexes = tsv_rows(out(run + "-complexes.tsv"));
  const auto members = membership(run);
  const auto rows = tsv_rows(out(run + "-selected.tsv"));
  ASSERT_GT(rows.size(), 10u);
  // The columns the core shares with its complex, by name in each table.
  std::vector<std::pair<std::size_t, std::size_t>> shared;
  for (const char* name : {"score", "threshold", "p_value", "q_value", "family", "p_empirical"}) {
    shared.push_back({column_of(rows[0], name), column_of(complexes[0], name)});
  }
  // p_empirical comes last, but for the symbol columns of a labelled run.
  const std::size_t symbols = labelled ? static_cast<std::size_t>(species) : 0;
  const std::size_t empirical = rows[0].size() - 1 - symbols;
  for (const auto* header : {&rows[0], &complexes[0]}) {
    std::vector<std::string> tail{"p_empirical"};
    for (std::size_t l = 0; l < symbols; ++l) tail.push_back("species" + std::to_string(l) + "_symbols");
    EXPECT_EQ(std::vector<std::string>(header->end() - static_cast<std::ptrdiff_t>(tail.size()), header->end()), tail);
  }
  // A protein's symbol: its node-table symbol, else its id.
  std::map<std::string, std::string> symbol_of[2];
  if (labelled) {
    const auto nodes = tsv_rows(out(run + "-nodes.tsv"));
    for (std::size_t l = 0; l < symbols; ++l) {
      const std::size_t protein = column_of(nodes[0], "species" + std::to_string(l) + "_protein");
      const std::size_t symbol = column_of(nodes[0], "species" + std::to_string(l) + "_symbol");
      for (std::size_t k = 1; k < nodes.size(); ++k) {
        symbol_of[l][nodes[k][protein]] = nodes[k][symbol].empty() ? nodes[k][protein] : nodes[k][symbol];
      }
    }
  }
  std::vector<std::set<std::string>> kept;
  double last_figure = 1e300;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const auto& row = rows[k];
    ASSERT_EQ(row.size(), 11 + 3 * static_cast<std::size_t>(species) + symbols) << k;
    EXPECT_EQ(row[0], std::to_string(k));
    const auto& complex = complexes.at(static_cast<std::size_t>(std::stoi(row[1])));
    for (const auto& [here, there] : shared) EXPECT_EQ(row.at(here), complex.at(there)) << rows[0][here];
    EXPECT_EQ(row[4].empty(), !full);
    EXPECT_EQ(row[empirical].empty(), !full);
    const double figure = std::stod(row[2]) / std::stod(row[3]);
    EXPECT_LE(figure, last_figure * (1 + 1e-6)) << k;
    last_figure = figure;

    const auto core = split(row[8], ',');
    EXPECT_EQ(row[6], std::to_string(core.size()));
    const auto& of_complex = members.at(std::stoi(row[1]));
    std::set<std::string> tagged;
    long found = 0;
    long possible = 0;
    for (int l = 0; l < species; ++l) {
      std::set<std::string> proteins;
      for (const auto& v : core) {
        EXPECT_NE(std::find(of_complex.begin(), of_complex.end(), v), of_complex.end()) << v;
        proteins.insert(split(v, '|').at(static_cast<std::size_t>(l)));
      }
      const auto listed_proteins = split(row[9 + 3 * static_cast<std::size_t>(l) + 2], ',');
      EXPECT_EQ(std::set<std::string>(listed_proteins.begin(), listed_proteins.end()), proteins);
      EXPECT_EQ(row[9 + 3 * static_cast<std::size_t>(l)], std::to_string(proteins.size()));
      if (labelled) {
        std::string expected;
        for (const auto& protein : listed_proteins) expected += (expected.empty() ? "" : ",") + symbol_of[l].at(protein);
        EXPECT_EQ(row[empirical + 1 + static_cast<std::size_t>(l)], expected) << k;
      }
      long pairs = 0;
      for (auto a = proteins.begin(); a != proteins.end(); ++a) {
        for (auto b = std::next(a); b != proteins.end(); ++b) pairs += listed[l].count({*a, *b});
      }
      EXPECT_EQ(row[9 + 3 * static_cast<std::size_t>(l) + 1], std::to_string(pairs));
      found += pairs;
      possible += static_cast<long>(proteins.size() * (proteins.size() - 1) / 2);
      for (const auto& protein : proteins) tagged.insert(std::to_string(l) + protein);
    }
    const double density = static_cast<double>(found) / static_cast<double>(possible);
    EXPECT_NEAR(std::stod(row[7]), density, 1e-5) << k;
    if (density < 0.8) {
      EXPECT_EQ(core.size(), 3u) << k;
    }
    for (const auto& other : kept) {
      std::size_t both = 0;
      for (const auto& protein : tagged) both += other.count(protein);
      EXPECT_LT(static_cast<double>(both) / static_cast<double>(tagged.size() + other.size() - both), 0.15) << k;
    }
    kept.push_back(tagged);
  }
}

// One test, so that the two runs are made once.
TEST_F(Example, RunsMatchTheReadmeAndTheirOutputsAgree) {
  ASSERT_GE(statuses_.size(), 2u);  // pairgrove's two runs, then pairgrove-enrich's where it is built
  for (int status : statuses_) ASSERT_EQ(status, 0);
  {
    SCOPED_TRACE("README figures");
    check_readme();
  }
  {
    SCOPED_TRACE("tables against the listing and the membership file");
    check_all_tables();
  }
  {
    SCOPED_TRACE("edge table against the graph file");
    check_edge_table();
  }
  {
    SCOPED_TRACE("label columns against the label files");
    check_labels();
  }
  {
    SCOPED_TRACE("p-values and q-values");
    check_significance();
  }
  {
    SCOPED_TRACE("selected view");
    check_selected("dip", 1, true, false);
    check_selected("yh", 2, true, true);
  }
}

}  // namespace
