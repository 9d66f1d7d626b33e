// Starting other programs (the external player, the document viewer) without a shell.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nemra {

// Starts argv[0] (searched on $PATH unless it contains '/') with exactly these arguments and
// does not wait for it; the child is reaped in the background, so no zombie is left. false
// when argv is empty or the program cannot be started.
bool StartProcess(const std::vector<std::string>& argv);

enum class ProcessEnd {
  kNotStarted,  // argv empty or holding a NUL, or the program not found or not executable
  kExited,      // ended by itself; exitCode holds its status
  kSignalled,   // killed by a signal it did not ask for
  kStopped,     // keepGoing said no: the program was terminated
};

struct ProcessOutcome {
  ProcessEnd end = ProcessEnd::kNotStarted;
  int exitCode = -1;
  std::string output;  // the last kProcessOutputTail bytes of its stdout and stderr together
};

inline constexpr size_t kProcessOutputTail = 4096;

// Runs argv[0] (searched on $PATH unless it contains '/') with exactly these arguments, its
// stdin on /dev/null, and waits for it. keepGoing is called about every 50 ms with the output
// so far; when it returns false the program gets SIGTERM, and SIGKILL two seconds later.
ProcessOutcome RunProcess(const std::vector<std::string>& argv,
                          const std::function<bool(const std::string& output)>& keepGoing);

// Opens a file or URL with the desktop's default handler (xdg-open).
bool OpenDocument(const std::string& path);

}  // namespace nemra
