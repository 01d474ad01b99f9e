// The plot of the complexes' scores against their size, with the threshold
// of each size. Up to kMaxPoints complexes it has one point per complex;
// past that (a full run reports thousands, most of the largest size) each
// size's column is cut into score bins shaded by how many complexes fall in
// them, and only the drawn complexes are points.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "report/page_parts.h"

namespace report {

namespace {

constexpr std::size_t kMaxPoints = 1500;
constexpr int kScoreBins = 60;

// A round step for about six ticks up to top.
double tick_step(double top) {
  const double raw = top / 6.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10.0 * power;
}

}  // namespace

std::string plot_section(const PageInput& input, const Thresholds& thresholds) {
  const RunTables& t = *input.tables;
  std::set<int> drawn;
  for (const Figure& f : input.complex_figures) drawn.insert(f.complex->number);
  std::set<int> cores;
  std::map<int, std::string> figure_of;  // complex number -> the id of a figure of it
  for (const Figure& f : input.selected_figures) {
    cores.insert(f.complex->number);
    figure_of.emplace(f.complex->number, f.id);
  }
  for (const Figure& f : input.complex_figures) figure_of[f.complex->number] = f.id;
  const int first = thresholds.rows.empty() ? 4 : thresholds.rows.front().size;
  const int last = thresholds.rows.empty() ? 15 : thresholds.rows.back().size;
  double top = 1.0;
  for (const Complex& c : t.complexes) top = std::max(top, c.score);
  for (const SizeRow& r : thresholds.rows) {
    if (r.threshold) top = std::max(top, *r.threshold);
  }
  const double step = tick_step(top * 1.04);
  top = std::ceil(top * 1.04 / step) * step;
  const bool dense = t.complexes.size() > kMaxPoints;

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

  if (dense) {
    // Counts per size and score bin; the shade grows with the logarithm of
    // the count, so that a bin of 3 shows beside one of 3,000.
    std::vector<std::vector<int>> bins(static_cast<std::size_t>(bands), std::vector<int>(kScoreBins, 0));
    int most = 1;
    for (const Complex& c : t.complexes) {
      const int size = std::clamp(c.vertices, first, last) - first;
      const int bin = std::clamp(static_cast<int>(c.score / top * kScoreBins), 0, kScoreBins - 1);
      most = std::max(most, ++bins[size][bin]);
    }
    const double bin_h = plot_h / kScoreBins;
    for (int size = 0; size < bands; ++size) {
      for (int bin = 0; bin < kScoreBins; ++bin) {
        const int n = bins[size][bin];
        if (n == 0) continue;
        const double shade = 0.15 + 0.85 * std::log(1.0 + n) / std::log(1.0 + most);
        svg += format("<rect class=\"cell\" data-count=\"%d\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
                      "fill=\"#4a6fa5\" fill-opacity=\"%.2f\"><title>%d complexes of %d vertices scoring %.1f to %.1f"
                      "</title></rect>\n",
                      n, x_of(size + first) - band * 0.4, upper + plot_h - (bin + 1) * bin_h, band * 0.8, bin_h, shade, n,
                      size + first, top * bin / kScoreBins, top * (bin + 1) / kScoreBins);
      }
    }
  }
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
    const int k = seen[size]++;
    const bool is_drawn = drawn.count(c.number) > 0;
    const bool is_core = cores.count(c.number) > 0;
    if (dense && !is_drawn && !is_core) continue;
    const double spread = std::fmod(k * 0.6180339887, 1.0) - 0.5;
    const double x = x_of(size) + spread * band * 0.7;
    std::string& out = is_drawn || is_core ? tops : others;
    const char* fill = is_core ? "#c98a00" : is_drawn ? "#3b4a6b" : "#a9b1bd";
    const std::string target = figure_of.count(c.number) > 0 ? figure_of[c.number] : "row-" + std::to_string(c.number);
    out += format("<a href=\"#%s\"><circle class=\"point%s\" data-complex=\"%d\" cx=\"%.1f\" cy=\"%.1f\" r=\"%s\" "
                  "fill=\"%s\" stroke=\"#fff\" stroke-width=\"0.8\"><title>complex %d: score %.2f, %d vertices%s"
                  "</title></circle></a>\n",
                  target.c_str(), is_drawn || is_core ? " drawn" : "", c.number, x, y_of(c.score),
                  is_drawn || is_core ? "5" : "3.6", fill, c.number, c.score, c.vertices,
                  is_core ? ", its core drawn among the selected" : "");
  }
  svg += others + tops;
  const double ly = height - 10;
  svg += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"5\" fill=\"#3b4a6b\"/><text x=\"%.1f\" y=\"%.1f\">drawn below</text>",
                left + 6, ly - 4, left + 16, ly);
  double x = left + 126;
  if (!cores.empty()) {
    svg += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"5\" fill=\"#c98a00\"/><text x=\"%.1f\" y=\"%.1f\">core drawn among "
                  "the selected</text>",
                  x, ly - 4, x + 10, ly);
    x += 220;
  }
  if (dense) {
    svg += format("<rect x=\"%.1f\" y=\"%.1f\" width=\"14\" height=\"10\" fill=\"#4a6fa5\" fill-opacity=\"0.6\"/>"
                  "<text x=\"%.1f\" y=\"%.1f\">complexes per score bin (darker: more)</text>",
                  x - 5, ly - 9, x + 14, ly);
    x += 270;
  } else {
    svg += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.6\" fill=\"#a9b1bd\"/><text x=\"%.1f\" y=\"%.1f\">other "
                  "complexes</text>",
                  x, ly - 4, x + 10, ly);
    x += 140;
  }
  svg += format("<line x1=\"%.1f\" x2=\"%.1f\" y1=\"%.1f\" y2=\"%.1f\" stroke=\"#111\" stroke-width=\"2\" "
                "stroke-dasharray=\"6,3\"/><text x=\"%.1f\" y=\"%.1f\">threshold</text>\n",
                x - 6, x + 20, ly - 4, ly - 4, x + 28, ly);
  svg += "</svg>";
  const std::string note =
      dense ? format("%zu complexes: each size's column is cut into score bins, shaded by the number of complexes in "
                     "them (hover a bin for its count); the drawn complexes are points. A complex is reported when its "
                     "score reaches the threshold of its size. Click a point to go to its drawing.",
                     t.complexes.size())
            : std::string("One point per complex; a complex is reported when its score reaches the threshold of its "
                          "size. Click a point to go to its drawing or its row.");
  return "<section id=\"scores\"><h2>Scores against size</h2><div class=\"plot\">" + svg + "</div><p class=\"note\">" +
         note + "</p></section>\n";
}

}  // namespace report
