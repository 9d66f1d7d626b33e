#include "platform/interrupt.h"

#include <csignal>

namespace nemra {
namespace {

// The one piece of process state a signal handler may touch.
volatile std::sig_atomic_t gInterrupted = 0;

extern "C" void OnInterrupt(int) { gInterrupted = 1; }

}  // namespace

InterruptCatcher::InterruptCatcher() {
  gInterrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the next signal of the kind takes its default action, so a second Ctrl-C
  // still ends a process whose work does not look at the cancel. SA_RESTART: reads and writes
  // under way go on instead of failing.
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_RESTART);
  sigaction(SIGINT, &action, &previousInt_);
  sigaction(SIGTERM, &action, &previousTerm_);
}

InterruptCatcher::~InterruptCatcher() {
  sigaction(SIGINT, &previousInt_, nullptr);
  sigaction(SIGTERM, &previousTerm_, nullptr);
}

bool InterruptCatcher::Requested() const { return gInterrupted != 0; }

}  // namespace nemra
