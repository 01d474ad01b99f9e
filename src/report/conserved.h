// The page of pairgrove-conserve's groups (pairgrove-report --conserved
// PREFIX): the groups listed with their species, support, combined p- and
// q-values, proteins and best cellular-component term per species; and each
// of the first groups drawn as one figure per species, all of a group's
// figures sharing one layout: its proteins that the member cores align
// (homologies) take one place, and each species' figure shows its own
// proteins there, with the interactions its network lists among them. A
// place without a protein of the species is drawn empty and dashed: the
// species has no homologue there in the group.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/error.h"

namespace report {

struct ConservedGroupRow {
  int group = 0;
  std::vector<int> species;  // indices into ConservedTables::species
  int supporting_pairs = 0;
  int pairs = 0;
  std::string p_value;  // as the table gives them (empty: none)
  std::string q_value;
  std::string cores;
  // Per species of the tables (all of them): proteins, symbols, component.
  std::vector<std::vector<std::string>> proteins;
  std::vector<std::vector<std::string>> symbols;
  std::vector<std::string> component;
};

struct ConservedLink {
  bool interaction = false;
  int species_a = 0;
  std::string protein_a;
  int species_b = 0;
  std::string protein_b;
};

struct ConservedTables {
  std::vector<std::string> species;  // in the columns' order
  std::vector<ConservedGroupRow> groups;
  std::vector<std::vector<ConservedLink>> links;  // per group, in the groups' order
};

std::string conserved_page_file(const std::string& prefix);

// Reads "<prefix>-conserved.tsv" and "<prefix>-conserved-links.tsv".
Status read_conserved(const std::string& prefix, ConservedTables& out);

// The same from texts in memory.
Status parse_conserved(const std::string& groups_name, const std::string& groups_text, const std::string& links_name,
                       const std::string& links_text, ConservedTables& out);

// One place of a group's shared layout: per species, the proteins there
// (indices into the group's proteins of that species), and its centre and
// size in points.
struct ConservedPlace {
  std::vector<std::vector<int>> proteins;  // per species of the tables
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
};

struct ConservedLayout {
  double width = 0.0;
  double height = 0.0;
  std::vector<ConservedPlace> places;
  // Per species: the interactions as pairs of places.
  std::vector<std::vector<std::pair<int, int>>> edges;
};

// The places of a group: its proteins joined by its homologies (connected
// components), laid out by Graphviz (neato) with the interactions of every
// species as edges; the same input gives the same layout.
Status lay_out_group(const ConservedTables& tables, std::size_t group, ConservedLayout& layout);

// The page: the table of all groups, and the first `top` groups drawn.
Status conserved_page(const ConservedTables& tables, int top, const std::string& title, std::string& page,
                      int& drawn);

}  // namespace report
