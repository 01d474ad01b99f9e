// Text helpers of the page and the other files of a report: every text they
// show passes through display_text (escape_html does it), every JSON text
// through json_text, and the page's data through script_json.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace report {

// The text as a report shows it: valid UTF-8 that XML accepts. Bytes that
// are not UTF-8 become U+FFFD by the JSON library's own replacement (the one
// json_text makes), and so does every control character but tab, line feed
// and carriage return (U+0000-U+001F, U+007F-U+009F) and U+FFFE, U+FFFF.
std::string display_text(std::string_view text);

// display_text with &, <, >, " and ' escaped for HTML and XML text and
// attribute values.
std::string escape_html(std::string_view text);

// The JSON text of a value on one line, bytes that are not UTF-8 replaced by
// U+FFFD: the page's data and the Cytoscape file are written by these.
std::string json_text(const nlohmann::json& value);
std::string json_text(const nlohmann::ordered_json& value);

// Every string of a JSON value through display_text.
void display_strings(nlohmann::json& value);

// JSON text made safe inside an HTML <script> element: each <, >, &, U+2028
// and U+2029 written as \u003c, \u003e, \u0026, \u2028, \u2029. These occur
// only inside JSON strings, where the escape stands for the same character,
// so the data reads the same; and no "</script", "<!--" or "]]>" is left to
// end the element early or change how the browser reads it.
std::string script_json(std::string_view json);

}  // namespace report
