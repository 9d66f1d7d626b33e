// The elementary streams of a program stream: the payload bytes of every audio, video and
// private stream 1 packet, per stream id, in order. Two streams that carry the same pictures
// and sound give the same payloads however their packs are laid out.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "format/byte_order.h"
#include "format/nav_pack.h"

namespace nemra {

inline std::map<uint8_t, std::string> PesPayloads(std::string_view bytes) {
  std::map<uint8_t, std::string> streams;
  for (size_t at = 0; at + kSectorSize <= bytes.size(); at += kSectorSize) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    if (!IsPack(s)) continue;
    size_t p = kPackHeaderLen + (s[13] & 7);
    while (p + 6 <= kSectorSize && s[p] == 0 && s[p + 1] == 0 && s[p + 2] == 1) {
      const uint8_t id = s[p + 3];
      const size_t end = std::min(kSectorSize, p + 6 + GetBE16(s + p + 4));
      if ((id == 0xBD || (id >= 0xC0 && id <= 0xEF)) && p + 9 <= end) {
        const size_t payload = p + 9 + s[p + 8];
        if (payload <= end) streams[id].append(reinterpret_cast<const char*>(s + payload), end - payload);
      }
      p = end;
    }
  }
  return streams;
}

}  // namespace nemra
