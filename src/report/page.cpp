/*
 * Builds the report as strings: the HTML page, and the standalone form of a drawing with its title
 * and legend. render_page works out the thresholds per size once, joins the sections in reading
 * order and ends with the JSON data and the script. The log, selected cores, answer and enrichment
 * come as pointers, and a null one makes its part shrink or vanish. Everything is joined by plain
 * concatenation, so it matters which strings are finished markup and which are plain text still to
 * be escaped: mixing them up would escape twice or not at all.
 */
#include "report/page.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>

#include "report/html.h"
#include "report/page_parts.h"
#include "report/style.h"

namespace report {

// Formats in two passes, one to measure and one to write, so the text can have any length. The
// arguments are variadic: pass a std::string through c_str(), and keep each argument's type in
// step with the pattern.
std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list copy;
  va_copy(copy, args);
  // Measuring uses up the argument list it is given, hence the copy; the second pass needs the
  // original list still unread.
  const int length = std::vsnprintf(nullptr, 0, pattern, copy);
  va_end(copy);
  // One byte more than the length, for the terminator that vsnprintf writes; resize cuts it off
  // again. A failed measurement gives a negative length, which max turns into 0, so the result is
  // then an empty string.
  std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), pattern, args);
  va_end(args);
  text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text;
}

std::string count(long value) {
  std::string digits = std::to_string(value);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int k = 0; k < n; ++k) {
    // A separator goes in where the number of digits still to come is a multiple of three: for
    // 1234567, n is 7, so it precedes k = 1 (six left) and k = 4 (three left). Negative numbers
    // stay ungrouped. The separator is an HTML entity, a narrow no-break space, so the result must
    // not be escaped afterwards.
    if (k > 0 && (n - k) % 3 == 0 && digits[0] != '-') out += "&#8239;";
    out += digits[k];
  }
  return out;
}

std::string species_html(const ProteinNames& names, int l) {
  return format("<span class=\"sp%d\">", l) + escape_html(names.species(l)) + "</span>";
}

std::string probability_text(double value) { return format("%.3g", value); }

namespace {

int family_count(const RunTables& tables) {
  // The set drops repeats: complexes of families 1, 1 and 2 count as 2.
  std::set<int> families;
  for (const Complex& c : tables.complexes) families.insert(c.family);
  return static_cast<int>(families.size());
}

int distinct_proteins(const RunTables& tables, int l) {
  // Overlapping complexes share proteins, so adding up their sizes would count some proteins more
  // than once.
  std::set<std::string> proteins;
  for (const Complex& c : tables.complexes) proteins.insert(c.proteins[l].begin(), c.proteins[l].end());
  return static_cast<int>(proteins.size());
}

// The proteins of a figure as the reader knows them: symbols, each with its
// id (and description) on hover where it has a label.
std::string protein_list(const ProteinNames& names, int l, const std::vector<std::string>& proteins) {
  std::string html;
  for (std::size_t k = 0; k < proteins.size(); ++k) {
    if (k > 0) html += ", ";
    // find is used rather than symbol(), because the two cases differ in markup: only a protein
    // with a label gets a hover text.
    const io::ProteinLabel* label = names.find(l, proteins[k]);
    if (label == nullptr) {
      html += escape_html(proteins[k]);
    } else {
      html += "<span title=\"" + escape_html(names.full(l, proteins[k], true)) + "\">" + escape_html(label->symbol) +
              "</span>";
    }
  }
  return html;
}

std::string enrichment_summary(const PageInput& input) {
  const Enrichment* e = input.enrichment;
  if (e == nullptr || e->summary.empty()) return "";
  std::string html =
      "<h3>Gene Ontology enrichment</h3><table class=\"enrichment\"><thead><tr><th>sets</th><th>species</th>"
      "<th>terms</th><th class=\"n\">with a term at q &le; 0.05</th><th class=\"n\">random sets of the same sizes</th>"
      "<th class=\"n\">tests</th></tr></thead><tbody>";
  for (const EnrichmentSummaryRow& r : e->summary) {
    // The shares are fractions and are multiplied here, so 0.25 is shown as 25.0%.
    html += "<tr><td>" + std::string(r.view == View::kSelected ? "selected cores" : "complexes") + "</td><td>" +
            species_html(*input.names, r.species) + "</td><td>" + short_namespace(r.name_space) + "</td>" +
            format("<td class=\"n\">%s of %s (%.1f%%)</td><td class=\"n\">%s of %s (%.1f%%)</td><td class=\"n\">%s</td></tr>",
                   count(r.enriched_sets).c_str(), count(r.sets).c_str(), 100.0 * r.enriched_share,
                   count(r.random_enriched_sets).c_str(), count(r.random_sets).c_str(), 100.0 * r.random_enriched_share,
                   count(r.tests).c_str());
  }
  return html + "</tbody></table><p class=\"note\">The share of sets with at least one enriched Gene Ontology term, "
                "against random protein sets of the same sizes from the same network. Cellular-component terms judge "
                "complexes best: process and function terms also reward families of related proteins.</p>";
}

std::string summary_section(const PageInput& input, const Thresholds& thresholds) {
  const RunTables& t = *input.tables;
  const ProteinNames& names = *input.names;
  const RunLog* log = input.log;
  std::string html = "<section id=\"summary\"><h2>Summary</h2>\n<div class=\"cards\">";
  // This lambda and fact below paste both arguments in as HTML. Names and paths must be escaped by
  // the caller, while count() and species_html() already return markup that must go in as it is.
  auto card = [&html](const std::string& value, const std::string& label) {
    html += "<div class=\"card\"><b>" + value + "</b><span>" + label + "</span></div>";
  };
  card(count(static_cast<long>(t.complexes.size())), "complexes reported");
  if (input.selected != nullptr) card(count(static_cast<long>(input.selected->size())), "selected cores");
  card(count(family_count(t)), "families of overlapping complexes");
  card(count(static_cast<long>(t.nodes.size())), "vertices in complexes");
  for (int l = 0; l < t.species; ++l) card(count(distinct_proteins(t, l)), species_html(names, l) + " proteins in complexes");
  card(count(static_cast<long>(t.edges.size())), "edges inside complexes");
  html += "</div>\n<div class=\"cols\"><div>\n<h3>Run</h3><table class=\"facts\">";
  auto fact = [&html](const std::string& label, const std::string& value) {
    html += "<tr><th>" + label + "</th><td>" + value + "</td></tr>";
  };
  fact("output prefix", "<code>" + escape_html(input.prefix) + "</code>");
  fact("species", std::to_string(t.species) +
                      (t.species == 2 ? " (" + species_html(names, 0) + ": first protein of each vertex, " +
                                            species_html(names, 1) + ": second)"
                                      : " (" + species_html(names, 0) + ")"));
  if (log != nullptr) {
    fact("input prefix", "<code>" + escape_html(log->input_prefix) + "</code>");
    fact("parameters", "<code>" + escape_html(log->params) + "</code>");
    fact("mode", log->debug ? "debug (<code>-d</code>): built-in thresholds, search stopped after about 200 complexes"
                            : "full run: thresholds learned on randomised networks");
    for (int l = 0; l < t.species; ++l) {
      // Zero is a real count and is shown; a negative value stands for a figure that is not known,
      // and its row is left out. The same test guards the other counts of the log below.
      if (log->species[l].interactions >= 0) {
        fact(species_html(names, l) + " network", count(log->species[l].interactions) + " interactions on " +
                                                      count(log->species[l].proteins) + " proteins");
      }
    }
    if (log->homolog_pairs >= 0) fact("homologous pairs", count(log->homolog_pairs) + " passing the E-value threshold");
    if (log->graph_vertices >= 0) {
      fact("alignment graph", count(log->graph_vertices) + " vertices with an edge, " + count(log->graph_edges) + " edges");
    }
    if (log->found >= 0) fact("complexes found", count(log->found) + " before the overlap filter");
    if (log->significant >= 0) fact("significant", count(log->significant) + " reached their size's threshold");
    if (log->filtered >= 0) fact("after the overlap filter", count(log->filtered) + " reported");
    fact("standard output read", "<code>" + escape_html(input.log_name) + "</code>");
  } else {
    fact("standard output", "not given (<code>--log</code>): inputs and learned thresholds not shown");
  }
  html += "</table></div>\n<div>\n<h3>Thresholds and complexes per size</h3><table><thead><tr><th class=\"n\">vertices</th>"
          "<th class=\"n\">threshold</th><th class=\"n\">complexes</th><th class=\"n\">best score</th></tr></thead><tbody>";
  for (const SizeRow& row : thresholds.rows) {
    // The strings made by the inner format calls are temporaries that live until the whole outer
    // call is done, so their c_str() is still valid when it is read. Keeping such a pointer in a
    // variable first would leave it dangling.
    html += format("<tr><td class=\"n\">%d</td><td class=\"n\">%s</td><td class=\"n\">%d</td><td class=\"n\">%s</td></tr>",
                   row.size, row.threshold ? format("%.2f", *row.threshold).c_str() : "&ndash;", row.complexes,
                   row.best ? format("%.2f", *row.best).c_str() : "&ndash;");
  }
  html += "</tbody></table><p class=\"note\">" + thresholds.source + "</p></div></div>\n" + enrichment_summary(input) +
          "</section>\n";
  return html;
}

std::string kinds_line(const RunTables& t, const ProteinNames& names, const Layout& layout) {
  int counts[kEdgeKinds] = {};
  // layout.edges holds indices into the run's edge table, so the counts cover the edges of this
  // drawing and not those of the whole run.
  for (int e : layout.edges) ++counts[static_cast<int>(edge_kind(t.edges[e], t.species))];
  std::string html = "<p class=\"kinds\">edges:";
  for (int k = 0; k < kEdgeKinds; ++k) {
    if (counts[k] == 0) continue;
    const EdgeStyle& s = edge_style(static_cast<EdgeKind>(k));
    // The sample line is at least 2 pixels thick, so that kinds drawn with thinner lines can still
    // be told apart in the text.
    html += format("<span class=\"kind_%s\" data-count=\"%d\"><i style=\"border-top:%.1fpx %s %s\"></i>%d ", s.id,
                   counts[k], std::max(s.width, 2.0), s.line_style, s.colour, counts[k]) +
            escape_html(legend_text(s, names.species(0), names.species(1))) + "</span>";
  }
  return html + "</p>";
}

// The best terms of a complex or core: name, namespace, species and q.
std::string terms_line(const PageInput& input, View view, int complex) {
  // Three outcomes are kept apart: nothing at all when no terms are present, a plain statement
  // when there are terms but none for this set, and otherwise the first three with a count of the
  // rest. Five terms give three and "2 more". Nothing is sorted here, so the order returned by
  // of() decides which three are shown.
  if (input.enrichment == nullptr || !input.enrichment->terms_present) return "";
  const std::vector<int>& terms = input.enrichment->of(view, complex);
  if (terms.empty()) return "<p class=\"terms\">GO: no enriched term</p>";
  constexpr std::size_t kShown = 3;
  std::string html = "<p class=\"terms\">GO: ";
  for (std::size_t k = 0; k < terms.size() && k < kShown; ++k) {
    const EnrichedTerm& term = input.enrichment->terms[terms[k]];
    if (k > 0) html += "; ";
    html += "<span title=\"" + escape_html(term.term) + format(": %d of %d annotated members (%d of %d in the network), p ",
                                                                term.k, term.n, term.K, term.N) +
            probability_text(term.p) + "\"><b>" + escape_html(term.name) + "</b> (" + short_namespace(term.name_space);
    if (input.tables->species == 2) html += ", " + escape_html(input.names->species(term.species));
    html += ", q " + probability_text(term.q) + ")</span>";
  }
  if (terms.size() > kShown) html += format("; %zu more", terms.size() - kShown);
  return html + "</p>";
}

// Draws up either a whole complex or a selected core, and f.core decides which. f.complex must be
// set in both cases, as the number, the link to the table row and the vertex total come from it.
// For a core, the score, threshold, family, proteins and interactions are the core's own and can
// differ from those of its complex.
std::string figure_html(const PageInput& input, const Figure& f) {
  const RunTables& t = *input.tables;
  const ProteinNames& names = *input.names;
  const Complex& c = *f.complex;
  std::string html = "<figure class=\"complex\" id=\"" + f.id + "\" data-complex=\"" + std::to_string(c.number) + "\"";
  std::string caption;
  if (f.core != nullptr) {
    const SelectedCore& s = *f.core;
    html += format(" data-selected=\"%d\"", s.rank);
    caption = format("<b>Selected %d</b> &middot; the core of <a href=\"#row-%d\">complex %d</a> &middot; score %.2f "
                     "(threshold %.2f)",
                     s.rank, c.number, c.number, s.score, s.threshold);
    if (s.p_value) caption += " &middot; p " + probability_text(*s.p_value);
    if (s.q_value) caption += " &middot; q " + probability_text(*s.q_value);
    caption += format(" &middot; %d of %d vertices &middot; density %.2f &middot; family %d", s.vertices, c.vertices,
                      s.density, s.family);
  } else {
    // The margin is printed with its sign: a score of 12.5 against a threshold of 10 gives +2.50.
    caption = format("<b>Complex %d</b> &middot; score %.2f (threshold %.2f, margin %+.2f)", c.number, c.score,
                     c.threshold, c.score - c.threshold);
    if (c.p_value) caption += " &middot; p " + probability_text(*c.p_value);
    if (c.q_value) caption += " &middot; q " + probability_text(*c.q_value);
    caption += format(" &middot; %d vertices &middot; family %d &middot; <a href=\"#row-%d\">row</a>", c.vertices,
                      c.family, c.number);
  }
  // Terms are looked up by the complex's number for a core too, and the view tells the two sets
  // apart; a core's rank would find the terms of some other complex. The drawing goes in unescaped
  // because it is markup.
  html += "><figcaption>" + caption + "</figcaption>\n<div class=\"drawing\">" + f.svg + "</div>\n" +
          kinds_line(t, names, f.layout) + "\n" +
          terms_line(input, f.core != nullptr ? View::kSelected : View::kComplex, c.number) + "\n";
  for (int l = 0; l < t.species; ++l) {
    const std::vector<std::string>& proteins = f.core != nullptr ? f.core->proteins[l] : c.proteins[l];
    const int interactions = f.core != nullptr ? f.core->interactions[l] : c.interactions[l];
    html += "<p class=\"members\">" + species_html(names, l) +
            format(" (%zu proteins, %d interactions): ", proteins.size(), interactions) +
            protein_list(names, l, proteins) + "</p>\n";
  }
  return html + "</figure>\n";
}

std::string figures_html(const PageInput& input, const std::vector<Figure>& figures) {
  std::string html = "<div class=\"grid\">\n";
  for (const Figure& f : figures) html += figure_html(input, f);
  return html + "</div>\n";
}

std::string answer_section(const PageInput& input) {
  const Answer* answer = input.answer;
  if (answer == nullptr) return "";
  const bool two = input.tables->species == 2;
  std::string html = std::string("<section id=\"answer\"><h2>") +
                     (two ? "The best conserved complexes" : "The best complexes") + "</h2><p class=\"note\">" +
                     (answer->cores ? "One row per selected core (a complex trimmed to its dense part), best first"
                                    : "One row per family of overlapping complexes (its best complex), best first") +
                     ": its p- and q-value, each species' proteins by symbol";
  // The sentence begun above is still open, so each case has to finish it, full stop included. The
  // paragraph itself is closed after the switch.
  switch (answer->source) {
    case AnswerSource::kAnswerTable:
      html += ", the best enriched cellular-component and biological-process terms of each species (q &le; 0.05)" +
              std::string(two ? " and whether both species are enriched for one same component term" : "") +
              ", from <code>" + escape_html(answer_file(input.prefix)) + "</code> (<code>pairgrove-enrich</code>).";
      break;
    case AnswerSource::kEnrichment:
      html += ", and the best enriched component and process terms of each species (q &le; 0.05) from the "
              "enrichment table; <code>pairgrove-enrich</code> writes <code>" +
              escape_html(answer_file(input.prefix)) + "</code> too" +
              std::string(two ? ", which also says whether both species share a component term" : "") + ".";
      break;
    case AnswerSource::kTables:
      html += ". <code>pairgrove-enrich</code> adds each species' best Gene Ontology terms (<code>" +
              escape_html(answer_file(input.prefix)) + "</code>).";
      break;
  }
  return html + "</p>\n<div class=\"table-wrap\" id=\"answer-table\"></div>\n</section>\n";
}

std::string selected_section(const PageInput& input) {
  if (input.selected == nullptr) return "";
  const std::size_t n = input.selected->size();
  std::string html = "<section id=\"selected\"><h2>Selected complexes</h2><p class=\"note\">" +
                     format("%zu dense cores, best first: each reported complex trimmed to its dense part, then kept "
                            "when it shares few proteins with the cores kept before it (the run's ",
                            n) +
                     "<code>-selected.tsv</code>). The complexes they came from are in the table of all complexes.</p>\n";
  if (!input.selected_figures.empty()) {
    html += "<div class=\"legend\">" + legend_svg(*input.names, input.tables->species) + "</div>\n";
    // n counts all the selected cores, so the note appears only when some of them were left
    // undrawn.
    if (input.selected_figures.size() < n) {
      html += format("<p class=\"note\">The best %zu drawn (<code>--top</code>).</p>\n", input.selected_figures.size());
    }
    html += figures_html(input, input.selected_figures);
  }
  html += "<h3>All selected cores</h3><div class=\"table-wrap\" id=\"selected-table\"></div>\n</section>\n";
  return html;
}

std::string drawings_section(const PageInput& input) {
  std::string html = "<section id=\"drawings\"><h2>" + escape_html(input.complex_title) + "</h2>\n";
  if (input.complex_figures.empty()) return html + "<p>No complex to draw.</p></section>\n";
  // The note is pasted in as HTML whereas the title above is escaped, so whoever fills the note
  // has to escape any name put into it.
  if (!input.complex_note.empty()) html += "<p class=\"note\">" + input.complex_note + "</p>\n";
  html += "<div class=\"legend\">" + legend_svg(*input.names, input.tables->species) + "</div>\n";
  return html + figures_html(input, input.complex_figures) + "</section>\n";
}

std::string table_section(const PageInput& input) {
  // Only an empty container is written for the rows, which depend on the script at the end of the
  // page; the noscript text names the file that holds them for a browser without it.
  return "<section id=\"complexes\"><h2>All complexes</h2><p class=\"note\">Click a column's name to sort by it; the "
         "search box above finds the complexes that hold a protein. A complex's number links to its drawing when it is "
         "drawn above.</p>\n<noscript><p>The table needs JavaScript; the same rows are in <code>" +
         escape_html(input.prefix) +
         "-complexes.tsv</code>.</p></noscript>\n<div class=\"table-wrap\" id=\"complex-table\"></div>\n</section>\n";
}

// The data in a script element, written so that no name in it can end the
// element or change how the browser reads it.
std::string data_element(const std::string& json) {
  return "<script type=\"application/json\" id=\"pairgrove-data\">" + script_json(json) + "</script>\n";
}

}  // namespace

Thresholds thresholds_by_size(const RunTables& tables, const RunLog* log) {
  Thresholds result;
  // The range starts as sizes 4 to 15 and complexes can only widen it: with complexes of 3 and 18
  // vertices it becomes 3 to 18.
  int first = 4;
  int last = 15;
  for (const Complex& c : tables.complexes) {
    first = std::min(first, c.vertices);
    last = std::max(last, c.vertices);
  }
  result.learned = log != nullptr && log->learned.has_value();
  std::map<int, SizeRow> rows;
  for (const Complex& c : tables.complexes) {
    SizeRow& row = rows[c.vertices];
    ++row.complexes;
    if (!row.best || c.score > *row.best) row.best = c.score;
    // The first complex of a size supplies the threshold of its row, and later ones are not
    // compared with it. This relies on all complexes of one size having been judged by the same
    // threshold.
    if (!row.threshold) row.threshold = c.threshold;
  }
  for (int size = first; size <= last; ++size) {
    SizeRow row = rows.count(size) > 0 ? rows[size] : SizeRow{};
    row.size = size;
    // A learned threshold takes the place of the one from the table. Sizes from kThresholdSizes up
    // lie outside the learned array, so they keep the table's value; the test also keeps the index
    // in range.
    if (result.learned && size < kThresholdSizes) row.threshold = (*log->learned)[size];
    // A size with neither a threshold nor a complex is dropped. Without learned thresholds the
    // rows are therefore just the sizes that have complexes.
    if (row.threshold || row.complexes > 0) result.rows.push_back(row);
  }
  // The text has to describe the choice made in the loop above, so learned thresholds are tested
  // first, ahead of debug mode.
  if (result.learned) {
    result.source = "Thresholds learned by the run on its randomised networks (the NET_TH line of its standard output).";
  } else if (log != nullptr && log->debug) {
    result.source = "The run used the built-in thresholds (debug mode, -d); shown for the sizes that have complexes, "
                    "from the complexes table.";
  } else {
    result.source = "Thresholds from the complexes table, for the sizes that have complexes (give the run's saved "
                    "standard output with --log to show the learned thresholds of every size).";
  }
  return result;
}

std::string legend_svg(const ProteinNames& names, int species) {
  std::vector<EdgeKind> kinds;
  if (species == 1) {
    kinds = {EdgeKind::kSingleSpecies};
  } else {
    kinds = {EdgeKind::kConserved,  EdgeKind::kOnly0,        EdgeKind::kOnly1,       EdgeKind::kNeighbour0,
             EdgeKind::kNeighbour1, EdgeKind::kSameProtein0, EdgeKind::kSameProtein1};
  }
  const int per_column = species == 1 ? 1 : 4;
  // Rounds up: seven kinds at four per column give (7 + 3) / 4 = 2 columns, hence a width of 150 +
  // 2 * 340 = 830 and a height of 4 * 21 + 8 = 92. With one species the rows need only 21 + 8 =
  // 29, and the minimum of 46 applies, which leaves room for the sample vertex.
  const int columns = (static_cast<int>(kinds.size()) + per_column - 1) / per_column;
  const double node_w = 150, column_w = 340, row_h = 21;
  const double width = node_w + columns * column_w;
  const double height = std::max(per_column * row_h + 8, 46.0);
  // standalone_svg reads the width and height back out of this viewBox, so it must keep the form
  // of two zeros followed by the two sizes.
  std::string svg = format("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"legend-svg\" viewBox=\"0 0 %.0f %.0f\" "
                           "width=\"%.0f\" height=\"%.0f\" font-size=\"12\">\n",
                           width, height, width, height);
  // A vertex: its protein in each species.
  const double box_h = species == 1 ? 22 : 36;
  svg += format("<g class=\"vertex\"><rect x=\"4\" y=\"4\" width=\"84\" height=\"%.0f\" rx=\"5\"/>", box_h);
  for (int l = 0; l < species; ++l) {
    svg += format("<text x=\"46\" y=\"%d\" class=\"s%d\">", 19 + 15 * l, l) + escape_html(names.species(l)) + "</text>";
  }
  svg += format("</g><text x=\"96\" y=\"%.0f\" fill=\"#5f6670\">a vertex</text>\n", 4 + box_h / 2 + 4);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const EdgeStyle& s = edge_style(kinds[k]);
    // The quotient picks the column and the remainder the row, so the kinds fill a column
    // downwards before the next one starts. With two species, k = 5 falls in column 1, row 1, at x
    // = 150 + 340 = 490 and y = 14 + 21 = 35.
    const double x = node_w + static_cast<double>(static_cast<int>(k) / per_column) * column_w;
    const double y = 14 + static_cast<double>(static_cast<int>(k) % per_column) * row_h;
    svg += format("<g class=\"legend_%s\"><path class=\"edge rel_%s\" d=\"M%.0f,%.0fH%.0f\"/><text x=\"%.0f\" y=\"%.0f\">",
                  s.id, s.id, x, y, x + 40, x + 48, y + 4) +
           escape_html(legend_text(s, names.species(0), names.species(1))) + "</text></g>\n";
  }
  return svg + "</svg>";
}

std::string standalone_svg(const RunTables& tables, const ProteinNames& names, const Figure& figure) {
  // Rounded up because the sizes are printed without decimals: 412.3 would otherwise become 412
  // and the drawing's edge could be cut off.
  const double w = std::ceil(figure.layout.width);
  const double h = std::ceil(figure.layout.height);
  const std::string legend = legend_svg(names, tables.species);
  double legend_w = 0;
  double legend_h = 0;
  // The 9 skips the attribute's name, equals sign and opening quote, so that scanning starts at
  // the first zero. The search is not checked, as legend_svg puts a viewBox in every legend.
  std::sscanf(legend.c_str() + legend.find("viewBox=\"") + 9, "0 0 %lf %lf", &legend_w, &legend_h);
  const double title_h = 24;
  const double width = std::max(w, legend_w);
  // Title, drawing and legend are stacked: a drawing 300 high with the two-species legend gives 24
  // + 300 + 92 = 416, and the legend starts at 324.
  const double height = title_h + h + legend_h;
  // The drawing goes in as a nested <svg> below the title, the legend below it.
  std::string inner = figure.svg;
  // The text before the first closing bracket is taken as the opening tag. This needs a drawing
  // that starts directly with its svg element, with no XML declaration before it and no such
  // bracket inside an attribute.
  const std::size_t tag_end = inner.find('>');
  std::string open = inner.substr(0, tag_end);
  // The drawing's own width and height have to go, since new ones are added below and XML forbids
  // the same attribute twice in a tag. The leading space keeps longer names that end in width or
  // height, such as stroke-width, from matching. The erased part runs from that space through the
  // closing quote, 14 characters for a width of 412pt.
  for (const char* attribute : {" width=\"", " height=\""}) {
    const std::size_t at = open.find(attribute);
    if (at != std::string::npos) open.erase(at, open.find('"', at + std::string(attribute).size()) + 1 - at);
  }
  inner = open + format(" x=\"0\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\"", title_h, w, h) + inner.substr(tag_end);
  const Complex& c = *figure.complex;
  // The title separates its parts with commas, not with the middle-dot entity of figure_html: that
  // name is defined in HTML but not in plain XML, where it would make the file unreadable.
  std::string title;
  if (figure.core != nullptr) {
    title = format("Selected %d: the core of complex %d, score %.2f (threshold %.2f), %d vertices, density %.2f",
                   figure.core->rank, c.number, figure.core->score, figure.core->threshold, figure.core->vertices,
                   figure.core->density);
  } else {
    title = format("Complex %d: score %.2f (threshold %.2f), %d vertices, family %d", c.number, c.score, c.threshold,
                   c.vertices, c.family);
  }
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  svg += format("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %.0f %.0f\" width=\"%.0fpt\" height=\"%.0fpt\">\n",
                width, height, width, height);
  // In the page the drawing style sits in the head and serves all the figures; a file that is
  // opened alone has to bring it along.
  svg += "<style>" + drawing_style() + "</style>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/><text x=\"8\" y=\"17\" "
         "font-family=\"Helvetica,Arial,sans-serif\" font-size=\"13\">" +
         escape_html(title) + "</text>\n";
  svg += inner + "\n";
  svg += format("<g transform=\"translate(0 %.0f)\">", title_h + h) + legend + "</g>\n</svg>\n";
  return svg;
}

std::string render_page(const PageInput& input) {
  const RunTables& t = *input.tables;
  const ProteinNames& names = *input.names;
  // Computed once and handed to both the summary and the score plot, so the two cannot show
  // different thresholds.
  const Thresholds thresholds = thresholds_by_size(t, input.log);
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Pairgrove report: " +
                     escape_html(input.prefix) + "</title>\n<style>" + page_style() + drawing_style() +
                     "</style>\n</head>\n<body>\n";
  html += "<header><h1>Pairgrove report: <code>" + escape_html(input.prefix) + "</code></h1><p>Conserved protein "
          "complexes found by pairgrove";
  if (t.species == 2) html += " in two species, " + species_html(names, 0) + " and " + species_html(names, 1);
  html += format(": %zu complexes", t.complexes.size());
  if (input.selected != nullptr) html += format(", %zu selected", input.selected->size());
  html += ".</p>\n<nav>";
  // The links to the answer and to the selected cores depend on the same null tests as
  // answer_section and selected_section. Keep them in step, or a link will lead nowhere.
  if (input.answer != nullptr) html += "<a href=\"#answer\">Best</a>";
  html += "<a href=\"#summary\">Summary</a>";
  if (input.selected != nullptr) html += "<a href=\"#selected\">Selected</a>";
  html += "<a href=\"#drawings\">Drawings</a><a href=\"#scores\">Scores</a><a href=\"#complexes\">All complexes</a>"
          "<span class=\"search\"><input type=\"search\" id=\"search\" placeholder=\"find a protein: id or symbol\" "
          "aria-label=\"find the complexes that hold a protein\" size=\"30\"><span id=\"search-status\"></span></span>"
          "</nav></header>\n<main>\n";
  html += answer_section(input);
  html += summary_section(input, thresholds);
  html += selected_section(input);
  html += drawings_section(input);
  html += plot_section(input, thresholds);
  html += table_section(input);
  // The order matters here: an inline script runs as soon as the browser reaches it, so the data
  // and the empty table containers must already stand before it in the page.
  html += "</main>\n" + data_element(page_data(input)) + "<script>" + page_script() + "</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace report
