#include "format/pack_stream.h"

#include "format/byte_order.h"
#include "format/nav_pack.h"

namespace nemra {
namespace {

constexpr size_t kPesHeaderDataLength = 0x16;  // 1 byte, after the PES flags
constexpr size_t kPesHeaderData = 0x17;        // the optional fields, then the payload
constexpr size_t kLpcmFormatByte = 5;          // from the substream id: frames, pointer, emphasis, format

}  // namespace

PackStream ClassifyPack(const uint8_t* sector) {
  PackStream ps;
  if (!IsPack(sector) || sector[14] != 0 || sector[15] != 0 || sector[16] != 1) return ps;
  const uint8_t id = sector[17];
  if (id >= 0xE0 && id <= 0xEF) {
    ps.kind = PackStreamKind::kVideo;
  } else if (id >= 0xC0 && id <= 0xC7) {
    ps.kind = PackStreamKind::kAudio;
    ps.coding = AudioCoding::kMpeg;
    ps.number = static_cast<uint8_t>(id - 0xC0);
  } else if (id == 0xBD) {
    // The substream id is the first payload byte; the header length byte keeps it inside the
    // sector (at most 0x17 + 255).
    const size_t at = kPesHeaderData + sector[kPesHeaderDataLength];
    const uint8_t sub = sector[at];
    if (sub >= 0x20 && sub <= 0x3F) {
      ps.kind = PackStreamKind::kSubpicture;
      ps.number = static_cast<uint8_t>(sub - 0x20);
    } else if (sub >= 0x80 && sub <= 0x8F) {
      ps.kind = PackStreamKind::kAudio;
      ps.coding = sub < 0x88 ? AudioCoding::kAc3 : AudioCoding::kDts;
      ps.number = static_cast<uint8_t>(sub & 7);
    } else if (sub >= 0xA0 && sub <= 0xA7) {
      ps.kind = PackStreamKind::kAudio;
      ps.coding = AudioCoding::kLpcm;
      ps.number = static_cast<uint8_t>(sub & 7);
      ps.lpcmFormat = static_cast<uint8_t>(sector[at + kLpcmFormatByte] & 0xF7);
    }
  }
  return ps;
}

}  // namespace nemra
