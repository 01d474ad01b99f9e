// The command line.
#pragma once

#include <string>
#include <vector>

#include "common/params.h"

namespace pg {

struct CommandLine {
  RunFlags flags;
  int debug_options = 0;  // how many times -d was given (its warnings print once each)
  bool help = false;
  bool version = false;
  std::string error;      // a malformed option value, reported after the banner
  bool bad_option = false;  // an unknown option or a missing argument, which getopt_long reported
  std::vector<std::string> ignored_words;  // words that are no option nor an option's value
};

// Parses the options with getopt_long (which reports unknown options and
// missing arguments on standard error itself); prints nothing else.
CommandLine parse_command_line(int argc, char** argv);

// The help text of -h / --help.
std::string help_text();

}  // namespace pg
