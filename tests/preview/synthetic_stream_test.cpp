// Decodes built elementary streams, wrapped into 2048-byte packs, through the whole decode path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "preview/decode_errors.h"
#include "preview/decoder_context.h"
#include "preview/picture_decode.h"
#include "preview/rgb_conversion.h"
#include "support/test_paths.h"
#include "synthetic_es.h"

namespace nemra {
namespace {

using testing::BitWriter;
using testing::IPictureHeaders;
using testing::SequenceHeader;
using testing::UniformSlice;

// Wraps the stream into packs of 2025 payload bytes each, with an audio pack and a NAV-like
// pack between them and a pack whose header is 15 bytes long, none of which may be taken.
std::vector<uint8_t> Packetize(const std::vector<uint8_t>& es) {
  std::vector<uint8_t> out;
  auto pack = [&](uint32_t id, const uint8_t* payload, size_t n, size_t headerExtra) {
    std::vector<uint8_t> p(2048, 0xFF);
    const uint8_t header[14] = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0x23, 0xD7, 0xF8};
    std::copy(header, header + 14, p.begin());
    const size_t at = 14 + headerExtra;
    p[at] = 0;
    p[at + 1] = 0;
    p[at + 2] = 1;
    p[at + 3] = static_cast<uint8_t>(id);
    const size_t length = n + 3;
    p[at + 4] = static_cast<uint8_t>(length >> 8);
    p[at + 5] = static_cast<uint8_t>(length);
    p[at + 6] = 0x81;
    p[at + 7] = 0;
    p[at + 8] = 0;
    std::copy(payload, payload + n, p.begin() + static_cast<ptrdiff_t>(at + 9));
    out.insert(out.end(), p.begin(), p.end());
  };
  const std::vector<uint8_t> garbage(2000, 0x01);
  for (size_t at = 0; at < es.size(); at += 2025) {
    pack(0xE0, es.data() + at, std::min<size_t>(2025, es.size() - at), 0);
    pack(0xBD, garbage.data(), 2000, 0);
    pack(0xBB, garbage.data(), 2000, 0);
    pack(0xE0, garbage.data(), 2000, 1);
  }
  return out;
}

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
  // A folder of this run's own: test runs of other builds on the machine use the same names.
  static const TempDir folder("synthetic_stream");
  const std::string path = folder.File(name);
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  std::fwrite(bytes.data(), 1, bytes.size(), f.get());
  return path;
}

constexpr int kMacroblocks = 45 * 30;

struct Decoded {
  DecodeResult result;
  std::vector<uint8_t> bitmap;
  std::unique_ptr<DecoderContext> ctx;
};

Decoded Decode(const std::string& name, const std::vector<uint8_t>& es) {
  Decoded d{DecodeResult::kFinished, std::vector<uint8_t>(static_cast<size_t>(kPreviewRowBytes) * kPreviewHeight, 0x5A),
            std::make_unique<DecoderContext>()};
  const std::string path = WriteTemp(name, Packetize(es));
  d.result = DecodeFirstPicture(*d.ctx, path, "", 0, kRefillNamedFile, d.bitmap.data());
  std::filesystem::remove(path);
  return d;
}

TEST(SyntheticStreamTest, PictureIsConvertedWhenTheNextPictureStarts) {
  BitWriter w;
  SequenceHeader(w, 720, 480);
  IPictureHeaders(w);
  UniformSlice(w, kMacroblocks);
  w.StartCode(0x00);  // the next picture completes this one
  w.Put(0, 32);
  const Decoded d = Decode("two_pictures.mpg", w.Bytes());
  ASSERT_EQ(d.result, DecodeResult::kFinished) << d.ctx->errorWhere;
  EXPECT_EQ(d.ctx->macroblockAddress, kMacroblocks);
  const int16_t* frame = d.ctx->Frame(d.ctx->targetIndex);
  for (size_t i = 0; i < 720u * 480u; ++i) {
    ASSERT_EQ(frame[3 * i], 76) << i;
    ASSERT_EQ(frame[3 * i + 1], 85 - 128) << i;
    ASSERT_EQ(frame[3 * i + 2], 255 - 128) << i;
  }
  for (size_t i = 0; i < d.bitmap.size(); i += 3) {
    ASSERT_EQ(d.bitmap[i], 0) << i;        // blue
    ASSERT_EQ(d.bitmap[i + 1], 0) << i;    // green
    ASSERT_EQ(d.bitmap[i + 2], 254) << i;  // red
  }
}

TEST(SyntheticStreamTest, ConcealmentVectorsAreReadAndNotUsed) {
  for (const bool damaged : {false, true}) {
    BitWriter w;
    SequenceHeader(w, 720, 480);
    IPictureHeaders(w, true);
    UniformSlice(w, damaged ? 1 : kMacroblocks, true);
    if (damaged) w.PutBits("1 1 0000 0000 001");  // no motion_code has these bits
    w.StartCode(0x00);
    const Decoded d = Decode("concealment.mpg", w.Bytes());
    if (damaged) {
      EXPECT_EQ(d.result, DecodeResult::kError);
      EXPECT_EQ(d.ctx->errorCode, kErrMotionCode);
      continue;
    }
    ASSERT_EQ(d.result, DecodeResult::kFinished) << d.ctx->errorWhere;
    for (size_t i = 0; i < d.bitmap.size(); i += 3) ASSERT_EQ(d.bitmap[i + 2], 254) << i;
  }
}

// The end of the file completes a picture whose last macroblock is there; a picture that ends
// a macroblock row short gives no bitmap.
TEST(SyntheticStreamTest, PictureEndingAtTheFileEndIsShownOnlyWhole) {
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole" : "a row short");
    BitWriter w;
    SequenceHeader(w, 720, 480);
    IPictureHeaders(w);
    UniformSlice(w, whole ? kMacroblocks : kMacroblocks - 45);
    const Decoded d = Decode(whole ? "one_picture.mpg" : "short_picture.mpg", w.Bytes());
    EXPECT_EQ(d.result, DecodeResult::kFinished);
    EXPECT_EQ(d.ctx->pictureCount, 1);
    EXPECT_EQ(d.ctx->inputState == kInputPictureComplete, whole);
    for (size_t i = 0; i < d.bitmap.size(); i += 3) {
      ASSERT_EQ(d.bitmap[i], whole ? 0 : 0x5A) << i;
      ASSERT_EQ(d.bitmap[i + 2], whole ? 254 : 0x5A) << i;
    }
  }
}

TEST(SyntheticStreamTest, PictureOf240LinesIsRejected) {
  BitWriter w;
  SequenceHeader(w, 352, 240);
  IPictureHeaders(w);
  UniformSlice(w, 22 * 15);
  w.StartCode(0x00);
  const Decoded d = Decode("low.mpg", w.Bytes());
  EXPECT_EQ(d.result, DecodeResult::kRejected);
  EXPECT_EQ(d.ctx->errorCode, kErrLowPicture);
}

TEST(SyntheticStreamTest, PictureTooLargeForTheStoreIsADecodeError) {
  BitWriter w;
  SequenceHeader(w, 1920, 1080);
  IPictureHeaders(w);
  UniformSlice(w, 10);
  w.StartCode(0x00);
  const Decoded d = Decode("large.mpg", w.Bytes());
  EXPECT_EQ(d.result, DecodeResult::kError);
  EXPECT_EQ(d.ctx->errorCode, kErrPictureTooLarge);
}

TEST(SyntheticStreamTest, DamagedSlicesEndInAResultNotACrash) {
  BitWriter w;
  SequenceHeader(w, 720, 480);
  IPictureHeaders(w);
  UniformSlice(w, kMacroblocks);
  w.StartCode(0x00);
  const std::vector<uint8_t> clean = w.Bytes();
  std::mt19937 rng(7);
  int errors = 0;
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<uint8_t> es = clean;
    // Damage bytes after the headers, or cut the stream short.
    if (trial % 4 == 3) {
      es.resize(40 + rng() % (es.size() - 40));
    } else {
      for (int k = 0; k < 8; ++k) es[40 + rng() % (es.size() - 40)] = static_cast<uint8_t>(rng());
    }
    const Decoded d = Decode("damaged.mpg", es);
    EXPECT_TRUE(d.result == DecodeResult::kFinished || d.result == DecodeResult::kError) << trial;
    errors += d.result == DecodeResult::kError ? 1 : 0;
    if (d.result == DecodeResult::kError) {
      EXPECT_NE(d.ctx->errorWhere[0], '\0');
    }
  }
  EXPECT_GT(errors, 0);  // damage is noticed, not only survived
}

// A P-picture header with f_code 1 for the forward vectors.
void PPictureHeaders(BitWriter& w) {
  w.StartCode(0x00);
  w.Put(1, 10);
  w.Put(2, 3);  // P
  w.Put(0xFFFF, 16);
  w.Put(0, 1);  // full_pel_forward_vector
  w.Put(7, 3);  // forward_f_code
  w.Put(0, 1);
  w.StartCode(0xB5);
  w.Put(8, 4);
  w.Put(0x11FF, 16);  // f_code[0][*] = 1, f_code[1][*] = 15
  w.Put(0, 2);
  w.Put(3, 2);
  w.Put(0, 1);
  w.Put(1, 1);  // frame_pred_frame_dct
  w.Put(0, 5);
  w.Put(1, 1);
  w.Put(1, 1);
  w.Put(0, 1);
}

// 4:2:2 and 4:4:4 macroblocks carry 8 and 12 blocks and, in a coded pattern, 2 and 6 more
// pattern bits. They are parsed in step through an I- and a P-picture, and nothing is stored.
TEST(SyntheticStreamTest, OtherChromaFormatsAreParsedAndNotStored) {
  for (const uint32_t format : {2u, 3u}) {
    const int blocks = format == 2 ? 8 : 12;
    BitWriter w;
    SequenceHeader(w, 720, 480, format);
    IPictureHeaders(w);
    w.StartCode(0x01);
    w.Put(8, 5);
    w.Put(0, 1);
    for (int mb = 0; mb < kMacroblocks; ++mb) {
      w.PutBits("1 1");                                                        // increment 1, intra
      for (int b = 0; b < blocks; ++b) w.PutBits(b < 4 ? "100 10" : "00 10");  // DC only
    }
    PPictureHeaders(w);
    w.StartCode(0x01);
    w.Put(8, 5);
    w.Put(0, 1);
    // Forward motion with a pattern: zero vector, blocks 0-3 and the last chroma block coded,
    // each one coefficient +1 and end of block.
    w.PutBits("1 1  1 1  111");
    w.PutBits(format == 2 ? "01" : "000001");
    for (int b = 0; b < 5; ++b) w.PutBits("10 10");
    w.PutBits("011 01 1010");  // skip one; a pattern without motion: block 4 (Cb) only
    w.PutBits(format == 2 ? "00" : "000000");
    w.PutBits("10 10");
    w.StartCode(0x00);
    w.Put(0, 32);
    const std::string path = WriteTemp("chroma" + std::to_string(format) + ".mpg", Packetize(w.Bytes()));
    auto ctx = std::make_unique<DecoderContext>();
    for (int f = 0; f < 2; ++f) std::fill(ctx->Frame(f), ctx->Frame(f) + kFrameSamples, int16_t{77});
    DecodeInput in;
    in.path = path;
    DecodeStream stream;
    ASSERT_EQ(StartDecode(*ctx, in, stream), DecodeResult::kFinished);
    EXPECT_EQ(DecodeNextPicture(*ctx, stream, nullptr), DecodeResult::kFinished) << ctx->errorWhere;
    EXPECT_EQ(ctx->macroblockAddress, kMacroblocks);
    EXPECT_EQ(DecodeNextPicture(*ctx, stream, nullptr), DecodeResult::kFinished) << ctx->errorWhere;
    EXPECT_EQ(ctx->pic.pictureCodingType, kPictureP);
    EXPECT_EQ(ctx->inputState, kInputPictureComplete);
    EXPECT_EQ(ctx->macroblockAddress, 3);
    stream.file.Close();
    std::filesystem::remove(path);
    for (int f = 0; f < 2; ++f) {
      EXPECT_EQ(std::count(ctx->Frame(f), ctx->Frame(f) + kFrameSamples, int16_t{77}),
                static_cast<ptrdiff_t>(kFrameSamples))
          << "format " << format << ", frame " << f;
    }
  }
}

}  // namespace
}  // namespace nemra
