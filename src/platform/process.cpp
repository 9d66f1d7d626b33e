#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

// The argument vector exec wants; empty when argv cannot be passed (empty, a NUL inside).
std::vector<char*> ExecArguments(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  if (argv.empty() || argv[0].empty()) return args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) {
    if (a.find('\0') != std::string::npos) return {};
    args.push_back(const_cast<char*>(a.c_str()));
  }
  args.push_back(nullptr);
  return args;
}

// Appends what the pipe holds now; false once it is closed (or broken).
bool DrainPipe(int fd, std::string& tail) {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      tail.append(buf, static_cast<size_t>(n));
      if (tail.size() > kProcessOutputTail) tail.erase(0, tail.size() - kProcessOutputTail);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

// Ends a program that was told to stop: SIGTERM, then SIGKILL when it lingers; reaps it.
void Terminate(pid_t pid) {
  ::kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) return;
    ::usleep(20000);
  }
  ::kill(pid, SIGKILL);
  Reap(pid);
}

// Starts the program with stdin on /dev/null and stdout and stderr on outFd; 0 on failure.
pid_t SpawnWithOutput(std::vector<char*>& args, int outFd) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return 0;
  pid_t pid = 0;
  posix_spawnattr_t attr;
  if (posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
      posix_spawn_file_actions_adddup2(&actions, outFd, 1) == 0 &&
      posix_spawn_file_actions_adddup2(&actions, outFd, 2) == 0 && PrepareAttributes(attr)) {
    if (posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ) != 0) pid = 0;
    posix_spawnattr_destroy(&attr);
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

ProcessOutcome RunProcess(const std::vector<std::string>& argv,
                          const std::function<bool(const std::string& output)>& keepGoing) {
  ProcessOutcome outcome;
  std::vector<char*> args = ExecArguments(argv);
  if (args.empty()) return outcome;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return outcome;
  const pid_t pid = SpawnWithOutput(args, pipeFds[1]);
  ::close(pipeFds[1]);
  if (pid <= 0) {
    ::close(pipeFds[0]);
    return outcome;
  }

  ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
  bool open = true;
  int status = -1;
  for (;;) {
    if (open) {
      pollfd p{pipeFds[0], POLLIN, 0};
      ::poll(&p, 1, 50);
      open = DrainPipe(pipeFds[0], outcome.output);
    } else {
      ::usleep(50000);
    }
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) {
      status = -1;
      break;
    }
    if (keepGoing && !keepGoing(outcome.output)) {
      Terminate(pid);
      outcome.end = ProcessEnd::kStopped;
      ::close(pipeFds[0]);
      return outcome;
    }
  }
  if (open) DrainPipe(pipeFds[0], outcome.output);
  ::close(pipeFds[0]);
  if (status >= 0 && WIFEXITED(status)) {
    outcome.end = ProcessEnd::kExited;
    outcome.exitCode = WEXITSTATUS(status);
  } else {
    outcome.end = ProcessEnd::kSignalled;
  }
  return outcome;
}

bool StartProcess(const std::vector<std::string>& argv) {
  std::vector<char*> args = ExecArguments(argv);
  if (args.empty()) return false;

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
