// nemra-cli run as its own process, as a user starts it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace nemra {

// Forks nemra-cli with args: stdin and stdout on /dev/null, stderr into errPath, its data
// folder (NEMRA_HOME) in home. setUp, when given, runs in the child before, to shape its
// environment. The child's pid; the caller waits for it.
pid_t StartCli(const std::vector<std::string>& args, const std::string& errPath, const std::string& home,
               const std::function<void()>& setUp = {});

}  // namespace nemra
