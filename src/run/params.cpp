#include "run/params.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "common/limits.h"
#include "io/line_source.h"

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

// How the parameter file was read: whether it opened, and why not or why
// its compressed data ended early.
struct WordsRead {
  bool opened = false;
  std::string file;    // the file read: the parameter file or its .gz
  std::string reason;  // why it did not open, or why its data ended early
};

// The words of the parameter file with their line numbers, up to the five
// pairs that are read (a UTF-8 byte-order mark at its start is no word); a
// gzip-compressed file is read decompressed, none of its words when its data
// is damaged.
WordsRead read_words(const std::string& file_name, std::vector<std::pair<std::string, long>>& words) {
  words.clear();
  WordsRead read;
  io::InputStream in;
  if (!in.open(file_name)) {
    read.reason = in.open_error();
    return read;
  }
  read.opened = true;
  read.file = in.name();
  read.reason = in.check_whole();
  if (!read.reason.empty()) return read;
  char* buffer = nullptr;
  std::size_t capacity = 0;
  ssize_t length = 0;
  for (long number = 1; (length = ::getline(&buffer, &capacity, in.get())) >= 0; ++number) {
    if (words.size() >= 2 * kSlotCount) continue;  // read to the end, where damaged data shows
    std::string line(buffer, static_cast<std::size_t>(length));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    std::size_t at = number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (words.size() < 2 * kSlotCount) {
      at = line.find_first_not_of(" \t\r\v\f", at);
      if (at == std::string::npos) break;
      const std::size_t end = line.find_first_of(" \t\r\v\f", at);
      words.emplace_back(line.substr(at, end - at), number);
      at = end;
    }
  }
  std::free(buffer);
  read.reason = in.read_error();
  return read;
}

// A whole word that is a whole number in the int range.
bool whole_int(const std::string& word, int& value) {
  errno = 0;
  char* end = nullptr;
  const long number = std::strtol(word.c_str(), &end, 10);
  if (end == word.c_str() || end != word.c_str() + word.size() || errno == ERANGE || number < INT_MIN ||
      number > INT_MAX) {
    return false;
  }
  value = static_cast<int>(number);
  return true;
}

// A whole word that is a number (nan and inf included) that does not
// overflow.
bool whole_double(const std::string& word, double& value) {
  errno = 0;
  char* end = nullptr;
  const double number = std::strtod(word.c_str(), &end);
  if (end == word.c_str() || end != word.c_str() + word.size()) return false;
  if (errno == ERANGE && std::fabs(number) == HUGE_VAL) return false;
  value = number;
  return true;
}

}  // namespace

void advise_params(const std::string& input_prefix, Notes& notes) {
  const std::string file_name = input_prefix + "_params";
  std::vector<std::pair<std::string, long>> words;
  const WordsRead read = read_words(file_name, words);
  if (!read.opened || !read.reason.empty()) return;
  notes.begin_file(read.file);
  for (int k = 0; 2 * k < static_cast<int>(words.size()); ++k) {
    const auto& [label, number] = words[2 * k];
    const int named = slot_of(label);
    if (named < 0 || named == k) continue;
    notes.note(NoteKind::kParamsLabel, number,
               "the label '%s' names %s, but this pair is read as %s: the values are read by position "
               "(species, beta, blast, fn0, fn1), whatever their labels; put the lines in that order",
               label.c_str(), kSlots[named].what, kSlots[k].what);
  }
  notes.end_file();
}

Params read_params(const std::string& input_prefix, Notes* notes) {
  Params p;
  const std::string file_name = input_prefix + "_params";
  std::vector<std::pair<std::string, long>> words;
  const WordsRead read = read_words(file_name, words);
  if (!read.opened) fatal_error_because(kExitInput, read.reason, "Error opening param file: %s", file_name.c_str());
  if (!read.reason.empty()) fatal_error_because(kExitInput, read.reason, "Can't read file: %s\n", read.file.c_str());
  if (notes != nullptr) notes->begin_file(read.file);
  // Pair k is words 2k (a label, not checked) and 2k + 1 (its value). A pair
  // without its value keeps the default; a value that is not wholly a number
  // is illegal: 0 species, or not a number.
  auto value = [&](int k) -> const std::pair<std::string, long>* {
    const auto at = static_cast<std::size_t>(2 * k + 1);
    return at < words.size() ? &words[at] : nullptr;
  };
  auto bad = [&](int k) {
    if (notes == nullptr) return;
    notes->note(NoteKind::kParamsValue, value(k)->second, "the value '%s' of %s is not wholly a number",
                value(k)->first.c_str(), kSlots[k].what);
  };
  double numbers[kSlotCount] = {0.0, p.beta, p.evalue_threshold, 0.5, 0.5};
  if (value(0) != nullptr && !whole_int(value(0)->first, p.species_count)) {
    p.species_count = 0;
    bad(0);
  }
  for (int k = 1; k < kSlotCount; ++k) {
    if (value(k) != nullptr && !whole_double(value(k)->first, numbers[k])) {
      numbers[k] = std::nan("");
      bad(k);
    }
  }
  if (notes != nullptr) notes->end_file();
  std::fflush(stderr);
  p.beta = numbers[1];
  p.evalue_threshold = numbers[2];
  const double fn0 = numbers[3];
  const double fn1 = numbers[4];

  if (p.species_count < 1 || p.species_count > kMaxSpecies) fatal_error(kExitInput, "Illegal species number (%d), should be 1 or 2\n", p.species_count);
  if (!in_range(p.beta, 0.8, 1.0)) fatal_error(kExitInput, "Illegal Beta value: %lf, can be [0.8..1.0]\n", p.beta);
  if (!in_range(p.evalue_threshold, 1e-100, 0.001)) {
    fatal_error(kExitInput, "Illegal blast threshold: %lf, can be [10e-100..1e-3]\n", p.evalue_threshold);
  }
  if (!in_range(fn0, 0.0, 0.8)) fatal_error(kExitInput, "Illegal false negatives for #0: %lf, range: [0..0.8]\n", fn0);
  if (p.species_count == 2 && !in_range(fn1, 0.0, 0.8)) {
    fatal_error(kExitInput, "Illegal false negatives for #1: %lf range: [0..0.8]\n", fn1);
  }
  p.true_factor[0] = 1 / (1 - fn0);
  p.true_factor[1] = p.species_count == 2 ? 1 / (1 - fn1) : -1.0;

  return p;
}

}  // namespace pg
