/*
 * Puts finished contents on disk as a unit: the files are written while an output transaction is
 * open, then committed under the lock of the prefix. write_report_files goes through drawings,
 * network and page in that order, and once the folder exists each failure passes through one
 * cleanup lambda. write_conserved_page takes the same path for a single page. An empty Status
 * means success.
 */
#include "report/output_files.h"

#include <filesystem>
#include <system_error>

#include "io/output_transaction.h"

namespace report {

namespace io = pg::io;

Status write_report_files(const ReportConfig& config, const ReportFiles& files, ReportResult& result,
                          std::FILE* notes) {
  const std::size_t count = 1 + (files.network ? 1 : 0) + files.drawings.size();
  if (count > static_cast<std::size_t>(io::kMaxOutputFiles)) {
    return Error{*config.svg_dir, 0,
                 "expected at most " + std::to_string(io::kMaxOutputFiles - 2) + " drawings to write as files, found " +
                     std::to_string(count - 1) + " (--top)"};
  }
  io::OutputTransaction transaction;
  bool made_svg_dir = false;
  auto fail = [&](const Error& error) -> Status {
    // Discarding comes first because remove fails on a folder that still holds files.
    io::discard_outputs();
    if (made_svg_dir) {
      std::error_code ignored;
      std::filesystem::remove(*config.svg_dir, ignored);  // only when still empty
    }
    return error;
  };
  if (config.svg_dir) {
    std::error_code ec;
    // True only when a folder was made here, so one that existed before is never removed by fail.
    made_svg_dir = std::filesystem::create_directories(*config.svg_dir, ec);
    if (ec) return Error{*config.svg_dir, 0, "cannot make the folder: " + ec.message()};
    for (const ReportFiles::Drawing& drawing : files.drawings) {
      const std::string name = svg_file(*config.svg_dir, drawing.id);
      if (Status s = io::write_output(name, drawing.svg)) return fail(*s);
      result.svgs.push_back(name);
    }
  }
  if (files.network) {
    const CytoscapeNetwork& network = *files.network;
    result.cytoscape = cytoscape_file(config.prefix);
    io::OutputFile file;
    if (Status s = file.open(result.cytoscape)) return fail(*s);
    for (const std::string& piece : network.pieces) std::fwrite(piece.data(), 1, piece.size(), file.get());
    if (Status s = file.close()) return fail(*s);
    result.cytoscape_complexes = network.parts;
    result.cytoscape_nodes = network.nodes;
    result.cytoscape_edges = network.edges;
  }
  result.page = page_file(config.prefix);
  if (Status s = io::write_output(result.page, files.page)) return fail(*s);
  // The lock is requested after all contents are written, so other runs on the prefix are held up
  // for little more than the commit.
  io::OutputLock lock;
  if (Status busy = lock.acquire(config.prefix, config.wait_for_lock, notes)) return fail(*busy);
  if (Status s = transaction.commit()) return fail(*s);
  return std::nullopt;
}

Status write_conserved_page(const std::string& prefix, const std::string& page, bool wait_for_lock,
                            std::string& written, std::FILE* notes) {
  io::OutputTransaction transaction;
  const std::string name = conserved_page_file(prefix);
  if (Status s = io::write_output(name, page)) return s;
  io::OutputLock lock;
  if (Status busy = lock.acquire(prefix, wait_for_lock, notes)) return busy;
  if (Status s = transaction.commit()) return s;
  // Set only after the commit, so on an error the caller's string is unchanged.
  written = name;
  return std::nullopt;
}

}  // namespace report
