/*
 * Reads VOB files with plain loops that serve as yardsticks for the loader's scans. HopRead visits
 * one NAV pack per VOBU: for each path it picks the File or the bare descriptor variant, and both
 * hand their read steps to HopFile, which follows the packs from one VOBU to the next. ReadWhole
 * takes in whole files piece by piece and can test each sector for a NAV pack. Both work in the
 * caller's buffer, add up over the files and give -1 as soon as one fails.
 */
#include "reference_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "platform/file.h"
#include "workspace/session.h"

namespace nemra::bench {
namespace {

constexpr int64_t kSector = static_cast<int64_t>(kSectorSize);
constexpr int64_t kTailSectors = 2048;

class Fd {
 public:
  explicit Fd(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// read(2) until n bytes or the end of the file; -1 on an error.
int64_t ReadFull(int fd, uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::read(fd, out + done, n - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

int64_t CountNavPacks(const uint8_t* buffer, int64_t bytes) {
  int64_t n = 0;
  for (int64_t i = 0; i + kSector <= bytes; i += kSector) n += IsNavPack(buffer + i) ? 1 : 0;
  return n;
}

// One file's hops; the File and the bare descriptor variants share it.
template <class ReadSector, class ReadRest>
int64_t HopFile(int64_t sectors, uint8_t* buffer, const HopPattern& pattern, ReadSector readSector, ReadRest readRest) {
  // What is left after the hops is at most 2048 sectors, which one kIoBufferSize read covers. In a
  // shorter file stop is below zero, so no hop is made and the tail read takes the whole file.
  const int64_t stop = pattern.readTailWhole ? sectors - kTailSectors : sectors;
  int64_t vobus = 0;
  int64_t p = 0;
  while (p < stop) {
    if (!readSector(p, buffer) || !IsNavPack(buffer)) return -1;
    ++vobus;
    // A VOBU at sector 100 with VOBU_EA 249 ends at 349, so the next starts at 350. Widening
    // before the + 1 keeps the largest field value from wrapping to 0, so p always moves forward.
    p += int64_t{GetBE32(buffer + kDsiVobuEa)} + 1;
  }
  if (pattern.readTailWhole && p < sectors) {
    const int64_t got = readRest(p, buffer);
    if (got < 0) return -1;
    vobus += CountNavPacks(buffer, got);
  }
  return vobus;
}

int64_t HopThroughFile(const std::string& path, uint8_t* buffer, const HopPattern& pattern) {
  File f = File::Open(path, FileMode::Read);
  const auto size = f.Size();
  if (!f || !size) return -1;
  // The first block is read only for its cost; the position must then return to 0, where the first
  // readSector expects it.
  if (pattern.readFirstBlock && (f.Read(buffer, kIoBufferSize) == 0 || f.Failed() || !f.Seek(0, 0))) return -1;
  auto readSector = [&](int64_t, uint8_t* out) { return f.Read(out, kSectorSize) == kSectorSize; };
  auto readRest = [&](int64_t, uint8_t* out) {
    const size_t got = f.Read(out, kIoBufferSize);
    return f.Failed() ? int64_t{-1} : static_cast<int64_t>(got);
  };
  // File::Read leaves the position after the sector; hopping needs a seek to the next VOBU.
  auto readAndSeek = [&](int64_t p, uint8_t* out) {
    if (!readSector(p, out)) return false;
    return f.Seek((p + int64_t{GetBE32(out + kDsiVobuEa)} + 1) * kSector, 0);
  };
  return HopFile(*size / kSector, buffer, pattern, readAndSeek, readRest);
}

int64_t HopBare(const std::string& path, uint8_t* buffer, const HopPattern& pattern) {
  Fd fd(path);
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) return -1;
  if (pattern.readFirstBlock && ReadFull(fd.get(), buffer, kIoBufferSize) <= 0) return -1;
  auto readSector = [&](int64_t p, uint8_t* out) {
    return ::pread(fd.get(), out, kSectorSize, p * kSector) == static_cast<ssize_t>(kSectorSize);
  };
  auto readRest = [&](int64_t p, uint8_t* out) {
    // pread leaves the descriptor's position alone, so it has to be set before ReadFull, which
    // reads from there.
    if (::lseek(fd.get(), p * kSector, SEEK_SET) < 0) return int64_t{-1};
    return ReadFull(fd.get(), out, kIoBufferSize);
  };
  return HopFile(static_cast<int64_t>(st.st_size) / kSector, buffer, pattern, readSector, readRest);
}

}  // namespace

int64_t HopRead(const std::vector<std::string>& paths, uint8_t* buffer, const HopPattern& pattern) {
  int64_t vobus = 0;
  for (const std::string& path : paths) {
    const int64_t n = pattern.throughFile ? HopThroughFile(path, buffer, pattern) : HopBare(path, buffer, pattern);
    if (n < 0) return -1;
    vobus += n;
  }
  return vobus;
}

// When NAV packs are counted, bufferBytes must be a whole number of sectors, or the sector steps
// of later fills would fall out of line.
int64_t ReadWhole(const std::vector<std::string>& paths, uint8_t* buffer, size_t bufferBytes, size_t pieceBytes,
                  bool countNavPacks) {
  int64_t bytes = 0;
  int64_t navPacks = 0;
  for (const std::string& path : paths) {
    Fd fd(path);
    if (fd.get() < 0) return -1;
    for (;;) {
      size_t filled = 0;
      while (filled < bufferBytes) {
        const int64_t got = ReadFull(fd.get(), buffer + filled, std::min(pieceBytes, bufferBytes - filled));
        if (got < 0) return -1;
        filled += static_cast<size_t>(got);
        if (got == 0) break;
      }
      bytes += static_cast<int64_t>(filled);
      if (countNavPacks) navPacks += CountNavPacks(buffer, static_cast<int64_t>(filled));
      // A file that ends exactly at a full buffer takes one more pass, which fills nothing and
      // leaves the totals as they are.
      if (filled < bufferBytes) break;
    }
  }
  return countNavPacks ? navPacks : bytes;
}

}  // namespace nemra::bench
