#include "report/html.h"

namespace report {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// A byte that plain text never needs a second look at: printable ASCII, tab,
// line feed, carriage return.
bool plain(unsigned char c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string display_text(std::string_view text) {
  std::size_t k = 0;
  while (k < text.size() && plain(static_cast<unsigned char>(text[k]))) ++k;
  if (k == text.size()) return std::string(text);
  // Valid UTF-8 first, through the JSON library (a string written with
  // replacement and read back); control characters then stand out as bytes.
  const std::string valid =
      nlohmann::json::parse(json_text(nlohmann::json(std::string(text)))).get<std::string>();
  std::string out;
  out.reserve(valid.size());
  for (std::size_t at = 0; at < valid.size(); ++at) {
    const auto c = static_cast<unsigned char>(valid[at]);
    const auto next = at + 1 < valid.size() ? static_cast<unsigned char>(valid[at + 1]) : 0;
    const auto third = at + 2 < valid.size() ? static_cast<unsigned char>(valid[at + 2]) : 0;
    if (c < 0x80 && !plain(c)) {  // U+0000-U+001F, U+007F
      out += kReplacement;
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080-U+009F
      out += kReplacement;
      at += 1;
    } else if (c == 0xEF && next == 0xBF && (third == 0xBE || third == 0xBF)) {  // U+FFFE, U+FFFF
      out += kReplacement;
      at += 2;
    } else {
      out += valid[at];
    }
  }
  return out;
}

std::string escape_html(std::string_view text) {
  const std::string shown = display_text(text);
  std::string out;
  out.reserve(shown.size());
  for (char c : shown) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string json_text(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void display_strings(nlohmann::json& value) {
  if (value.is_string()) {
    std::string& text = value.get_ref<std::string&>();
    text = display_text(text);
  } else if (value.is_structured()) {
    for (nlohmann::json& element : value) display_strings(element);
  }
}

std::string script_json(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (std::size_t at = 0; at < json.size(); ++at) {
    const char c = json[at];
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else if (json.substr(at, 3) == "\xE2\x80\xA8") {
      out += "\\u2028";
      at += 2;
    } else if (json.substr(at, 3) == "\xE2\x80\xA9") {
      out += "\\u2029";
      at += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace report
