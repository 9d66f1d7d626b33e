// The preview decoder on program streams the user opens. Bit 0 of the first byte chooses the
// form: 0, the rest is a program-stream file; 1, the rest is a video elementary stream, put into
// 2048-byte video packs first so that the parser sees all of it. Bit 1 keeps video packs behind
// a system header, as the range picker's decode does. Either way the decode goes on for a few pictures behind the
// first, as a P-picture after its I-picture, and ends in a result code. Seeds: a byte 01 followed by a short elementary
// stream, e.g. from
//   ffmpeg -f lavfi -i testsrc=size=352x288 -frames:v 5 -c:v mpeg2video -q:v 25 -bf 2 -f mpeg2video -
// (also with -pix_fmt yuv422p, and with +ildct+ilme), and a byte 02 followed by a small -f dvd file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_input.h"
#include "preview/decoder_context.h"
#include "preview/picture_decode.h"
#include "preview/rgb_conversion.h"

namespace {

constexpr size_t kPayloadPerPack = 2025;  // 2048 - 14 (pack header) - 9 (PES header)

std::vector<uint8_t> VideoPacks(const uint8_t* es, size_t size) {
  static const uint8_t kPackHeader[14] = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0x23, 0xD7, 0xF8};
  std::vector<uint8_t> out;
  for (size_t at = 0; at < size; at += kPayloadPerPack) {
    const size_t n = std::min(kPayloadPerPack, size - at);
    std::vector<uint8_t> pack(2048, 0xFF);
    std::copy(kPackHeader, kPackHeader + 14, pack.begin());
    const size_t length = n + 3;
    const uint8_t pes[9] = {0, 0, 1, 0xE0, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0x81, 0, 0};
    std::copy(pes, pes + 9, pack.begin() + 14);
    std::copy(es + at, es + at + n, pack.begin() + 23);
    out.insert(out.end(), pack.begin(), pack.end());
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto ctx = std::make_unique<nemra::DecoderContext>();
  static std::vector<uint8_t> bitmap(static_cast<size_t>(nemra::kPreviewRowBytes) * nemra::kPreviewHeight);
  if (size == 0) return 0;
  // Each input starts from a decoder that has seen no stream yet.
  ctx->seq = nemra::SequenceState{};
  ctx->pic = nemra::PictureState{};
  ctx->mb = nemra::MacroblockState{};
  const bool elementary = (data[0] & 1) != 0;
  std::vector<uint8_t> file = elementary ? VideoPacks(data + 1, size - 1) : std::vector<uint8_t>(data + 1, data + size);
  const std::string& path = nemra::fuzz::WriteInput(file.data(), file.size());

  nemra::DecodeInput in;
  in.path = path;
  in.refillSize = nemra::kRefillFileSet;
  in.rebuildSystemHeaderPacks = (data[0] & 2) != 0;
  nemra::DecodeStream stream;
  if (nemra::StartDecode(*ctx, in, stream) != nemra::DecodeResult::kFinished) return 0;
  for (int picture = 0; picture < 5; ++picture) {
    const nemra::DecodeResult result = nemra::DecodeNextPicture(*ctx, stream, bitmap.data());
    if (result != nemra::DecodeResult::kFinished || ctx->inputState != nemra::kInputPictureComplete) break;
  }
  return 0;
}
