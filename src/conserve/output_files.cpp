/*
 * Writes the three tables through one output transaction: their texts go to io::write_output
 * first, and the commit, made under the lock of the prefix, puts them in place.
 */
#include "conserve/output_files.h"

#include <string>

#include "io/output_transaction.h"

namespace pg::conserve {

Status write_conserve_files(const ConserveConfig& config, ConserveRun& run, std::FILE* notes) {
  io::OutputTransaction transaction;
  const std::string conserved = conserved_file(config.output_prefix);
  const std::string members = members_file(config.output_prefix);
  const std::string links = links_file(config.output_prefix);
  if (Status bad = io::write_output(conserved, conserved_text(run.input, run.groups))) return bad;
  if (Status bad = io::write_output(members, members_text(run.input, run.groups))) return bad;
  if (Status bad = io::write_output(links, links_text(run.input, run.groups))) return bad;
  // Taken only now, so that building the tables keeps no other run waiting.
  io::OutputLock lock;
  if (Status busy = lock.acquire(config.output_prefix, config.wait_for_lock, notes)) return busy;
  if (Status bad = transaction.commit()) return bad;
  run.written = {conserved, members, links};
  return std::nullopt;
}

}  // namespace pg::conserve
