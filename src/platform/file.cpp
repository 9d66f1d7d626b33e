#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace nemra {

static_assert(sizeof(off_t) == 8, "64-bit file positions are required");

namespace {

int OpenFlags(FileMode mode) {
  switch (mode) {
    case FileMode::Read:
      return O_RDONLY;
    case FileMode::Write:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case FileMode::Append:
      return O_WRONLY | O_CREAT | O_APPEND;
    case FileMode::ReadWrite:
      return O_RDWR;
  }
  return O_RDONLY;
}

// Input must be a regular file: a FIFO may never deliver, a device (/dev/zero) never ends. The
// other modes refuse what can block or is no file (a directory opens for reading on Linux).
bool Acceptable(mode_t type, FileMode mode) {
  if (mode == FileMode::Read) return S_ISREG(type);
  return !S_ISDIR(type) && !S_ISFIFO(type) && !S_ISSOCK(type);
}

void CloseFd(int fd) {
  // Never retried on EINTR: on Linux the descriptor is released either way.
  if (fd >= 0) ::close(fd);
}

}  // namespace

File::~File() { Close(); }

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), failed_(std::exchange(other.failed_, false)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    failed_ = std::exchange(other.failed_, false);
  }
  return *this;
}

File File::Open(const std::string& path, FileMode mode) {
  if (path.empty() || path.find('\0') != std::string::npos) return File();
  // Opened non-blocking, so that a FIFO without a writer (or reader) cannot stop the program
  // in open(); what it is gets checked before any byte moves.
  int fd;
  do {
    fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return File();
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !Acceptable(st.st_mode, mode)) {
    CloseFd(fd);
    return File();
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    CloseFd(fd);
    return File();
  }
  return File(fd);
}

size_t File::Read(void* buf, size_t n) {
  if (!IsOpen()) {
    failed_ = true;
    return 0;
  }
  auto* out = static_cast<unsigned char*>(buf);
  size_t done = 0;
  while (done < n) {
    const size_t want = std::min(n - done, kReadPiece);
    const ssize_t got = ::read(fd_, out + done, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      break;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

size_t File::ReadAt(int64_t offset, void* buf, size_t n) {
  if (!IsOpen() || offset < 0) {
    failed_ = true;
    return 0;
  }
  auto* out = static_cast<unsigned char*>(buf);
  size_t done = 0;
  while (done < n) {
    const size_t want = std::min(n - done, kReadPiece);
    const ssize_t got = ::pread(fd_, out + done, want, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (got < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      break;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

bool File::Write(const void* buf, size_t n) {
  if (!IsOpen()) {
    failed_ = true;
    return false;
  }
  const auto* in = static_cast<const unsigned char*>(buf);
  size_t done = 0;
  while (done < n) {
    const ssize_t put = ::write(fd_, in + done, n - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return false;
    }
    if (put == 0) {  // no progress and no error: treat as a full device rather than spin
      failed_ = true;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

// The errors with which copy_file_range says it does not copy between two files, where a copy
// through the program still works: another file system on kernels before 5.3 (EXDEV), files or
// file systems it does not handle (EINVAL, EOPNOTSUPP), no such call (ENOSYS).
bool IsKernelCopyRefusal(int error) {
  return error == EXDEV || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS;
}

bool File::WriteAt(int64_t offset, const void* buf, size_t n) {
  if (!IsOpen() || offset < 0) {
    failed_ = true;
    return false;
  }
  const auto* in = static_cast<const unsigned char*>(buf);
  size_t done = 0;
  while (done < n) {
    const ssize_t put = ::pwrite(fd_, in + done, n - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {  // an error, or no progress: a full device
      failed_ = true;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

File::CopyResult File::CopyRangeFrom(const File& from, int64_t offset, size_t n, size_t& copied) {
  copied = 0;
  if (!IsOpen() || !from.IsOpen() || offset < 0) {
    failed_ = true;
    return CopyResult::kFailed;
  }
  auto in = static_cast<off_t>(offset);
  while (copied < n) {
    const ssize_t put = ::copy_file_range(from.fd_, &in, fd_, nullptr, n - copied, 0);
    if (put < 0) {
      if (errno == EINTR) continue;
      // Refused before any byte moved; once it has copied, an error is a real one.
      if (copied == 0 && IsKernelCopyRefusal(errno)) return CopyResult::kRefused;
      failed_ = true;
      return CopyResult::kFailed;
    }
    if (put == 0) return CopyResult::kShort;
    copied += static_cast<size_t>(put);
  }
  return CopyResult::kDone;
}

bool File::Seek(int64_t offset, int origin) {
  if (!IsOpen()) return false;
  int whence;
  switch (origin) {
    case 0:
      whence = SEEK_SET;
      break;
    case 1:
      whence = SEEK_CUR;
      break;
    case 2:
      whence = SEEK_END;
      break;
    default:
      return false;
  }
  return ::lseek(fd_, static_cast<off_t>(offset), whence) >= 0;
}

int64_t File::Tell() const {
  if (!IsOpen()) return -1;
  const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

std::optional<int64_t> File::Size() const {
  if (!IsOpen()) return std::nullopt;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_size);
}

bool File::Truncate(int64_t size) {
  if (!IsOpen() || size < 0) return false;
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool File::TryLockExclusive() {
  if (!IsOpen()) return false;
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

void File::Close() { CloseFd(std::exchange(fd_, -1)); }

}  // namespace nemra
