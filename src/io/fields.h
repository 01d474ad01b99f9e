// Splitting lines into fields and strict number conversions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pg::io {

// The words of a line separated by runs of spaces and tabs.
void split_words(std::string_view line, std::vector<std::string_view>& out);

// The fields of a line separated by single tabs (empty fields kept).
void split_tabs(std::string_view line, std::vector<std::string_view>& out);

// The whole text as a finite number, or nothing.
std::optional<double> to_number(std::string_view text);

// The whole text as a non-negative integer below 2^53, or nothing.
std::optional<long long> to_integer(std::string_view text);

// Shortest text that reads back as the same double.
std::string number_text(double value);

// Whether a line is empty or holds only spaces and tabs.
bool is_blank(std::string_view line);

// The text quoted for messages, cut to 40 characters; a NUL byte shows as \0.
std::string quoted(std::string_view text);

}  // namespace pg::io
