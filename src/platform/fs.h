// File-system queries and changes: status, masks, listings, folder creation, attributes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nemra {

struct FileInfo {
  int64_t size = 0;
  bool isDirectory = false;
  bool readOnly = false;  // the owner may not write it
};

// Follows symbolic links; nullopt when the path does not exist.
std::optional<FileInfo> Stat(const std::string& path);
bool FileExists(const std::string& path);  // a regular file
bool DirectoryExists(const std::string& path);

// The path made absolute from the current folder and lexically normalised ("a/../b" is "b");
// links are not followed. When the current folder cannot be known, the path as given,
// normalised.
std::string AbsolutePath(const std::string& path);

// '*' matches any run of characters, '?' one character; ASCII letters match either case.
// "*.*" matches every name, as it does on the discs' home systems.
bool MatchMask(std::string_view name, std::string_view mask);

struct DirEntry {
  std::string name;
  int64_t size = 0;
  bool isDirectory = false;
};

// Entries of dir whose names match mask, without "." and "..", sorted by name bytes. Entries
// whose status cannot be read (dangling links) are left out. Empty when dir cannot be read.
std::vector<DirEntry> ListDirectory(const std::string& dir, std::string_view mask = "*");

// dir/name when it exists, else dir/<entry> for the first entry whose name equals name without
// regard to ASCII case (discs mounted on Linux may show lower-case names); nullopt otherwise.
std::optional<std::string> ResolveNoCase(const std::string& dir, const std::string& name);

// Makes sure every folder of an absolute path exists, creating the missing ones from the top.
// False for a path that is not absolute, is "/" alone, or has a folder that cannot be created
// (a file of that name included). Folders created before a failure stay.
bool MakeAllDirectories(const std::string& path);

bool RemoveFile(const std::string& path);

// A new, empty folder only this user may enter, under $TMPDIR when that is absolute, else
// /tmp; its path without a trailing '/', "" on failure.
std::string MakeTemporaryFolder();
// One folder, its parent existing; false when it cannot be made or exists.
bool MakeFolder(const std::string& path);
// An empty folder; false when it cannot be removed.
bool RemoveFolder(const std::string& path);
// A symbolic link at linkPath that leads to target.
bool MakeSymbolicLink(const std::string& target, const std::string& linkPath);
// true clears every write permission; false gives the owner write permission back.
bool SetReadOnly(const std::string& path, bool readOnly);

}  // namespace nemra
