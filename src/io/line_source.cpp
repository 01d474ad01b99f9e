#include "io/line_source.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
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

// Why gzread, having returned `got` (less than 0: an error; 0: the end),
// could not give all the data: "the compressed data is damaged (<zlib's
// words>)", the system's reason, or empty when the data ended well. A gzip
// stream cut short reads as an end without error on some zlib versions.
std::string read_failure(gzFile file, const std::string& name, int got) {
  int code = 0;
  std::string_view what = gzerror(file, &code);
  if (got == 0) return code != Z_OK && code != Z_STREAM_END ? "the compressed data is damaged" : "";
  if (what.empty()) return "the read failed";
  // zlib puts the path in front of the system's reason: the message names the file once
  if (const std::string prefix = name + ": "; what.substr(0, prefix.size()) == prefix) what.remove_prefix(prefix.size());
  return code == Z_DATA_ERROR ? "the compressed data is damaged (" + std::string(what) + ")" : std::string(what);
}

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
    if (got == 0) at_eof_ = true;
    if (got <= 0) {
      if (std::string failure = read_failure(file_, name_, got); !failure.empty()) {
        error_ = FileError{name_, line_number_ + 1, "cannot read the file: " + failure};
      }
      return;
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

struct InputStream::Decoder {
  Decoder(gzFile f, std::string n) : file(f), name(std::move(n)) {}
  ~Decoder() { gzclose(file); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  gzFile file;
  std::string name;
  std::string error;  // why the data ended early
};

namespace {

// The C stream's side of a compressed file: its bytes are the decompressed
// data; a failed read is a read error of the stream.
ssize_t read_decompressed(void* cookie, char* buffer, std::size_t size) {
  auto& decoder = *static_cast<InputStream::Decoder*>(cookie);
  if (!decoder.error.empty()) {
    errno = EIO;
    return -1;
  }
  const int got = gzread(decoder.file, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
  if (got <= 0) decoder.error = read_failure(decoder.file, decoder.name, got);
  if (!decoder.error.empty()) {
    errno = EIO;
    return -1;
  }
  return got;
}

int close_decompressed(void*) { return 0; }  // the decoder goes with the InputStream

bool is_regular_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

InputStream::InputStream() = default;
InputStream::~InputStream() { close(); }

void InputStream::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  decoder_.reset();
}

bool InputStream::compressed() const { return decoder_ != nullptr; }

std::string InputStream::read_error() const { return decoder_ ? decoder_->error : std::string(); }

std::string InputStream::check_whole() const {
  if (!decoder_) return "";
  gzFile file = gzopen(name_.c_str(), "rb");
  if (file == nullptr) return std::strerror(errno != 0 ? errno : ENOMEM);
  gzbuffer(file, 1 << 17);
  std::vector<char> scratch(1 << 17);
  std::string failure;
  int got = 0;
  while ((got = gzread(file, scratch.data(), static_cast<unsigned>(scratch.size()))) > 0) {
  }
  failure = read_failure(file, name_, got);
  gzclose(file);
  return failure;
}

bool InputStream::open(const std::string& path) {
  close();
  name_ = path;
  open_error_.clear();
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr && errno == ENOENT && is_regular_file(path + ".gz")) {
    name_ = path + ".gz";
    file = std::fopen(name_.c_str(), "r");
  }
  if (file == nullptr) {
    open_error_ = std::strerror(errno);
    name_ = path;
    return false;
  }
  struct stat info {};
  if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {  // a folder: no file to read
    std::fclose(file);
    open_error_ = std::strerror(EISDIR);
    return false;
  }
  // The first bytes, read without moving the stream (a pipe cannot be read
  // so, and is read as it comes).
  unsigned char magic[2] = {0, 0};
  if (!S_ISREG(info.st_mode) || ::pread(::fileno(file), magic, 2, 0) != 2 || magic[0] != 0x1f || magic[1] != 0x8b) {
    file_ = file;
    return true;
  }
  std::fclose(file);
  gzFile compressed = gzopen(name_.c_str(), "rb");
  if (compressed == nullptr) {
    open_error_ = std::strerror(errno != 0 ? errno : ENOMEM);
    return false;
  }
  gzbuffer(compressed, 1 << 17);
  decoder_ = std::make_unique<Decoder>(compressed, name_);
  file_ = ::fopencookie(decoder_.get(), "r", cookie_io_functions_t{read_decompressed, nullptr, nullptr, close_decompressed});
  if (file_ == nullptr) {
    open_error_ = std::strerror(errno);
    decoder_.reset();
    return false;
  }
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
  return true;
}

}  // namespace pg::io
