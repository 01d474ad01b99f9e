#include "report/report.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "io/tsv.h"
#include "report/cytoscape.h"
#include "report/drawing.h"
#include "report/answer.h"
#include "report/enrichment.h"
#include "report/names.h"
#include "report/output_files.h"
#include "report/page.h"
#include "report/page_parts.h"
#include "report/run_log.h"
#include "report/selected.h"
#include "report/tables.h"

namespace report {

std::string page_file(const std::string& prefix) { return prefix + "-report.html"; }

std::string svg_file(const std::string& dir, const std::string& id) {
  return (std::filesystem::path(dir) / (id + ".svg")).string();
}

std::string cytoscape_file(const std::string& prefix) { return prefix + ".cyjs"; }

namespace {

Status lay_out(Drawer& drawer, const RunTables& tables, const ProteinNames& names, Figure& figure) {
  const std::vector<int>& members = figure.core != nullptr ? figure.core->members : figure.complex->members;
  const std::string what = figure.core != nullptr ? "selected core " + std::to_string(figure.core->rank)
                                                  : "complex " + std::to_string(figure.complex->number);
  if (Status s = drawer.lay_out(tables, names, *figure.complex, members, what, figure.layout)) return s;
  figure.svg = drawing_svg(tables, names, figure.layout, figure.id);
  return std::nullopt;
}

Figure complex_figure(const Complex& c) {
  Figure f;
  f.id = "complex-" + std::to_string(c.number);
  f.complex = &c;
  return f;
}

Figure core_figure(const RunTables& tables, const SelectedCore& s) {
  Figure f;
  f.id = "selected-" + std::to_string(s.rank);
  f.complex = tables.find(s.complex);
  f.core = &s;
  return f;
}

// The complexes to draw: the best, at most per_family of one family (0: no
// limit), top in all; the heading and a note on the choice.
std::vector<const Complex*> choose_complexes(const RunTables& tables, int top, int per_family, std::string& title,
                                             std::string& note) {
  std::vector<const Complex*> chosen;
  std::map<int, int> drawn_of_family;
  for (const Complex& c : tables.complexes) {
    if (static_cast<int>(chosen.size()) >= top) break;
    int& drawn = drawn_of_family[c.family];
    if (per_family > 0 && drawn >= per_family) continue;
    ++drawn;
    chosen.push_back(&c);
  }
  const std::size_t all = tables.complexes.size();
  if (chosen.size() == all) {
    title = "All " + std::to_string(all) + " complexes";
  } else if (per_family == 1) {
    title = "The best complex of each family";
    note = format("The best complex of each of the %zu best families of overlapping complexes (<code>--top</code>, "
                  "<code>--per-family</code>); the other complexes are in the table below.",
                  chosen.size());
  } else {
    title = "The " + std::to_string(chosen.size()) + " best complexes";
    if (per_family > 1) note = format("At most %d of each family of overlapping complexes (<code>--per-family</code>).", per_family);
  }
  return chosen;
}

}  // namespace

Status make_report(const ReportConfig& config, ReportResult& result, std::FILE* notes) {
  result = ReportResult{};
  RunTables tables;
  if (Status s = read_tables(config.prefix, tables)) return s;
  RunLog log;
  if (config.log) {
    std::string text;
    if (Status s = io::read_file(*config.log, text)) return s;
    if (Status s = parse_run_log(*config.log, text, config.prefix, log)) return s;
    if (Status s = check_log_against_tables(*config.log, config.prefix, log, tables)) return s;
  }
  std::vector<SelectedCore> selected;
  bool have_selected = false;
  if (Status s = read_selected(config.prefix, tables, selected, have_selected)) return s;
  Enrichment enrichment;
  if (Status s = read_enrichment(config.prefix, tables, enrichment)) return s;
  ProteinNames names;
  if (Status s = read_protein_names(config.species_names, config.labels, tables, names)) return s;

  PageInput input;
  input.prefix = config.prefix;
  input.tables = &tables;
  input.names = &names;
  input.log = config.log ? &log : nullptr;
  input.log_name = config.log.value_or("");
  input.selected = have_selected ? &selected : nullptr;
  input.enrichment = &enrichment;
  // The answer: pairgrove-enrich's table where it wrote one, else made from
  // the tables.
  Answer answer;
  bool have_answer = false;
  if (Status s = read_answer(config.prefix, tables, answer, have_answer)) return s;
  if (!have_answer) answer = answer_from_tables(tables, have_selected ? &selected : nullptr, names, enrichment);
  answer.cores = have_selected;
  input.answer = &answer;
  if (config.complex) {
    const Complex* c = tables.find(*config.complex);
    if (c == nullptr) {
      return Error{complexes_file(config.prefix), 0,
                   "expected complex " + std::to_string(*config.complex) + " (--complex), found only complexes 1 to " +
                       std::to_string(tables.complexes.size())};
    }
    input.complex_figures.push_back(complex_figure(*c));
    input.complex_title = "Complex " + std::to_string(c->number);
  } else {
    for (const SelectedCore& s : selected) {
      if (static_cast<int>(input.selected_figures.size()) >= config.top) break;
      input.selected_figures.push_back(core_figure(tables, s));
    }
    for (const Complex* c : choose_complexes(tables, config.top, config.per_family, input.complex_title, input.complex_note)) {
      input.complex_figures.push_back(complex_figure(*c));
    }
  }
  Drawer drawer;
  for (std::vector<Figure>* figures : {&input.selected_figures, &input.complex_figures}) {
    for (Figure& f : *figures) {
      if (Status s = lay_out(drawer, tables, names, f)) return s;
    }
  }

  // The Cytoscape network: the selected cores where there are, else the
  // complexes; the first --top when given, else all (--complex: that one).
  std::vector<Figure> exported;
  std::vector<const Figure*> parts;
  std::string network_title;
  if (config.cytoscape) {
    std::map<std::string, const Figure*> drawn;
    for (const std::vector<Figure>* figures : {&input.selected_figures, &input.complex_figures}) {
      for (const Figure& f : *figures) drawn.emplace(f.id, &f);
    }
    std::vector<Figure> wanted;
    if (config.complex) {
      wanted.push_back(complex_figure(*tables.find(*config.complex)));
      network_title = config.prefix + ": complex " + std::to_string(*config.complex);
    } else if (have_selected) {
      for (const SelectedCore& s : selected) {
        if (config.top_given && static_cast<int>(wanted.size()) >= config.top) break;
        wanted.push_back(core_figure(tables, s));
      }
      network_title = config.prefix + ": " + std::to_string(wanted.size()) + " selected cores";
    } else {
      for (const Complex& c : tables.complexes) {
        if (config.top_given && static_cast<int>(wanted.size()) >= config.top) break;
        wanted.push_back(complex_figure(c));
      }
      network_title = config.prefix + ": " + std::to_string(wanted.size()) + " complexes";
    }
    exported.reserve(wanted.size());
    for (Figure& f : wanted) {
      const auto it = drawn.find(f.id);
      if (it != drawn.end()) {
        parts.push_back(it->second);
        continue;
      }
      if (Status s = drawer.lay_out(tables, names, *f.complex, f.core != nullptr ? f.core->members : f.complex->members,
                                    f.id, f.layout)) {
        return s;
      }
      exported.push_back(std::move(f));
      parts.push_back(&exported.back());
    }
  }
  ReportFiles files;
  files.page = render_page(input);
  if (config.svg_dir) {
    for (const std::vector<Figure>* figures : {&input.selected_figures, &input.complex_figures}) {
      for (const Figure& f : *figures) files.drawings.push_back({f.id, standalone_svg(tables, names, f)});
    }
  }
  if (config.cytoscape) files.network = cytoscape_network(network_title, tables, names, parts);
  if (Status s = write_report_files(config, files, result, notes)) return s;
  result.drawn = static_cast<int>(input.selected_figures.size() + input.complex_figures.size());
  result.complexes = static_cast<int>(tables.complexes.size());
  return std::nullopt;
}

}  // namespace report
