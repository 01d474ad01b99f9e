// Homology files (BLAST tabular output) and id maps for pairgrove-prepare, and
// the pairing of homology hits into species-0 / species-1 protein pairs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "prepare/error.h"
#include "io/id_map.h"
#include "io/line_source.h"
#include "prepare/network.h"

namespace prep {

struct HomologyOptions {
  bool fasta_ids = false;  // sp|P12345|NAME_HUMAN -> P12345
};

// The hits of every homology file: one entry per ordered (query, subject) id
// pair with its smallest E-value, ids numbered in order of first appearance.
struct Hits {
  struct Hit {
    int query, subject;
    double evalue;
  };
  std::vector<std::string> ids;
  std::unordered_map<std::string, int> id_index;
  std::vector<Hit> hits;
  std::unordered_map<std::uint64_t, std::size_t> hit_index;

  void add(std::string_view query, std::string_view subject, double evalue);
};

// What one homology file gave, for the summary.
struct HomologyFileRead {
  std::string name;
  int columns = 0;   // 12 or 3
  long lines = 0;
  long hits = 0;     // hit lines read
  Tally skipped;     // comments and blank lines
};

// The accession of a FASTA-style id: the second '|'-separated part of
// "sp|P12345|NAME_HUMAN" or "tr|...|..." (and of any "db|id|..."); other ids
// are returned as they are.
std::string_view fasta_accession(std::string_view id);

// Reads a BLAST tabular file (-outfmt 6: the standard 12 columns, or the 3
// columns qseqid sseqid evalue) into hits.
Status read_blast(io::LineSource& lines, const HomologyOptions& options, Hits& hits, HomologyFileRead& out);

// The homology pairs of the run: every hit turned into the pairs of a
// species-0 protein and a species-1 protein, each pair once with its smallest
// E-value, in order of first appearance.
struct Pairing {
  struct Pair {
    int a, b;  // protein indices in network 0 and network 1
    double evalue;
  };
  std::vector<Pair> pairs;
  long ids = 0;             // distinct ids of the homology files
  long ids_species0 = 0;    // ids naming a protein of network 0 (through map 0)
  long ids_species1 = 0;    // ids naming a protein of network 1 (through map 1)
  long ids_neither = 0;     // ids naming no protein of either network
  long not_in_map[2] = {0, 0};  // of those, ids the species' map does not hold (with a map)
  long hits_left_out = 0;   // id pairs that gave no protein pair
};

// Pairs the hits: an id names species-0 proteins (its map-0 names, or itself,
// that network 0 holds) and species-1 proteins likewise; a hit (q, s) gives
// the pairs (q0, s1) and (s0, q1). maps[l] is null when species l has none.
Pairing pair_hits(const Hits& hits, const Network& net0, const Network& net1, const io::IdMap* const maps[2]);

}  // namespace prep
