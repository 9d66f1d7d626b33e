/*
 * Finds program files by testing candidate paths against the file system, and reads this process's
 * own path from /proc; nothing is cached between calls.
 */
#include "platform/exec_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace nemra {

namespace {

// Stands in only when PATH is unset; a PATH set to nothing yields one empty entry, so no folder is
// searched.
constexpr std::string_view kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

// The regular-file test matters because folders usually pass X_OK too.
bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindExecutable(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return {};
  if (name.find('/') != std::string_view::npos) {
    std::string path(name);
    return IsExecutableFile(path) ? path : std::string();
  }
  const char* env = std::getenv("PATH");
  const std::string_view dirs = env != nullptr ? std::string_view(env) : kDefaultPath;
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    const std::string_view dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate(dir);
      if (candidate.back() != '/') candidate.push_back('/');
      candidate.append(name);
      if (IsExecutableFile(candidate)) return candidate;
    }
    // For "/bin:/x" (7 characters) start runs 0, 5, 8, and 8 ends the loop.
    start = end + 1;
  }
  return {};
}

std::string OwnExecutablePath() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0 || buf[0] != '/') return {};
  // readlink adds no NUL, so n gives the length.
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace nemra
