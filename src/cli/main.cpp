/*
 * Sets the message language before anything can print, describes the terminals to RunCli and
 * returns its result as exit status.
 */
#include "cli/cli.h"
#include "platform/terminal.h"
#include "ui/translate.h"

int main(int argc, char** argv) {
  nemra::ui::SetLanguage(nemra::LanguageFromEnvironment());
  nemra::cli::Console console;
  console.stdinIsTerminal = nemra::StdinIsTerminal();
  console.stderrIsTerminal = nemra::StderrIsTerminal();
  console.catchInterrupts = true;
  return nemra::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), console);
}
