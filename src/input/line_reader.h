// Line-by-line reading of the text input files, lines of any length.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "common/phase_events.h"
#include "io/line_source.h"

namespace pg {

class LineReader {
 public:
  explicit LineReader(std::FILE* file) : file_(file) {}
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next line; false at the end of the file. The line is seen as a C
  // string: it ends at its line end or at the first NUL byte.
  bool next();
  // The line without its line end.
  const char* text() const { return buffer_; }
  bool is_comment() const { return buffer_[0] == '#'; }
  // The number of the line last read, from 1.
  long line_number() const { return line_number_; }

 private:
  std::FILE* file_;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  long line_number_ = 0;
};

// The two names and the number of one record line, read as " %s %s <number>"
// would read them (the number with "%f" or "%lf"), names of any length.
struct ParsedLine {
  std::string name1;
  std::string name2;
};
bool parse_record(const char* line, ParsedLine& out, float& number);
bool parse_record(const char* line, ParsedLine& out, double& number);

// An input file open for reading (plain or gzip-compressed, or
// file_name.gz when file_name is missing: io::InputStream), with the status
// that stops the run when it cannot be read to its end.
struct InputFile {
  io::InputStream stream;
  int status = 0;
};

// Opens an input file for reading; when it cannot be opened, or its
// compressed data cannot be read whole, reports it and ends the run with the
// given status.
std::unique_ptr<InputFile> open_input(const std::string& file_name, int status);

// Stops the run when the input's compressed data ended early ("Can't read
// file", the input's status), once its lines have been read.
void require_whole_input(const InputFile& input);

// Reads every record line of the file, then closes it: comments are skipped;
// a line that does not convert, or whose number is not valid(number), is
// told to events as a skipped <what> line (when events is given), shown to
// on_skipped(reader, first) and skipped; every record's names and number go to on_record(fields, number,
// reader). The reader gives the line's number and text; `first` tells
// whether no line but comments came before.
// A read that ends early (damaged compressed data) stops the run.
template <typename Number, typename Valid, typename OnRecord, typename OnSkipped>
void read_records(std::unique_ptr<InputFile> file, const char* what, PhaseEvents* events, Valid valid,
                  OnRecord on_record, OnSkipped on_skipped) {
  {
    LineReader reader(file->stream.get());
    ParsedLine fields;
    bool first = true;
    while (reader.next()) {
      if (reader.is_comment()) continue;
      Number number{};
      if (!parse_record(reader.text(), fields, number) || !valid(number)) {
        if (events != nullptr) events->skipped_line(what, reader.text());
        on_skipped(static_cast<const LineReader&>(reader), first);
        first = false;
        continue;
      }
      first = false;
      on_record(static_cast<const ParsedLine&>(fields), number, static_cast<const LineReader&>(reader));
    }
  }
  require_whole_input(*file);
}

}  // namespace pg
