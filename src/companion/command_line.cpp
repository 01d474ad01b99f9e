#include "companion/command_line.h"

#include <cstdio>

#include "io/output_transaction.h"

namespace pg::companion {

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
