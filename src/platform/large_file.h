// Files addressed with 64-bit positions split into two 32-bit halves, opened for one user at a
// time. Failure shows only in the results: an invalid handle, 0 bytes, -1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace nemra {

struct LargeFile;  // opaque; owned by whoever holds the handle until LfClose
using LfHandle = LargeFile*;
constexpr LfHandle kLfInvalid = nullptr;

// mode "rb": an existing file for reading; "wb": create or truncate for writing. Either takes
// an exclusive lock, so a second open of a file already open this way fails. Any other mode
// fails.
LfHandle LfOpen(const std::string& path, const char* mode);
// Reads size * count bytes; returns the bytes read (fewer at the end of the file), 0 on failure.
size_t LfRead(void* buf, size_t size, size_t count, LfHandle h);
// Returns size * count when all bytes were written, otherwise 0.
size_t LfWrite(const void* buf, size_t size, size_t count, LfHandle h);
// Moves to high * 2^32 + low, read as a signed 64-bit value so a relative move can go back.
// origin 0 = from the start, 1 = from the current position, 2 = from the end. 0 or -1.
int LfSeek(LfHandle h, uint32_t low, uint32_t high, int origin);
// Closes and frees the handle; the invalid handle is ignored.
void LfClose(LfHandle h);

// The seek halves of a sector's byte position (sector * 2048).
void SectorSeekParts(int64_t sector, uint32_t& low, uint32_t& high);

// Closes on scope exit: LfOwner f(LfOpen(...)); LfRead(buf, 1, n, f.get()).
struct LfCloser {
  void operator()(LfHandle h) const { LfClose(h); }
};
using LfOwner = std::unique_ptr<LargeFile, LfCloser>;

}  // namespace nemra
