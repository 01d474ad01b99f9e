/*
 * Recognises input lines that are probably in the wrong form and writes notes about them. The
 * single-line checks split a line into words and test which are numbers; the note functions build
 * on them and stay silent when the check fails. RepeatFinder works on a whole file instead: its
 * packed entries are collected line by line, and report sorts them so that listings of one pair
 * become neighbours.
 */
#include "input/input_notes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pg {

namespace {

constexpr const char* kSpaces = " \t\r\n\v\f";

// Splits the line into its first `limit` words.
std::vector<std::string> words(const char* line, std::size_t limit) {
  std::vector<std::string> out;
  const char* p = line;
  // Words past the limit are not looked at, so a result of exactly `limit` words may mean a longer
  // line.
  while (out.size() < limit) {
    p += std::strspn(p, kSpaces);
    if (*p == '\0') break;
    const std::size_t length = std::strcspn(p, kSpaces);
    out.emplace_back(p, length);
    p += length;
  }
  return out;
}

bool is_number(const std::string& word) {
  // strtod would stop at the terminating NUL of an empty word, which the test below would take for
  // a number.
  if (word.empty()) return false;
  char* end = nullptr;
  std::strtod(word.c_str(), &end);
  // The whole word has to convert: 1e-5 is a number, 12abc is not.
  return *end == '\0';
}

}  // namespace

bool looks_like_header(const char* line) {
  const std::vector<std::string> w = words(line, 3);
  if (w.size() < 3) return false;
  // identifiers like uniprotkb:P12345 or sp|P12345|NAME are data, not column names
  const auto id_like = [](const std::string& word) { return word.find_first_of(":|") != std::string::npos; };
  return std::none_of(w.begin(), w.end(), is_number) && std::none_of(w.begin(), w.end(), id_like);
}

bool looks_like_blast12(const char* line, std::string& evalue_word) {
  // Asking for 13 words tells a line of exactly 12 from a longer one.
  const std::vector<std::string> w = words(line, 13);
  if (w.size() != 12 || !is_number(w[2]) || !is_number(w[10])) return false;
  evalue_word = w[10];
  return true;
}

bool note_if_header(Notes& notes, long line, const char* text) {
  if (!looks_like_header(text)) return false;
  notes.note(NoteKind::kHeaderLine, line,
             "the first line looks like a header (column names) and is skipped as an illegal line; start it "
             "with '#' to make it a comment");
  return true;
}

void note_if_percent_identity(Notes& notes, long line, const char* text, double value) {
  // The negated form also turns away NaN, which fails both comparisons.
  if (!(value >= 1.0 && value <= 100.0)) return;  // a percent identity, not a plausible E-value
  std::string evalue;
  if (!looks_like_blast12(text, evalue)) return;
  notes.note(NoteKind::kPercentIdentity, line,
             "this line has the 12 columns of BLAST's tabular output (-outfmt 6): its third field %g is the "
             "percent identity, read here as the E-value (the E-value %s is the 11th field); keep the "
             "columns qseqid, sseqid and evalue (awk '{print $1, $2, $11}'), or prepare the file with "
             "pairgrove-prepare --homology",
             value, evalue.c_str());
}

// Every protein index in the entries must be below names.size(), since it indexes both the buckets
// and the names. The entries are gone afterwards, so a second call reports nothing.
void RepeatFinder::report(Notes& notes, const std::vector<std::string>& names) {
  // By pair, then by line: a counting sort by the smaller protein, then a sort
  // of each protein's few entries (a third of the time of one sort of all).
  std::vector<std::size_t> start(names.size() + 1, 0);
  // Counting one place up makes start[p] the first slot of protein p after the running sum: counts
  // 2, 0, 3 give 0, 2, 2, 5.
  for (std::uint64_t e : entries_) ++start[static_cast<std::size_t>(e >> 49) + 1];
  for (std::size_t p = 1; p < start.size(); ++p) start[p] += start[p - 1];
  std::vector<std::uint64_t> sorted(entries_.size());
  {
    // The scatter moves these positions forward, so it works on a copy; start is still needed for
    // the bucket bounds.
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::uint64_t e : entries_) sorted[fill[e >> 49]++] = e;
  }
  for (std::size_t p = 0; p + 1 < start.size(); ++p) {
    const auto begin = sorted.begin() + static_cast<std::ptrdiff_t>(start[p]);
    const auto end = sorted.begin() + static_cast<std::ptrdiff_t>(start[p + 1]);
    // Entries of a bucket share the top bits, so plain integer order is by larger protein and then
    // by line.
    if (end - begin > 1) std::sort(begin, end);
  }
  entries_.swap(sorted);
  // Dropping the low 34 bits leaves the two protein indices. For add(5, 2, 7) the entry holds 2,
  // 5, 7 and a set lowest bit, and line_of gives back 7.
  const auto pair_of = [](std::uint64_t e) { return e >> 34; };
  const auto line_of = [](std::uint64_t e) { return static_cast<long>((e >> 1) & (kLineLimit - 1)); };
  // (line of the repeat, its entry, the entry of the first listing)
  struct Repeat {
    long line;
    std::uint64_t at, first;
    bool operator<(const Repeat& other) const { return line < other.line; }
  };
  std::vector<Repeat> repeats;
  std::size_t first = 0;
  for (std::size_t k = 1; k < entries_.size(); ++k) {
    if (pair_of(entries_[k]) != pair_of(entries_[first])) {
      first = k;
      continue;
    }
    repeats.push_back(Repeat{line_of(entries_[k]), entries_[k], entries_[first]});
  }
  // The repeats were found in pair order; this puts the notes in file order.
  std::sort(repeats.begin(), repeats.end());
  // The entry's two names in the order of its line.
  const auto names_of = [&](std::uint64_t e) {
    const std::string& low = names[e >> 49];
    const std::string& high = names[(e >> 34) & 0x7fff];
    // A set lowest bit means the line named the larger index first.
    return (e & 1u) != 0 ? std::make_pair(high.c_str(), low.c_str()) : std::make_pair(low.c_str(), high.c_str());
  };
  for (const Repeat& r : repeats) {
    const auto [a, b] = names_of(r.at);
    const auto [first_a, first_b] = names_of(r.first);
    notes.note(NoteKind::kRepeatedInteraction, r.line,
               "the interaction %s %s repeats line %ld (%s %s); both count, so the pair weighs twice in the "
               "statistics; list every pair once (pairgrove-prepare keeps the highest confidence)",
               a, b, line_of(r.first), first_a, first_b);
  }
  entries_.clear();
}

}  // namespace pg
