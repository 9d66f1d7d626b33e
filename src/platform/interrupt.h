// Ctrl-C (SIGINT) and SIGTERM as a request to cancel. While an InterruptCatcher lives (one at a
// time), the first of either signal only sets a flag that the console front end hands on as
// the progress window's cancel, so the work ends through its own cancel path; a second of the
// same signal ends the process as it would have without the catcher.
#pragma once

#include <signal.h>

namespace nemra {

class InterruptCatcher {
 public:
  // Clears the flag and installs the handlers.
  InterruptCatcher();
  // Puts back what was installed before.
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  // Whether SIGINT or SIGTERM arrived since the catcher was made.
  bool Requested() const;

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

}  // namespace nemra
