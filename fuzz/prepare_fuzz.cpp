// Fuzzes pairgrove-prepare's readers: the first byte chooses the reader
// (network formats, detection, BLAST tabular output, id maps), the rest is
// the file. Every reader returns an error or what it read.
#include <string_view>

#include "fuzz_support.h"
#include "prepare/homology.h"
#include "io/line_source.h"
#include "prepare/network.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  pg::io::MemoryLines lines("f", text);
  const int choice = data[0] % 8;
  if (choice < 5) {
    prep::NetworkOptions options;
    options.strip_taxon = (data[0] & 8) != 0;
    options.keep_isoforms = (data[0] & 16) != 0;
    if ((data[0] & 32) != 0) options.taxon = 4932;
    prep::NetFormat format = static_cast<prep::NetFormat>(choice);
    if (format == prep::NetFormat::kAuto) {
      pg::io::MemoryLines probe("f", text);
      if (prep::detect_network_format(probe, format).has_value()) return 0;
    }
    prep::NetworkRead read;
    if (!prep::read_network(lines, format, options, read).has_value()) {
      for (const auto& edge : read.net.edges) {
        if (edge.a < 0 || edge.b < 0 || edge.a == edge.b) std::abort();
        const auto n = static_cast<int>(read.net.proteins.size());
        if (edge.a >= n || edge.b >= n) std::abort();
      }
    }
  } else if (choice < 7) {
    prep::HomologyOptions options;
    options.fasta_ids = choice == 6;
    prep::Hits hits;
    prep::HomologyFileRead read;
    (void)prep::read_blast(lines, options, hits, read);
  } else {
    pg::io::IdMap map;
    (void)pg::io::read_id_map(lines, map);
  }
  return 0;
}
