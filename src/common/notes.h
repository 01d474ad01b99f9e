// Advisories: notes on standard error about input that is read as written but
// is almost surely not what the user meant. They never change a run's standard
// output, its files or its exit status.
#pragma once

#include <cstdio>
#include <string>

namespace pg {

// The kinds of advisory; each has its own cap and count per file.
enum class NoteKind {
  kConfidenceRange,       // an interaction confidence outside [0, 1]
  kRepeatedInteraction,   // an interaction listed again, in either direction
  kHeaderLine,            // a first line that looks like column names
  kPercentIdentity,       // a homology line in BLAST's 12-column layout
  kBarInName,             // a protein name that holds '|'
  kParamsLabel,           // a parameter label on another parameter's line
  kParamsValue,           // a parameter value that is not wholly a number
  kSkippedLine,           // a line skipped as illegal (the warning names no file or line)
  kTooManyProteins,       // the line whose new protein is one too many
};
constexpr int kNoteKinds = 9;

// Prints notes as "NOTE: <file>:<line>: <text>", at most `cap` of each kind per
// file; when a file is closed, a kind that had more prints one count line.
// The readers see only begin_file, note and end_file.
class Notes {
 public:
  explicit Notes(std::FILE* out, int cap = 3) : out_(out), cap_(cap) {}
  ~Notes() { end_file(); }
  Notes(const Notes&) = delete;
  Notes& operator=(const Notes&) = delete;

  // Starts counting for a file (closing the previous one).
  void begin_file(const std::string& file_name);
  // Records one note at a line of the current file; prints it while the kind
  // is under its cap. The text follows printf's rules and has no line end.
  void note(NoteKind kind, long line, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
  // Prints the count line of every kind that went past its cap, resets.
  void end_file();

 private:
  std::FILE* out_;
  int cap_;
  std::string file_;
  long counts_[kNoteKinds] = {};
};

}  // namespace pg
