#include "output/graph_file.h"

#include <cstdio>

namespace pg {

void GraphFile::format_pair(const InputView& in, int u, int v, const int* relation_codes, std::string& text) const {
  const int species_count = in.species_count;
  const VertexTuple& hu = in.hom.homologs[u];
  const VertexTuple& hv = in.hom.homologs[v];
  for (int l = 0; l < species_count - 1; ++l) (text += hu.names[l]) += '|';
  (text += hu.names[species_count - 1]) += ' ';
  if (species_count == 1) {
    text += '1';
  } else {
    for (int l = 0; l < species_count; ++l) text += static_cast<char>('0' + relation_codes[l]);
  }
  (text += ' ') += hv.names[0];
  for (int l = 1; l < species_count; ++l) (text += '|') += hv.names[l];
  text += '\n';
}

void GraphFile::write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), file_.get()); }

}  // namespace pg
