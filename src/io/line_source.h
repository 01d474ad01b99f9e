// Sources of text lines for the format readers: a file (plain or gzip) or a
// string in memory. Line ends (LF or CRLF) are removed, and so is a UTF-8
// byte-order mark at the start of the first line (some editors write one).
#pragma once

#include <cstdio>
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

// A file opened as a C stream of its bytes, for readers that parse with the
// C library (the core's readers): a plain file as it is, gzip-compressed data
// (told by its first two bytes, whatever the name) decompressed by zlib on
// the way. When the path names nothing and PATH.gz is a file, that one is
// read. A read of the compressed data that fails (damaged data, a stream cut
// short) sets the stream's error flag and ends its bytes; read_error() then
// tells why.
class InputStream {
 public:
  InputStream();
  ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Opens the file; false when neither it nor PATH.gz can be opened, with the
  // system's reason for the path in open_error() ("No such file or
  // directory"; a directory's "Is a directory").
  bool open(const std::string& path);
  std::FILE* get() const { return file_; }
  // The file opened: the path, or PATH.gz.
  const std::string& name() const { return name_; }
  bool compressed() const;
  const std::string& open_error() const { return open_error_; }
  // Why the reading of compressed data ended early ("the compressed data is
  // damaged (invalid block type)"); empty when it did not.
  std::string read_error() const;
  // Reads compressed data once through to its end, apart from the stream,
  // and returns why it cannot be read whole, as read_error() would tell it
  // at the end; empty for a plain file, whose bytes are read as they come.
  // A reader that checks first stops before it has taken a damaged line.
  std::string check_whole() const;
  void close();

  struct Decoder;  // the gzip side of a compressed file's stream

 private:
  std::FILE* file_ = nullptr;
  std::unique_ptr<Decoder> decoder_;
  std::string name_;
  std::string open_error_;
};

}  // namespace pg::io
