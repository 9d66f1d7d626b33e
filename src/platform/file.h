// A small owning file type over a POSIX descriptor; the only way the program touches files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace nemra {

class FileView;

// True for the errno values with which copy_file_range refuses a pair of files that a copy
// through the program can still serve.
bool IsKernelCopyRefusal(int error);

enum class FileMode {
  Read,       // existing file, read only
  Write,      // create or truncate, write only
  Append,     // create if missing, every write goes to the end
  ReadWrite,  // existing file, read and write
};

class File {
 public:
  // Largest single read(2) request. Reads from the page cache into the 16 MiB buffer measured
  // the same for 256 KiB, 1 MiB, 4 MiB and 16 MiB pieces; 1 MiB keeps each call short.
  static constexpr size_t kReadPiece = size_t{1} << 20;

  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // An invalid File (IsOpen() false) when the file cannot be opened, is a directory, FIFO or
  // socket, or, for Read, is anything but a regular file. Never blocks in the open itself.
  static File Open(const std::string& path, FileMode mode);

  bool IsOpen() const { return fd_ >= 0; }
  explicit operator bool() const { return IsOpen(); }

  // Reads up to n bytes, fewer only at the end of the file or on an error. An error sets the
  // sticky Failed() flag; the bytes read before it are still counted.
  size_t Read(void* buf, size_t n);
  // Reads up to n bytes at byte `offset` without moving the position (one call per piece, for
  // readers that hop through a file). Same results as Read.
  size_t ReadAt(int64_t offset, void* buf, size_t n);
  // Writes all n bytes or returns false (and sets Failed()).
  bool Write(const void* buf, size_t n);
  // Writes all n bytes at byte `offset` without moving the position; same results as Write.
  bool WriteAt(int64_t offset, const void* buf, size_t n);
  // Copies up to n bytes of `from` at byte `offset` to this file's position inside the kernel
  // (copy_file_range), without passing them through the program. `copied` counts what was
  // copied. kRefused: the kernel does not copy between these two files (nothing is wrong; write
  // the rest another way); kFailed sets Failed(), as Write does; kShort: `from` ended first.
  enum class CopyResult { kDone, kRefused, kFailed, kShort };
  CopyResult CopyRangeFrom(const File& from, int64_t offset, size_t n, size_t& copied);
  // origin 0 = from the start, 1 = from the current position, 2 = from the end; any other
  // origin, or a resulting position before the start, fails.
  bool Seek(int64_t offset, int origin);
  // Current position, -1 when unknown.
  int64_t Tell() const;
  std::optional<int64_t> Size() const;
  // Sets the file's length (the position is not moved).
  bool Truncate(int64_t size);
  // Takes a non-blocking exclusive advisory lock; false when another opener holds one.
  bool TryLockExclusive();

  bool Failed() const { return failed_; }
  void ClearFailed() { failed_ = false; }
  void Close();

 private:
  explicit File(int fd) : fd_(fd) {}
  friend class FileView;

  int fd_ = -1;
  bool failed_ = false;
};

}  // namespace nemra
