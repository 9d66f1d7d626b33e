/*
 * Answers questions about paths and changes the file system through POSIX calls, reporting failure
 * only by false, nullopt or an empty result. Paths from callers are checked for an embedded NUL
 * before a system call sees them, because the system would read no further than that byte.
 * ListDirectory filters names with MatchMask, and ResolveNoCase falls back on ListDirectory when
 * the exact name is missing. No state is kept between calls, so an answer can be out of date as
 * soon as it is given.
 */
#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/strings.h"

namespace nemra {

namespace {

// A path that can be handed to the system: not empty, no NUL inside.
bool PassablePath(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

bool StatPath(const std::string& path, struct stat& st) { return PassablePath(path) && ::stat(path.c_str(), &st) == 0; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the UTF-8 character starting at s[i] (stray bytes count as one).
size_t CharLength(std::string_view s, size_t i) {
  // Continuation bytes look like 10xxxxxx, so E3 81 82 counts as 3. The bound on i + n ends a
  // character cut off at the end of s.
  size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  // Without a folder the name stays relative to the current one.
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + '/' + name;
}

// Expects a path without NULs, which MakeAllDirectories has checked. stat follows links, so a link
// to a folder counts as a folder.
bool EnsureDirectory(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  // Someone else may have made it in the meantime.
  return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::optional<FileInfo> Stat(const std::string& path) {
  struct stat st {};
  if (!StatPath(path, st)) return std::nullopt;
  FileInfo info;
  info.isDirectory = S_ISDIR(st.st_mode);
  // st_size of a folder describes the folder's own record, not its contents, so 0 is given
  // instead.
  info.size = info.isDirectory ? 0 : static_cast<int64_t>(st.st_size);
  // Looks at the owner's write bit alone, not at whether this process could write.
  info.readOnly = (st.st_mode & S_IWUSR) == 0;
  return info;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

bool MatchMask(std::string_view name, std::string_view mask) {
  // Taken literally this mask would demand a dot and leave out "README".
  if (mask == "*.*") return true;
  // Greedy match with one backtrack point: the last '*' seen. Linear in practice, never
  // exponential.
  size_t n = 0, m = 0;
  size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    // Tested before the literal comparison, so that a '*' inside the name cannot use up the mask's
    // '*' as an ordinary character.
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && mask[m] == '?') {
      n += CharLength(name, n);
      ++m;
    } else if (m < mask.size() && LowerAscii(mask[m]) == LowerAscii(name[n])) {
      ++n;
      ++m;
    } else if (starMask != std::string_view::npos) {
      // On a mismatch the last '*' takes one more character and the rest of the mask is tried
      // again. With "*.cue" on "ab.cue", starName goes 0, 1, 2, and from 2 the rest matches.
      // Stepping by whole characters keeps a later '?' from starting inside one.
      m = starMask + 1;
      starName += CharLength(name, starName);
      n = starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // Mask left over means the name was too short: "a" against "a?" stops with m at 1 of 2.
  return m == mask.size();
}

std::vector<DirEntry> ListDirectory(const std::string& dir, std::string_view mask) {
  std::vector<DirEntry> entries;
  const std::string path = dir.empty() ? std::string(".") : dir;
  if (path.find('\0') != std::string::npos) return entries;
  DIR* d = ::opendir(path.c_str());
  if (d == nullptr) return entries;
  // The descriptor belongs to d and is closed by closedir.
  const int dfd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!MatchMask(name, mask)) continue;
    struct stat st {};
    // Looked up relative to the open folder. Flag 0 follows links, so a link to a folder is listed
    // as a folder.
    if (::fstatat(dfd, e->d_name, &st, 0) != 0) continue;
    DirEntry entry;
    entry.name = std::string(name);
    entry.isDirectory = S_ISDIR(st.st_mode);
    entry.size = entry.isDirectory ? 0 : static_cast<int64_t>(st.st_size);
    entries.push_back(std::move(entry));
  }
  ::closedir(d);
  // readdir gives no useful order; sorting makes the first match in ResolveNoCase predictable.
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

std::optional<std::string> ResolveNoCase(const std::string& dir, const std::string& name) {
  if (name.empty()) return std::nullopt;
  const std::string exact = JoinPath(dir, name);
  struct stat st {};
  // The exact spelling wins over other case variants and saves reading the folder.
  if (StatPath(exact, st)) return exact;
  for (const DirEntry& e : ListDirectory(dir)) {
    if (EqualsNoCase(e.name, name)) return JoinPath(dir, e.name);
  }
  return std::nullopt;
}

bool MakeAllDirectories(const std::string& path) {
  if (path.size() < 2 || path[0] != '/' || path.find('\0') != std::string::npos) return false;
  // The search starts at 1 to pass over the root. For "/a/b/c" the loop handles "/a" and "/a/b",
  // and the last call handles the whole path.
  for (size_t sep = path.find('/', 1); sep != std::string::npos; sep = path.find('/', sep + 1)) {
    if (!EnsureDirectory(path.substr(0, sep))) return false;
  }
  return EnsureDirectory(path);
}

// unlink removes a symbolic link itself, not what it leads to.
bool RemoveFile(const std::string& path) { return PassablePath(path) && ::unlink(path.c_str()) == 0; }

std::string MakeTemporaryFolder() {
  const char* env = std::getenv("TMPDIR");
  std::string base = env != nullptr && env[0] == '/' ? env : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // mkdtemp overwrites the six X in place, so it needs a writable buffer. A base of "/" is dropped
  // to avoid a double slash.
  std::string name = (base == "/" ? std::string() : base) + "/nemra-XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) return {};
  return name;
}

bool MakeFolder(const std::string& path) { return PassablePath(path) && ::mkdir(path.c_str(), 0777) == 0; }

bool RemoveFolder(const std::string& path) { return PassablePath(path) && ::rmdir(path.c_str()) == 0; }

bool MakeSymbolicLink(const std::string& target, const std::string& linkPath) {
  // The target need not exist, and a relative one is resolved from the link's own folder.
  return PassablePath(target) && PassablePath(linkPath) && ::symlink(target.c_str(), linkPath.c_str()) == 0;
}

bool SetReadOnly(const std::string& path, bool readOnly) {
  struct stat st {};
  if (!StatPath(path, st)) return false;
  // Keeps the permission, setuid, setgid and sticky bits and drops the file type. Setting and
  // clearing is no exact round trip: 0666 becomes 0444, then 0644.
  mode_t mode = st.st_mode & 07777;
  if (readOnly) {
    mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
  } else {
    mode |= S_IWUSR;
  }
  return ::chmod(path.c_str(), mode) == 0;
}

}  // namespace nemra
