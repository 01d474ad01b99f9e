#include "output/graph_file.h"

#include <cstdio>
#include <cstring>

namespace pg {

void GraphFile::prepare(const InputView& in) {
  names_.clear();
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
  const std::size_t u_length = name_start_[static_cast<std::size_t>(u) + 1] - u_start;
  const std::size_t v_start = name_start_[static_cast<std::size_t>(v)];
  const std::size_t v_length = name_start_[static_cast<std::size_t>(v) + 1] - v_start;
  const std::size_t digits = species_count == 1 ? 1 : static_cast<std::size_t>(species_count);
  const std::size_t at = text.size();
  text.resize(at + u_length + digits + v_length + 3);
  char* out = text.data() + at;
  std::memcpy(out, names_.data() + u_start, u_length);
  out += u_length;
  *out++ = ' ';
  if (species_count == 1) {
    *out++ = '1';
  } else {
    for (int l = 0; l < species_count; ++l) *out++ = static_cast<char>('0' + relation_codes[l]);
  }
  *out++ = ' ';
  std::memcpy(out, names_.data() + v_start, v_length);
  out += v_length;
  *out = '\n';
}

void GraphFile::write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), file_.get()); }

}  // namespace pg
