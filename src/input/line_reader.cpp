#include "input/line_reader.h"

#include <cstdlib>
#include <cstring>

#include "common/fatal.h"

namespace pg {

LineReader::~LineReader() { std::free(buffer_); }

bool LineReader::next() {
  ssize_t length = ::getline(&buffer_, &capacity_, file_);
  if (length < 0) return false;
  ++line_number_;
  // A UTF-8 byte-order mark before the first line is no part of it.
  if (line_number_ == 1 && std::strncmp(buffer_, "\xEF\xBB\xBF", 3) == 0) {
    std::memmove(buffer_, buffer_ + 3, static_cast<std::size_t>(length) - 2);  // the terminating NUL too
  }
  std::size_t end = std::strlen(buffer_);
  if (end > 0 && buffer_[end - 1] == '\n') buffer_[end - 1] = '\0';
  return true;
}

namespace {

// Finds the two leading words with scanf's own white-space rules, and converts
// the number that follows with the given conversion.
template <typename Number>
bool parse_fields(const char* line, ParsedLine& out, Number& number, const char* format) {
  int s1 = -1, e1 = -1, s2 = -1, e2 = -1;
  if (std::sscanf(line, format, &s1, &e1, &s2, &e2, &number) != 1) return false;
  out.name1.assign(line + s1, static_cast<std::size_t>(e1 - s1));
  out.name2.assign(line + s2, static_cast<std::size_t>(e2 - s2));
  return true;
}

}  // namespace

bool parse_record(const char* line, ParsedLine& out, float& number) {
  return parse_fields(line, out, number, " %n%*s%n %n%*s%n %f");
}

bool parse_record(const char* line, ParsedLine& out, double& number) {
  return parse_fields(line, out, number, " %n%*s%n %n%*s%n %lf");
}

std::unique_ptr<InputFile> open_input(const std::string& file_name, int status) {
  auto input = std::make_unique<InputFile>();
  input->status = status;
  if (!input->stream.open(file_name)) {
    fatal_error_because(status, input->stream.open_error(), "Can't open file: %s\n", file_name.c_str());
  }
  if (const std::string damage = input->stream.check_whole(); !damage.empty()) {
    fatal_error_because(status, damage, "Can't read file: %s\n", input->stream.name().c_str());
  }
  return input;
}

void require_whole_input(const InputFile& input) {
  if (const std::string damage = input.stream.read_error(); !damage.empty()) {
    fatal_error_because(input.status, damage, "Can't read file: %s\n", input.stream.name().c_str());
  }
}

}  // namespace pg
