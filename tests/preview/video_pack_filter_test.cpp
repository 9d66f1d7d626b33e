#include "preview/video_pack_filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "reference/video_packs.h"

namespace nemra {
namespace {

constexpr uint8_t kPackHeader[14] = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0x23, 0xD7, 0xF8};

// A pack: the 14-byte header, then at `at` a PES packet of stream id with payload bytes of value
// fill behind a PES header of headerData bytes.
std::vector<uint8_t> Pack(uint8_t id, size_t payload, uint8_t fill, size_t headerData = 0, size_t at = 14) {
  std::vector<uint8_t> p(kPackSize, 0xFF);
  std::copy(kPackHeader, kPackHeader + 14, p.begin());
  const size_t length = 3 + headerData + payload;
  const uint8_t pes[9] = {0,
                          0,
                          1,
                          id,
                          static_cast<uint8_t>(length >> 8),
                          static_cast<uint8_t>(length),
                          0x81,
                          0x80,
                          static_cast<uint8_t>(headerData)};
  std::copy(pes, pes + 9, p.begin() + static_cast<ptrdiff_t>(at));
  std::fill_n(p.begin() + static_cast<ptrdiff_t>(at + 9 + headerData), payload, fill);
  return p;
}

TEST(VideoPackFilterTest, KeepsOnlyVideoPacksInOrderAndGathersTheirPayload) {
  std::vector<uint8_t> buf;
  auto add = [&](const std::vector<uint8_t>& p) { buf.insert(buf.end(), p.begin(), p.end()); };
  add(Pack(0xE0, 2025, 1));
  add(Pack(0xBD, 2000, 9));        // audio
  add(Pack(0xE0, 100, 2, 5));      // PTS-sized PES header
  add(Pack(0xE0, 100, 9, 0, 15));  // a pack header of 15 bytes
  add(Pack(0xE0, 10, 3));
  buf.resize(buf.size() + 1000, 0);  // a partial pack at the end
  const size_t kept = FilterVideoPacks(buf.data(), buf.size(), false);
  ASSERT_EQ(kept, 3 * kPackSize);
  auto ctx = std::make_unique<DecoderContext>();
  ExtractVideoPayload(*ctx, buf.data(), kept);
  ASSERT_EQ(ctx->writePosition, 2025 + 100 + 10);
  EXPECT_EQ(ctx->es[0], 1);
  EXPECT_EQ(ctx->es[2024], 1);
  EXPECT_EQ(ctx->es[2025], 2);
  EXPECT_EQ(ctx->es[2124], 2);
  EXPECT_EQ(ctx->es[2125], 3);
}

TEST(VideoPackFilterTest, RebuildsSystemHeaderPacksOnlyWhenAskedAndInRange) {
  // System header of 6 + 12 bytes, then the video PES packet.
  auto withSystemHeader = [](size_t payload) {
    std::vector<uint8_t> p = Pack(0xE0, payload, 4, 0, 14 + 18);
    const uint8_t sys[6] = {0, 0, 1, 0xBB, 0, 12};
    std::copy(sys, sys + 6, p.begin() + 14);
    return p;
  };
  std::vector<uint8_t> buf = withSystemHeader(500);
  EXPECT_EQ(FilterVideoPacks(buf.data(), buf.size(), false), 0u);
  buf = withSystemHeader(500);
  ASSERT_EQ(FilterVideoPacks(buf.data(), buf.size(), true), kPackSize);
  EXPECT_EQ(buf[14 + 3], 0xE0);
  EXPECT_EQ(buf[23], 4);
  EXPECT_EQ(buf[23 + 499], 4);
  EXPECT_EQ(buf[23 + 500], 0xFF);
  auto ctx = std::make_unique<DecoderContext>();
  ExtractVideoPayload(*ctx, buf.data(), kPackSize);
  EXPECT_EQ(ctx->writePosition, 500);
  // A PES packet that would run past the pack is not rebuilt, even with a length of 2028.
  buf = withSystemHeader(500);
  buf[32 + 4] = 2028 >> 8;
  buf[32 + 5] = 2028 & 0xFF;
  EXPECT_EQ(FilterVideoPacks(buf.data(), buf.size(), true), 0u);
}

TEST(VideoPackFilterTest, PayloadLengthsBeyondThePackOrTheBufferAddNothing) {
  auto ctx = std::make_unique<DecoderContext>();
  std::vector<uint8_t> p = Pack(0xE0, 10, 1);
  p[18] = 0xFF;  // PES_packet_length 65,535+
  p[19] = 0xFF;
  ExtractVideoPayload(*ctx, p.data(), p.size());
  EXPECT_EQ(ctx->writePosition, 0);
  p = Pack(0xE0, 10, 1, 0);
  p[22] = 200;  // header data longer than the packet
  ExtractVideoPayload(*ctx, p.data(), p.size());
  EXPECT_EQ(ctx->writePosition, 0);
  p = Pack(0xE0, 2025, 1);
  ctx->writePosition = static_cast<int32_t>(kEsBufferSize - 2000);
  ExtractVideoPayload(*ctx, p.data(), p.size());
  EXPECT_EQ(ctx->writePosition, static_cast<int32_t>(kEsBufferSize - 2000));
}

TEST(VideoPackFilterTest, GatheringInOnePassGivesWhatFilteringAndExtractingGive) {
  auto withSystemHeader = [](size_t payload, uint8_t fill) {
    std::vector<uint8_t> p = Pack(0xE0, payload, fill, 0, 14 + 18);
    const uint8_t sys[6] = {0, 0, 1, 0xBB, 0, 12};
    std::copy(sys, sys + 6, p.begin() + 14);
    return p;
  };
  std::vector<uint8_t> buf;
  auto add = [&](const std::vector<uint8_t>& p) { buf.insert(buf.end(), p.begin(), p.end()); };
  add(withSystemHeader(700, 7));
  add(Pack(0xE0, 2025, 1));
  add(Pack(0xBD, 2000, 9));
  add(Pack(0xE0, 100, 2, 5));
  std::vector<uint8_t> broken = Pack(0xE0, 10, 5);
  broken[22] = 200;  // header data longer than the packet
  add(broken);
  std::vector<uint8_t> tooLong = withSystemHeader(500, 8);
  tooLong[32 + 4] = 2028 >> 8;  // a PES packet that would run past the pack
  tooLong[32 + 5] = 2028 & 0xFF;
  add(tooLong);
  add(Pack(0xE0, 100, 9, 0, 15));
  add(Pack(0xE0, 10, 3));
  buf.resize(buf.size() + 1000, 0);
  for (bool rebuild : {false, true}) {
    const std::vector<uint8_t> original = buf;
    auto gathered = std::make_unique<DecoderContext>();
    GatherVideoPayload(*gathered, buf.data(), buf.size(), rebuild);
    EXPECT_EQ(buf, original);  // the packs are left where they are
    auto filtered = std::make_unique<DecoderContext>();
    std::vector<uint8_t> copy = buf;
    ExtractVideoPayload(*filtered, copy.data(), FilterVideoPacks(copy.data(), copy.size(), rebuild));
    ASSERT_EQ(gathered->writePosition, filtered->writePosition) << rebuild;
    EXPECT_EQ(gathered->writePosition, (rebuild ? 700 : 0) + 2025 + 100 + 10);
    EXPECT_EQ(std::memcmp(gathered->es.get(), filtered->es.get(), static_cast<size_t>(gathered->writePosition)), 0);
  }
}

}  // namespace
}  // namespace nemra
