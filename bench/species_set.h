// A set of 3 to 6 species descended from one ancestral proteome, for the
// analyses over many species: per species its protein sequences and network,
// per pair of species the four input files of pairgrove, and the complexes
// planted in chosen subsets of the species. Seed in, same bytes out (the
// random stream of generator_parts.h, integer decisions, integer formatting).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pgbench {

struct SetOptions {
  int species = 4;               // 3 to 6
  int proteins = 1500;           // per species
  long long interactions = -1;   // per species; -1: 3 x proteins
  // complexes_by_span[s - 1]: complexes planted in exactly s species (s = 1
  // .. species), each in a random choice of s species; empty: proteins / 250
  // for every s.
  std::vector<int> complexes_by_span;
  int conserved_permille = 300;  // ancestral interactions each species keeps
  int loss_permille = 100;       // ancestral proteins a species has lost
  int distant_permille = 150;    // families so diverged that some pairs fall out of the search
  int copies_exponent_tenths = 30;  // copies of an ancestral protein in a species ~ k^-x/10
  int max_copies = 6;            // most copies (paralogs) of one ancestral protein in a species
  int orphan_permille = 50;      // proteins of one species alone (no ancestral protein)
  int gamma_tenths = 25;         // degree exponent x 10 of the networks
  std::uint64_t seed = 1;
};

// One complex as planted: its members in each species it spans, in the
// order of its ancestral proteins (member i of every species descends from
// the same ancestral protein).
struct PlantedSet {
  std::string id;                                  // c1, c2, ...
  std::vector<int> species;                        // ascending
  std::vector<std::vector<std::string>> proteins;  // per species of `species`
};

struct SpeciesPair {
  int first = 0;   // species 0 of the pair's input
  int second = 0;  // species 1
  std::string name;    // "<first>-<second>", e.g. "A-B"
  std::string params;  // <prefix>_<name>_params
  std::string blast;   // <prefix>_<name>_blast; <prefix>_<name>0_int / 1_int are the species' networks
  long long homolog_pairs = 0;
  long long passing_pairs = 0;  // E-value at most 1e-07
};

struct SetOutput {
  std::vector<std::string> names;     // species names: A, B, C, ...
  std::vector<std::string> fasta;     // <prefix>_<name>.fasta
  std::vector<std::string> network;   // <prefix>_<name>.edges (also each pair's _int file)
  std::vector<SpeciesPair> pairs;     // every two species, first < second
  std::vector<PlantedSet> planted;
  std::string truth;                  // <prefix>_truth.tsv
  // The ancestral protein of every protein (per species, by protein index;
  // -1: the species' own protein): two proteins of different species are
  // homologous when they share it.
  std::vector<std::vector<int>> family;
  long long interactions[6] = {0, 0, 0, 0, 0, 0};
  long long conserved[6] = {0, 0, 0, 0, 0, 0};  // interactions kept from the ancestral network
};

// Throws std::invalid_argument when the options cannot be met.
SetOutput generate_set(const SetOptions& options);

// The E-value the set gives two aligned sequences of `length` residues that
// agree at `identical` positions, as "Me-XX" (XX at least 03); empty when
// it is above 1e-03 (the search's cut-off: no line).
std::string set_evalue(int identical, int length);

}  // namespace pgbench
