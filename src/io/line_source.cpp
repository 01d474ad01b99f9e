#include "io/line_source.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace pg::io {

std::string_view LineSource::finish_line(std::string_view raw) {
  if (line_number_ == 0 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
  ++line_number_;
  if (!raw.empty() && raw.back() == '\n') raw.remove_suffix(1);
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  return raw;
}

bool MemoryLines::next(std::string_view& line) {
  if (at_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', at_);
  end = end == std::string_view::npos ? text_.size() : end + 1;
  line = finish_line(text_.substr(at_, end - at_));
  at_ = end;
  return true;
}

RewindableLines::RewindableLines(std::unique_ptr<LineSource> source)
    : LineSource(source->name()), source_(std::move(source)) {}

bool RewindableLines::next(std::string_view& line) {
  if (replay_ < kept_.size()) {
    line = kept_[replay_++];
    ++line_number_;
    return true;
  }
  if (!keeping_ && !kept_.empty()) {  // given again for the last time
    kept_.clear();
    kept_.shrink_to_fit();
    replay_ = 0;
  }
  if (ended_ || !source_->next(line)) {
    ended_ = true;
    error_ = source_->error();
    return false;
  }
  ++line_number_;
  if (keeping_) {
    kept_.emplace_back(line);
    replay_ = kept_.size();
  }
  return true;
}

void RewindableLines::rewind() {
  replay_ = 0;
  line_number_ = 0;
}

void RewindableLines::rewind_last() {
  rewind();
  keeping_ = false;
}

namespace {

// A file read through zlib, which reads gzip and plain files alike.
class GzLines : public LineSource {
 public:
  GzLines(std::string name, gzFile file) : LineSource(std::move(name)), file_(file) { buffer_.resize(1 << 16); }
  ~GzLines() override { gzclose(file_); }
  bool compressed() const override { return gzdirect(file_) == 0; }
  GzLines(const GzLines&) = delete;
  GzLines& operator=(const GzLines&) = delete;

  bool next(std::string_view& line) override {
    for (;;) {
      const char* start = buffer_.data() + begin_;
      const void* newline = std::memchr(start, '\n', end_ - begin_);
      if (newline != nullptr) {
        const std::size_t length = static_cast<const char*>(newline) - start + 1;
        line = finish_line(std::string_view(start, length));
        begin_ += length;
        return true;
      }
      if (at_eof_) {
        if (begin_ == end_) return false;
        line = finish_line(std::string_view(start, end_ - begin_));  // a last line without line end
        begin_ = end_;
        return true;
      }
      refill();
      if (error_) return false;
    }
  }

 private:
  void refill() {
    // keep the unfinished line at the front, grow when it fills the buffer
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const int got = gzread(file_, buffer_.data() + end_, static_cast<unsigned>(buffer_.size() - end_));
    if (got < 0) {
      int code = 0;
      std::string_view what = gzerror(file_, &code);
      // zlib puts the path in front of the system's reason: the message names the file once
      if (const std::string prefix = name_ + ": "; what.substr(0, prefix.size()) == prefix) {
        what.remove_prefix(prefix.size());
      }
      error_ = FileError{name_, line_number_ + 1,
                         code == Z_DATA_ERROR ? "cannot read the file: the compressed data is damaged (" +
                                                    std::string(what) + ")"
                                              : "cannot read the file: " + std::string(what)};
      return;
    }
    if (got == 0) {
      at_eof_ = true;
      // a gzip stream cut short reads as an end without error on some zlib versions
      int code = 0;
      gzerror(file_, &code);
      if (code != Z_OK && code != Z_STREAM_END) {
        error_ = FileError{name_, line_number_ + 1, "cannot read the file: the compressed data is damaged"};
      }
    }
    end_ += static_cast<std::size_t>(got);
  }

  gzFile file_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_eof_ = false;
};

}  // namespace

bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FileStatus open_lines(const std::string& path, std::unique_ptr<LineSource>& out) {
  if (is_directory(path)) return FileError{path, 0, std::string("cannot open the file: ") + std::strerror(EISDIR)};
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    return FileError{path, 0, std::string("cannot open the file: ") + std::strerror(errno)};
  }
  gzbuffer(file, 1 << 17);
  out = std::make_unique<GzLines>(path, file);
  return std::nullopt;
}

FileStatus read_lines_text(const std::string& path, std::string& text) {
  std::unique_ptr<LineSource> lines;
  if (FileStatus bad = open_lines(path, lines)) return bad;
  std::string_view line;
  while (lines->next(line)) {
    text.append(line);
    text += '\n';
  }
  return lines->error();
}

FileStatus prefer_damage_error(LineSource& lines, FileStatus status) {
  if (!status || lines.error() || !lines.compressed()) return status;
  std::string_view line;
  while (lines.next(line)) {
  }
  return lines.error() ? lines.error() : status;
}

}  // namespace pg::io
