// Zeroed byte buffers that start on a page boundary, for the buffers files are read into: the
// kernel copies into a destination at a 64-byte boundary markedly faster than into one 16 bytes
// past it, which is where the allocator puts a large block (a 2 KiB pread, 0.26 us against
// 0.34 us on the machine measured).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace nemra {

constexpr std::align_val_t kBufferAlignment{4096};

struct AlignedBytesFree {
  void operator()(uint8_t* p) const { ::operator delete[](p, kBufferAlignment); }
};
using AlignedBytes = std::unique_ptr<uint8_t[], AlignedBytesFree>;

inline AlignedBytes MakeAlignedBytes(size_t n) { return AlignedBytes(new (kBufferAlignment) uint8_t[n]()); }

}  // namespace nemra
