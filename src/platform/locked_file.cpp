/*
 * Opens files under a lock that lasts until the returned File is closed, and reads them in pieces
 * that each succeed or fail alone.
 */
#include "platform/locked_file.h"

namespace nemra {

File OpenLockedForReading(const std::string& path) {
  File f = File::Open(path, FileMode::Read);
  if (!f || !f.TryLockExclusive()) return File();
  return f;
}

File CreateLocked(const std::string& path) {
  File f = File::Open(path, FileMode::ReadWrite);
  if (f) {
    if (!f.TryLockExclusive() || !f.Truncate(0)) return File();
    return f;
  }
  f = File::Open(path, FileMode::Write);
  if (!f || !f.TryLockExclusive()) return File();
  return f;
}

size_t ReadPiece(File& file, void* buf, size_t n) {
  // Otherwise an earlier failure would turn this piece into 0 too.
  file.ClearFailed();
  const size_t got = file.Read(buf, n);
  return file.Failed() ? 0 : got;
}

}  // namespace nemra
