/*
 * Spawns a program, waits for it and turns its wait status and resource usage into a ChildResult.
 * For a measured run, RunChildMeasured starts its own executable again as the helper, whose
 * ChildRssHelperMain calls RunChild on the real program and passes the numbers back as one text
 * line in a scratch file. A run that could not be started or read back yields a default
 * ChildResult, with started false.
 */
#include "child_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

extern char** environ;

namespace nemra::bench {

ChildResult RunChild(const std::vector<std::string>& argv, const std::string& stdoutPath) {
  ChildResult result;
  if (argv.empty()) return result;
  std::vector<char*> args;
  // These pointers borrow the strings in argv, which must stay unchanged until the spawn returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!stdoutPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return result;
  result.started = true;

  int status = 0;
  struct rusage usage {};
  pid_t got;
  // A signal can interrupt the wait; without the retry the child would stay unreaped and its usage
  // unread.
  do {
    got = wait4(pid, &status, 0, &usage);
  } while (got < 0 && errno == EINTR);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A child killed by a signal keeps exitStatus -1 although started is true.
  if (got == pid && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  result.maxRssBytes = static_cast<int64_t>(usage.ru_maxrss) * 1024;  // Linux reports KiB
  return result;
}

int ChildRssHelperMain(int argc, char** argv) {
  if (argc < 4) return 2;
  // The program inherits the helper's stdout, which RunChildMeasured has already pointed at
  // stdoutPath.
  const ChildResult r = RunChild(std::vector<std::string>(argv + 3, argv + argc), "");
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) return 2;
  // -2 means never started, distinct from -1 for an abnormal end.
  std::fprintf(out, "%d %.9f %lld\n", r.started ? r.exitStatus : -2, r.seconds, static_cast<long long>(r.maxRssBytes));
  return std::fclose(out) == 0 ? 0 : 2;
}

ChildResult RunChildMeasured(const std::vector<std::string>& argv, const std::string& stdoutPath,
                             const std::string& resultPath) {
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) return {};
  std::vector<std::string> helper = {self, kChildRssSwitch, resultPath};
  helper.insert(helper.end(), argv.begin(), argv.end());
  // Removes an older answer so that it cannot be taken for this run's.
  std::filesystem::remove(resultPath, ec);
  // Zero here means only that the helper wrote its answer; the program's own status is in the
  // file.
  if (RunChild(helper, stdoutPath).exitStatus != 0) return {};

  ChildResult result;
  std::FILE* in = std::fopen(resultPath.c_str(), "r");
  if (in == nullptr) return result;
  int status = -2;
  double seconds = 0;
  long long rss = 0;
  const bool read = std::fscanf(in, "%d %lf %lld", &status, &seconds, &rss) == 3;
  std::fclose(in);
  std::filesystem::remove(resultPath, ec);
  if (!read || status == -2) return result;
  result.started = true;
  result.exitStatus = status;
  result.seconds = seconds;
  result.maxRssBytes = rss;
  return result;
}

}  // namespace nemra::bench
