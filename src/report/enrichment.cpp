#include "report/enrichment.h"

#include <algorithm>
#include <filesystem>

#include "io/fields.h"
#include "io/tsv.h"

namespace report {

namespace {

const char* const kNamespaces[3] = {"cellular_component", "biological_process", "molecular_function"};

Status read_view(const io::TsvRow& r, View& view) {
  const std::string_view text = r.text("view");
  if (text == "complex") {
    view = View::kComplex;
  } else if (text == "selected") {
    view = View::kSelected;
  } else {
    return r.error("expected 'complex' or 'selected' in column 'view', found " + io::quoted(text));
  }
  return std::nullopt;
}

Status read_species(const io::TsvRow& r, const RunTables& tables, int& species) {
  if (Status s = r.integer("species", 0, species)) return s;
  if (species >= tables.species) {
    return r.error("expected a species of the run (0" + std::string(tables.species == 2 ? " or 1" : "") +
                   ") in column 'species', found " + std::to_string(species));
  }
  return std::nullopt;
}

Status read_namespace(const io::TsvRow& r, std::string& name_space) {
  const std::string_view text = r.text("namespace");
  for (const char* known : kNamespaces) {
    if (text == known) {
      name_space = known;
      return std::nullopt;
    }
  }
  return r.error("expected 'cellular_component', 'biological_process' or 'molecular_function' in column 'namespace', "
                 "found " + io::quoted(text));
}

Status read_share(const io::TsvRow& r, const std::string& column, double& value) {
  if (Status s = r.number(column, value)) return s;
  if (value < 0.0 || value > 1.0) {
    return r.error("expected a share (0 to 1) in column '" + column + "', found " + io::quoted(r.text(column)));
  }
  return std::nullopt;
}

Status read_count(const io::TsvRow& r, const std::string& column, long& value) {
  int v = 0;
  if (Status s = r.integer(column, 0, v)) return s;
  value = v;
  return std::nullopt;
}

Status parse_terms(const std::string& name, const std::string& text, const RunTables& tables, Enrichment& out) {
  const io::TsvTable table(name, text);
  const std::vector<std::string> columns = {"view", "complex", "species", "namespace", "term", "name",
                                            "k",    "n",       "K",       "N",         "p",    "q"};
  io::ColumnPlaces place;
  if (Status s = table.locate(columns, place)) return s;
  for (const io::TsvTable::Row& row : table.rows()) {
    if (Status s = table.check_width(row)) return s;
    const io::TsvRow r(table, row, place);
    EnrichedTerm t;
    if (Status s = read_view(r, t.view)) return s;
    if (Status s = r.integer("complex", 1, t.complex)) return s;
    if (tables.find(t.complex) == nullptr) {
      return r.error("expected the number of a reported complex in column 'complex', found " + std::to_string(t.complex));
    }
    if (Status s = read_species(r, tables, t.species)) return s;
    if (Status s = read_namespace(r, t.name_space)) return s;
    t.term = std::string(r.text("term"));
    t.name = std::string(r.text("name"));
    if (t.term.empty()) return r.error("expected a term id in column 'term', found ''");
    for (auto [column, value] : {std::pair{"k", &t.k}, std::pair{"n", &t.n}, std::pair{"K", &t.K}, std::pair{"N", &t.N}}) {
      if (Status s = r.integer(column, 0, *value)) return s;
    }
    if (t.k > t.n || t.k > t.K || t.n > t.N || t.K > t.N) {
      return r.error("expected k <= n, k <= K, n <= N and K <= N, found k=" + std::to_string(t.k) +
                     " n=" + std::to_string(t.n) + " K=" + std::to_string(t.K) + " N=" + std::to_string(t.N));
    }
    if (Status s = read_share(r, "p", t.p)) return s;
    if (Status s = read_share(r, "q", t.q)) return s;
    out.terms.push_back(std::move(t));
  }
  for (std::size_t k = 0; k < out.terms.size(); ++k) {
    out.by_complex[{out.terms[k].view, out.terms[k].complex}].push_back(static_cast<int>(k));
  }
  for (auto& [key, list] : out.by_complex) {
    std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
      return out.terms[a].q < out.terms[b].q;
    });
  }
  return std::nullopt;
}

Status parse_summary(const std::string& name, const std::string& text, const RunTables& tables, Enrichment& out) {
  const io::TsvTable table(name, text);
  const std::vector<std::string> columns = {"view",         "species",      "namespace",           "sets",
                                            "enriched_sets", "enriched_share", "random_sets",      "random_enriched_sets",
                                            "random_enriched_share", "tests"};
  io::ColumnPlaces place;
  if (Status s = table.locate(columns, place)) return s;
  for (const io::TsvTable::Row& row : table.rows()) {
    if (Status s = table.check_width(row)) return s;
    const io::TsvRow r(table, row, place);
    EnrichmentSummaryRow s;
    if (Status e = read_view(r, s.view)) return e;
    if (Status e = read_species(r, tables, s.species)) return e;
    if (Status e = read_namespace(r, s.name_space)) return e;
    for (auto [column, value] : {std::pair{"sets", &s.sets}, std::pair{"enriched_sets", &s.enriched_sets},
                                 std::pair{"random_sets", &s.random_sets},
                                 std::pair{"random_enriched_sets", &s.random_enriched_sets}, std::pair{"tests", &s.tests}}) {
      if (Status e = read_count(r, column, *value)) return e;
    }
    if (Status e = read_share(r, "enriched_share", s.enriched_share)) return e;
    if (Status e = read_share(r, "random_enriched_share", s.random_enriched_share)) return e;
    if (s.enriched_sets > s.sets || s.random_enriched_sets > s.random_sets) {
      return r.error("expected no more enriched sets than sets, found " + std::to_string(s.enriched_sets) + " of " +
                     std::to_string(s.sets) + " and " + std::to_string(s.random_enriched_sets) + " of " +
                     std::to_string(s.random_sets) + " random ones");
    }
    out.summary.push_back(std::move(s));
  }
  // Cellular component first: it judges complexes best.
  std::stable_sort(out.summary.begin(), out.summary.end(), [](const EnrichmentSummaryRow& a, const EnrichmentSummaryRow& b) {
    return (a.name_space == kNamespaces[0]) > (b.name_space == kNamespaces[0]);
  });
  return std::nullopt;
}

}  // namespace

const std::vector<int>& Enrichment::of(View view, int complex) const {
  static const std::vector<int> kNone;
  const auto it = by_complex.find({view, complex});
  return it == by_complex.end() ? kNone : it->second;
}

std::string enrichment_file(const std::string& prefix) { return prefix + "-enrichment.tsv"; }
std::string enrichment_summary_file(const std::string& prefix) { return prefix + "-enrichment-summary.tsv"; }

const char* short_namespace(const std::string& name_space) {
  if (name_space == kNamespaces[0]) return "component";
  if (name_space == kNamespaces[1]) return "process";
  return "function";
}

Status parse_enrichment(const std::string& terms_name, const std::string& terms_text, const std::string& summary_name,
                        const std::string& summary_text, const RunTables& tables, Enrichment& enrichment) {
  enrichment = Enrichment{};
  enrichment.terms_present = !terms_name.empty();
  enrichment.summary_present = !summary_name.empty();
  if (enrichment.terms_present) {
    if (Status s = parse_terms(terms_name, terms_text, tables, enrichment)) return s;
  }
  if (enrichment.summary_present) {
    if (Status s = parse_summary(summary_name, summary_text, tables, enrichment)) return s;
  }
  return std::nullopt;
}

Status read_enrichment(const std::string& prefix, const RunTables& tables, Enrichment& enrichment) {
  std::string names[2] = {enrichment_file(prefix), enrichment_summary_file(prefix)};
  std::string texts[2];
  for (int k = 0; k < 2; ++k) {
    std::error_code ec;
    if (!std::filesystem::exists(names[k], ec)) {
      names[k].clear();
      continue;
    }
    if (Status s = io::read_file(names[k], texts[k])) return s;
  }
  return parse_enrichment(names[0], texts[0], names[1], texts[1], tables, enrichment);
}

}  // namespace report
