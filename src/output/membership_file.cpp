/*
 * Writes one line per vertex that has memberships, in vertex order, and keeps each list's order
 * without sorting.
 */
#include "output/membership_file.h"

#include <cstdio>
#include <vector>

namespace pg {

MembershipFile::MembershipFile(const std::string& name) : file_(name) { std::fputs("network\n", file_.get()); }

void MembershipFile::write_and_close(const InputView& in, Memberships& memberships) {
  std::FILE* file = file_.get();
  const int species_count = in.species_count;
  for (int i = 0; i < in.hom.vertex_count; ++i) {
    std::vector<int>& list = memberships.of_vertex[i];
    // Also protects the read of list[0] below.
    if (list.empty()) continue;
    const VertexTuple& h = in.hom.homologs[i];
    for (int l = 0; l < species_count - 1; ++l) std::fprintf(file, "%s|", h.names[l].c_str());
    std::fprintf(file, "%s = (%d", h.names[species_count - 1].c_str(), list[0]);
    for (std::size_t m = 1; m < list.size(); ++m) std::fprintf(file, "::%d", list[m]);
    std::fputs(")\n", file);
    // Swapping with an empty vector frees the memory, which clear() would keep, so the memberships
    // are gone after this call.
    std::vector<int>().swap(list);
  }
  file_.close();
}

}  // namespace pg
