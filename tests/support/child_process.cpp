/*
 * Forks a child that sends the body's text through a pipe, while the parent collects it and then
 * the exit status. If the pipe or the fork fails, the default outcome comes back.
 */
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace nemra {

ChildOutcome RunInChild(const std::function<std::string()>& body) {
  ChildOutcome out;
  int fds[2];
  if (::pipe(fds) != 0) return out;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return out;
  }
  if (pid == 0) {
    ::close(fds[0]);
    const std::string report = body();
    for (size_t done = 0; done < report.size();) {
      const ssize_t put = ::write(fds[1], report.data() + done, report.size() - done);
      if (put <= 0 && errno != EINTR) break;
      if (put > 0) done += static_cast<size_t>(put);
    }
    ::_exit(0);  // no atexit handlers or buffered output of the parent's copy
  }
  ::close(fds[1]);
  // Reading comes before waitpid because a report larger than the pipe would block the child's
  // write and neither process would finish. End of file needs the parent's own write end closed
  // first.
  char buf[4096];
  for (;;) {
    const ssize_t got = ::read(fds[0], buf, sizeof buf);
    if (got > 0) {
      out.report.append(buf, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  out.exited = WIFEXITED(status);
  out.exitCode = out.exited ? WEXITSTATUS(status) : -1;
  out.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return out;
}

}  // namespace nemra
