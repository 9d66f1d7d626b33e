#include "platform/write_behind.h"

#include <fcntl.h>

#include <cerrno>

namespace nemra {
namespace {

enum class RangeResult { kOk, kUnsupported, kFailed };

RangeResult SyncRange(int fd, int64_t from, int64_t bytes, unsigned flags) {
  int rc;
  do {
    rc = ::sync_file_range(fd, from, bytes, flags);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return RangeResult::kOk;
  return errno == ESPIPE || errno == EINVAL || errno == ENOSYS ? RangeResult::kUnsupported : RangeResult::kFailed;
}

}  // namespace

bool WriteBehind::Wrote(int fd, int64_t end) {
  if (off_ || end - started_ < kStep) return true;
  // The new range goes to the disk first, so the disk has work queued while the one before is
  // waited for.
  RangeResult r = SyncRange(fd, started_, end - started_, SYNC_FILE_RANGE_WRITE);
  if (r == RangeResult::kOk && started_ > settled_)
    r = SyncRange(fd, settled_, started_ - settled_,
                  SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
  switch (r) {
    case RangeResult::kOk:
      settled_ = started_;
      started_ = end;
      return true;
    case RangeResult::kUnsupported:
      off_ = true;
      return true;
    case RangeResult::kFailed:
      break;
  }
  return false;
}

}  // namespace nemra
