/*
 * Collects video payload from a run of packs into ctx.es, each piece directly behind the last,
 * with ctx.writePosition as the running end. GatherVideoPayload sorts the packs; one with a system
 * header is first rebuilt into the plain layout, because AppendPackPayload reads its lengths at
 * fixed offsets and does not check start codes itself.
 */
#include "preview/video_pack_filter.h"

#include <cstring>

#include "format/byte_order.h"

namespace nemra {
namespace {

constexpr size_t kPackHeaderSize = 14;
constexpr uint32_t kPackStartCode = 0x000001BA;
constexpr uint32_t kSystemHeaderCode = 0x000001BB;
constexpr uint32_t kVideoPesCode = 0x000001E0;
constexpr size_t kPesLengthOffset = kPackHeaderSize + 4;        // PES_packet_length
constexpr size_t kPesHeaderLengthOffset = kPackHeaderSize + 8;  // PES_header_data_length
constexpr size_t kPesFixedHeader = 6;                           // start code prefix, stream id, PES_packet_length

}  // namespace

bool IsVideoPack(const uint8_t* p) {
  return GetBE32(p) == kPackStartCode && GetBE32(p + kPackHeaderSize) == kVideoPesCode;
}

bool RebuildSystemHeaderPack(const uint8_t* p, uint8_t* out) {
  if (GetBE32(p) != kPackStartCode || GetBE32(p + kPackHeaderSize) != kSystemHeaderCode) return false;
  // The system header's length field counts the bytes behind it, hence the added 6: a length of 18
  // puts the PES packet at 14 + 6 + 18 = 38.
  const size_t pes = kPackHeaderSize + kPesFixedHeader + GetBE16(p + kPackHeaderSize + 4);
  if (pes + kPesFixedHeader > kPackSize || GetBE32(p + pes) != kVideoPesCode) return false;
  const size_t length = GetBE16(p + pes + 4);
  // The bound 2028 is 2048 - 14 - 6, so the size of the 0xFF fill below cannot wrap.
  if (length < 1 || length > 2028 || pes + kPesFixedHeader + length > kPackSize) return false;
  // Built aside because out may be p, and memcpy must not overlap.
  uint8_t pack[kPackSize];
  std::memcpy(pack, p, kPackHeaderSize);
  std::memcpy(pack + kPackHeaderSize, p + pes, length + kPesFixedHeader);
  std::memset(pack + kPackHeaderSize + kPesFixedHeader + length, 0xFF,
              kPackSize - kPackHeaderSize - kPesFixedHeader - length);
  std::memcpy(out, pack, kPackSize);
  return true;
}

void AppendPackPayload(DecoderContext& ctx, const uint8_t* p) {
  const size_t length = GetBE16(p + kPesLengthOffset);
  const size_t headerLength = p[kPesHeaderLengthOffset];
  const size_t start = kPesHeaderLengthOffset + 1 + headerLength;
  // The length includes 3 bytes up to the header length field; a smaller value would wrap the
  // unsigned subtraction below.
  if (length < 3 + headerLength) return;
  const size_t count = length - 3 - headerLength;
  if (start + count > kPackSize) return;
  const size_t write = static_cast<size_t>(ctx.writePosition);
  // A payload is taken whole or not at all, leaving the write position unchanged.
  if (write + count > kEsBufferSize) return;
  std::memcpy(ctx.es.get() + write, p + start, count);
  ctx.writePosition = static_cast<int32_t>(write + count);
}

void GatherVideoPayload(DecoderContext& ctx, const uint8_t* packs, size_t bytes, bool rebuildSystemHeaderPacks) {
  for (size_t at = 0; at + kPackSize <= bytes; at += kPackSize) {
    const uint8_t* p = packs + at;
    if (IsVideoPack(p)) {
      AppendPackPayload(ctx, p);
    } else if (rebuildSystemHeaderPacks) {
      uint8_t rebuilt[kPackSize];
      if (RebuildSystemHeaderPack(p, rebuilt)) AppendPackPayload(ctx, rebuilt);
    }
  }
}

}  // namespace nemra
