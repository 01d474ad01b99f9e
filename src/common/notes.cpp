#include "common/notes.h"

#include <cstdarg>

namespace pg {

namespace {

// What the count line calls a kind's notes.
const char* kind_label(int kind) {
  switch (static_cast<NoteKind>(kind)) {
    case NoteKind::kConfidenceRange: return "confidences outside [0, 1]";
    case NoteKind::kRepeatedInteraction: return "repeated interactions";
    case NoteKind::kHeaderLine: return "header-like lines";
    case NoteKind::kPercentIdentity: return "lines in BLAST's 12-column layout";
    case NoteKind::kBarInName: return "names holding '|'";
    case NoteKind::kParamsLabel: return "labels out of order";
    case NoteKind::kParamsValue: return "values that are not numbers";
    case NoteKind::kSkippedLine: return "skipped lines";
    case NoteKind::kTooManyProteins: return "proteins over the limit";
  }
  return "notes";
}

}  // namespace

void Notes::begin_file(const std::string& file_name) {
  end_file();
  file_ = file_name;
}

void Notes::note(NoteKind kind, long line, const char* fmt, ...) {
  const long seen = counts_[static_cast<int>(kind)]++;
  if (seen >= cap_) return;
  std::fprintf(out_, "NOTE: %s:%ld: ", file_.c_str(), line);
  va_list args;
  va_start(args, fmt);
  std::vfprintf(out_, fmt, args);
  va_end(args);
  std::fputc('\n', out_);
}

void Notes::end_file() {
  for (int kind = 0; kind < kNoteKinds; ++kind) {
    if (counts_[kind] > cap_) {
      std::fprintf(out_, "NOTE: %s: %ld %s in all, the first %d shown above\n", file_.c_str(), counts_[kind],
                   kind_label(kind), cap_);
    }
    counts_[kind] = 0;
  }
  std::fflush(out_);
}

}  // namespace pg
