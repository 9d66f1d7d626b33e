/*
 * Presents several files as one run of sectors and widens a cut-out on that numbering. OpenAt must
 * succeed before Read, which then moves from file to file by itself until the limit, the set's end
 * or an error stops it. The limit counts sectors as read, before those of a disc image are
 * dropped.
 */
#include "dvdvr/vro_input.h"

#include <algorithm>
#include <cstring>

#include "format/nav_pack.h"

namespace nemra {
namespace {

// The file of the set that holds set sector `sector`, and the sector within it.
std::optional<std::pair<int, int64_t>> Locate(const InputFileSet& set, int64_t sector) {
  // With files of 100 and 50 sectors, sector 120 is sector 20 of file index 1, and sector 150 lies
  // beyond the set.
  for (int i = 0; i < set.fileCount; ++i) {
    if (sector < set.fileSectors[i]) return std::make_pair(i, sector);
    sector -= set.fileSectors[i];
  }
  return std::nullopt;
}

// Up to `capacity` bytes of whole sectors from set sector `sector` on, across files.
size_t ReadSetSectors(const InputFileSet& set, int64_t sector, uint8_t* buffer, size_t capacity) {
  // Reading without the disc image filter drops no sector, so positions in the buffer match set
  // sectors.
  VroInput in(set, false);
  if (!in.OpenAt(sector)) return 0;
  return in.Read(buffer, capacity / kSectorSize * kSectorSize);
}

}  // namespace

std::optional<SectorRange> WidenCutOut(const InputFileSet& set, int64_t start, int64_t end, uint8_t* buffer,
                                       size_t capacity) {
  int64_t lo = std::min(start, end), hi = std::max(start, end);
  if (lo < 0) lo = 0;
  if (lo >= set.totalSectors) return std::nullopt;
  if (hi >= set.totalSectors) hi = set.totalSectors - 1;

  size_t got = ReadSetSectors(set, hi, buffer, capacity) / kSectorSize;
  // Starts at 1 because the end sector itself stays in the range: from 500, with the next VOBU
  // start at 508, j is 8 and the end becomes 507. If nothing can be read, the end stays at 500.
  size_t j = 1;
  while (j < got && !IsNavPack(buffer + j * kSectorSize)) ++j;
  hi += static_cast<int64_t>(std::max<size_t>(std::min(j, got), 1)) - 1;

  got = ReadSetSectors(set, lo, buffer, capacity) / kSectorSize;
  j = 0;
  while (j < got && !IsNavPack(buffer + j * kSectorSize)) ++j;
  if (j == got) return std::nullopt;
  lo += static_cast<int64_t>(j);
  // A range inside one VOBU that misses its start ends up empty here.
  if (lo > hi) return std::nullopt;
  return SectorRange{lo, hi};
}

bool VroInput::OpenFile(int index) {
  fileIndex_ = index;
  in_ = File::Open(set_.paths[index], FileMode::Read);
  return in_.IsOpen();
}

bool VroInput::OpenAt(int64_t first) {
  const std::optional<std::pair<int, int64_t>> at = Locate(set_, first);
  if (!at || !OpenFile(at->first)) return false;
  return in_.Seek(at->second * int64_t{kSectorSize}, 0);
}

size_t VroInput::ReadRaw(uint8_t* dst, size_t bytes) {
  const size_t got = in_.Read(dst, bytes) / kSectorSize * kSectorSize;
  sectorsRead_ += static_cast<int64_t>(got / kSectorSize);
  return got;
}

size_t VroInput::Read(uint8_t* dst, size_t want) {
  size_t kept = 0;
  while (!end_ && kept < want) {
    size_t ask = want - kept;
    if (limit_ >= 0) {
      const int64_t left = limit_ - sectorsRead_;
      if (left <= 0) {
        end_ = true;
        break;
      }
      ask = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(ask / kSectorSize), left)) * kSectorSize;
    }
    uint8_t* at = dst + kept;
    const size_t got = ReadRaw(at, ask);
    if (discImage_) {
      // Only the pack sectors, moved down behind what is kept.
      size_t packs = 0;
      for (size_t s = 0; s < got; s += kSectorSize) {
        if (!IsPack(at + s)) {
          ++dropped_;
          continue;
        }
        if (packs != s) std::memmove(at + packs, at + s, kSectorSize);
        packs += kSectorSize;
      }
      kept += packs;
    } else {
      kept += got;
    }
    // The test uses the raw count, since dropped sectors would otherwise look like the end of a
    // file.
    if (got < ask) {
      // This file has ended (or failed): the set goes on with its next file.
      if (fileIndex_ + 1 < set_.fileCount && !in_.Failed() && OpenFile(fileIndex_ + 1)) continue;
      end_ = true;
    }
  }
  // Sets the end together with the last data, so a caller need not read once more to learn of it.
  if (limit_ >= 0 && sectorsRead_ >= limit_) end_ = true;
  return kept;
}

}  // namespace nemra
