#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/file.h"
#include "support/stream_builder.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra {
namespace {

// Writes little-endian values at an absolute offset of a byte image.
template <typename T>
T ReadAt(const uint8_t* image, size_t offset) {
  T value;
  std::memcpy(&value, image + offset, sizeof value);
  return value;
}

TEST(ProjectBlock, FieldsLandAtTheirFileOffsets) {
  Session s;
  ProjectBlock& p = s.project();
  p.settings.ST_PlayTime = 0x11223344;
  p.ExtendMode = 1;
  p.timeList.TL_VobuNum = 7;
  p.timeList.TL_VobuSector[7] = 1234;
  p.timeList.TL_FSize[127] = 2048.0;
  p.contents.DC_TitleNum = 3;
  p.contents.DC_TotalSize[511] = 4096.0;
  p.contents.DC_VtsAtr = 9;
  p.menuImport.bytes[0] = 0xAB;
  p.ChapterInterval = 180;
  p.IlvFound = 1;

  const auto* image = reinterpret_cast<const uint8_t*>(&p);
  EXPECT_EQ(ReadAt<int32_t>(image, 4 + 788), 0x11223344);
  EXPECT_EQ(ReadAt<int32_t>(image, 1620), 1);
  EXPECT_EQ(ReadAt<int32_t>(image, 1628 + 5036), 7);
  EXPECT_EQ(ReadAt<int32_t>(image, 1628 + 5040 + 7 * 4), 1234);
  EXPECT_EQ(ReadAt<double>(image, 1628 + 1611184 + 127 * 8), 2048.0);
  EXPECT_EQ(ReadAt<int32_t>(image, 1613840), 3);
  EXPECT_EQ(ReadAt<double>(image, 1755560 + 511 * 8), 4096.0);
  EXPECT_EQ(ReadAt<int32_t>(image, 2270076), 9);
  EXPECT_EQ(image[2270080], 0xAB);
  EXPECT_EQ(ReadAt<int32_t>(image, 2351476), 180);
  EXPECT_EQ(ReadAt<int32_t>(image, 2351480), 1);
}

TEST(TimeListBlock, BytesWrittenAndReadBackGiveTheSameBlock) {
  TempDir dir("tlblock");
  Session a;
  TimeListBlock& tl = a.timeList();
  tl.TL_VtsiRead = 1;
  tl.TL_ChapterSectorNum = 2;
  tl.TL_ChapterSector[1] = 99;
  tl.TL_FileNum = 2;
  SetFieldText(tl.TL_FName[1], "/home/user/VIDEO_TS/VTS_01_2.VOB");
  tl.TL_VobuNum = 3;
  tl.TL_VobuFlg[2] = kVobuCellStart | kVobuChapterStart;
  tl.TL_FSize[1] = 123456.0 * 2048;

  const std::string path = dir.path() + "/block.bin";
  {
    File f = File::Open(path, FileMode::Write);
    ASSERT_TRUE(f.Write(&tl, sizeof tl));
  }
  Session b;
  File f = File::Open(path, FileMode::Read);
  ASSERT_EQ(f.Read(&b.timeList(), sizeof(TimeListBlock)), sizeof(TimeListBlock));
  EXPECT_EQ(std::memcmp(&a.timeList(), &b.timeList(), sizeof(TimeListBlock)), 0);
  EXPECT_EQ(FieldText(b.timeList().TL_FName[1]), "/home/user/VIDEO_TS/VTS_01_2.VOB");
}

TEST(Session, StartsZeroedAndDefaultsFillEveryTitleSlot) {
  Session s;
  const auto* image = reinterpret_cast<const uint8_t*>(&s.project());
  EXPECT_TRUE(std::all_of(image, image + sizeof(ProjectBlock), [](uint8_t b) { return b == 0; }));

  SetWorkspaceDefaults(s);
  EXPECT_EQ(s.timeList().TL_FastRead, 1);
  EXPECT_EQ(s.project().ChapterInterval, 180);
  const ContentsTables& dc = s.contents();
  for (int t : {0, 57, 99}) {
    EXPECT_EQ(dc.DC_Resolution[t], 2);
    EXPECT_EQ(dc.DC_AudioData[t][0], 0x90);
    EXPECT_EQ(dc.DC_AudioData[t][1], 0x10);
    EXPECT_EQ(dc.DC_AudioData[t][2], 0x10);
    EXPECT_EQ(dc.DC_PrgChainNo[t], 1);
    EXPECT_EQ(dc.DC_FreeOp[t], 1);
    EXPECT_EQ(dc.DC_VobuPointer[t], 1);
    EXPECT_EQ(dc.DC_VobCellId[t], 4);
    EXPECT_EQ(dc.DC_A_Use[t][7], 1);
    EXPECT_EQ(dc.DC_C_Use[t][31], 1);
    EXPECT_EQ(dc.DC_Aspect[t], 0);
  }
  EXPECT_EQ(dc.DC_FirstPlayPgc, 1);
  EXPECT_EQ(dc.DC_VtsAtr, 1);
  EXPECT_EQ(dc.DC_Region, 0);
}

TEST(PathField, RefusesTextThatDoesNotFitInsteadOfCutting) {
  PathField field = "old";
  EXPECT_FALSE(SetFieldText(field, std::string(260, 'a')));
  EXPECT_EQ(FieldText(field), "old");
  EXPECT_TRUE(SetFieldText(field, std::string(259, 'b')));
  EXPECT_EQ(FieldText(field).size(), 259u);
  std::memset(field, 'c', sizeof field);  // no NUL at all, as a damaged file may hold
  EXPECT_EQ(FieldText(field).size(), 260u);
}

}  // namespace
}  // namespace nemra
