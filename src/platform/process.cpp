#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

extern char** environ;

namespace nemra {

namespace {

// Restores the signal state a freshly started program expects, whatever this process blocks
// or ignores (a GUI or a console front end may ignore SIGPIPE or block signals in threads).
bool PrepareAttributes(posix_spawnattr_t& attr) {
  if (posix_spawnattr_init(&attr) != 0) return false;
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2}) sigaddset(&defaults, sig);
  const short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (posix_spawnattr_setsigmask(&attr, &none) != 0 || posix_spawnattr_setsigdefault(&attr, &defaults) != 0 ||
      posix_spawnattr_setflags(&attr, flags) != 0) {
    posix_spawnattr_destroy(&attr);
    return false;
  }
  return true;
}

void Reap(pid_t pid) {
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

bool StartProcess(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) {
    if (a.find('\0') != std::string::npos) return false;
    args.push_back(const_cast<char*>(a.c_str()));
  }
  args.push_back(nullptr);

  posix_spawnattr_t attr;
  if (!PrepareAttributes(attr)) return false;
  pid_t pid = 0;
  // glibc reports a failed exec (program not found, not executable) as the result here.
  const int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;

  try {
    std::thread(Reap, pid).detach();
  } catch (const std::system_error&) {
    // No thread to wait with: the program still runs, and a zombie remains until we exit.
  }
  return true;
}

bool OpenDocument(const std::string& path) { return StartProcess({"xdg-open", path}); }

}  // namespace nemra
