// Starting other programs (the external player, the document viewer) without a shell.
#pragma once

#include <string>
#include <vector>

namespace nemra {

// Starts argv[0] (searched on $PATH unless it contains '/') with exactly these arguments and
// does not wait for it; the child is reaped in the background, so no zombie is left. false
// when argv is empty or the program cannot be started.
bool StartProcess(const std::vector<std::string>& argv);

// Opens a file or URL with the desktop's default handler (xdg-open).
bool OpenDocument(const std::string& path);

}  // namespace nemra
