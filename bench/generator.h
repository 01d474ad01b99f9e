// Deterministic generator of benchmark inputs for Pairgrove (not part of the
// core). Seed in, same bytes out, on every platform: the random stream is our
// own (splitmix64 + xoshiro256**), every decision is taken in integers, and
// every number written is formatted from integers.
#pragma once

#include <cstdint>
#include <string>

namespace pgbench {

struct GenOptions {
  int species = 2;                  // 1 or 2
  int proteins = 5000;              // per species (every one occurs in the interaction file)
  long long interactions = -1;      // per species; -1: 8 x proteins
  long long homologs = -1;          // distinct homology pairs (two species); -1: 6 x proteins
  int weak_permille = 360;          // share of homology pairs above the 1e-07 threshold, in 1/1000
  int complexes = -1;               // planted conserved complexes; -1: proteins / 100
  int hub = 0;                      // partners of the one hub protein (per species); 0: no hub
  int conserved_permille = 250;     // share of species-0 edges copied onto homologs in species 1
  int gamma_tenths = 25;            // degree exponent x 10 (power law P(d) ~ d^-gamma)
  int family_exponent_tenths = 15;  // paralog family sizes P(s) ~ s^-x
  int max_family = 30;              // largest paralog family
  std::uint64_t seed = 1;
};

struct GenOutput {
  std::string params;  // <prefix>_params
  std::string blast;   // <prefix>_blast (empty with one species)
  std::string int0;    // <prefix>0_int
  std::string int1;    // <prefix>1_int (empty with one species)
  // The planted complexes of each species, one per line as pairgrove-evaluate
  // reads a reference: "c<k>\t<size>\t<proteins, tab-separated>", complex k of
  // species 0 paired with complex k of species 1 (empty for an absent species).
  std::string planted[2];
  // Facts about what was written (for the report and the tests).
  long long vertices = 0;  // homology pairs that pass the threshold (two species), or proteins
  long long homolog_pairs = 0;
  long long interactions[2] = {0, 0};
  long long cross_family_pairs = 0;  // homology pairs that come from paralog families
  long long complex_members = 0;     // proteins per species in planted complexes
};

// Throws std::invalid_argument when the options cannot be met (out of the
// tool's limits, too dense, too few interactions for the planted structure).
GenOutput generate(const GenOptions& options);

// The limits of the tool (README "Limits").
constexpr int kMaxProteins = 30000;
constexpr long long kMaxVertices = 200000;

}  // namespace pgbench
