/*
 * Builds the lines of the graph file from vertex names joined once in advance. prepare must run
 * before format_pair, which copies name ranges out of the shared names_ buffer and appends one
 * line to the caller's text; write then sends such text to the file.
 */
#include "output/graph_file.h"

#include <cstdio>
#include <algorithm>

#include "common/limits.h"

namespace pg {

namespace {

constexpr std::size_t kTextStep = std::size_t{1} << 20;

}  // namespace

void GraphFile::prepare(const InputView& in) {
  names_.clear();
  // Holds one entry more than there are vertices, so vertex v spans name_start_[v] to
  // name_start_[v + 1]: "a|b" and "c|d" give 0, 3, 6.
  name_start_.assign(1, 0);
  for (int v = 0; v < in.hom.vertex_count; ++v) {
    const VertexTuple& tuple = in.hom.homologs[v];
    for (int l = 0; l < in.species_count; ++l) {
      if (l > 0) names_ += '|';
      names_ += tuple.names[l];
    }
    name_start_.push_back(names_.size());
  }
}

void GraphFile::format_pair(const InputView& in, int u, int v, const int* relation_codes, std::string& text) const {
  const int species_count = in.species_count;
  const std::size_t u_start = name_start_[static_cast<std::size_t>(u)];
  const std::size_t v_start = name_start_[static_cast<std::size_t>(v)];
  const std::size_t u_length = name_start_[static_cast<std::size_t>(u) + 1] - u_start;
  const std::size_t v_length = name_start_[static_cast<std::size_t>(v) + 1] - v_start;
  // The lines of a chunk of pairs reach hundreds of kilobytes: grown in large
  // steps, they are copied less often.
  const std::size_t length = u_length + v_length + kSpeciesSlots + 3;
  if (text.size() + length > text.capacity()) text.reserve(std::max(2 * text.capacity(), text.size() + length + kTextStep));
  text.append(names_, u_start, u_length);
  text += ' ';
  if (species_count == 1) {
    text += '1';
  } else {
    // One character per species, a digit for codes 0 to 9: codes 2 and 0 give "20".
    for (int l = 0; l < species_count; ++l) text += static_cast<char>('0' + relation_codes[l]);
  }
  text += ' ';
  text.append(names_, v_start, v_length);
  text += '\n';
}

void GraphFile::write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), file_.get()); }

}  // namespace pg
