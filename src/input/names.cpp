#include "input/names.h"

#include "common/fatal.h"
#include "common/limits.h"

namespace pg {

int insert_name(NameTables& names, const std::string& name, int species) {
  auto& index = names.name_index[species];
  auto found = index.find(name);
  if (found != index.end()) return found->second;
  int& count = names.protein_counts[species];
  if (count >= kMaxProteinsPerSpecies) {
    fatal_error(kExitInput, "Too many proteins in species %d (at most %d)\n", species,
               kMaxProteinsPerSpecies);
  }
  names.protein_names[species].push_back(name);
  index.emplace(name, count);
  return count++;
}

}  // namespace pg
