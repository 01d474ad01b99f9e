// The tables' data of the page, as JSON for its script. Protein lists are the
// bulk of it: each protein of a species has a number in a dictionary sorted
// by id, written as a fixed number of characters of a 64-letter alphabet, so
// that a complex of 15 proteins takes 30 characters.
#include <cmath>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "report/html.h"
#include "report/page.h"
#include "report/page_parts.h"

namespace report {

namespace {

using nlohmann::json;

constexpr const char* kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";

// Scores as the page shows them (two decimals), probabilities with three
// significant digits: no more digits than a reader sees.
json rounded(double value) { return std::round(value * 100.0) / 100.0; }
json probability(const std::optional<double>& value) {
  if (!value) return nullptr;
  return std::stod(probability_text(*value));
}

struct Dictionary {
  std::map<std::string, int> code[kMaxSpecies];
  int width = 1;

  std::string encode(int l, const std::vector<std::string>& proteins) const {
    std::string text;
    for (const std::string& p : proteins) {
      int value = code[l].at(p);
      std::string digits(static_cast<std::size_t>(width), '0');
      for (int k = width - 1; k >= 0; --k) {
        digits[k] = kAlphabet[value % 64];
        value /= 64;
      }
      text += digits;
    }
    return text;
  }
};

}  // namespace

std::string page_data(const PageInput& input) {
  const RunTables& t = *input.tables;
  const ProteinNames& names = *input.names;
  Dictionary dictionary;
  json proteins = json::array();
  std::size_t largest = 0;
  for (int l = 0; l < t.species; ++l) {
    std::set<std::string> ids;
    for (const Complex& c : t.complexes) ids.insert(c.proteins[l].begin(), c.proteins[l].end());
    if (input.selected != nullptr) {
      for (const SelectedCore& s : *input.selected) ids.insert(s.proteins[l].begin(), s.proteins[l].end());
    }
    json list = json::array();
    for (const std::string& id : ids) {
      dictionary.code[l].emplace(id, static_cast<int>(dictionary.code[l].size()));
      const io::ProteinLabel* label = names.find(l, id);
      if (label == nullptr) {
        list.push_back(json::array({id}));
      } else {
        list.push_back(json::array({id, label->symbol, label->description}));
      }
    }
    largest = std::max(largest, ids.size());
    proteins.push_back(std::move(list));
  }
  while (largest > (std::size_t{1} << (6 * dictionary.width))) ++dictionary.width;

  // The best term of each complex and core, where there is an enrichment.
  json terms = json::array();
  const bool with_terms = input.enrichment != nullptr && input.enrichment->terms_present;
  auto best_term = [&](View view, int complex) -> json {
    const std::vector<int>& list = input.enrichment->of(view, complex);
    if (list.empty()) return -1;
    const EnrichedTerm& term = input.enrichment->terms[list.front()];
    terms.push_back(json::array({term.name, short_namespace(term.name_space), term.species, probability(term.q)}));
    return terms.size() - 1;
  };

  json complexes = json::array();
  for (const Complex& c : t.complexes) {
    json row = json::array({c.number, rounded(c.score), rounded(c.threshold), c.vertices, probability(c.p_value),
                            probability(c.q_value), c.family});
    for (int l = 0; l < t.species; ++l) {
      row.push_back(c.interactions[l]);
      row.push_back(dictionary.encode(l, c.proteins[l]));
    }
    if (with_terms) row.push_back(best_term(View::kComplex, c.number));
    complexes.push_back(std::move(row));
  }
  json selected = nullptr;
  if (input.selected != nullptr) {
    selected = json::array();
    for (const SelectedCore& s : *input.selected) {
      json row = json::array({s.rank, s.complex, rounded(s.score), rounded(s.threshold), probability(s.p_value),
                              probability(s.q_value), s.vertices, rounded(s.density), s.family});
      for (int l = 0; l < t.species; ++l) {
        row.push_back(s.interactions[l]);
        row.push_back(dictionary.encode(l, s.proteins[l]));
      }
      if (with_terms) row.push_back(best_term(View::kSelected, s.complex));
      selected.push_back(std::move(row));
    }
  }
  // The answer's rows: rank, complex, score, p, q, same component (null:
  // unknown), then per species the protein count, the symbols, the proteins
  // (for the search: the core's, or the complex's) and the two terms (id,
  // name, q; null: none).
  json answer = nullptr;
  if (input.answer != nullptr) {
    std::map<int, const SelectedCore*> core_of;
    if (input.selected != nullptr) {
      for (const SelectedCore& s : *input.selected) core_of.emplace(s.complex, &s);
    }
    const auto term = [](const AnswerTerm& t) -> json {
      if (t.id.empty()) return nullptr;
      return json::array({t.id, t.name, probability(t.q)});
    };
    json rows = json::array();
    for (const AnswerRow& a : input.answer->rows) {
      json row = json::array({a.rank, a.complex, rounded(a.score), probability(a.p_value), probability(a.q_value),
                              a.same_component ? json(*a.same_component) : json(nullptr)});
      const auto core = core_of.find(a.complex);
      const Complex* complex = t.find(a.complex);
      for (int l = 0; l < t.species; ++l) {
        const std::vector<std::string>& proteins =
            core != core_of.end() && input.answer->cores ? core->second->proteins[l] : complex->proteins[l];
        row.push_back(json::array({a.proteins[l], a.symbols[l], dictionary.encode(l, proteins),
                                   term(a.component[l]), term(a.process[l])}));
      }
      rows.push_back(std::move(row));
    }
    answer = {{"cores", input.answer->cores},
              {"terms", input.answer->source != AnswerSource::kTables},
              {"same", input.answer->source == AnswerSource::kAnswerTable && t.species == 2},
              {"rows", rows}};
  }
  json drawn_complexes = json::array();
  for (const Figure& f : input.complex_figures) drawn_complexes.push_back(f.complex->number);
  json drawn_selected = json::array();
  for (const Figure& f : input.selected_figures) drawn_selected.push_back(f.core->rank);
  json species = json::array();
  for (int l = 0; l < t.species; ++l) species.push_back(names.species(l));

  json data = {{"species", species},
               {"width", dictionary.width},
               {"proteins", proteins},
               {"complexes", complexes},
               {"selected", selected},
               {"answer", answer},
               {"terms", with_terms ? terms : json(nullptr)},
               {"drawn", {{"complexes", drawn_complexes}, {"selected", drawn_selected}}}};
  display_strings(data);  // names as the drawings show them
  return json_text(data);
}

}  // namespace report
