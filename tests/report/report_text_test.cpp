// The text of a report's files: names that hold markup, control characters
// or bytes that are not UTF-8 reach the page and the SVG files as text, never
// as markup, and every SVG file is XML (checked by expat, Debian
// libexpat1-dev; those checks are skipped without it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef PAIRGROVE_HAVE_EXPAT
#include <expat.h>
#endif

#include "report/html.h"
#include "report_fixtures.h"
#include "support.h"
#include "text.h"

namespace {

using namespace report_fixtures;

// U+FFFD, the replacement character, in UTF-8.
const std::string kBad = "\xEF\xBF\xBD";

// Text where each occurrence of from is replaced by to.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// What an XML parser says of the text: "" when it is well-formed XML.
std::string xml_error(const std::string& text) {
#ifdef PAIRGROVE_HAVE_EXPAT
  XML_Parser parser = XML_ParserCreate(nullptr);
  std::string error;
  if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR) {
    error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
            std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
            std::to_string(XML_GetCurrentColumnNumber(parser));
  }
  XML_ParserFree(parser);
  return error;
#else
  (void)text;
  return "";
#endif
}

#ifdef PAIRGROVE_HAVE_EXPAT
constexpr bool kHaveXmlParser = true;
#else
constexpr bool kHaveXmlParser = false;
#endif

TEST(ReportText, XmlParserTellsWellFormedFromNot) {
  if (!kHaveXmlParser) GTEST_SKIP() << "expat is missing (Debian libexpat1-dev): the XML checks are skipped";
  EXPECT_EQ(xml_error("<svg><text>a &lt; b \xCE\xB1</text></svg>"), "");
  EXPECT_NE(xml_error("<svg><text>ctl\x01sym</text></svg>"), "");
  EXPECT_NE(xml_error("<svg><text>bad\xFFutf</text></svg>"), "");
  EXPECT_NE(xml_error("<svg><text>a < b</text></svg>"), "");
}

// Worked by hand: a byte that is not UTF-8 becomes one U+FFFD for each
// maximal part of a sequence that cannot go on (Unicode's recommended
// practice, which the JSON library follows); a control character but tab,
// line feed and carriage return becomes one U+FFFD; all else stays.
TEST(ReportText, DisplayTextReplacesBadBytesAndControlCharacters) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"YAL017W", "YAL017W"},
      {"", ""},
      {"ctl\x01sym", "ctl" + kBad + "sym"},
      {std::string("nul\0in", 6), "nul" + kBad + "in"},
      {"tab\tline\nreturn\r", "tab\tline\nreturn\r"},
      {"del\x7F", "del" + kBad},
      {"next line \xC2\x85 and \xC2\x9F, not \xC2\xA0", "next line " + kBad + " and " + kBad + ", not \xC2\xA0"},
      {"bad\xFFutf", "bad" + kBad + "utf"},
      {"\xC3(", kBad + "("},                          // a lead byte without its continuation
      {"end \xE2\x82", "end " + kBad},                // a sequence cut at the end: one maximal part
      {"\xC0\xAF", kBad + kBad},                      // an overlong '/': C0 is never UTF-8
      {"\xED\xA0\x80x", kBad + kBad + kBad + "x"},    // a surrogate, U+D800
      {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},  // past U+10FFFF
      {"\xEF\xBF\xBE\xEF\xBF\xBF", kBad + kBad},      // U+FFFE, U+FFFF: no XML characters
      {"\xCE\xB1-helix \xE2\x80\x93 \xF0\x9F\x98\x80 \xEF\xBF\xBD", "\xCE\xB1-helix \xE2\x80\x93 \xF0\x9F\x98\x80 \xEF\xBF\xBD"},
      {"<!--<script> & \"'", "<!--<script> & \"'"},  // markup is escape_html's
  };
  for (const auto& c : cases) {
    EXPECT_EQ(report::display_text(c.text), c.shown) << c.text;
    EXPECT_EQ(xml_error("<t>" + report::escape_html(c.text) + "</t>"), "") << c.text;
  }
  EXPECT_EQ(report::escape_html("desc <!--<script> \x01 & \"q\" 'a'"),
            "desc &lt;!--&lt;script&gt; " + kBad + " &amp; &quot;q&quot; &#39;a&#39;");
}

TEST(ReportText, ScriptJsonEscapesWhatCouldEndOrChangeAScriptElement) {
  const struct {
    std::string json, safe;
  } cases[] = {
      {R"(["YAL017W",1.5,null])", R"(["YAL017W",1.5,null])"},
      {R"(["desc <!--<script> here"])", R"(["desc \u003c!--\u003cscript\u003e here"])"},
      {R"(["</script><script>alert(1)</script>"])",
       R"(["\u003c/script\u003e\u003cscript\u003ealert(1)\u003c/script\u003e"])"},
      {R"(["a&b","]]>","<\/"])", R"(["a\u0026b","]]\u003e","\u003c\/"])"},
      {"[\"line\xE2\x80\xA8para\xE2\x80\xA9" "end\"]", R"(["line\u2028para\u2029end"])"},
      {"[\"\xE2\x80\x93 \xE2\x80\xAA\"]", "[\"\xE2\x80\x93 \xE2\x80\xAA\"]"},  // other characters of that block stay
  };
  for (const auto& c : cases) {
    const std::string safe = report::script_json(c.json);
    EXPECT_EQ(safe, c.safe) << c.json;
    // The same data, read by a JSON reader.
    EXPECT_EQ(Json::parse(safe), Json::parse(c.json)) << c.json;
  }
}

// A run whose names hold what must stay text: a protein id, labels, species
// names and a term name with "<!--<script>" (which would make a browser read
// the rest of the page as the data's script), "</script>", "]]>", control
// characters and bytes that are not UTF-8.
TEST(ReportText, NamesHoldingMarkupControlsOrBadBytesStayText) {
  pgtest::TempDir dir;
  const std::string h = "H<!--<script>";  // the id of protein H
  dir.write("run-complexes.tsv", replace_all(kComplexes, ",G,H\t", ",G," + h + "\t"));
  dir.write("run-nodes.tsv", replace_all(replace_all(kNodes, "H|S\tH\t", "H|S\t" + h + "\t"), "H|S", h + "|S"));
  dir.write("run-complex-edges.tsv", replace_all(kEdges, "H|S", h + "|S"));
  dir.write("labels0.tsv", "A\tSYM<!--<script>\tdesc <!--<script> here\nB\tctl\001sym\tbad\xFFutf\nC\t\xC3(\t\xED\xA0\x80x\n");
  dir.write("labels1.tsv", "W\t</script><script>alert(1)</script>\t]]> a\xE2\x80\xA8" "b\n");
  dir.write("run-enrichment.tsv",
            "view\tcomplex\tspecies\tnamespace\tterm\tname\tk\tn\tK\tN\tp\tq\tmembers\tsymbols\n"
            "complex\t1\t0\tcellular_component\tGO:0000002\t<!--<script>component\t3\t3\t6\t20\t0.0001\t0.002\tA,B,C\t\n");
  const pgtest::RunResult r =
      run_report({"-o", "run", "--per-family", "0", "--svg-dir", "svg", "--labels0", "labels0.tsv", "--labels1",
                  "labels1.tsv", "--species-names", "yeast<!--<script>,hu\x7Fman\xC2\x85"},
                 dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = dir.read("run-report.html");

  // The markup of the page is its own: one data element and one script, no
  // comment.
  EXPECT_EQ(pgtest::occurrences(page, "<script"), 2);
  EXPECT_EQ(pgtest::occurrences(page, "</script>"), 2);
  EXPECT_EQ(pgtest::occurrences(page, "<!--"), 0);
  EXPECT_NE(page.find("<span class=\"sp0\">yeast&lt;!--&lt;script&gt;</span>"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"sp1\">hu" + kBad + "man" + kBad + "</span>"), std::string::npos);
  EXPECT_NE(figure(page, 1).find("<b>&lt;!--&lt;script&gt;component</b>"), std::string::npos);
  EXPECT_NE(figure(page, 3).find("data-v=\"H&lt;!--&lt;script&gt;|S\""), std::string::npos);
  // Every character of the page is one XML allows (UTF-8, no control
  // character): the page as the text of an element.
  EXPECT_EQ(xml_error("<page><![CDATA[" + replace_all(page, "]]>", "]]]]><![CDATA[>") + "]]></page>"), "");

  // The data element: no <, > or & (nor U+2028) in it, its names as the
  // drawings show them.
  const std::string open = "<script type=\"application/json\" id=\"pairgrove-data\">";
  const std::size_t start = page.find(open) + open.size();
  const std::string element = page.substr(start, page.find("</script>", start) - start);
  EXPECT_EQ(element.find_first_of("<>&"), std::string::npos);
  EXPECT_EQ(element.find("\xE2\x80\xA8"), std::string::npos);
  const Json data = Json::parse(element);
  EXPECT_EQ(data["species"], Json::array({"yeast<!--<script>", "hu" + kBad + "man" + kBad}));
  const Json& proteins0 = data["proteins"][0];
  EXPECT_EQ(proteins0[0], Json::array({"A", "SYM<!--<script>", "desc <!--<script> here"}));
  EXPECT_EQ(proteins0[1], Json::array({"B", "ctl" + kBad + "sym", "bad" + kBad + "utf"}));
  EXPECT_EQ(proteins0[2], Json::array({"C", kBad + "(", kBad + kBad + kBad + "x"}));
  EXPECT_EQ(proteins0[7], Json::array({h}));  // A..G, then H<!--<script>
  EXPECT_EQ(data["proteins"][1][4], Json::array({"W", "</script><script>alert(1)</script>", "]]> a\xE2\x80\xA8" "b"}));
  EXPECT_EQ(data["terms"][0][0], "<!--<script>component");

  // The SVG files: each one XML, the names in them as text.
  const std::vector<std::string> svgs = files_in(dir.file("svg"));
  EXPECT_EQ(svgs, (std::vector<std::string>{"complex-1.svg", "complex-2.svg", "complex-3.svg"}));
  for (const std::string& name : svgs) {
    EXPECT_EQ(xml_error(dir.read("svg/" + name)), "") << name;
  }
  const std::string one = dir.read("svg/complex-1.svg");
  EXPECT_NE(one.find(">SYM&lt;!--&lt;script&gt;</text>"), std::string::npos);
  EXPECT_NE(one.find(">ctl" + kBad + "sym</text>"), std::string::npos);
  EXPECT_NE(one.find(">&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;</text>"), std::string::npos);
  EXPECT_NE(one.find("interaction in yeast&lt;!--&lt;script&gt; only</text>"), std::string::npos);
  if (!kHaveXmlParser) GTEST_SKIP() << "expat is missing (Debian libexpat1-dev): the XML checks were skipped";
}

}  // namespace
