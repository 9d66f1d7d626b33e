#include <unistd.h>

#include "cli/cli.h"

int main(int argc, char** argv) {
  nemra::cli::Console console;
  console.stdinIsTerminal = isatty(STDIN_FILENO) == 1;
  console.stderrIsTerminal = isatty(STDERR_FILENO) == 1;
  console.catchInterrupts = true;
  return nemra::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), console);
}
