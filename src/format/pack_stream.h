// Which elementary stream a program-stream pack carries, numbered as DVD-Video numbers them:
// each audio coding counts its streams on its own (AC-3 substreams 0x80.., DTS 0x88.., LPCM
// 0xA0.. of private stream 1, MPEG audio streams 0xC0..), sub-pictures are substreams 0x20..0x3F.
#pragma once

#include <cstdint>

namespace nemra {

enum class AudioCoding : uint8_t { kAc3, kDts, kLpcm, kMpeg };
constexpr int kAudioCodings = 4;
constexpr int kStreamsPerCoding = 8;
constexpr int kSubpStreamIds = 32;

// The first stream id of each coding, in AudioCoding order.
constexpr uint8_t kAudioCodingBaseId[kAudioCodings] = {0x80, 0x88, 0xA0, 0xC0};

enum class PackStreamKind : uint8_t { kOther, kVideo, kAudio, kSubpicture };

struct PackStream {
  PackStreamKind kind = PackStreamKind::kOther;
  AudioCoding coding = AudioCoding::kAc3;  // for kAudio
  uint8_t number = 0;                      // within its coding (0-7) or sub-picture (0-31)
  // For LPCM: the audio frame header's byte of quantization (bits 7-6), sampling frequency
  // (bits 5-4) and channels - 1 (bits 2-0), the layout of a VTS audio attribute's second byte.
  uint8_t lpcmFormat = 0;
};

// Reads a 2048-byte sector whose pack header is 14 bytes long (as DVD packs are) and names its
// stream; a sector that is no such pack is kOther.
PackStream ClassifyPack(const uint8_t* sector);

}  // namespace nemra
