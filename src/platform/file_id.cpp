/*
 * Turns paths into device and inode pairs with stat and compares the pairs instead of the text. A
 * path that cannot be read has no identity, so SameFile and SameFileAsAny answer false for it.
 */
#include "platform/file_id.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace nemra {

std::optional<FileId> GetFileId(const std::string& path) {
  struct stat st {};
  if (path.empty() || path.find('\0') != std::string::npos || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::optional<FileId> RealFolderId(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  std::string folder(real.get());
  const size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  // Keeps the root's own slash: "/a/b" becomes "/a", while "/b" becomes "/".
  folder.resize(slash == 0 ? 1 : slash);
  return GetFileId(folder);
}

bool SameFile(const std::string& a, const std::string& b) {
  const std::optional<FileId> ia = GetFileId(a);
  // Two empty optionals compare equal, so without the first test two missing paths would count as
  // one file.
  return ia && ia == GetFileId(b);
}

bool SameFileAsAny(const std::string& path, std::span<const std::string> files) {
  const std::optional<FileId> id = GetFileId(path);
  if (!id) return false;
  for (const std::string& f : files)
    if (!f.empty() && GetFileId(f) == id) return true;
  return false;
}

}  // namespace nemra
