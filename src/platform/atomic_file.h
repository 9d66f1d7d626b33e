// A save that replaces a file whole or not at all. The bytes go to a new temporary file in the
// target's folder, which is flushed to the disk and then renamed over the target, so a full
// disk, a failed write or a killed process leaves the old file as it was. A large file is
// written to the disk behind the writes (WriteBehind), so the flush has little left to do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/write_behind.h"

namespace nemra {

class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();  // a temporary that was not committed is removed
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts the save of `path`. A symbolic link is followed, so the file it names is replaced
  // and the link stays. Not open when the temporary cannot be created or `path` names
  // something that is not a regular file (a folder, a device, a FIFO), which is never replaced.
  static AtomicFile Begin(const std::string& path);

  bool IsOpen() const { return fd_ >= 0; }
  explicit operator bool() const { return IsOpen(); }

  // Appends all n bytes to the temporary; false (and every later call fails) on an error.
  bool Write(const void* buf, size_t n);
  // Flushes the temporary, gives it the old file's permissions and renames it over the
  // target. False when anything failed since Begin: the temporary is removed, the target is
  // untouched.
  bool Commit();
  // Removes the temporary; the target is untouched.
  void Abandon();

  // The file that is replaced: the path given, or where its symbolic links lead.
  const std::string& target() const { return target_; }
  // The temporary beside it, for a program that writes the new file itself; empty when not open.
  const std::string& temporary() const { return temp_; }

 private:
  int fd_ = -1;
  bool failed_ = false;
  int64_t written_ = 0;
  WriteBehind behind_;
  std::string target_;
  std::string temp_;
};

enum class AtomicSaveResult {
  kOk,
  kCannotCreate,  // no temporary could be made, or the target is not a regular file
  kWriteError,    // a write, the flush or the rename failed; the target is untouched
};

// Replaces the file at `path` with `bytes` through an AtomicFile.
AtomicSaveResult SaveFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace nemra
