// The inputs of pairgrove-conserve: the pair runs to join (each a pair of
// species and the output prefix of its pairgrove run) and, read from each,
// the cores of its selected view ("<prefix>-selected.tsv") with their
// proteins per species, and the proteins' symbols from its node table
// ("<prefix>-nodes.tsv", when the run wrote one).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "io/file_error.h"
#include "io/line_source.h"

namespace pg::conserve {

using Status = FileStatus;

// One pair run as the user names it: its two species (species 0 and 1 of the
// run) and its output prefix.
struct PairRun {
  std::array<std::string, 2> species;
  std::string prefix;
};

// "A,B=PREFIX": the species of the run's slots 0 and 1, and its prefix. The
// error says what is wrong with the text.
std::optional<std::string> parse_pair(std::string_view text, PairRun& out);

// A table of pairs: one per line, "species0<TAB>species1<TAB>prefix"; blank
// lines, lines starting with '#' and a first line "species0 species1 prefix"
// (column names) are skipped. The pairs are appended.
Status read_pair_table(io::LineSource& lines, std::vector<PairRun>& out);

// Opens and reads a table of pairs (plain or gzip).
Status read_pair_table_file(const std::string& path, std::vector<PairRun>& out);

// An error when a species name is empty or holds a comma, '=', a space or a
// tab, when a pair joins a species with itself, or when two runs are of the
// same two species.
std::optional<std::string> check_pairs(const std::vector<PairRun>& pairs);

// The proteins of one species, numbered from 0 in the order they are met.
struct SpeciesProteins {
  std::string name;
  std::vector<std::string> names;               // number -> protein name
  std::vector<std::string> symbols;             // number -> symbol from a node table; empty when none
  std::unordered_map<std::string, int> number;  // protein name -> number

  int add(std::string_view protein);
  // The symbol, else the protein's name.
  const std::string& symbol_or_name(int protein) const;
};

// The best Gene Ontology cellular-component term of a core's proteins in one
// species, from the run's enrichment table.
struct ComponentTerm {
  std::string term;  // GO:0005669
  std::string name;
  double p = 1.0;
};

// One core of a pair's selected view.
struct Core {
  int pair = 0;                        // index into the pair runs
  std::array<int, 2> species{};        // the species (indices into ConserveInput::species) of its slots
  int rank = 0;                        // its rank in the selected view, from 1
  int complex = 0;                     // the complex it came from
  double score = 0.0;                  // the complex's score
  std::optional<double> p_value;       // empty in a run without randomised passes (-d)
  std::optional<double> q_value;
  std::array<std::vector<int>, 2> proteins;  // per slot: protein numbers of that species, sorted, each once
  // Its vertices: the homologous proteins of slot 0 and slot 1 it aligns.
  std::vector<std::array<int, 2>> vertices;
  // Per slot: the interactions its complex's edge table lists between its
  // vertices in that species, as protein pairs (smaller number first), each once.
  std::array<std::vector<std::array<int, 2>>, 2> interactions;
  // Per slot: its best cellular-component term at the smallest p, when the run
  // has an enrichment table (pairgrove-enrich) with the selected view.
  std::array<std::optional<ComponentTerm>, 2> component;
};

struct ConserveInput {
  std::vector<PairRun> pairs;
  std::vector<std::array<int, 2>> pair_species;  // per pair: its species' indices
  std::vector<SpeciesProteins> species;          // in the order of first appearance among the pairs
  std::vector<Core> cores;                       // pair after pair, each in rank order
  std::vector<int> cores_per_pair;
};

// Sets the pairs and their species (numbered in order of first appearance);
// no core yet.
void add_pairs(const std::vector<PairRun>& pairs, ConserveInput& out);

// Reads every pair's selected view, and its node table, complex edge table
// ("<prefix>-complex-edges.tsv") and enrichment table
// ("<prefix>-enrichment.tsv") where they exist. A run without a node table
// gives its proteins no symbols, one without an edge table its cores no
// interactions, one without an enrichment table no terms; a selected view
// whose p-values are empty (a -d run) gives its cores none.
Status read_runs(const std::vector<PairRun>& pairs, ConserveInput& out);

// One pair's tables as texts in memory; an empty name: the run has no such
// table.
struct RunTexts {
  std::string selected_name, selected;
  std::string nodes_name, nodes;
  std::string edges_name, edges;
  std::string enrichment_name, enrichment;
};

// Reads one pair's tables, after add_pairs; its cores are appended.
Status parse_run(int pair, const RunTexts& texts, ConserveInput& input);

}  // namespace pg::conserve
