#include "enrich/network.h"

#include <memory>

#include "io/network_pairs.h"

namespace pg::enrich {

namespace {

void add(NetworkProteins& out, std::string_view name) {
  const auto [place, added] = out.index.emplace(std::string(name), out.size());
  if (added) out.names.push_back(place->first);
}

}  // namespace

int NetworkProteins::find(std::string_view protein) const {
  const auto found = index.find(std::string(protein));
  return found == index.end() ? -1 : found->second;
}

FileStatus read_network_proteins(io::LineSource& lines, NetworkProteins& out) {
  out.name = lines.name();
  return io::read_network_pairs(lines, io::NetworkLines::kPairgrove, [&](std::string_view first, std::string_view second) {
    add(out, first);
    add(out, second);
  });
}

FileStatus read_network_proteins_file(const std::string& path, NetworkProteins& out) {
  std::unique_ptr<io::LineSource> lines;
  if (FileStatus bad = io::open_lines(path, lines)) return bad;
  return io::prefer_damage_error(*lines, read_network_proteins(*lines, out));
}

}  // namespace pg::enrich
