#include "report/page.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>

#include "report/drawing.h"
#include "report/html.h"
#include "report/style.h"

namespace report {

namespace {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, pattern, copy);
  va_end(copy);
  std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), pattern, args);
  va_end(args);
  text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text;
}

std::string species_name(int l) {
  return format("<span class=\"sp%d\">species %d</span>", l, l);
}

// A count with thousands separated by thin spaces: 1 033 457.
std::string count(long value) {
  std::string digits = std::to_string(value);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int k = 0; k < n; ++k) {
    if (k > 0 && (n - k) % 3 == 0 && digits[0] != '-') out += "&#8239;";
    out += digits[static_cast<std::size_t>(k)];
  }
  return out;
}

std::string join(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (std::size_t k = 0; k < items.size(); ++k) out += (k == 0 ? "" : separator) + escape_html(items[k]);
  return out;
}

// Protein lists as words that wrap between names.
std::string protein_list(const std::vector<std::string>& proteins) { return join(proteins, ", "); }

int family_count(const RunTables& tables) {
  std::set<int> families;
  for (const Complex& c : tables.complexes) families.insert(c.family);
  return static_cast<int>(families.size());
}

int distinct_proteins(const RunTables& tables, int l) {
  std::set<std::string> proteins;
  for (const Complex& c : tables.complexes) proteins.insert(c.proteins[l].begin(), c.proteins[l].end());
  return static_cast<int>(proteins.size());
}

const char* kStyleSheet = R"(
:root{--sp0:#D55E00;--sp1:#0072B2;--ink:#1f2328;--muted:#5f6670;--line:#d8dce1;--bg:#f6f7f9}
*{box-sizing:border-box}
body{margin:0;font:15px/1.45 system-ui,-apple-system,"Segoe UI",Helvetica,Arial,sans-serif;color:var(--ink);background:var(--bg)}
header{background:#fff;border-bottom:1px solid var(--line);padding:18px 28px 12px}
header h1{margin:0;font-size:24px}
header p{margin:4px 0 0;color:var(--muted)}
nav a{margin-right:18px;color:var(--sp1);text-decoration:none;font-weight:600}
main{padding:8px 28px 40px;max-width:1640px}
section{background:#fff;border:1px solid var(--line);border-radius:8px;padding:14px 20px 18px;margin:18px 0}
h2{margin:0 0 10px;font-size:19px}
h3{margin:16px 0 6px;font-size:15px}
.sp0{color:var(--sp0);font-weight:600;white-space:nowrap}.sp1{color:var(--sp1);font-weight:600;white-space:nowrap}
.cards{display:flex;flex-wrap:wrap;gap:10px;margin:4px 0 12px}
.card{border:1px solid var(--line);border-radius:6px;padding:8px 14px;min-width:130px}
.card b{display:block;font-size:22px}
.card span{color:var(--muted);font-size:13px}
.cols{display:grid;grid-template-columns:minmax(0,660px) minmax(0,1fr);gap:32px;align-items:start}
@media (max-width:900px){.cols{grid-template-columns:1fr}}
table{border-collapse:collapse}
td,th{padding:3px 10px;border-bottom:1px solid var(--line);text-align:left;vertical-align:top}
th{font-weight:600;background:#fafbfc}
td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}
.facts th{background:none;color:var(--muted);font-weight:normal;white-space:nowrap}
.facts td{max-width:560px}
.note{color:var(--muted);font-size:13px;margin:6px 0}
.grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(600px,1fr));gap:16px}
figure{margin:0;border:1px solid var(--line);border-radius:6px;padding:10px 12px;scroll-margin-top:10px}
figure:target{outline:3px solid #f2c14e}
figcaption{font-size:14px;margin-bottom:4px}
.drawing{overflow-x:auto}
.drawing svg{display:block;margin:0 auto}
.kinds{font-size:13px;color:var(--muted);margin:4px 0 0}
.kinds span{display:inline-block;white-space:nowrap;margin-left:12px}
.kinds i{display:inline-block;width:22px;height:0;vertical-align:middle;margin-right:5px}
.members{font-size:12.5px;margin:4px 0 0;word-spacing:1px}
.legend{position:sticky;top:0;background:#fff;z-index:1;padding:4px 0;border-bottom:1px solid var(--line);margin-bottom:12px}
.legend svg{max-width:100%;height:auto}
.plot svg{max-width:100%;height:auto}
#complex-table{font-size:13px;width:100%}
.table-wrap{overflow-x:auto}
#complex-table th{cursor:pointer;user-select:none;vertical-align:bottom}
#complex-table th[aria-sort=ascending]::after{content:" \25B2"}
#complex-table th[aria-sort=descending]::after{content:" \25BC"}
#complex-table td.p{font-size:12px;min-width:240px}
#complex-table tr:target{background:#fff6d6}
a{color:var(--sp1)}
)";

// Sorts the complexes table by the clicked column: numbers by value, text
// alphabetically; a second click reverses.
const char* kScript = R"(
(function () {
  var table = document.getElementById('complex-table');
  if (!table) return;
  var heads = table.tHead.rows[0].cells;
  var body = table.tBodies[0];
  function key(row, col, numeric) {
    var cell = row.cells[col];
    var text = cell.getAttribute('data-v') || cell.textContent;
    return numeric ? parseFloat(text) : text;
  }
  function sortBy(col) {
    var th = heads[col];
    var numeric = th.getAttribute('data-type') === 'number';
    var ascending = th.getAttribute('aria-sort') !== 'ascending';
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (a, b) {
      var x = key(a, col, numeric), y = key(b, col, numeric);
      var c = numeric ? x - y : (x < y ? -1 : x > y ? 1 : 0);
      return ascending ? c : -c;
    });
    rows.forEach(function (row) { body.appendChild(row); });
    for (var k = 0; k < heads.length; ++k) heads[k].setAttribute('aria-sort', 'none');
    th.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
  }
  for (var k = 0; k < heads.length; ++k) {
    (function (col) {
      heads[col].setAttribute('aria-sort', 'none');
      heads[col].tabIndex = 0;
      heads[col].title = 'sort by this column';
      heads[col].addEventListener('click', function () { sortBy(col); });
      heads[col].addEventListener('keydown', function (e) { if (e.key === 'Enter') sortBy(col); });
    })(k);
  }
  document.documentElement.setAttribute('data-sortable', String(heads.length));
})();
)";

std::string summary_section(const PageInput& input, const Thresholds& thresholds) {
  const RunTables& t = *input.tables;
  const RunLog* log = input.log;
  std::string html = "<section id=\"summary\"><h2>Summary</h2>\n<div class=\"cards\">";
  auto card = [&html](const std::string& value, const std::string& label) {
    html += "<div class=\"card\"><b>" + value + "</b><span>" + label + "</span></div>";
  };
  card(count(static_cast<long>(t.complexes.size())), "complexes reported");
  card(count(family_count(t)), "families of overlapping complexes");
  card(count(static_cast<long>(t.nodes.size())), "vertices in complexes");
  for (int l = 0; l < t.species; ++l) card(count(distinct_proteins(t, l)), species_name(l) + " proteins in complexes");
  card(count(static_cast<long>(t.edges.size())), "edges inside complexes");
  html += "</div>\n<div class=\"cols\"><div>\n<h3>Run</h3><table class=\"facts\">";
  auto fact = [&html](const std::string& label, const std::string& value) {
    html += "<tr><th>" + label + "</th><td>" + value + "</td></tr>";
  };
  fact("output prefix", "<code>" + escape_html(input.prefix) + "</code>");
  fact("species", std::to_string(t.species) +
                      (t.species == 2 ? " (" + species_name(0) + ": first protein of each vertex, " + species_name(1) +
                                            ": second)"
                                      : " (" + species_name(0) + ")"));
  if (log != nullptr) {
    fact("input prefix", "<code>" + escape_html(log->input_prefix) + "</code>");
    fact("parameters", "<code>" + escape_html(log->params) + "</code>");
    fact("mode", log->debug ? "debug (<code>-d</code>): built-in thresholds, search stopped after about 200 complexes"
                            : "full run: thresholds learned on randomised networks");
    for (int l = 0; l < t.species; ++l) {
      if (log->species[l].interactions >= 0) {
        fact(species_name(l) + " network", count(log->species[l].interactions) + " interactions on " +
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
    html += format("<tr><td class=\"n\">%d</td><td class=\"n\">%s</td><td class=\"n\">%d</td><td class=\"n\">%s</td></tr>",
                   row.size, row.threshold ? format("%.2f", *row.threshold).c_str() : "&ndash;", row.complexes,
                   row.best ? format("%.2f", *row.best).c_str() : "&ndash;");
  }
  html += "</tbody></table><p class=\"note\">" + thresholds.source + "</p></div></div></section>\n";
  return html;
}

// A round step for about six ticks up to top.
double tick_step(double top) {
  const double raw = top / 6.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10.0 * power;
}

std::string plot_section(const PageInput& input, const Thresholds& thresholds) {
  const RunTables& t = *input.tables;
  std::set<int> drawn;
  for (const Drawing& d : input.drawings) drawn.insert(d.number);
  const int first = thresholds.rows.empty() ? 4 : thresholds.rows.front().size;
  const int last = thresholds.rows.empty() ? 15 : thresholds.rows.back().size;
  double top = 1.0;
  for (const Complex& c : t.complexes) top = std::max(top, c.score);
  for (const SizeRow& r : thresholds.rows) {
    if (r.threshold) top = std::max(top, *r.threshold);
  }
  const double step = tick_step(top * 1.04);
  top = std::ceil(top * 1.04 / step) * step;

  const double width = 820, height = 310, left = 64, right = 16, upper = 14, lower = 58;
  const double plot_w = width - left - right, plot_h = height - upper - lower;
  const int bands = last - first + 1;
  const double band = plot_w / bands;
  auto x_of = [&](int size) { return left + (size - first + 0.5) * band; };
  auto y_of = [&](double score) { return upper + plot_h * (1.0 - score / top); };

  std::string svg = format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"score-plot\" viewBox=\"0 0 %.0f %.0f\" width=\"%.0f\" "
      "height=\"%.0f\" font-family=\"Helvetica,Arial,sans-serif\" font-size=\"12\" role=\"img\" "
      "aria-label=\"Complex scores against size, with the threshold of each size\">\n",
      width, height, width, height);
  for (double v = 0; v <= top + 1e-9; v += step) {
    svg += format("<line x1=\"%.1f\" x2=\"%.1f\" y1=\"%.1f\" y2=\"%.1f\" stroke=\"#e4e7eb\"/>"
                  "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#5f6670\">%g</text>\n",
                  left, width - right, y_of(v), y_of(v), left - 6, y_of(v) + 4, v);
  }
  for (int size = first; size <= last; ++size) {
    svg += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" fill=\"#5f6670\">%d</text>\n", x_of(size),
                  upper + plot_h + 16, size);
  }
  svg += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" fill=\"#1f2328\">vertices</text>\n",
                left + plot_w / 2, upper + plot_h + 34);
  svg += format("<text transform=\"translate(16 %.1f) rotate(-90)\" text-anchor=\"middle\" fill=\"#1f2328\">score</text>\n",
                upper + plot_h / 2);
  svg += format("<line x1=\"%.1f\" x2=\"%.1f\" y1=\"%.1f\" y2=\"%.1f\" stroke=\"#8a8f98\"/>\n", left, width - right,
                upper + plot_h, upper + plot_h);
  for (const SizeRow& r : thresholds.rows) {
    if (!r.threshold) continue;
    const double x = x_of(r.size);
    svg += format("<line class=\"threshold\" x1=\"%.1f\" x2=\"%.1f\" y1=\"%.1f\" y2=\"%.1f\" stroke=\"#111\" "
                  "stroke-width=\"2\" stroke-dasharray=\"6,3\"><title>threshold for %d vertices: %.2f</title></line>\n",
                  x - band * 0.45, x + band * 0.45, y_of(*r.threshold), y_of(*r.threshold), r.size, *r.threshold);
  }
  // The points of one size spread across its band in rank order; the drawn
  // complexes come last, on top.
  std::vector<int> seen(static_cast<std::size_t>(std::max(last, 16) + 1), 0);
  std::string others, tops;
  for (const Complex& c : t.complexes) {
    const int size = std::clamp(c.vertices, first, last);
    const int k = seen[static_cast<std::size_t>(size)]++;
    const double spread = std::fmod(k * 0.6180339887, 1.0) - 0.5;
    const double x = x_of(size) + spread * band * 0.7;
    const bool is_drawn = drawn.count(c.number) > 0;
    std::string& out = is_drawn ? tops : others;
    out += format("<a href=\"#%s-%d\"><circle class=\"point%s\" data-complex=\"%d\" cx=\"%.1f\" cy=\"%.1f\" r=\"%s\" "
                  "fill=\"%s\" stroke=\"#fff\" stroke-width=\"0.8\"><title>complex %d: score %.2f, %d vertices"
                  "</title></circle></a>\n",
                  is_drawn ? "complex" : "row", c.number, is_drawn ? " drawn" : "", c.number, x, y_of(c.score),
                  is_drawn ? "5" : "3.6", is_drawn ? "#3b4a6b" : "#a9b1bd", c.number, c.score, c.vertices);
  }
  svg += others + tops;
  const double ly = height - 10;
  svg += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"5\" fill=\"#3b4a6b\"/><text x=\"%.1f\" y=\"%.1f\">drawn below</text>"
                "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.6\" fill=\"#a9b1bd\"/><text x=\"%.1f\" y=\"%.1f\">other complexes</text>"
                "<line x1=\"%.1f\" x2=\"%.1f\" y1=\"%.1f\" y2=\"%.1f\" stroke=\"#111\" stroke-width=\"2\" "
                "stroke-dasharray=\"6,3\"/><text x=\"%.1f\" y=\"%.1f\">threshold of the size</text>\n",
                left + 6, ly - 4, left + 16, ly, left + 126, ly - 4, left + 136, ly, left + 266, left + 292, ly - 4,
                ly - 4, left + 300, ly);
  svg += "</svg>";
  return "<section id=\"scores\"><h2>Scores against size</h2><div class=\"plot\">" + svg +
         "</div><p class=\"note\">One point per complex; a complex is reported when its score reaches the threshold of its "
         "size. Click a point to go to its drawing or its row.</p></section>\n";
}

std::string kinds_line(const RunTables& t, const Complex& c) {
  int counts[kEdgeKinds] = {};
  for (const Edge& e : t.edges) {
    if (e.complex == c.number) ++counts[static_cast<int>(edge_kind(e, t.species))];
  }
  std::string html = "<p class=\"kinds\">edges:";
  for (int k = 0; k < kEdgeKinds; ++k) {
    if (counts[k] == 0) continue;
    const EdgeStyle& s = edge_style(static_cast<EdgeKind>(k));
    html += format("<span class=\"kind_%s\" data-count=\"%d\"><i style=\"border-top:%.1fpx %s %s\"></i>%d %s</span>",
                   s.id, counts[k], std::max(s.width, 2.0), s.graphviz_style, s.colour, counts[k], s.legend);
  }
  return html + "</p>";
}

std::string caption(const Complex& c, bool with_link) {
  return format("<b>Complex %d</b> &middot; score %.2f (threshold %.2f, margin %+.2f) &middot; %d vertices &middot; "
                "family %d%s",
                c.number, c.score, c.threshold, c.score - c.threshold, c.vertices, c.family,
                with_link ? format(" &middot; <a href=\"#row-%d\">row</a>", c.number).c_str() : "");
}

// Graphviz sizes its SVG in points; on the page one point becomes one CSS
// pixel (11-point labels read at 11 px), and a drawing wider than its column
// scrolls instead of shrinking its labels.
std::string points_as_pixels(const std::string& svg) {
  const std::size_t tag_end = svg.find('>');
  std::string open = svg.substr(0, tag_end);
  for (const char* attribute : {" width=\"", " height=\""}) {
    const std::size_t at = open.find(attribute);
    if (at == std::string::npos) continue;
    const std::size_t close = open.find('"', at + std::string(attribute).size());
    if (close != std::string::npos && close >= 2 && open.compare(close - 2, 2, "pt") == 0) open.erase(close - 2, 2);
  }
  return open + svg.substr(tag_end);
}

std::string drawings_section(const PageInput& input) {
  const RunTables& t = *input.tables;
  std::string html = "<section id=\"drawings\"><h2>" + escape_html(input.drawings_title) + "</h2>\n";
  if (input.drawings.empty()) return html + "<p>No complex to draw.</p></section>\n";
  html += "<div class=\"legend\">" + legend_svg(t.species) + "</div>\n<div class=\"grid\">\n";
  for (const Drawing& d : input.drawings) {
    const Complex& c = *t.find(d.number);
    html += format("<figure class=\"complex\" id=\"complex-%d\" data-complex=\"%d\"><figcaption>", c.number, c.number) +
            caption(c, true) + "</figcaption>\n<div class=\"drawing\">" + points_as_pixels(d.svg) + "</div>\n" +
            kinds_line(t, c) + "\n";
    for (int l = 0; l < t.species; ++l) {
      html += "<p class=\"members\">" + species_name(l) + format(" (%d proteins, %d interactions): ", c.protein_count[l],
                                                                  c.interactions[l]) +
              protein_list(c.proteins[l]) + "</p>\n";
    }
    html += "</figure>\n";
  }
  return html + "</div></section>\n";
}

std::string table_section(const PageInput& input) {
  const RunTables& t = *input.tables;
  std::set<int> drawn;
  for (const Drawing& d : input.drawings) drawn.insert(d.number);
  std::string html = "<section id=\"complexes\"><h2>All complexes</h2><p class=\"note\">Click a column's name to sort "
                     "by it. A complex's number links to its drawing when it is drawn above.</p>\n"
                     "<div class=\"table-wrap\"><table id=\"complex-table\"><thead><tr><th class=\"n\" data-type=\"number\">complex</th>"
                     "<th class=\"n\" data-type=\"number\">score</th><th class=\"n\" data-type=\"number\">threshold</th>"
                     "<th class=\"n\" data-type=\"number\">margin</th><th class=\"n\" data-type=\"number\">vertices</th>";
  for (int l = 0; l < t.species; ++l) {
    html += format("<th class=\"n\" data-type=\"number\">%s<br>proteins</th><th class=\"n\" data-type=\"number\">"
                   "%s<br>interactions</th>",
                   species_name(l).c_str(), species_name(l).c_str());
  }
  html += "<th class=\"n\" data-type=\"number\">family</th>";
  for (int l = 0; l < t.species; ++l) html += "<th data-type=\"text\">" + species_name(l) + "<br>members</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (const Complex& c : t.complexes) {
    const bool is_drawn = drawn.count(c.number) > 0;
    html += format("<tr id=\"row-%d\"><td class=\"n\" data-v=\"%d\">", c.number, c.number);
    html += is_drawn ? format("<a href=\"#complex-%d\">%d</a>", c.number, c.number) : std::to_string(c.number);
    html += format("</td><td class=\"n\" data-v=\"%.6f\">%.2f</td><td class=\"n\" data-v=\"%.6f\">%.2f</td>"
                   "<td class=\"n\" data-v=\"%.6f\">%+.2f</td><td class=\"n\">%d</td>",
                   c.score, c.score, c.threshold, c.threshold, c.score - c.threshold, c.score - c.threshold, c.vertices);
    for (int l = 0; l < t.species; ++l) {
      html += format("<td class=\"n\">%d</td><td class=\"n\">%d</td>", c.protein_count[l], c.interactions[l]);
    }
    html += format("<td class=\"n\">%d</td>", c.family);
    for (int l = 0; l < t.species; ++l) html += "<td class=\"p\">" + protein_list(c.proteins[l]) + "</td>";
    html += "</tr>\n";
  }
  return html + "</tbody></table></div></section>\n";
}

}  // namespace

Thresholds thresholds_by_size(const RunTables& tables, const RunLog* log) {
  Thresholds result;
  int first = 4;
  int last = 15;
  for (const Complex& c : tables.complexes) {
    first = std::min(first, c.vertices);
    last = std::max(last, c.vertices);
  }
  result.learned = log != nullptr && log->learned.has_value();
  for (int size = first; size <= last; ++size) {
    SizeRow row;
    row.size = size;
    for (const Complex& c : tables.complexes) {
      if (c.vertices != size) continue;
      ++row.complexes;
      if (!row.best || c.score > *row.best) row.best = c.score;
      if (!row.threshold) row.threshold = c.threshold;
    }
    if (result.learned && size < kThresholdSizes) row.threshold = (*log->learned)[static_cast<std::size_t>(size)];
    if (row.threshold || row.complexes > 0) result.rows.push_back(row);
  }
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

std::string legend_svg(int species) {
  std::vector<EdgeKind> kinds;
  if (species == 1) {
    kinds = {EdgeKind::kSingleSpecies};
  } else {
    kinds = {EdgeKind::kConserved,  EdgeKind::kOnly0,        EdgeKind::kOnly1,       EdgeKind::kNeighbour0,
             EdgeKind::kNeighbour1, EdgeKind::kSameProtein0, EdgeKind::kSameProtein1};
  }
  const int per_column = species == 1 ? 1 : 4;
  const int columns = (static_cast<int>(kinds.size()) + per_column - 1) / per_column;
  const double node_w = 150, column_w = 340, row_h = 21;
  const double width = node_w + columns * column_w;
  const double height = std::max(per_column * row_h + 8, 46.0);
  std::string svg = format("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"legend-svg\" viewBox=\"0 0 %.0f %.0f\" "
                           "width=\"%.0f\" height=\"%.0f\" font-family=\"Helvetica,Arial,sans-serif\" font-size=\"12\">\n",
                           width, height, width, height);
  // A vertex: its protein in each species.
  const double box_h = species == 1 ? 22 : 36;
  svg += format("<rect x=\"4\" y=\"4\" width=\"84\" height=\"%.0f\" rx=\"5\" fill=\"#fff\" stroke=\"#8a8a8a\"/>", box_h);
  for (int l = 0; l < species; ++l) {
    svg += format("<text x=\"46\" y=\"%d\" text-anchor=\"middle\" fill=\"%s\">species %d</text>", 19 + 15 * l,
                  kSpeciesColour[l], l);
  }
  svg += format("<text x=\"96\" y=\"%.0f\" fill=\"#5f6670\">a vertex</text>\n", 4 + box_h / 2 + 4);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const EdgeStyle& s = edge_style(kinds[k]);
    const double x = node_w + static_cast<double>(static_cast<int>(k) / per_column) * column_w;
    const double y = 14 + static_cast<double>(static_cast<int>(k) % per_column) * row_h;
    svg += format("<g class=\"legend_%s\"><line x1=\"%.0f\" x2=\"%.0f\" y1=\"%.0f\" y2=\"%.0f\" stroke=\"%s\" "
                  "stroke-width=\"%.1f\"%s%s%s/><text x=\"%.0f\" y=\"%.0f\">%s</text></g>\n",
                  s.id, x, x + 40, y, y, s.colour, s.width, s.dasharray[0] ? " stroke-dasharray=\"" : "", s.dasharray,
                  s.dasharray[0] ? "\"" : "", x + 48, y + 4, s.legend);
  }
  return svg + "</svg>";
}

std::string standalone_svg(const RunTables& tables, const Complex& complex, const std::string& drawing) {
  // Graphviz writes width="Wpt" height="Hpt" and a viewBox of the same size
  // in points: the drawing goes in as a nested <svg>, the title above it
  // and the legend below.
  double w = 0;
  double h = 0;
  const std::size_t view = drawing.find("viewBox=\"");
  double x0 = 0;
  double y0 = 0;
  if (view != std::string::npos) std::sscanf(drawing.c_str() + view + 9, "%lf %lf %lf %lf", &x0, &y0, &w, &h);
  const std::string legend = legend_svg(tables.species);
  double legend_w = 0;
  double legend_h = 0;
  std::sscanf(legend.c_str() + legend.find("viewBox=\"") + 9, "0 0 %lf %lf", &legend_w, &legend_h);
  const double title_h = 24;
  const double width = std::max(w, legend_w);
  const double height = title_h + h + legend_h;
  std::string inner = drawing;
  const std::size_t tag_end = inner.find('>');
  std::string open = inner.substr(0, tag_end);
  for (const char* attribute : {"width=\"", "height=\""}) {
    const std::size_t at = open.find(attribute);
    if (at != std::string::npos) open.erase(at, open.find('"', at + std::string(attribute).size()) + 1 - at);
  }
  inner = open + format(" x=\"0\" y=\"%.0f\" width=\"%.2f\" height=\"%.2f\"", title_h, w, h) + inner.substr(tag_end);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  svg += format("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                "viewBox=\"0 0 %.2f %.2f\" width=\"%.2fpt\" height=\"%.2fpt\">\n",
                width, height, width, height);
  svg += format("<rect width=\"100%%\" height=\"100%%\" fill=\"#fff\"/><text x=\"8\" y=\"17\" "
                "font-family=\"Helvetica,Arial,sans-serif\" font-size=\"13\">Complex %d: score %.2f (threshold %.2f), "
                "%d vertices, family %d</text>\n",
                complex.number, complex.score, complex.threshold, complex.vertices, complex.family);
  svg += inner + "\n";
  svg += format("<g transform=\"translate(0 %.2f)\">", title_h + h) + legend + "</g>\n</svg>\n";
  return svg;
}

std::string render_page(const PageInput& input) {
  const RunTables& t = *input.tables;
  const Thresholds thresholds = thresholds_by_size(t, input.log);
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Pairgrove report: " +
                     escape_html(input.prefix) + "</title>\n<style>" + kStyleSheet + "</style>\n</head>\n<body>\n";
  html += "<header><h1>Pairgrove report: <code>" + escape_html(input.prefix) + "</code></h1><p>Conserved protein "
          "complexes found by pairgrove";
  if (t.species == 2) html += " in two species, " + species_name(0) + " and " + species_name(1);
  html += format(": %zu complexes.</p>\n", t.complexes.size());
  html += "<nav><a href=\"#summary\">Summary</a><a href=\"#scores\">Scores</a><a href=\"#drawings\">Drawings</a>"
          "<a href=\"#complexes\">All complexes</a></nav></header>\n<main>\n";
  html += summary_section(input, thresholds);
  html += plot_section(input, thresholds);
  html += drawings_section(input);
  html += table_section(input);
  html += "</main>\n<script>" + std::string(kScript) + "</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace report
