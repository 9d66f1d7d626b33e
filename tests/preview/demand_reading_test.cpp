// Reading on demand against reading whole refills from the start: the same decode steps must
// leave the same results, on streams cut or damaged near the refill boundaries too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "preview/decoder_context.h"
#include "preview/picture_decode.h"
#include "preview/rgb_conversion.h"
#include "support/test_paths.h"
#include "synthetic_es.h"

namespace nemra {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One way of reading, with the context it keeps from decode to decode.
struct Reader {
  bool onDemand;
  std::string path, next;
  std::unique_ptr<DecoderContext> ctx = std::make_unique<DecoderContext>();
  std::vector<uint8_t> bitmap = std::vector<uint8_t>(static_cast<size_t>(kPreviewRowBytes) * kPreviewHeight);
  DecodeStream stream;
  DecodeResult result = DecodeResult::kFinished;
};

void ExpectSameState(const Reader& a, const Reader& b, const std::string& where) {
  const DecoderContext& x = *a.ctx;
  const DecoderContext& y = *b.ctx;
  EXPECT_EQ(a.result, b.result) << where;
  EXPECT_EQ(x.errorCode, y.errorCode) << where;
  EXPECT_STREQ(x.errorWhere, y.errorWhere) << where;
  EXPECT_EQ(x.pictureCount, y.pictureCount) << where;
  EXPECT_EQ(x.inputState, y.inputState) << where;
  EXPECT_EQ(x.pictureFilled, y.pictureFilled) << where;
  EXPECT_EQ(x.macroblockAddress, y.macroblockAddress) << where;
  EXPECT_EQ(x.sliceCount, y.sliceCount) << where;
  EXPECT_EQ(x.targetIndex, y.targetIndex) << where;
  EXPECT_EQ(std::memcmp(x.frames.get(), y.frames.get(), sizeof(int16_t) * kFrameSamples * kFrameCount), 0) << where;
  EXPECT_EQ(a.bitmap, b.bitmap) << where;
}

struct Variant {
  const char* name;
  size_t cutAt;       // 0: the whole fixture
  size_t flipAt;      // 0: no damage; else this byte's bits are inverted
  bool continuation;  // the cut-off rest continues the stream from a second file
};

// The refill sizes are 64 KiB, 640 KiB and 1 MiB; a picture of the fixture is 20 to 40 kB.
constexpr Variant kVariants[] = {
    {"whole", 0, 0, false},
    {"cut one byte short of 64 KiB", 65535, 0, false},
    {"cut at 64 KiB", 65536, 0, false},
    {"cut a pack behind 64 KiB", 65536 + 2048, 0, false},
    {"cut at an odd byte behind 128 KiB", 131072 + 777, 0, false},
    {"cut at 256 KiB, continued", 262144, 0, true},
    {"cut inside a pack, continued", 100000, 0, true},
    {"damaged before 64 KiB", 0, 65536 - 300, false},
    {"damaged behind 64 KiB", 0, 65536 + 40, false},
    {"damaged near 128 KiB", 0, 131072 - 60, false},
    {"damaged in the first picture", 0, 9000, false},
};

TEST(DemandReadingTest, GivesTheResultsOfWholeRefills) {
  TempDir dir("demand-reading");
  ASSERT_TRUE(dir.ok());
  for (const char* fixture : {"dvd43/VIDEO_TS/VTS_01_1.VOB", "decoder/pal576.vob", "short/VIDEO_TS/VTS_01_1.VOB"}) {
    SCOPED_TRACE(fixture);
    const std::string vob = ReadAll(TestData(fixture));
    ASSERT_GT(vob.size(), size_t{300000});
    struct Way {
      int32_t refill;
      bool rebuild;
    };
    constexpr Way kWays[] = {{65536, false}, {kRefillFileSet, true}, {kRefillNamedFile, false}};
    Reader demand{true};
    Reader whole{false};
    for (const Variant& v : kVariants) {
      SCOPED_TRACE(v.name);
      std::string bytes = v.cutAt != 0 ? vob.substr(0, v.cutAt) : vob;
      if (v.flipAt != 0) bytes[v.flipAt] = static_cast<char>(~bytes[v.flipAt]);
      // A file apiece: a decode keeps its file locked from one picture to the next.
      for (Reader* r : {&demand, &whole}) {
        const std::string name = r->onDemand ? "demand" : "whole";
        r->path = dir.Write(name + ".vob", bytes);
        r->next = v.continuation ? dir.Write(name + "_next.vob", vob.substr(v.cutAt)) : std::string();
      }
      for (const int64_t sector : {0, 1, 20, 31, 300}) {
        for (const Way& way : kWays) {
          for (Reader* r : {&demand, &whole}) {
            const DecodeInput in{r->path, r->next, sector, way.refill, way.rebuild, 0, r->onDemand};
            r->result = StartDecode(*r->ctx, in, r->stream);
          }
          for (int step = 0; step < 3 && demand.result == DecodeResult::kFinished; ++step) {
            for (Reader* r : {&demand, &whole}) r->result = DecodeNextPicture(*r->ctx, r->stream, r->bitmap.data());
            ExpectSameState(demand, whole,
                            "sector " + std::to_string(sector) + ", refill " + std::to_string(way.refill) + ", step " +
                                std::to_string(step));
            if (demand.ctx->inputState != kInputPictureComplete) break;
          }
          for (Reader* r : {&demand, &whole}) r->stream = DecodeStream{};
        }
      }
    }
  }
}

// Every pack a video pack of 2025 payload bytes, so that a test knows where refills end.
std::string VideoPacks(const std::vector<uint8_t>& es) {
  std::string out;
  for (size_t at = 0; at < es.size(); at += 2025) {
    const size_t n = std::min<size_t>(2025, es.size() - at);
    std::string p(2048, '\xFF');
    const uint8_t head[23] = {0,
                              0,
                              1,
                              0xBA,
                              0x44,
                              0,
                              4,
                              0,
                              4,
                              1,
                              0,
                              0x23,
                              0xD7,
                              0xF8,
                              0,
                              0,
                              1,
                              0xE0,
                              static_cast<uint8_t>((n + 3) >> 8),
                              static_cast<uint8_t>(n + 3),
                              0x81,
                              0,
                              0};
    std::memcpy(p.data(), head, sizeof head);
    std::memcpy(p.data() + sizeof head, es.data() + at, n);
    out += p;
  }
  return out;
}

void AppendPicture(std::vector<uint8_t>& es) {
  testing::BitWriter w;
  testing::IPictureHeaders(w);
  testing::UniformSlice(w, 45 * 30);
  const std::vector<uint8_t> bytes = w.Bytes();
  es.insert(es.end(), bytes.begin(), bytes.end());
}

// Behind the first picture, user data without a start code for longer than a 64 KiB refill
// leads up to the next picture's start code, laid at and around the end of the second refill of
// 64 KiB: reading whole refills misses a start code split by that end, and on demand it must too.
TEST(DemandReadingTest, KeepsAStartCodeSplitByARefillEndSplit) {
  TempDir dir("demand-reading");
  ASSERT_TRUE(dir.ok());
  testing::BitWriter w;
  testing::SequenceHeader(w, 720, 480);
  testing::IPictureHeaders(w);
  testing::UniformSlice(w, 45 * 30);
  w.StartCode(0xB2);  // user data
  const std::vector<uint8_t> head = w.Bytes();
  constexpr size_t kSecondRefillEnd = 2 * 32 * 2025;  // two refills of 32 packs
  for (const size_t before : {4, 3, 2, 1}) {          // bytes of the start code before the end
    std::vector<uint8_t> es = head;
    es.resize(kSecondRefillEnd - before, 0xFF);
    for (int picture = 0; picture < 60; ++picture) AppendPicture(es);  // reading on demand stays short of the end
    es.insert(es.end(), {0, 0, 1, 0});
    Reader demand{true};
    Reader whole{false};
    for (Reader* r : {&demand, &whole}) {
      r->path = dir.Write(std::string(r->onDemand ? "demand" : "whole") + ".vob", VideoPacks(es));
      r->result = StartDecode(*r->ctx, DecodeInput{r->path, "", 0, 65536, false, 0, r->onDemand}, r->stream);
    }
    for (int step = 0; step < 3 && demand.result == DecodeResult::kFinished; ++step) {
      for (Reader* r : {&demand, &whole}) r->result = DecodeNextPicture(*r->ctx, r->stream, r->bitmap.data());
      ExpectSameState(demand, whole, std::to_string(before) + " bytes before the end, step " + std::to_string(step));
    }
  }
}

// User data from the end of es up to offset `to`, where the next start code then begins.
void AppendUserDataTo(std::vector<uint8_t>& es, size_t to) {
  es.insert(es.end(), {0, 0, 1, 0xB2});
  es.resize(to, 0xFF);
}

// The file ends inside the first 64 KiB refill and the continuation fills the rest of it, so the
// data end there without the reader's zeros behind them. Whole refills reach that end before the
// first picture is handed back, and the next decode step moves the buffer at its first position
// (the input runs again): the second picture's slice, cut at the end, reads what that move left
// behind the data.
TEST(DemandReadingTest, MovesTheBufferAfterAPictureHandedBackAsWholeRefillsDo) {
  TempDir dir("demand-reading");
  ASSERT_TRUE(dir.ok());
  constexpr size_t kDataEnd = 32 * 2025;  // the payload of the first refill's 32 packs
  constexpr size_t kFileBytes = 20 * 2048;
  // The slice starts that many bytes before the end: its macroblocks are 30 bits, so 15 bytes
  // cut it at every phase of one.
  for (size_t before = 2000; before < 2015; ++before) {
    testing::BitWriter head;
    testing::SequenceHeader(head, 720, 480);
    std::vector<uint8_t> es = head.Bytes();
    AppendPicture(es);
    AppendUserDataTo(es, 30000);
    testing::BitWriter second;
    testing::IPictureHeaders(second);
    const std::vector<uint8_t> headers = second.Bytes();
    es.insert(es.end(), headers.begin(), headers.end());
    AppendUserDataTo(es, kDataEnd - before);
    testing::BitWriter slice;
    testing::UniformSlice(slice, 45 * 30);
    const std::vector<uint8_t> sliceBytes = slice.Bytes();
    es.insert(es.end(), sliceBytes.begin(), sliceBytes.end());
    for (int picture = 0; picture < 20; ++picture) AppendPicture(es);
    const std::string packs = VideoPacks(es);
    Reader demand{true};
    Reader whole{false};
    for (Reader* r : {&demand, &whole}) {
      const std::string name = r->onDemand ? "demand" : "whole";
      r->path = dir.Write(name + ".vob", packs.substr(0, kFileBytes));
      r->next = dir.Write(name + "_next.vob", packs.substr(kFileBytes));
      r->result = StartDecode(*r->ctx, DecodeInput{r->path, r->next, 0, 65536, false, 0, r->onDemand}, r->stream);
    }
    for (int step = 0; step < 2 && demand.result == DecodeResult::kFinished; ++step) {
      for (Reader* r : {&demand, &whole}) r->result = DecodeNextPicture(*r->ctx, r->stream, r->bitmap.data());
      ExpectSameState(demand, whole, std::to_string(before) + " bytes before the end, step " + std::to_string(step));
    }
  }
}

}  // namespace
}  // namespace nemra
