// File identity: two paths name the same file when device and inode agree, whatever their text
// (symbolic links, "..", hard links, bind mounts, a second name that differs only in case on
// a file system that folds case).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace nemra {

struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// The file `path` names, every link followed; nullopt when it does not exist.
std::optional<FileId> GetFileId(const std::string& path);

// The folder that holds the file `path` names once every link, its last part included, is
// followed; nullopt when the path does not resolve.
std::optional<FileId> RealFolderId(const std::string& path);

// Whether both paths exist and name the same file.
bool SameFile(const std::string& a, const std::string& b);

// Whether `path` exists and names the same file as one of `files` (empty names never match).
bool SameFileAsAny(const std::string& path, std::span<const std::string> files);

}  // namespace nemra
