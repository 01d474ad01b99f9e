// Fuzzes pairgrove-report's readers: the input holds the complex table, the
// node table, the complex edge table and the saved standard output of a run,
// in that order, separated by lines "%%". What the table reader accepts
// points only at nodes and complexes that exist.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "report/run_log.h"
#include "report/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto files = pgfuzz::parts(data, size, 4);
  report::RunTables tables;
  const report::Status read =
      report::parse_tables("c.tsv", std::string(files[0]), "n.tsv", std::string(files[1]), "e.tsv",
                           std::string(files[2]), tables);
  if (!read) {
    const auto nodes = static_cast<int>(tables.nodes.size());
    for (const report::Complex& complex : tables.complexes) {
      for (int member : complex.members) {
        if (member < 0 || member >= nodes) std::abort();
      }
    }
    for (const report::Edge& edge : tables.edges) {
      if (edge.source < 0 || edge.source >= nodes || edge.target < 0 || edge.target >= nodes) std::abort();
      if (tables.find(edge.complex) == nullptr) std::abort();
    }
  }
  // The log of a run written to out/run: prefixes it takes apart end as that.
  report::RunLog log;
  if (!report::parse_run_log("run.txt", std::string(files[3]), "out/run", log) && log.prefixes_known) {
    if (log.input_prefix + " " + log.output_prefix != log.prefixes) std::abort();
    if (std::filesystem::path(log.output_prefix).filename() != "run") std::abort();
  }
  return 0;
}
