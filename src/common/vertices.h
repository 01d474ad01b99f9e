// Protein names and alignment vertices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/limits.h"

namespace pg {

// Protein names per species, numbered in order of first appearance.
struct NameTables {
  std::vector<std::string> protein_names[kSpeciesSlots];
  std::unordered_map<std::string, int> name_index[kSpeciesSlots];  // name -> protein index
  int protein_counts[kSpeciesSlots] = {};
};

// One alignment vertex: a tuple of homologous proteins, one per species.
struct VertexTuple {
  std::string names[kSpeciesSlots];       // empty for species that do not exist
  double evalue = 0.0;                    // BLAST E-value while reading, 0.0 once kept
  int protein_index[kSpeciesSlots] = {-1, -1, -1};  // protein index per species, -1 until known
};

// The tuple hash: per name h = 5 h + c (c a signed byte) from 0, summed over the
// three names, all in 32-bit unsigned arithmetic.
struct TupleHash {
  std::uint32_t operator()(const VertexTuple& h) const;
};

struct TupleEqual {
  bool operator()(const VertexTuple& a, const VertexTuple& b) const;
};

// Bucketing hash of the vertex map: TupleHash mixed further with the names, so
// that tuples whose TupleHash sums coincide spread over the buckets.
struct TupleBucketHash {
  std::size_t operator()(const VertexTuple& h) const;
};

// The map from a vertex tuple to its vertex index. It keeps only the indices
// (open addressing, with each slot's bucket hash); the tuples themselves are
// read from the vertex table, so the map costs a few bytes per vertex.
class TupleIndex {
 public:
  // The vertex index of h's tuple, or -1.
  int find(const VertexTuple& h, const std::vector<VertexTuple>& homologs) const;
  // Records the vertex index (whose tuple is not yet present).
  void insert(int index, const std::vector<VertexTuple>& homologs);
  void clear();
  int size() const { return used_; }

 private:
  struct Slot {
    std::size_t hash = 0;
    int index = -1;
  };
  void grow();
  std::vector<Slot> slots_;
  int used_ = 0;
};

// The vertex table and its maps.
struct HomologTables {
  std::vector<VertexTuple> homologs;  // the vertices; always vertex_count records
  int vertex_count = 0;
  TupleIndex tuple_index;  // tuple -> vertex index
  // protein name -> every vertex that holds it, per species
  std::unordered_map<std::string, std::vector<int>> protein_vertices[kSpeciesSlots];

  // The protein of vertex v in species l.
  int protein(int v, int l) const { return homologs[v].protein_index[l]; }
};

}  // namespace pg
