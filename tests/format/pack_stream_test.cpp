// Naming a pack's stream as DVD-Video numbers it, and reading a sequence header, on exact packs.
#include "format/pack_stream.h"

#include <gtest/gtest.h>

#include <cstring>

#include "format/sequence_header.h"
#include "input/stream_set.h"
#include "support/stream_builder.h"

namespace nemra {
namespace {

// Each coding has its own base id and counts from zero there: 0x80 and 0x88 are both number 0, of
// kAc3 and kDts, and 0x87 is the last id before the coding changes. The sub-picture rows leave
// coding empty because it is compared for audio rows only.
TEST(PackStream, EachCodingNumbersItsStreamsOnItsOwn) {
  struct Case {
    uint8_t id;
    PackStreamKind kind;
    AudioCoding coding;
    uint8_t number;
  };
  const Case cases[] = {
      {0x80, PackStreamKind::kAudio, AudioCoding::kAc3, 0},
      {0x87, PackStreamKind::kAudio, AudioCoding::kAc3, 7},
      {0x88, PackStreamKind::kAudio, AudioCoding::kDts, 0},
      {0x8A, PackStreamKind::kAudio, AudioCoding::kDts, 2},
      {0xA0, PackStreamKind::kAudio, AudioCoding::kLpcm, 0},
      {0xA3, PackStreamKind::kAudio, AudioCoding::kLpcm, 3},
      {0xC0, PackStreamKind::kAudio, AudioCoding::kMpeg, 0},
      {0xC5, PackStreamKind::kAudio, AudioCoding::kMpeg, 5},
      {0x20, PackStreamKind::kSubpicture, {}, 0},
      {0x3F, PackStreamKind::kSubpicture, {}, 31},
  };
  for (const Case& c : cases) {
    // The cast makes the id print as a hex number; a uint8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message() << std::hex << int{c.id});
    StreamBuilder b;
    if (c.kind == PackStreamKind::kSubpicture) {
      b.AppendSubpicturePack(0, c.id);
    } else {
      b.AppendAudioPack(0, c.id);
    }
    const PackStream ps = ClassifyPack(b.sector(0));
    EXPECT_EQ(ps.kind, c.kind);
    EXPECT_EQ(ps.number, c.number);
    if (c.kind == PackStreamKind::kAudio) {
      EXPECT_EQ(ps.coding, c.coding);
    }
  }
  // Sectors are numbered in the order they were appended: 0 is the video pack, 1 the damaged
  // sector, 2 the stuffed pack. The last two have to come out as kOther, not as a stream with a
  // made-up number.
  StreamBuilder b;
  b.AppendVideoPack(0);
  b.AppendDamagedSector(0xFF);
  b.AppendPackWithStuffing(0, 3);
  EXPECT_EQ(ClassifyPack(b.sector(0)).kind, PackStreamKind::kVideo);
  EXPECT_EQ(ClassifyPack(b.sector(1)).kind, PackStreamKind::kOther);
  EXPECT_EQ(ClassifyPack(b.sector(2)).kind, PackStreamKind::kOther);
}

// A PES header length of 255 still names a byte within the sector; the LPCM format byte too.
TEST(PackStream, TheLongestPesHeaderStaysWithinTheSector) {
  StreamBuilder b;
  b.AppendAudioPack(0, 0xA0);
  uint8_t* s = b.sector(0);
  // Byte 0x16 holds the PES header's length and the payload starts at 0x17 plus that length, so
  // 0xFF moves the sub-stream id to offset 278 of the 2048.
  s[0x16] = 0xFF;
  s[0x17 + 0xFF] = 0xA2;
  // The format byte lies five bytes after the id. Writing 0xFF there and reading back 0xF7 shows
  // that bit 3 is masked out of lpcmFormat.
  s[0x17 + 0xFF + 5] = 0xFF;
  const PackStream ps = ClassifyPack(s);
  EXPECT_EQ(ps.kind, PackStreamKind::kAudio);
  EXPECT_EQ(ps.number, 2);
  EXPECT_EQ(ps.lpcmFormat, 0xF7);
}

// The two sizes are packed as 12 bits each into three bytes: 2D 02 40 splits into 0x2D0 = 720 and
// 0x240 = 576. The last byte, 0x33, carries the aspect in its high half and the frame rate in its
// low half. All eight bytes are required, so seven are refused.
TEST(SequenceHeader, FieldsOfTheHeaderAndWhereItIsLookedFor) {
  // 720 x 576, 16:9 (3), 25 Hz (3).
  const uint8_t header[] = {0x00, 0x00, 0x01, 0xB3, 0x2D, 0x02, 0x40, 0x33};
  SequenceHeader seq;
  ASSERT_TRUE(ParseSequenceHeader(header, sizeof header, seq));
  EXPECT_EQ(seq.hSize, 720u);
  EXPECT_EQ(seq.vSize, 576u);
  EXPECT_EQ(seq.aspect, kSeqAspect169);
  EXPECT_EQ(seq.frameRateCode, 3);
  EXPECT_FALSE(ParseSequenceHeader(header, sizeof header - 1, seq)) << "cut short";

  StreamBuilder b;
  b.AppendVideoPack(0);
  uint8_t* s = b.sector(0);
  // The window's upper bound is the last offset where a header may start, not where it must end:
  // one at 511 is found although it runs on to 518, one at 512 is not. 2040 is the last start that
  // still fits, as 2040 + 8 = 2048.
  for (const size_t at : {size_t{18}, size_t{511}, size_t{512}, size_t{2040}}) {
    SCOPED_TRACE(at);
    StreamBuilder one;
    one.AppendVideoPack(0);
    std::memcpy(one.sector(0) + at, header, sizeof header);
    SequenceHeader found;
    EXPECT_EQ(FindSequenceHeader(one.sector(0), 18, 511, found), at <= 511);
    StreamSet set;
    // StreamSet has to apply the same window as the direct call above, hence the same expected
    // value.
    set.Note(one.sector(0));
    EXPECT_EQ(set.haveSequence, at <= 511);
    // The whole sector, up to a header whose last bytes would lie beyond it.
    EXPECT_EQ(FindSequenceHeader(one.sector(0), 18, 2047, found), at + sizeof header <= 2048);
  }
  std::memcpy(s + 100, header, sizeof header);
  // The header at offset 100 is intact and inside the window, so the stream id in byte 17 alone
  // must cause the refusal.
  s[17] = 0xC0;  // not a video pack
  EXPECT_FALSE(FindSequenceHeader(s, 18, 511, seq));
}

}  // namespace
}  // namespace nemra
