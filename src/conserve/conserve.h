// pairgrove-conserve: complexes conserved across three or more species, from
// the selected views of pair runs. It reads the runs (runs.h), groups their
// cores (grouping.h) and writes two tables:
//   <prefix>-conserved.tsv          one row per group, best first
//   <prefix>-conserved-members.tsv  one row per member core
//   <prefix>-conserved-links.tsv    the homologies and interactions among
//                                   each group's proteins (its figures)
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "conserve/grouping.h"
#include "conserve/runs.h"

namespace pg::conserve {

struct ConserveConfig {
  std::vector<PairRun> pairs;
  std::string output_prefix;
  double jaccard = 0.5;      // the bound of a link
  int min_species = 2;       // the fewest species a written group spans
  int missing_pairs = 0;     // the runs among a group's species its p-value lets miss it
  bool wait_for_lock = true;
};

struct ConserveRun {
  ConserveInput input;
  std::vector<ConservedGroup> groups;
  std::vector<std::string> written;  // the files put in place
};

// The file names under the output prefix.
std::string conserved_file(const std::string& prefix);
std::string members_file(const std::string& prefix);
std::string links_file(const std::string& prefix);

// The groups table: group, species_count, species, supporting_pairs, pairs,
// p_value, q_value, cores, then for every species (in the order of first
// appearance among the pairs) <name>_proteins, <name>_symbols and
// <name>_component, empty for a species the group does not span; proteins in
// the order of their names, symbols in the order of their proteins; last
// p_fisher.
std::string conserved_text(const ConserveInput& input, const std::vector<ConservedGroup>& groups);

// The members table: group, pair, species0, species1, selected, complex,
// score, p_value, q_value, species0_proteins, species1_proteins; the
// groups' order, each group's seed first.
std::string members_text(const ConserveInput& input, const std::vector<ConservedGroup>& groups);

// The links table: group, kind, species_a, protein_a, species_b, protein_b.
std::string links_text(const ConserveInput& input, const std::vector<ConservedGroup>& groups);

// Reads the runs, groups the cores and writes the three tables through the output
// transaction (under the lock of the output prefix: another run holding it
// goes first, with a note on `notes`, or is an error without wait_for_lock).
Status run_conserve(const ConserveConfig& config, ConserveRun& run, std::FILE* notes);

// What was read and found, for a person: per pair its cores, then the groups
// by the number of species they span (with those at q <= 0.05), then the
// files written.
std::string summary_text(const ConserveConfig& config, const ConserveRun& run);

}  // namespace pg::conserve
