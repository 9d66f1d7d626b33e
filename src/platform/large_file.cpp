/*
 * Puts a C-style handle interface over File. LfOpen allocates a LargeFile that holds the locked
 * file and its direction, and LfRead and LfWrite refuse a handle opened for the other direction.
 * LfClose deletes the object, which closes the file and ends the handle's use.
 */
#include "platform/large_file.h"

#include <cstring>
#include <limits>

#include "platform/file.h"

namespace nemra {

struct LargeFile {
  File file;
  bool writing = false;
};

namespace {

// size * count, or false when it does not fit in size_t.
bool ByteCount(size_t size, size_t count, size_t& bytes) {
  // Dividing the maximum tests for overflow without causing it; a size of 0 skips the division and
  // gives 0 bytes.
  if (size != 0 && count > std::numeric_limits<size_t>::max() / size) return false;
  bytes = size * count;
  return true;
}

File OpenForRewrite(const std::string& path) {
  // An existing file is truncated only once the lock is held, so a second opener cannot
  // destroy the contents of a file someone else has open.
  File f = File::Open(path, FileMode::ReadWrite);
  if (f) {
    if (!f.TryLockExclusive() || !f.Truncate(0)) return File();
    return f;
  }
  f = File::Open(path, FileMode::Write);
  if (!f || !f.TryLockExclusive()) return File();
  return f;
}

}  // namespace

LfHandle LfOpen(const std::string& path, const char* mode) {
  if (mode == nullptr) return kLfInvalid;
  File f;
  bool writing;
  if (std::strcmp(mode, "rb") == 0) {
    f = File::Open(path, FileMode::Read);
    if (!f || !f.TryLockExclusive()) return kLfInvalid;
    writing = false;
  } else if (std::strcmp(mode, "wb") == 0) {
    f = OpenForRewrite(path);
    if (!f) return kLfInvalid;
    writing = true;
  } else {
    return kLfInvalid;
  }
  return new LargeFile{std::move(f), writing};
}

size_t LfRead(void* buf, size_t size, size_t count, LfHandle h) {
  size_t bytes;
  if (h == kLfInvalid || h->writing || buf == nullptr || !ByteCount(size, count, bytes)) return 0;
  // The failure flag is sticky, so without this one bad read would make every later read return 0.
  h->file.ClearFailed();
  const size_t got = h->file.Read(buf, bytes);
  return h->file.Failed() ? 0 : got;
}

size_t LfWrite(const void* buf, size_t size, size_t count, LfHandle h) {
  size_t bytes;
  if (h == kLfInvalid || !h->writing || buf == nullptr || !ByteCount(size, count, bytes)) return 0;
  return h->file.Write(buf, bytes) ? bytes : 0;
}

int LfSeek(LfHandle h, uint32_t low, uint32_t high, int origin) {
  if (h == kLfInvalid) return -1;
  // High 0xFFFFFFFF with low 0xFFFFF800 is -2048, one sector back when origin is 1.
  const auto offset = static_cast<int64_t>((uint64_t{high} << 32) | low);
  return h->file.Seek(offset, origin) ? 0 : -1;
}

void LfClose(LfHandle h) { delete h; }

void SectorSeekParts(int64_t sector, uint32_t& low, uint32_t& high) {
  const auto s = static_cast<uint64_t>(sector);
  low = static_cast<uint32_t>(s * 2048u);
  // 2048 is 2^11, so the high half is the sector shifted by 32 - 11 = 21. Sector 2097153 gives
  // high 1 and low 2048.
  high = static_cast<uint32_t>(s >> 21);
}

}  // namespace nemra
