// The reference loops the loader is measured against: the same reads with no bookkeeping.
// The bare ones call pread(2)/read(2) directly, because the point is to see what the File layer
// and the loader add on top of the system calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nemra::bench {

// How a hop loop reads. All false is the bare loop: per file, pread one sector per VOBU and hop
// by VOBU_EA + 1 from the first sector to the end.
struct HopPattern {
  bool readFirstBlock = false;  // first read 16 MiB from the start of each file, as the fast scan does
  bool throughFile = false;     // File::Read + File::Seek per VOBU (two calls) instead of pread
  bool readTailWhole = false;   // stop hopping 2048 sectors before the end and read the rest whole
};

// Runs a hop loop over the files; buffer holds kIoBufferSize bytes. Returns the VOBUs seen (NAV
// packs hopped to, plus those of a tail read whole), -1 when a file cannot be read or a hop does
// not land on a NAV pack.
int64_t HopRead(const std::vector<std::string>& paths, uint8_t* buffer, const HopPattern& pattern);

// Reads every file whole into buffer (bufferBytes, owned by the caller so that it is allocated
// and touched once, like the loader's) with read(2) calls of at most pieceBytes, refilling it
// from its start. With countNavPacks the sectors of every filled buffer are tested for NAV packs,
// as a sequential scan does. Returns the bytes read (or, with countNavPacks, the NAV packs
// seen); -1 on an error.
int64_t ReadWhole(const std::vector<std::string>& paths, uint8_t* buffer, size_t bufferBytes, size_t pieceBytes,
                  bool countNavPacks);

}  // namespace nemra::bench
