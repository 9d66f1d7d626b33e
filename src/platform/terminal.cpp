/*
 * Asks isatty about each descriptor; a stream redirected to a file gives false.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace nemra {

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace nemra
