#include "dvdvr/vobu_start_split.h"

#include <cstring>

#include "format/byte_order.h"
#include "format/nav_pack.h"

namespace nemra {
namespace {

constexpr size_t kSystemHeaderLength = 18;  // 2 bytes: the system header's length after this field
constexpr size_t kSystemHeaderFixed = 6;    // start code and length field
constexpr size_t kPesLength = 4;            // 2 bytes, after the start code and stream id
constexpr size_t kPesHeaderDataLength = 8;  // 1 byte
constexpr size_t kPesFixed = 9;             // start code, id, length, two flag bytes, header length
constexpr uint32_t kSplitClockStep = 170;   // ticks of one 2048-byte pack at 10.08 Mbit/s

size_t PacketAfterSystemHeader(const uint8_t* sector) {
  return kSystemHeaderStart + kSystemHeaderFixed + GetBE16(sector + kSystemHeaderLength);
}

}  // namespace

bool CarriesDataAfterSystemHeader(const uint8_t* sector) {
  if (!IsNavPack(sector)) return false;
  const size_t p = PacketAfterSystemHeader(sector);
  if (p + 4 > kSectorSize) return false;
  if (sector[p] != 0 || sector[p + 1] != 0 || sector[p + 2] != 1) return false;
  const uint8_t id = sector[p + 3];
  return id == 0xBD || (id >= 0xC0 && id <= 0xEF);
}

bool CanSplitVobuStart(const uint8_t* sector) {
  if (!CarriesDataAfterSystemHeader(sector)) return false;
  const size_t p = PacketAfterSystemHeader(sector);
  if (p + kPesFixed > kSectorSize) return false;
  const size_t length = GetBE16(sector + p + kPesLength);
  const size_t headerData = sector[p + kPesHeaderDataLength];
  const size_t systemHeader = p - kSystemHeaderStart;
  // The packet ends within the sector, and the header with the new stuffing stays a byte.
  return length >= 1 && length <= kSectorSize && p + 6 + length <= kSectorSize &&
         p + kPesFixed + headerData <= p + 6 + length && headerData + systemHeader <= 0xFF;
}

void SplitVobuStart(const uint8_t* in, uint8_t* navSlot, uint8_t* dataPack) {
  uint8_t data[kSectorSize];
  std::memcpy(data, in, kSectorSize);
  const size_t p = PacketAfterSystemHeader(data);
  const size_t systemHeader = p - kSystemHeaderStart;  // L + 6
  const size_t headerData = data[p + kPesHeaderDataLength];

  // The NAV slot: the pack and system header, nothing else.
  std::memset(navSlot, 0, kSectorSize);
  std::memcpy(navSlot, data, p);

  // The data pack: the packet moves up over the system header, which becomes stuffing in its
  // header; the payload and whatever follows the packet stay where they are.
  uint8_t* out = dataPack;
  std::memcpy(out, data, kPackHeaderLen);
  std::memcpy(out + kPackHeaderLen, data + p, kPesFixed + headerData);
  const size_t q = kPackHeaderLen;
  out[q + kPesHeaderDataLength] = static_cast<uint8_t>(headerData + systemHeader);
  std::memset(out + q + kPesFixed + headerData, 0xFF, systemHeader);
  const size_t payload = p + kPesFixed + headerData;
  std::memcpy(out + payload, data + payload, kSectorSize - payload);
  PutBE16(out + q + kPesLength, static_cast<uint32_t>(GetBE16(data + p + kPesLength) + systemHeader));
  PutPackScr(out, PackScr(data) + kSplitClockStep, PackScrExtension(data));
}

size_t SplitVobuStarts(uint8_t* out, const uint8_t* in, size_t sectors) {
  size_t written = 0;
  for (size_t s = 0; s < sectors; ++s) {
    const uint8_t* src = in + s * kSectorSize;
    uint8_t* dst = out + written * kSectorSize;
    if (CanSplitVobuStart(src)) {
      SplitVobuStart(src, dst, dst + kSectorSize);
      written += 2;
    } else {
      if (dst != src) std::memmove(dst, src, kSectorSize);
      written += 1;
    }
  }
  return written;
}

}  // namespace nemra
