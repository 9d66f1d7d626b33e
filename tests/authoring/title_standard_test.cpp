#include "authoring/title_standard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/stream_builder.h"
#include "support/test_paths.h"
#include "workspace/path_field.h"

namespace nemra {
namespace {

// Sequence header start code, 12-bit width and height, aspect and frame rate code.
std::vector<uint8_t> SequenceHeaderBytes(uint32_t width, uint32_t height, uint8_t rateCode) {
  return {0x00,
          0x00,
          0x01,
          0xB3,
          static_cast<uint8_t>(width >> 4),
          static_cast<uint8_t>(((width & 0x0F) << 4) | (height >> 8)),
          static_cast<uint8_t>(height & 0xFF),
          static_cast<uint8_t>(0x20 | rateCode)};
}

TEST(TitleStandardTest, TwentyFiveHertzOr576And288LinesAre625) {
  struct Case {
    uint32_t width, height;
    uint8_t rateCode;
    TvSystem system;
  };
  const Case cases[] = {
      {720, 576, 3, TvSystem::k625_50}, {352, 288, 3, TvSystem::k625_50}, {720, 480, 4, TvSystem::k525_60},
      {352, 240, 4, TvSystem::k525_60}, {720, 480, 1, TvSystem::k525_60}, {704, 576, 0, TvSystem::k625_50},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = SequenceHeaderBytes(c.width, c.height, c.rateCode);
    SequenceHeader seq;
    ASSERT_TRUE(ParseSequenceHeader(bytes.data(), bytes.size(), seq));
    EXPECT_EQ(TvSystemOf(seq), c.system) << c.width << "x" << c.height << " rate " << int{c.rateCode};
  }
}

class TitleStandardSurveyTest : public ::testing::Test {
 protected:
  // Four VOBUs of 4 sectors; the first video pack of VOBU `headerVobu` (and, when `second`
  // is given, of VOBU 2) holds a sequence header.
  std::string Stream(const std::string& name, const std::vector<uint8_t>& header, int headerVobu = 0,
                     const std::vector<uint8_t>& second = {}) {
    StreamBuilder b;
    VobuPlan plan;
    b.AppendVobus(4, plan);
    if (!header.empty()) std::memcpy(b.sector(4 * headerVobu + 1) + 23, header.data(), header.size());
    if (!second.empty()) std::memcpy(b.sector(4 * 2 + 1) + 23, second.data(), second.size());
    const std::string path = dir.File(name);
    EXPECT_TRUE(b.WriteTo(path));
    return path;
  }
  void Add(const std::string& path, int32_t startVobu = -1, double bytes = 16 * 2048) {
    const int k = dc.DC_ListNum[1]++ + 3;  // title 1's entries follow title 0's three
    ASSERT_TRUE(SetFieldText(dc.DC_SrcFName[k], path));
    dc.DC_StartVobu[k] = startVobu;
    dc.DC_TotalSize[k] = bytes;
  }

  TempDir dir{"title_standard"};
  ContentsTables dc{};
  const std::vector<uint8_t> pal = SequenceHeaderBytes(720, 576, 3);
  const std::vector<uint8_t> ntsc = SequenceHeaderBytes(720, 480, 4);
};

TEST_F(TitleStandardSurveyTest, EachEntryShowsItsSystemFromWhereItStarts) {
  dc.DC_ListNum[0] = 3;
  // Title 1: an NTSC file, a PAL one, a missing one, one without a sequence header at all.
  Add(Stream("ntsc.vob", ntsc));
  TitleStandard st = SurveyTitleStandard(dc, 1, 3);
  EXPECT_TRUE(st.found);
  EXPECT_EQ(st.system, TvSystem::k525_60);
  EXPECT_FALSE(st.mixed);
  Add(dir.File("missing.vob"));
  Add(Stream("none.vob", {}));
  EXPECT_FALSE(SurveyTitleStandard(dc, 1, 3).mixed) << "nothing found counts for neither";
  Add(Stream("pal.vob", pal, 1));
  st = SurveyTitleStandard(dc, 1, 3);
  EXPECT_EQ(st.system, TvSystem::k525_60) << "the first entry's";
  EXPECT_TRUE(st.mixed);

  // An entry that starts at VOBU 2 of a file shows that VOBU's header, not the file's first.
  dc.DC_ListNum[1] = 0;
  Add(Stream("both.vob", ntsc, 0, pal), 8, 8 * 2048);
  st = SurveyTitleStandard(dc, 1, 3);
  EXPECT_TRUE(st.found);
  EXPECT_EQ(st.system, TvSystem::k625_50);
  // The entry's size bounds the look: a header past it is not seen.
  dc.DC_ListNum[1] = 0;
  Add(Stream("late.vob", pal, 3), -1, 12 * 2048);
  EXPECT_FALSE(SurveyTitleStandard(dc, 1, 3).found);
}

}  // namespace
}  // namespace nemra
