#include "prepare/output_files.h"

#include <string>
#include <vector>

#include "io/output_transaction.h"

namespace prep {

Status write_input_set(const PrepareConfig& config, Prepared& prepared, std::FILE* notes) {
  const std::string& prefix = config.out_prefix;
  struct Output {
    std::string path;
    std::string text;
  };
  std::vector<Output> outputs;
  outputs.push_back({prefix + "_params", params_text(prepared.species, config.params)});
  for (int l = 0; l < prepared.species; ++l) {
    outputs.push_back({prefix + std::to_string(l) + "_int", network_text(prepared.nets[l].net)});
  }
  if (prepared.species == 2) {
    outputs.push_back({prefix + "_blast", homology_text(prepared.pairing, prepared.nets[0].net, prepared.nets[1].net)});
  }
  // Each file to a temporary beside it; all put in place together at the end,
  // or none (an error, a signal).
  io::OutputTransaction transaction;
  for (const Output& output : outputs) {
    if (Status bad = io::write_output(output.path, output.text)) return bad;
  }
  io::OutputLock lock;
  if (Status busy = lock.acquire(prefix, config.wait_for_lock, notes)) return busy;
  if (Status bad = transaction.commit()) return bad;
  for (const Output& output : outputs) prepared.written.push_back(output.path);
  return std::nullopt;
}

}  // namespace prep
