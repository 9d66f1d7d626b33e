/*
 * Forks a child that redirects its standard streams, shapes its environment and then replaces
 * itself with the program.
 */
#include "support/cli_process.h"

#include <fcntl.h>
#include <unistd.h>

namespace nemra {

pid_t StartCli(const std::vector<std::string>& args, const std::string& errPath, const std::string& home,
               const std::function<void()>& setUp) {
  const pid_t pid = ::fork();
  // A failed fork also returns here, giving the caller -1.
  if (pid != 0) return pid;
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int null = ::open("/dev/null", O_RDWR);
  if (err < 0 || null < 0) ::_exit(120);
  ::dup2(null, STDIN_FILENO);
  ::dup2(null, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  // Runs before NEMRA_HOME is set, so home overrides any value setUp gives it.
  if (setUp) setUp();
  ::setenv("NEMRA_HOME", home.c_str(), 1);
  std::string program = NEMRA_CLI_PATH;
  std::vector<std::string> copy = args;
  std::vector<char*> argv{program.data()};
  // argv points into copy, which must not change from here on.
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(121);
}

}  // namespace nemra
