// The literal coverage report: every record scanned for every interaction and
// every pair of vertices. The reference for the coverage report.
#pragma once

#include <string>
#include <vector>

#include "common/context.h"

namespace pgref {

// What the coverage report prints for the context's store.
inline std::string literal_report(const pg::RunContext& ctx) {
  const auto& store = ctx.store;
  const int species_count = ctx.params.species_count;
  auto prot = [&](int v, int l) { return ctx.input.hom.homologs[v].protein_index[l]; };
  std::string out;
  std::vector<std::vector<int>> marks(3, std::vector<int>(30000, 0));
  for (int k = 0; k < store.solution_count; ++k) {
    if (store.solutions[k][15] <= 0 || store.solution_weights[k] <= 0) continue;
    for (int m = 0; m < store.solutions[k][15]; ++m) {
      for (int l = 0; l < species_count; ++l) marks[l][prot(store.solutions[k][m], l)] = 1;
    }
  }
  for (int l = 0; l < species_count; ++l) {
    int count = 0;
    for (int p = 0; p < ctx.input.names.protein_counts[l]; ++p) count += marks[l][p];
    out += "species " + std::to_string(l) + ": " + std::to_string(count) + " distinct proteins in complexes\n";
  }
  for (int l = 0; l < species_count; ++l) {
    int covered = 0;
    for (const auto& rec : ctx.input.net.interactions[l]) {
      for (int k = 0; k < store.solution_count; ++k) {
        if (store.solutions[k][15] <= 0 || store.solution_weights[k] <= 0) continue;
        bool p = false, q = false;
        for (int m = 0; m < store.solutions[k][15]; ++m) {
          p = p || prot(store.solutions[k][m], l) == rec.gene1;
          q = q || prot(store.solutions[k][m], l) == rec.gene2;
        }
        if (p && q) {
          ++covered;
          break;
        }
      }
    }
    out += "species " + std::to_string(l) + ": " + std::to_string(covered) +
           " interactions covered by significant complexes\n";
  }
  int total = 0, covered = 0;
  for (int i = 0; i < ctx.input.hom.vertex_count; ++i) {
    for (int j = i + 1; j < ctx.input.hom.vertex_count; ++j) {
      int found = 0;
      for (int l = 0; l < species_count; ++l) {
        if (prot(i, l) == prot(j, l)) break;
        const auto& row = ctx.input.net.neighbour_rows[l][prot(i, l)];
        bool has = false;
        for (int e = 0; e < ctx.input.net.protein_degrees[l][prot(i, l)]; ++e) has = has || row[e].gene == prot(j, l);
        found += has;
      }
      if (found != species_count) continue;
      ++total;
      for (int k = 0; k < store.solution_count; ++k) {
        if (store.solutions[k][15] <= 0 || store.solution_weights[k] <= 0) continue;
        unsigned bits = 0;
        for (int m = 0; m < store.solutions[k][15]; ++m) {
          for (int l = 0; l < species_count; ++l) {
            if (prot(store.solutions[k][m], l) == prot(i, l)) bits |= 1u << l;
            if (prot(store.solutions[k][m], l) == prot(j, l)) bits |= 1u << (species_count + l);
          }
        }
        if (bits == (1u << (2 * species_count)) - 1) {
          ++covered;
          break;
        }
      }
    }
  }
  return out + std::to_string(covered) + " all-one edges out of " + std::to_string(total) +
         " covered by sig. complexes\n";
}

}  // namespace pgref
