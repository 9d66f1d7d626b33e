// nemra-cli: the console front end. RunCli is main() without the process around it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace nemra::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitWarnings = 1;  // finished, with bad packs
inline constexpr int kExitError = 2;

struct Console {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  bool stdinIsTerminal = false;
  bool stderrIsTerminal = false;
  // SIGINT and SIGTERM cancel the work under a progress display (see ConsoleHost); only the
  // real process sets it, so tests that run commands in process keep their signals.
  bool catchInterrupts = false;
};

int RunCli(const std::vector<std::string>& args, const Console& console);

}  // namespace nemra::cli
