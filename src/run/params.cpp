#include "run/params.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <vector>

#include "common/fatal.h"
#include "common/limits.h"

namespace pg {

namespace {

// Inside [low, high], bounds included; a NaN is outside.
bool in_range(double value, double low, double high) { return value >= low && value <= high; }

// The parameters in file order, with the labels that name each one.
struct Slot {
  const char* what;
  std::vector<std::string> labels;
};
const Slot kSlots[] = {
    {"the number of species", {"species"}},
    {"beta", {"beta"}},
    {"the BLAST E-value threshold", {"blast", "evalue", "e-value", "threshold"}},
    {"the false-negative rate of species 0", {"fn0"}},
    {"the false-negative rate of species 1", {"fn1"}},
};
constexpr int kSlotCount = 5;

std::string lower(std::string word) {
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

// The parameter a label names, or -1.
int slot_of(const std::string& label) {
  const std::string word = lower(label);
  for (int k = 0; k < kSlotCount; ++k) {
    for (const std::string& known : kSlots[k].labels) {
      if (word == known) return k;
    }
  }
  return -1;
}

}  // namespace

void advise_params(const std::string& i_prefix, Notes& notes) {
  const std::string file_name = i_prefix + "_params";
  std::ifstream in(file_name);
  if (!in) return;
  // The words of the file with their line numbers; pair k is words 2k, 2k+1.
  std::vector<std::pair<std::string, long>> words;
  std::string line;
  for (long number = 1; std::getline(in, line) && words.size() < 2 * kSlotCount; ++number) {
    std::size_t at = 0;
    while (words.size() < 2 * kSlotCount) {
      at = line.find_first_not_of(" \t\r\v\f", at);
      if (at == std::string::npos) break;
      const std::size_t end = line.find_first_of(" \t\r\v\f", at);
      words.emplace_back(line.substr(at, end - at), number);
      at = end;
    }
  }
  notes.begin_file(file_name);
  for (int k = 0; 2 * k < static_cast<int>(words.size()); ++k) {
    const auto& [label, number] = words[static_cast<std::size_t>(2 * k)];
    const int named = slot_of(label);
    if (named < 0 || named == k) continue;
    notes.note(NoteKind::kParamsLabel, number,
               "the label '%s' names %s, but this pair is read as %s: the values are read by position "
               "(species, beta, blast, fn0, fn1), whatever their labels; put the lines in that order",
               label.c_str(), kSlots[named].what, kSlots[k].what);
  }
  notes.end_file();
}

Params read_params(const std::string& i_prefix, const std::string& o_prefix) {
  Params p;
  const std::string file_name = i_prefix + "_params";
  std::FILE* file = std::fopen(file_name.c_str(), "r");
  if (file == nullptr) fatal_error(kExitInput, "Error opening param file: %s", file_name.c_str());
  double fn0 = 0.5;
  double fn1 = 0.5;
  // Each pair is a word (read whole and ignored) and a number; a number that does
  // not convert leaves its default, and the next read goes on from there.
  int ignored = std::fscanf(file, " %*s %d ", &p.KS);
  ignored += std::fscanf(file, " %*s %lf ", &p.beta);
  ignored += std::fscanf(file, " %*s %lf ", &p.blTh);
  ignored += std::fscanf(file, " %*s %lf ", &fn0);
  ignored += std::fscanf(file, " %*s %lf ", &fn1);
  (void)ignored;
  std::fclose(file);

  if (p.KS != 1 && p.KS != 2) fatal_error(kExitInput, "Illegal species number (%d), should be 1 or 2\n", p.KS);
  if (!in_range(p.beta, 0.8, 1.0)) fatal_error(kExitInput, "Illegal Beta value: %lf, can be [0.8..1.0]\n", p.beta);
  if (!in_range(p.blTh, 1e-100, 0.001)) {
    fatal_error(kExitInput, "Illegal blast threshold: %lf, can be [10e-100..1e-3]\n", p.blTh);
  }
  if (!in_range(fn0, 0.0, 0.8)) fatal_error(kExitInput, "Illegal false negatives for #0: %lf, range: [0..0.8]\n", fn0);
  if (p.KS == 2 && !in_range(fn1, 0.0, 0.8)) {
    fatal_error(kExitInput, "Illegal false negatives for #1: %lf range: [0..0.8]\n", fn1);
  }
  p.true_factor[0] = 1 / (1 - fn0);
  p.true_factor[1] = p.KS == 2 ? 1 / (1 - fn1) : -1.0;

  std::printf("Params: %s %s beta=%g factor=%g,%g,%g th=%g\n", i_prefix.c_str(), o_prefix.c_str(), p.beta,
              p.true_factor[0], p.true_factor[1], -1.0, p.blTh);
  return p;
}

}  // namespace pg
