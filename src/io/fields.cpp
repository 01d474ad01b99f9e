#include "io/fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pg::io {

void split_words(std::string_view line, std::vector<std::string_view>& out) {
  out.clear();
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at == line.size()) break;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    out.push_back(line.substr(at, end - at));
    at = end;
  }
}

void split_tabs(std::string_view line, std::vector<std::string_view>& out) {
  out.clear();
  std::size_t at = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', at);
    if (tab == std::string_view::npos) {
      out.push_back(line.substr(at));
      return;
    }
    out.push_back(line.substr(at, tab - at));
    at = tab + 1;
  }
}

std::optional<double> to_number(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (stop != end) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    value = std::strtod(std::string(text).c_str(), nullptr);  // 0 below the smallest double, or inf
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> to_integer(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < 0 || value >= (1LL << 53)) return std::nullopt;
  return value;
}

std::string number_text(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  (void)error;  // 64 characters hold any double
  return std::string(text, end);
}

bool is_blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::string quoted(std::string_view text) {
  std::string out(1, '\'');
  const std::string_view shown = text.size() > 40 ? text.substr(0, 37) : text;
  for (char c : shown) {
    if (c == '\0') {
      out += "\\0";  // a terminal shows nothing for it
    } else {
      out += c;
    }
  }
  if (shown.size() < text.size()) out += "...";
  out += '\'';
  return out;
}

}  // namespace pg::io
