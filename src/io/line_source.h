// Sources of text lines for the format readers: a file (plain or gzip) or a
// string in memory. Line ends (LF or CRLF) are removed, and so is a UTF-8
// byte-order mark at the start of the first line (some editors write one).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_error.h"

namespace pg::io {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // Reads the next line into `line` (valid until the next call); false at the
  // end, or on a read error, which error() then tells.
  virtual bool next(std::string_view& line) = 0;
  // The number of the line last read, from 1.
  long line_number() const { return line_number_; }
  // The name used in messages.
  const std::string& name() const { return name_; }
  // The read error that ended the lines, if any.
  const FileStatus& error() const { return error_; }
  // Whether the lines are decompressed from gzip data.
  virtual bool compressed() const { return false; }

 protected:
  explicit LineSource(std::string name) : name_(std::move(name)) {}
  // Cuts the line end off and counts the line.
  std::string_view finish_line(std::string_view raw);
  long line_number_ = 0;
  std::string name_;
  FileStatus error_;
};

// The lines of a string; the string must outlive the source.
class MemoryLines : public LineSource {
 public:
  MemoryLines(std::string name, std::string_view text) : LineSource(std::move(name)), text_(text) {}
  bool next(std::string_view& line) override;

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The lines of another source, the first ones kept so that they can be given
// again: a reader may look at the start of a file (is it FASTA, which format
// is it), go back and read it whole with the file opened and read once, as a
// pipe (<(zcat ...), a named FIFO) can only be read. What has been read since
// the start is kept until the last rewind.
class RewindableLines : public LineSource {
 public:
  explicit RewindableLines(std::unique_ptr<LineSource> source);
  bool next(std::string_view& line) override;
  bool compressed() const override { return source_->compressed(); }
  // Back to the first line: the lines read so far come again, then the
  // source's next ones, which are kept too (for another rewind).
  void rewind();
  // Back to the first line for the last time: the lines read so far come
  // again, then the source's next ones, and nothing more is kept.
  void rewind_last();

 private:
  std::unique_ptr<LineSource> source_;
  std::vector<std::string> kept_;
  std::size_t replay_ = 0;  // the next kept line to give again
  bool keeping_ = true;
  bool ended_ = false;  // the source has given its last line (or its error)
};

// Whether the path names a directory. A directory opens for reading, then
// reads as an error or as nothing at all (an empty table): the readers refuse
// it at the start with the system's words for it, "Is a directory".
bool is_directory(const std::string& path);

// Opens a file, plain or gzip-compressed (told by its content), as lines.
// Returns the error when it cannot be opened ("<path>: cannot open the file:
// <reason>", a directory's reason "Is a directory").
FileStatus open_lines(const std::string& path, std::unique_ptr<LineSource>& out);

// The lines of a file, plain or gzip-compressed, as one text: each line
// ended by '\n' (CRLF ends and a byte-order mark dropped, as next() gives the
// lines). A read error, damaged compressed data included, is returned.
FileStatus read_lines_text(const std::string& path, std::string& text);

// A reader's error on gzip data can come from damage that decoded into
// garbage lines before zlib noticed it (at the latest, at the check sum of the
// end): reads the rest of the lines and returns the damage ("cannot read the
// file: the compressed data is damaged (...)") instead when there is any.
// Other errors, and those of plain files, come back as they are.
FileStatus prefer_damage_error(LineSource& lines, FileStatus status);

}  // namespace pg::io
