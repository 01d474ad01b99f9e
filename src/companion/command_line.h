// The command line that every companion program shares: CLI11's parser with
// the program's name, description and --version, the --no-wait flag of the
// output lock, and the messages and exit statuses of a run that stops.
//
//   pg::companion::CommandLine command_line({.name = "pairgrove-x", .description = "...", .version = "..."});
//   command_line.app.add_option(...);        // the program's own options
//   command_line.add_no_wait();
//   if (const auto exit = command_line.parse(argc, argv)) return *exit;
//   config.wait_for_lock = command_line.wait_for_lock();
//   command_line.remove_stale_temporaries(config.prefix);
//   if (status) return command_line.error(status->text());
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pg::companion {

// The exit statuses of the companion programs (besides 0, success, and those
// a program adds of its own).
constexpr int kExitInputError = 1;  // an input that cannot be read or used, an output that cannot be written
constexpr int kExitUsage = 2;       // a bad command line

// What a program's help and version say.
struct ProgramText {
  std::string name;               // "pairgrove-prepare": the start of every message
  std::string description;        // the first paragraph of --help
  std::size_t column_width = 30;  // of the option names in --help
  std::string version;            // what --version prints
  std::string version_help = "";  // the help line of --version; empty: CLI11's own
};

// The help line of --no-wait for a program that writes under an output prefix.
inline constexpr const char* kNoWaitOnPrefix =
    "when another run is putting its files in place under the same prefix, stop with an error instead of waiting "
    "for it";

// The long options of the app (as "--name", in the order of --help) that an
// unknown option word, as typed, most likely meant. Its name is the word
// without its leading dashes and any "=value"; names are compared ignoring
// case, and a name of one letter gets none. The options whose names start
// with it come first (--net: --net0 and --net1); else those at the smallest
// edit distance (insertions, deletions, substitutions and swaps of two
// neighbouring letters, one each) when that is at most a third of its length,
// rounded (at least 1: 1 up to 4 letters, 2 from 5 up to 7, 3 from 8 up to
// 10). Empty when none is that close.
std::vector<std::string> closest_options(const CLI::App& app, const std::string& word);

class CommandLine {
 public:
  explicit CommandLine(const ProgramText& program);
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // The parser, for the program's own options.
  CLI::App app;

  // Adds --no-wait (do not wait for the lock on the outputs), with its help
  // line; call it after the program's own options, so that the help lists it
  // last.
  void add_no_wait(const std::string& help = kNoWaitOnPrefix);

  // Parses the arguments. Returns nothing when the program goes on, or the
  // status to exit with: 0 after --help or --version (printed on standard
  // output), kExitUsage after a bad command line (CLI11's message on
  // standard error). An option the program does not know is told before
  // anything else (unless --help or --version is given), one line each,
  // with the closest known ones (closest_options):
  //   pairgrove-report: error: unknown option --specie-names; did you mean --species-names?
  //   pairgrove-report: error: unknown option --frobnicate; see --help
  std::optional<int> parse(int argc, const char* const* argv);

  // Whether the program waits for another run holding the lock on its outputs.
  bool wait_for_lock() const { return !no_wait_; }

  // Removes what a killed run left under the output prefix (the output
  // transaction's temporaries), saying so on standard error.
  void remove_stale_temporaries(const std::string& prefix) const;

  // "<program>: error: <message>" and the pointer to --help on standard
  // error; returns kExitUsage.
  int usage_error(const std::string& message) const;

  // "<program>: error: <message>" on standard error; returns status.
  int error(const std::string& message, int status = kExitInputError) const;

  // "<program>: <message>" on standard error; returns status.
  int stop(int status, const std::string& message) const;

 private:
  std::string name_;
  bool no_wait_ = false;
};

}  // namespace pg::companion
