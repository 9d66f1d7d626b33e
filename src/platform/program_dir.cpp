/*
 * Finds the folders and files the program works with, using environment variables, the password
 * database, the executable's own path and the mount table. HomeDir serves both ResolveProgramDir
 * and DriveRoots, and FindResourceFile builds on InstalledResourceDir. Folders are given a
 * trailing '/' so that a name can be appended directly, while HomeDir returns its path stripped.
 * Nothing is cached: each call reads its sources again.
 */
#include "platform/program_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/exec_path.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "platform/text_file.h"

#ifndef NEMRA_RELATIVE_DATADIR
#define NEMRA_RELATIVE_DATADIR "../share/nemra/"
#endif
#ifndef NEMRA_SOURCE_RESOURCES
#define NEMRA_SOURCE_RESOURCES ""
#endif
#ifndef NEMRA_BUILD_DIR
#define NEMRA_BUILD_DIR ""
#endif

namespace nemra {

namespace {

constexpr size_t kMountsLimit = 16u << 20;

std::string EnvValue(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one look the same to the callers.
  return value != nullptr ? std::string(value) : std::string();
}

std::string CurrentDir() {
  std::string buf(4096, '\0');
  if (::getcwd(buf.data(), buf.size()) == nullptr) return "/";
  // Cuts the buffer at the NUL getcwd wrote; otherwise the string would keep all 4096 bytes.
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return buf;
}

std::string PasswdHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no limit to report, hence the fallback size.
  std::string buf(size > 0 ? static_cast<size_t>(size) : size_t{16384}, '\0');
  passwd pw{};
  passwd* result = nullptr;
  // A user without an entry gives return value 0 with a null result, so both are tested.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) != 0 || result == nullptr ||
      result->pw_dir == nullptr)
    return {};
  // pw_dir points into buf; the returned string copies it before buf goes away.
  return result->pw_dir;
}

void StripTrailingSeparators(std::string& path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
}

// Decodes the \ooo escapes the kernel uses for space, tab, newline and backslash.
std::string DecodeMountField(std::string_view field) {
  const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // More than three bytes must remain, the backslash and its three digits. "\040" gives 0 * 64 +
    // 4 * 8 + 0 = 32, a space.
    if (field[i] == '\\' && field.size() - i > 3 && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
        isOctal(field[i + 3])) {
      const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      // "\000" and values above 255 stay as plain text, so no NUL gets into a path.
      if (value > 0 && value < 256) {
        out.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

bool AtOrUnder(std::string_view path, std::string_view base) {
  // The match must end at a separator: "/media" and "/media/cd" are under "/media", "/mediafoo" is
  // not.
  return path.substr(0, base.size()) == base && (path.size() == base.size() || path[base.size()] == '/');
}

void AddOnce(std::vector<std::string>& list, std::string entry) {
  if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(std::move(entry));
}

}  // namespace

std::string HomeDir() {
  std::string home = EnvValue("HOME");
  // A relative HOME counts as unset, and the password database is asked instead.
  if (home.empty() || home[0] != '/') home = PasswdHome();
  if (home.empty() || home[0] != '/') return "/";
  StripTrailingSeparators(home);
  return home;
}

std::string ResolveProgramDir() {
  std::string dir = EnvValue("NEMRA_HOME");
  if (!dir.empty()) {
    // A relative NEMRA_HOME is taken from the current folder, whereas a relative XDG_DATA_HOME
    // below is ignored.
    if (dir[0] != '/') {
      std::string cwd = CurrentDir();
      EnsureTrailingSeparator(cwd);
      dir = cwd + dir;
    }
  } else {
    std::string xdg = EnvValue("XDG_DATA_HOME");
    if (xdg.empty() || xdg[0] != '/') {
      xdg = HomeDir();
      EnsureTrailingSeparator(xdg);
      xdg += ".local/share";
    }
    EnsureTrailingSeparator(xdg);
    dir = xdg + "nemra";
  }
  StripTrailingSeparators(dir);
  // The path is returned whether or not the folder could be made, so having it does not prove that
  // the folder exists.
  MakeAllDirectories(dir);
  EnsureTrailingSeparator(dir);
  return dir;
}

std::string InstalledResourceDir() {
  const std::string self = OwnExecutablePath();
  const size_t slash = self.rfind('/');
  if (slash == std::string::npos) return {};
  // The program's path has its links resolved, so taking ".." away by the text is exact.
  std::string dir = AbsolutePath(self.substr(0, slash + 1) + NEMRA_RELATIVE_DATADIR);
  EnsureTrailingSeparator(dir);
  return dir;
}

std::string FindResourceFile(const std::string& programDir, const std::string& name) {
  if (name.empty()) return {};
  const std::string installed = InstalledResourceDir();
  // An installed program never reaches into a source tree that happens to be there.
  const std::string buildDir = std::string(NEMRA_BUILD_DIR) + "/";
  // The '/' at the end of buildDir keeps "/x/build2" from passing for "/x/build". An empty build
  // folder leaves "/" alone, which the size test rejects.
  const bool inBuildTree = buildDir.size() > 1 && OwnExecutablePath().starts_with(buildDir);
  // Order matters: a file in the program folder overrides the installed one.
  const std::string candidates[] = {programDir + name, installed.empty() ? std::string() : installed + name,
                                    inBuildTree ? std::string(NEMRA_SOURCE_RESOURCES) + name : std::string()};
  for (const std::string& path : candidates) {
    // A candidate no longer than name has no folder in front of it; skipping it avoids a lookup in
    // the current folder.
    if (path.size() > name.size() && FileExists(path)) return path;
  }
  return {};
}

std::string FindDefaultPlayer() {
  // Tried in order of preference; xdg-open comes last because it only hands over to the desktop's
  // handler.
  for (const char* player : {"mpv", "vlc", "mplayer", "ffplay", "xdg-open"}) {
    std::string path = FindExecutable(player);
    if (!path.empty()) return path;
  }
  return {};
}

std::vector<std::string> MediaMountPoints(std::string_view mountsText) {
  std::vector<std::string> points;
  size_t start = 0;
  while (start < mountsText.size()) {
    size_t end = mountsText.find('\n', start);
    // The last line may lack its newline.
    if (end == std::string_view::npos) end = mountsText.size();
    const std::string_view line = mountsText.substr(start, end - start);
    start = end + 1;
    // Fields: device, mount point, type, options, ...
    const size_t a = line.find(' ');
    if (a == std::string_view::npos) continue;
    const size_t b = line.find(' ', a + 1);
    // Decoding comes after the split, so an escaped space cannot end the field. In "/dev/sr0
    // /media/My\040Disc iso9660 ro", a is 8 and b is 26, and the 17 bytes between them become
    // "/media/My Disc".
    std::string point = DecodeMountField(line.substr(a + 1, b == std::string_view::npos ? b : b - a - 1));
    if (point.empty() || point[0] != '/') continue;
    StripTrailingSeparators(point);
    if (!AtOrUnder(point, "/media") && !AtOrUnder(point, "/run/media") && !AtOrUnder(point, "/mnt")) continue;
    EnsureTrailingSeparator(point);
    AddOnce(points, std::move(point));
  }
  return points;
}

std::vector<std::string> DriveRoots() {
  std::vector<std::string> roots{"/"};
  std::string home = HomeDir();
  EnsureTrailingSeparator(home);
  AddOnce(roots, std::move(home));
  // Without a readable mount table the list is just the root and the home folder.
  if (const std::optional<std::string> mounts = ReadWholeFile("/proc/self/mounts", kMountsLimit)) {
    for (std::string& point : MediaMountPoints(*mounts)) AddOnce(roots, std::move(point));
  }
  return roots;
}

}  // namespace nemra
