#include "companion/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "io/output_transaction.h"

namespace pg::companion {

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The edit distance of a and b: insertions, deletions, substitutions and
// swaps of two neighbouring characters, one each (restricted
// Damerau-Levenshtein, or optimal string alignment).
std::size_t edit_distance(const std::string& a, const std::string& b) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

// The option word as shown in the message: without "=value".
std::string option_word(const std::string& word) {
  const std::size_t equals = word.find('=');
  return word.substr(0, equals);
}

// "A", "A or B", "A, B or C".
std::string alternatives(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) text += k + 1 == names.size() ? " or " : ", ";
    text += names[k];
  }
  return text;
}

// The words of the arguments that CLI11 takes for an option (as it tells
// them apart: "--name[=value]", or "-x..." unless a number) and that name
// none of the app; whether --help or --version is among them.
struct OptionWords {
  std::vector<std::string> unknown;
  bool help_or_version = false;
};

OptionWords option_words(const CLI::App& app, int argc, const char* const* argv) {
  OptionWords words;
  for (int k = 1; k < argc; ++k) {
    const std::string word = argv[k];
    if (word == "--") break;  // the rest are positional
    std::string name;
    std::string rest;
    const CLI::Option* option = nullptr;
    if (CLI::detail::split_long(word, name, rest)) {
      option = app.get_option_no_throw("--" + name);
    } else if (CLI::detail::split_short(word, name, rest)) {
      option = app.get_option_no_throw("-" + name);
      if (option == nullptr && std::isdigit(static_cast<unsigned char>(name[0]))) continue;  // a negative number
    } else {
      continue;
    }
    if (option == nullptr) {
      words.unknown.push_back(option_word(word));
    } else if (option == app.get_help_ptr() || option == app.get_version_ptr()) {
      words.help_or_version = true;
    }
  }
  return words;
}

}  // namespace

std::vector<std::string> closest_options(const CLI::App& app, const std::string& word) {
  const std::string typed = lower(option_word(word).substr(std::min(word.find_first_not_of('-'), word.size())));
  std::vector<std::string> prefixed;
  std::vector<std::string> nearest;
  if (typed.size() < 2) return {};
  std::size_t best = std::max<std::size_t>(1, (typed.size() + 1) / 3);
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& long_name : option->get_lnames()) {
      const std::string known = lower(long_name);
      if (known.compare(0, typed.size(), typed) == 0) prefixed.push_back("--" + long_name);
      const std::size_t distance = edit_distance(typed, known);
      if (distance > best) continue;
      if (distance < best) nearest.clear();
      best = distance;
      nearest.push_back("--" + long_name);
    }
  }
  return prefixed.empty() ? nearest : prefixed;
}

CommandLine::CommandLine(const ProgramText& program) : app(program.description, program.name), name_(program.name) {
  app.get_formatter()->column_width(program.column_width);
  if (program.version_help.empty()) {
    app.set_version_flag("--version", program.version);
  } else {
    app.set_version_flag("--version", program.version, program.version_help);
  }
}

void CommandLine::add_no_wait(const std::string& help) { app.add_flag("--no-wait", no_wait_, help); }

std::optional<int> CommandLine::parse(int argc, const char* const* argv) {
  // Before CLI11's own checks, which would tell a missing option first, or
  // the unknown word among the "arguments not expected".
  const OptionWords words = option_words(app, argc, argv);
  if (!words.unknown.empty() && !words.help_or_version) {
    for (const std::string& word : words.unknown) {
      const std::vector<std::string> closest = closest_options(app, word);
      error("unknown option " + word + (closest.empty() ? "; see --help" : "; did you mean " + alternatives(closest) + "?"));
    }
    return kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kExitUsage;
  }
  return std::nullopt;
}

void CommandLine::remove_stale_temporaries(const std::string& prefix) const {
  io::remove_stale_temporaries(prefix, stderr);
}

int CommandLine::usage_error(const std::string& message) const {
  std::fprintf(stderr, "%s: error: %s\nRun with --help for more information.\n", name_.c_str(), message.c_str());
  return kExitUsage;
}

int CommandLine::error(const std::string& message, int status) const {
  std::fprintf(stderr, "%s: error: %s\n", name_.c_str(), message.c_str());
  return status;
}

int CommandLine::stop(int status, const std::string& message) const {
  std::fprintf(stderr, "%s: %s\n", name_.c_str(), message.c_str());
  return status;
}

}  // namespace pg::companion
