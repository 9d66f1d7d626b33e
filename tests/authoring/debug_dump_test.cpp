// DEBUG.TXT: every line in its exact format, written only beside NEMRA.OBJ.
#include "authoring/debug_dump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "workspace/program_table.h"
#include "workspace/project_block.h"
#include "workspace/session.h"

namespace nemra {
namespace {

// Fills a project block and a program table by hand and compares DebugDumpText's result with a
// literal of the whole text, so spacing, number widths and line order all count. The values differ
// enough to show which field feeds which line. One field is then changed to check a conditional
// line. The second test goes through WriteDebugDump with a Session and a temporary folder, first
// without and then with NEMRA.OBJ, and compares the file with DebugDumpText for the same session.
TEST(DebugDump, EveryFieldInItsFormat) {
  // make_unique value-initializes both blocks; the fields not set below are expected to print as
  // 0.
  auto prj = std::make_unique<ProjectBlock>();
  auto prg = std::make_unique<ProgramTable>();
  prj->ExtendMode = 1;
  ContentsTables& dc = prj->contents;
  dc.DC_TitleNum = 1;
  dc.DC_ListNum[0] = 2;
  dc.DC_VobuNum[0] = 21;
  // A count of 2 prints indexes 0 and 1, giving "0 10"; index 0 is left unset.
  dc.DC_ChapterNum[0] = 2;
  dc.DC_ChapterIdxTbl[0][1] = 10;
  dc.DC_ChapterIdxTbl[0][2] = 99;  // past the chapter count: not dumped
  prg->ChapterNumNew[0] = 2;
  dc.DC_AttCheck[0] = 1;
  dc.DC_Aspect[0] = 1;
  dc.DC_Resolution[0] = 2;
  dc.DC_AudioData[0][0] = 0xB1;
  dc.DC_VtsiEnable[0] = 1;
  ASSERT_TRUE(SetFieldText(dc.DC_VtsiFName[0], "/d/VTS_01_0.IFO"));
  dc.DC_PrgChainNo[0] = 1;
  dc.DC_SkipIlv[0] = 1;
  dc.DC_VobCellId[0] = 5;
  dc.DC_VobuPointer[0] = 1;
  dc.DC_A_Use[0][0] = 1;
  dc.DC_FirstPlayPgc = 1;
  dc.DC_TitleSeries = 2;
  dc.DC_VtsAtr = 1;
  ASSERT_TRUE(SetFieldText(dc.DC_SrcFName[0], "/src/a.vob"));
  ASSERT_TRUE(SetFieldText(dc.DC_SrcFName[1], "/src/b.vob"));
  // Rows are fields and columns are source entries: entry 0 gets -1 in all four, entry 1 gets 3,
  // 20, 120 and 500.
  const int32_t marks[4][2] = {{-1, 3}, {-1, 20}, {-1, 120}, {-1, 500}};
  for (int k = 0; k < 2; ++k) {
    dc.DC_StartMarkNo[k] = marks[0][k];
    dc.DC_EndMarkNo[k] = marks[1][k];
    dc.DC_StartVobu[k] = marks[2][k];
    dc.DC_EndVobu[k] = marks[3][k];
  }
  // Set in bytes but printed in units of 1048576, so the second entry's 524288 shows as 0.500000.
  dc.DC_TotalSize[0] = 1048576;
  dc.DC_TotalSize[1] = 524288;
  prg->PrgNum[0] = 1;
  const uint8_t total[4] = {0x00, 0x00, 0x10, 0xC0};
  std::memcpy(prg->TotalTime[0], total, 4);
  prg->TotalSize[0] = 2097152;
  prg->VtsInfoBlockLen[0] = 12;
  // The readable time comes from these four integers, 0, 0, 10, 5 giving 00:00:10.005, while the
  // TimeCode bytes are printed beside it as plain hex.
  const int32_t time[4] = {0, 0, 10, 5};
  std::memcpy(prg->Time[0][0], time, sizeof time);
  const uint8_t code[4] = {0x00, 0x00, 0x10, 0xC2};
  std::memcpy(prg->TimeCode[0][0], code, 4);
  prg->EndIndex[0][0] = 0x1F5;
  prg->PackEndIndex[0][0] = 0x1FD;
  prg->PrgChapterFlg[0][0] = 1;

  // The spaces that end the chapter index and DC_A_Use/DC_C_Use lines belong to the format; an
  // editor that strips trailing blanks would break this comparison.
  EXPECT_EQ(DebugDumpText(*prj, *prg), R"(ExtendMode=1
MV_Free   =0

DC_TitleNum=1

DC_ListNum   [ 0]=    2
DC_VobuNum   [ 0]=   21
DC_ChapterNum[ 0]=    2
ChapterNumNew[ 0]=    2

DC_ChapterIdxTbl:
  0 10 

DC_AttCheck  [ 0]   =   1
DC_Aspect    [ 0]   =   1
DC_Resolution[ 0]   =   2
DC_AudioData [ 0][0]=00B1
DC_AudioData [ 0][1]=0000
DC_AudioData [ 0][2]=0000
DC_VtsiEnable[ 0]   =   1
DC_VtsiFName [ 0]   =/d/VTS_01_0.IFO
DC_PrgChainNo [ 0]  =   1
DC_First_A    [ 0]  =   0
DC_First_C    [ 0]  =   0
DC_A_Priority [ 0]  =   0
DC_C_Priority [ 0]  =   0
DC_FreeOp     [ 0]  =   0
DC_SkipIlv    [ 0]  =   1
DC_VobCellId  [ 0]  =   5
DC_VobuPointer[ 0]  =   1
DC_Seamless   [ 0]  =   0

DC_A_Use[ 0]=1 0 0 0 0 0 0 0 
DC_C_Use[ 0]=0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 

DC_FirstPlayPgc= 1
DC_BrokenLink  = 0
DC_Region      = 0
DC_AllSet      = 0
DC_TitleSeries = 2
DC_VtsAtr      = 1

DC_SrcFName[ 0]=/src/a.vob
DC_SrcFName[ 1]=/src/b.vob

DC_StartMarkNo[ 0]=   -1
DC_EndMarkNo  [ 0]=   -1
DC_StartVobu  [ 0]=   -1
DC_EndVobu    [ 0]=   -1
DC_TotalSize  [ 0]=    1.000000
DC_StartMarkNo[ 1]=    3
DC_EndMarkNo  [ 1]=   20
DC_StartVobu  [ 1]=  120
DC_EndVobu    [ 1]=  500
DC_TotalSize  [ 1]=    0.500000

PrgNum[ 0] =1(1H)
Total Time=[00 00 10 C0]
TotalSize[ 0], VtsInfoBlockLen[ 0] =     2.000000, 12

Time,                    StartIndex, EndIndex, PackEndIndex, PrgTimeReset, PrgChapterFlg:
00:00:10.005[00 00 10 C2], 00000000, 000001F5, 000001FD,     0,            1

)");

  // Without the VTSI the file name line goes.
  dc.DC_VtsiEnable[0] = 0;
  EXPECT_EQ(DebugDumpText(*prj, *prg).find("DC_VtsiFName"), std::string::npos);
}

TEST(DebugDump, WrittenOnlyBesideTheMarker) {
  TempDir dir("debug_dump");
  Session s;
  s.programDir = dir.path() + "/";
  s.contents().DC_TitleNum = 1;
  // A missing marker still counts as success, so the return value alone can't tell whether a file
  // was written.
  ASSERT_TRUE(WriteDebugDump(s));
  EXPECT_FALSE(FileExists(dir.File("DEBUG.TXT")));
  ASSERT_TRUE(WriteWholeFile(dir.File("NEMRA.OBJ"), ""));
  ASSERT_TRUE(WriteDebugDump(s));
  // 1 << 20 caps the read at 1 MiB, far above the size of this dump.
  EXPECT_EQ(ReadWholeFile(dir.File("DEBUG.TXT"), 1 << 20), DebugDumpText(s.project(), s.programTable()));
}

}  // namespace
}  // namespace nemra
