// Input data: protein name tables, alignment vertices and species networks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/limits.h"

namespace pg {

// One alignment vertex: a tuple of homologous proteins, one per species.
struct hom_s {
  std::string names[kSpeciesSlots];  // empty for species that do not exist
  double evalue = 0.0;               // BLAST E-value while reading, 0.0 once kept
  int ind[kSpeciesSlots] = {-1, -1, -1};  // protein index per species, -1 until known
};

// The tuple hash: per name h = 5 h + c (c a signed byte) from 0, summed over the
// three names, all in 32-bit unsigned arithmetic.
struct hom_hash {
  std::uint32_t operator()(const hom_s& h) const;
};

struct hom_equal {
  bool operator()(const hom_s& a, const hom_s& b) const;
};

// Bucketing hash of the vertex map: hom_hash mixed further with the names, so
// that tuples whose hom_hash sums coincide spread over the buckets.
struct hom_bucket_hash {
  std::size_t operator()(const hom_s& h) const;
};

struct interaction_s {
  int gene1 = 0;
  int gene2 = 0;
  double weight = 0.0;
};

struct single_weight_s {
  double weight = 0.0;
  int gene = 0;
};

struct NameTables {
  std::vector<std::string> geneNames[kSpeciesSlots];
  std::unordered_map<std::string, int> name_index[kSpeciesSlots];  // name -> protein index
  int n_genes[kSpeciesSlots] = {0, 0, 0};
};

// The map from a vertex tuple to its vertex index. It keeps only the indices
// (open addressing, with each slot's bucket hash); the tuples themselves are
// read from the vertex table, so the map costs a few bytes per vertex.
class TupleIndex {
 public:
  // The vertex index of h's tuple among the first count vertices, or -1.
  int find(const hom_s& h, const std::vector<hom_s>& homologs) const;
  // Records vertex index (whose tuple is not yet present).
  void insert(int index, const std::vector<hom_s>& homologs);
  void clear();
  int size() const { return used_; }

 private:
  struct Slot {
    std::size_t hash = 0;
    int index = -1;
  };
  void grow(const std::vector<hom_s>& homologs);
  std::vector<Slot> slots_;
  int used_ = 0;
};

struct HomologTables {
  std::vector<hom_s> homologs;  // the vertices; always h_num records
  int h_num = 0;
  TupleIndex homologs_name2index;  // tuple -> vertex index
  // protein name -> every vertex that holds it, per species
  std::unordered_map<std::string, std::vector<int>> protein_name2homologs[kSpeciesSlots];
};

struct NetworkTables {
  NetworkTables();
  std::vector<interaction_s> interactions[kSpeciesSlots];
  int n_interactions[kSpeciesSlots] = {0, 0, 0};
  std::vector<int> degS[kSpeciesSlots];                              // kMaxGenes each
  std::vector<std::vector<single_weight_s>> s_graph[kSpeciesSlots];  // a row per protein, once built
  double p_true[kSpeciesSlots] = {0.0, 0.0, 0.0};
  double p_te[kSpeciesSlots] = {0.0, 0.0, 0.0};
};

struct InputData {
  NameTables names;
  HomologTables hom;
  NetworkTables net;
};

}  // namespace pg
