// The readers' advisories: checks of single lines and names, and the notes
// that say what to do about them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/limits.h"
#include "common/notes.h"
#include "common/vertices.h"
#include "input/line_reader.h"

namespace pg {

// Whether a line that did not convert looks like column names: three or more
// words, none of the first three a number or an id holding ':' or '|'.
bool looks_like_header(const char* line);

// Whether a homology line has the layout of BLAST's tabular output
// (-outfmt 6): twelve words whose third (percent identity) and eleventh
// (E-value) are numbers. Sets evalue_word to the eleventh word.
bool looks_like_blast12(const char* line, std::string& evalue_word);

// Notes a line skipped as illegal: the warning on standard output repeats
// the line but names neither its file nor its number.
inline void note_skipped(Notes& notes, long line, const char* what, const char* expected) {
  notes.note(NoteKind::kSkippedLine, line, "this %s line was skipped (the WARNING above): expected %s", what,
             expected);
}

// Notes the line whose new protein is one over the limit of a species (the
// run then stops on it).
inline void note_if_too_many(Notes& notes, long line, const NameTables& names, const ParsedLine& fields, int l) {
  if (names.protein_counts[l] < kMaxProteinsPerSpecies) return;
  for (const std::string* name : {&fields.name1, &fields.name2}) {
    if (names.name_index[l].count(*name) == 0) {
      notes.note(NoteKind::kTooManyProteins, line, "the protein %s is one more than the %d a species may have",
                 name->c_str(), kMaxProteinsPerSpecies);
      notes.end_file();
      return;
    }
  }
}

// Notes a first line that looks like a header (only when it does); returns
// whether it did.
bool note_if_header(Notes& notes, long line, const char* text);

// Notes a name that holds '|' (only when it does).
inline void note_if_bar(Notes& notes, long line, const std::string& name) {
  if (name.find('|') == std::string::npos) return;
  notes.note(NoteKind::kBarInName, line,
             "the protein name %s holds '|', which also joins the names of a vertex in the output files, so "
             "vertex names become ambiguous; rename it (pairgrove-prepare --fasta-ids keeps the accession of "
             "ids like sp|P12345|NAME)",
             name.c_str());
}

// Notes a confidence outside [0, 1] (only when it is).
inline void note_if_out_of_range(Notes& notes, long line, float confidence) {
  if (!(confidence < 0.0f || confidence > 1.0f)) return;
  notes.note(NoteKind::kConfidenceRange, line,
             "confidence %g is outside [0, 1] and is still used as a probability; scale the scores into "
             "[0, 1] (STRING's scores of 0-1000: divide by 1000, which pairgrove-prepare does)",
             static_cast<double>(confidence));
}

// Notes a homology line whose third word, read as the E-value, is BLAST's
// percent identity (only when the line has the 12-column layout).
void note_if_percent_identity(Notes& notes, long line, const char* text, double value);

// The interactions of one file by protein pair, to find those listed again.
// Each is kept as one packed number, so that finding the repeats is one sort
// of plain integers: the smaller and the larger protein index (below
// kMaxProteinsPerSpecies < 2^15 each), the line (below 2^33) and whether the line names the
// larger protein first.
class RepeatFinder {
 public:
  void add(int a, int b, long line) {
    if (static_cast<std::uint64_t>(line) >= kLineLimit) return;  // beyond any real file
    const bool swapped = a > b;
    const auto low = static_cast<std::uint64_t>(swapped ? b : a);
    const auto high = static_cast<std::uint64_t>(swapped ? a : b);
    entries_.push_back(low << 49 | high << 34 | static_cast<std::uint64_t>(line) << 1 | (swapped ? 1u : 0u));
  }
  // Notes every interaction that repeats an earlier one (either direction),
  // in line order; names holds the species' protein names.
  void report(Notes& notes, const std::vector<std::string>& names);

 private:
  static constexpr std::uint64_t kLineLimit = std::uint64_t{1} << 33;
  static_assert(kMaxProteinsPerSpecies <= (1 << 15), "protein indices fit in 15 bits");
  std::vector<std::uint64_t> entries_;
};

}  // namespace pg
