#include "conserve/conserve.h"

#include <algorithm>
#include <map>

#include "conserve/output_files.h"
#include "io/fields.h"
#include "io/table_schema.h"

namespace pg::conserve {

namespace {

std::string optional_number(const std::optional<double>& value) {
  return value ? io::number_text(*value) : std::string();
}

std::string pair_name(const ConserveInput& input, int pair) {
  std::string name = input.pairs[pair].species[0];
  name += '-';
  name += input.pairs[pair].species[1];
  return name;
}

template <typename Name>
std::string joined(const std::vector<int>& items, Name name) {
  std::string text;
  for (int item : items) {
    if (!text.empty()) text += ',';
    text += name(item);
  }
  return text;
}

// A species' proteins in the order of their names (their symbols follow the
// same order).
std::vector<int> by_name(const SpeciesProteins& species, std::vector<int> proteins) {
  std::sort(proteins.begin(), proteins.end(), [&](int a, int b) { return species.names[a] < species.names[b]; });
  return proteins;
}

}  // namespace

std::string conserved_file(const std::string& prefix) {
  std::string name = prefix;
  name += io::kConservedSuffix;
  return name;
}

std::string members_file(const std::string& prefix) {
  std::string name = prefix;
  name += io::kConservedMembersSuffix;
  return name;
}

std::string links_file(const std::string& prefix) {
  std::string name = prefix;
  name += io::kConservedLinksSuffix;
  return name;
}

std::string conserved_text(const ConserveInput& input, const std::vector<ConservedGroup>& groups) {
  std::vector<std::string> names;
  for (const SpeciesProteins& species : input.species) names.push_back(species.name);
  std::string text = io::header_line(io::conserved_table_columns(names));
  text += '\n';
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const ConservedGroup& group = groups[g];
    std::vector<std::string> fields = {
        std::to_string(g + 1),
        std::to_string(group.species.size()),
        joined(group.species, [&](int s) { return input.species[s].name; }),
        std::to_string(group.supporting_pairs),
        std::to_string(group.pairs_among),
        optional_number(group.p_value),
        optional_number(group.q_value),
        joined(group.cores, [&](int c) {
          std::string core = pair_name(input, input.cores[c].pair);
          core += ':';
          core += std::to_string(input.cores[c].rank);
          return core;
        })};
    for (std::size_t s = 0; s < input.species.size(); ++s) {
      std::string proteins;
      std::string symbols;
      std::string component;
      for (std::size_t k = 0; k < group.species.size(); ++k) {
        if (group.species[k] != static_cast<int>(s)) continue;
        const SpeciesProteins& species = input.species[s];
        const std::vector<int> ordered = by_name(species, group.proteins[k]);
        proteins = joined(ordered, [&](int p) { return species.names[p]; });
        symbols = joined(ordered, [&](int p) { return species.symbol_or_name(p); });
        if (group.components[k]) {
          component = group.components[k]->term;
          component += ' ';
          component += group.components[k]->name;
        }
      }
      fields.push_back(std::move(proteins));
      fields.push_back(std::move(symbols));
      fields.push_back(std::move(component));
    }
    fields.push_back(optional_number(group.p_fisher));
    text += io::header_line(fields);
    text += '\n';
  }
  return text;
}

std::string members_text(const ConserveInput& input, const std::vector<ConservedGroup>& groups) {
  std::string text = io::header_line(io::conserved_members_table_columns());
  text += '\n';
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (int c : groups[g].cores) {
      const Core& core = input.cores[c];
      const PairRun& pair = input.pairs[core.pair];
      std::vector<std::string> fields = {std::to_string(g + 1),        pair_name(input, core.pair),
                                         pair.species[0],              pair.species[1],
                                         std::to_string(core.rank),    std::to_string(core.complex),
                                         io::number_text(core.score),  optional_number(core.p_value),
                                         optional_number(core.q_value)};
      for (int l = 0; l < 2; ++l) {
        const SpeciesProteins& species = input.species[core.species[l]];
        fields.push_back(joined(by_name(species, core.proteins[l]), [&](int p) { return species.names[p]; }));
      }
      text += io::header_line(fields);
      text += '\n';
    }
  }
  return text;
}

std::string links_text(const ConserveInput& input, const std::vector<ConservedGroup>& groups) {
  std::string text = io::header_line(io::conserved_links_table_columns());
  text += '\n';
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const GroupLink& link : groups[g].links) {
      const SpeciesProteins& a = input.species[link.species_a];
      const SpeciesProteins& b = input.species[link.species_b];
      text += io::header_line({std::to_string(g + 1), link.interaction ? "interaction" : "homology", a.name,
                               a.names[link.protein_a], b.name, b.names[link.protein_b]});
      text += '\n';
    }
  }
  return text;
}

Status run_conserve(const ConserveConfig& config, ConserveRun& run, std::FILE* notes) {
  if (Status s = read_runs(config.pairs, run.input)) return s;
  run.groups = conserved_groups(run.input, config.jaccard, config.min_species, config.missing_pairs);
  return write_conserve_files(config, run, notes);
}

std::string summary_text(const ConserveConfig& config, const ConserveRun& run) {
  const ConserveInput& input = run.input;
  std::string text = "Pairs: " + std::to_string(input.pairs.size()) + " runs of " +
                     std::to_string(input.species.size()) + " species\n";
  for (std::size_t p = 0; p < input.pairs.size(); ++p) {
    text += "  " + pair_name(input, static_cast<int>(p)) + " (" + input.pairs[p].prefix +
            "): " + std::to_string(input.cores_per_pair[p]) + " selected cores\n";
  }
  std::map<std::size_t, std::pair<int, int>, std::greater<>> by_span;  // species -> groups, at q <= 0.05
  int significant = 0;
  for (const ConservedGroup& group : run.groups) {
    std::pair<int, int>& counts = by_span[group.species.size()];
    ++counts.first;
    if (group.q_value && *group.q_value <= 0.05) {
      ++counts.second;
      ++significant;
    }
  }
  text += "Groups (Jaccard >= " + io::number_text(config.jaccard) + " in a shared species";
  if (config.min_species > 2) text += ", spanning " + std::to_string(config.min_species) + " species or more";
  text += "): " + std::to_string(run.groups.size()) + ", at q <= 0.05: " + std::to_string(significant) + "\n";
  for (const auto& [species, counts] : by_span) {
    text += "  spanning " + std::to_string(species) + " species: " + std::to_string(counts.first) +
            ", at q <= 0.05: " + std::to_string(counts.second) + "\n";
  }
  for (const std::string& file : run.written) text += "Wrote " + file + "\n";
  return text;
}

}  // namespace pg::conserve
