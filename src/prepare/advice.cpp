#include "prepare/advice.h"

#include <algorithm>

#include "io/fields.h"

namespace prep {

namespace {

// Whether the first line that is not blank starts a FASTA record ('>'). The
// lines are rewound for the reader (which reports an error to open the file).
bool is_fasta(InputFile& file) {
  if (!file.lines) return false;
  io::RewindableLines& lines = *file.lines;
  lines.rewind();
  bool fasta = false;
  std::string_view line;
  for (int looked = 0; looked < 100 && lines.next(line); ++looked) {
    if (io::is_blank(line)) continue;
    const std::size_t at = line.find_first_not_of(" \t");
    fasta = line[at] == '>';
    break;
  }
  lines.rewind();
  return fasta;
}

std::string fasta_note(const std::string& path, const char* not_what) {
  return "NOTE: " + path + ": this is a FASTA file (protein sequences), not " + not_what +
         ": sequences go to BLAST (makeblastdb, then blastp -outfmt 6 of each proteome against the other), "
         "whose output --homology reads; the workflow in workflow/ runs both (see docs/workflow.md)";
}

}  // namespace

std::vector<std::string> fasta_notes(InputFiles& inputs) {
  std::vector<std::string> notes;
  for (InputFile& net : inputs.nets) {
    if (is_fasta(net)) notes.push_back(fasta_note(net.path, "an interaction network"));
  }
  for (InputFile& homology : inputs.homology) {
    if (is_fasta(homology)) notes.push_back(fasta_note(homology.path, "BLAST's tabular output"));
  }
  for (InputFile& map : inputs.maps) {
    if (is_fasta(map)) notes.push_back(fasta_note(map.path, "an id map"));
  }
  return notes;
}

long passing_pairs(const Pairing& pairing, double threshold) {
  return std::count_if(pairing.pairs.begin(), pairing.pairs.end(),
                       [&](const Pairing::Pair& pair) { return std::max(pair.evalue, 1e-100) <= threshold; });
}

std::string no_pair_message(const PrepareConfig& config, const Prepared& prepared) {
  const Pairing& pairing = prepared.pairing;
  if (prepared.species != 2 || passing_pairs(pairing, config.params.evalue) > 0) return "";
  const std::string threshold = io::number_text(config.params.evalue);
  std::string text = "no homology pair passes E <= " + threshold +
                     ", so pairgrove would find no alignment-graph vertex: nothing is written";
  const long named[2] = {pairing.ids_species0, pairing.ids_species1};
  bool told = false;
  for (int l = 0; l < 2; ++l) {
    if (pairing.ids == 0 || named[l] > 0) continue;
    const std::string slot = std::to_string(l);
    text += "; none of the " + std::to_string(pairing.ids) + " ids of the homology files names a protein of network " +
            slot;
    text += prepared.has_map[l] ? " through id map " + slot + " (does its second column hold the network's names?)"
                                : " (where the network names proteins otherwise, give --map" + slot +
                                      ": homology-file id, network name)";
    told = true;
  }
  if (!told && !pairing.pairs.empty()) {
    double best = pairing.pairs.front().evalue;
    for (const Pairing::Pair& pair : pairing.pairs) best = std::min(best, pair.evalue);
    text += "; the smallest E-value of the " + std::to_string(pairing.pairs.size()) + " pairs is " +
            io::number_text(best) + " (--evalue sets the threshold)";
    told = true;
  }
  if (!told) text += " (check the ids, the id maps and --evalue)";
  return text;
}

}  // namespace prep
