// Project and time list files as they are stored: committed files, made from the format's
// offsets by tools/make_workspace_fixtures.py, read back field by field and written back byte
// for byte. A block whose layout drifts from the stored format fails here.
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persist/project_file.h"
#include "persist/time_list_file.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "workspace/path_field.h"
#include "workspace/project_block.h"
#include "workspace/time_list_lines.h"

namespace nemra {
namespace {

// The fixture tests/data/workspace/name.gz unpacked into dir; empty on failure.
std::string Unpack(const TempDir& dir, const std::string& name) {
  gzFile in = gzopen(TestData("workspace/" + name + ".gz").c_str(), "rb");
  if (in == nullptr) return {};
  std::string bytes;
  char buf[1 << 16];
  int n;
  while ((n = gzread(in, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(n));
  // The loop ends on 0 at the end of the data and on -1 on an error, so n tells the two apart. A
  // stream cut off in the middle can still end with 0; gzclose then returns an error, so its
  // result counts too.
  const bool ok = n == 0 && gzclose(in) == Z_OK;
  return ok ? dir.Write(name, bytes) : std::string();
}

// Copies the items out so that a single EXPECT_EQ can compare count, order and text with
// kSampleLines.
std::vector<std::string> Lines(const TimeListLines& lines) {
  std::vector<std::string> out;
  for (size_t i = 0; i < lines.Count(); ++i) out.emplace_back(lines.Item(i));
  return out;
}

// What the script puts into the time list of both files.
void ExpectSampleTimeList(const TimeListBlock& tl) {
  EXPECT_EQ(tl.TL_VtsiRead, 1);
  EXPECT_EQ(tl.TL_ChapterSectorNum, 2);
  EXPECT_EQ(tl.TL_ChapterSector[1], 99);
  EXPECT_EQ(tl.TL_FileNum, 2);
  EXPECT_EQ(tl.TL_StartMark, 1);
  EXPECT_EQ(tl.TL_EndMark, 5);
  // A failed ASSERT leaves only this helper; the calling test goes on with its next check.
  ASSERT_EQ(tl.TL_VobuNum, 7);
  // One entry more than TL_VobuNum is compared. Sectors count from the start of each file: 30 is
  // followed by 0 where the file number goes from 0 to 1. The extra entry holds 1234, the length
  // of the second file in sectors, with file number 2, equal to TL_FileNum.
  const std::vector<int32_t> sectors(tl.TL_VobuSector, tl.TL_VobuSector + 8);
  EXPECT_EQ(sectors, (std::vector<int32_t>{0, 10, 20, 30, 0, 10, 20, 1234}));
  const std::vector<uint8_t> files(tl.TL_VobuFileNo, tl.TL_VobuFileNo + 8);
  EXPECT_EQ(files, (std::vector<uint8_t>{0, 0, 0, 0, 1, 1, 1, 2}));
  EXPECT_EQ(tl.TL_VobuFlg[2], kVobuCellStart | kVobuChapterStart);
  EXPECT_EQ(tl.TL_VobuFlg[1], 0);
  EXPECT_EQ(FieldText(tl.TL_FName[0]), "/video/VTS_01_1.VOB");
  EXPECT_EQ(FieldText(tl.TL_FName[1]), "/video/VTS_01_2.VOB");
  // The braces make a temporary double, since EXPECT_EQ takes its arguments by reference and would
  // otherwise bind to the field itself. The unary + on the MI_Cmd fields does the same.
  EXPECT_EQ(double{tl.TL_FSize[0]}, 40.0 * 2048);
  EXPECT_EQ(double{tl.TL_FSize[1]}, 1234.0 * 2048);
  EXPECT_EQ(double{tl.TL_FSize[127]}, 2048.0);
}

const std::vector<std::string> kSampleLines = {
    "   00001 (00:00:00.000)", " > 00002 (00:00:00.500)", " > 00003 (00:00:01.000)", " > 00004 (00:00:01.500)",
    " > 00005 (00:00:02.000)", " > 00006 (00:00:02.500)", "   00007 (00:00:03.000)"};

TEST(StoredWorkspaceFiles, AProjectFileIsReadFieldByFieldAndWrittenBackTheSame) {
  TempDir dir("stored_prj");
  const std::string stored = Unpack(dir, "sample.prj");
  ASSERT_FALSE(stored.empty());
  auto prj = std::make_unique<ProjectBlock>();
  TimeListLines lines;
  ASSERT_EQ(ReadProjectFile(stored, *prj, lines), WorkspaceFileResult::kOk);

  // Four different bytes, so a changed byte order or a shift by one byte alters the value.
  EXPECT_EQ(prj->settings.ST_PlayTime, 0x11223344);
  EXPECT_EQ(prj->ExtendMode, 1);
  EXPECT_EQ(prj->MV_Free, 0);
  ExpectSampleTimeList(prj->timeList);
  EXPECT_EQ(prj->contents.DC_TitleNum, 3);
  EXPECT_EQ(double{prj->contents.DC_TotalSize[511]}, 4096.0);
  EXPECT_EQ(prj->contents.DC_VtsAtr, 9);
  const MenuImportState& mi = prj->menuImport;
  EXPECT_EQ(mi.MI_Mode, 2);
  EXPECT_EQ(mi.MI_Table, 1);
  EXPECT_EQ(FieldText(mi.MI_MenuDir), "/menu/disc1/");
  EXPECT_EQ(mi.MI_FollowMain, 1);
  EXPECT_EQ(mi.MI_CmdCount[1], 1);
  // Row 1 begins one whole row into the array, so a wrong row length shows here as well.
  EXPECT_EQ(mi.MI_Target[1][0], -10003);
  EXPECT_EQ(+mi.MI_Cmd[1][0].sector, 2u);
  EXPECT_EQ(+mi.MI_Cmd[1][0].repeat, 5);
  EXPECT_EQ(mi.MI_Cmd[1][0].command[5], 3);
  EXPECT_EQ(mi.MI_ShownCount[1], 1);
  EXPECT_EQ(prj->ChapterInterval, 180);
  EXPECT_EQ(prj->IlvFound, 1);
  EXPECT_EQ(Lines(lines), kSampleLines);

  const std::string again = dir.File("again.prj");
  ASSERT_EQ(WriteProjectFile(again, *prj, lines), WorkspaceFileResult::kOk);
  // Also covers stored bytes that no check above names. EXPECT_TRUE keeps a mismatch from printing
  // both binary files.
  EXPECT_TRUE(ReadWholeFile(again, 1 << 23) == ReadWholeFile(stored, 1 << 23));
}

TEST(StoredWorkspaceFiles, ATimeListFileIsReadFieldByFieldAndWrittenBackTheSame) {
  TempDir dir("stored_tim");
  const std::string stored = Unpack(dir, "sample.tim");
  ASSERT_FALSE(stored.empty());
  // The same block without a project around it: if only the project test fails, look first at what
  // surrounds the time list there.
  auto tl = std::make_unique<TimeListBlock>();
  TimeListLines lines;
  ASSERT_EQ(ReadTimeListFile(stored, *tl, lines), WorkspaceFileResult::kOk);
  ExpectSampleTimeList(*tl);
  EXPECT_EQ(Lines(lines), kSampleLines);

  const std::string again = dir.File("again.tim");
  ASSERT_EQ(WriteTimeListFile(again, *tl, lines), WorkspaceFileResult::kOk);
  EXPECT_TRUE(ReadWholeFile(again, 1 << 23) == ReadWholeFile(stored, 1 << 23));
}

}  // namespace
}  // namespace nemra
