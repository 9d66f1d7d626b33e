// Runs a piece of a test in a forked child, so that a crash of the code it calls (a reader
// library dereferencing what a disc lacks) is a failing test, not a dead test binary.
#pragma once

#include <functional>
#include <string>

namespace nemra {

struct ChildOutcome {
  bool exited = false;  // ended through _exit, not killed by a signal
  int exitCode = -1;
  int signal = 0;      // the signal that ended it, when it did not exit
  std::string report;  // what the body returned
};

// body runs in the child and its text comes back; the child ends with exit code 0 after it.
// The body must not use gtest assertions: they would be counted in the child only.
ChildOutcome RunInChild(const std::function<std::string()>& body);

}  // namespace nemra
