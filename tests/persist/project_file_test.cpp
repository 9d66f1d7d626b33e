/*
 * Checks that a project file carries the whole workspace across a restart and that a file which
 * cannot be used leaves the workspace alone. Worked builds a filled session, which the tests write
 * out, cut short or alter, and then open in a second session, comparing the project block byte for
 * byte and the time list lines as text. The save and open commands run against a FileDialogHost,
 * which answers the file dialog and records the messages shown. The commands store the chosen path
 * in the block before they touch the file, so tests of failed commands reset that path before
 * comparing.
 */
#include "persist/project_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/loader_support.h"
#include "persist/arguments.h"
#include "persist/block_bytes.h"
#include "platform/text_file.h"
#include "support/file_dialog_host.h"
#include "support/test_paths.h"
#include "workspace/display_text.h"

namespace nemra {
namespace {

using test::Bytes;
using test::FileDialogHost;
using test::I32At;
using test::IsZero;
using test::LinesOf;
using test::ReadAll;
using WFR = WorkspaceFileResult;

// Raw bytes instead of single fields, so that a change anywhere in the block shows, also in fields
// no test names.
std::string ProjectBytes(const Session& s) { return Bytes(&s.project(), sizeof(ProjectBlock)); }

// A session as a user leaves it: the dvdauthor title set loaded under "-E" and "-M", two titles
// composed from it, settings, disc attributes and menu-import state changed.
struct Worked : LoadFixture {
  Worked() {
    EXPECT_TRUE(Load({TestData("dvd43/VIDEO_TS/VTS_01_1.VOB")}, true));
    ProjectBlock& prj = session.project();
    // Takes the flags from the real switch parser, so the block holds what a start with these
    // switches would put there.
    const StartupSwitches switches = ReadSwitches({"nemra", {"-E", "-M"}});
    prj.ExtendMode = switches.ExtendMode;
    prj.MV_Free = switches.MV_Free;

    const TimeListBlock& tl = session.timeList();
    const int32_t n = tl.TL_VobuNum;
    // Title 2 leaves out the first and the last VOBU, so fewer than four would not leave it a
    // range of at least two. A constructor cannot use the ASSERT macros, hence EXPECT.
    EXPECT_GE(n, 4);
    const std::string file = FieldText(tl.TL_FName[0]);
    ContentsTables& dc = session.contents();
    dc.DC_TitleNum = 2;
    // Counted from 0, so 1 selects the second title.
    dc.DC_CurTitle = 1;
    // Title 1: the whole file; title 2: VOBUs 1 ... n-2.
    dc.DC_ListNum[0] = 1;
    // With one entry in each title, index k below means both entry k and title k.
    dc.DC_ListNum[1] = 1;
    for (int k = 0; k < 2; ++k) SetFieldText(dc.DC_SrcFName[k], file);
    // -1 in the four range fields stands for an entry without marks, here the whole file. It is
    // also the lowest mark that opening accepts; -2 is refused further down.
    dc.DC_StartMarkNo[0] = -1;
    dc.DC_EndMarkNo[0] = -1;
    dc.DC_StartVobu[0] = -1;
    dc.DC_EndVobu[0] = -1;
    dc.DC_TotalSize[0] = tl.TL_FSize[0];
    dc.DC_StartMarkNo[1] = 1;
    dc.DC_EndMarkNo[1] = n - 2;
    dc.DC_StartVobu[1] = tl.TL_VobuSector[1];
    dc.DC_EndVobu[1] = tl.TL_VobuSector[n - 2];
    // The range includes VOBU n-2, so it ends where VOBU n-1 starts. Sectors are 2048 bytes: with
    // n = 4 and VOBU starts at 0, 100, 250 and 400, the size is 2048 * (400 - 100) = 614400 bytes.
    dc.DC_TotalSize[1] = 2048.0 * (tl.TL_VobuSector[n - 1] - tl.TL_VobuSector[1]);
    dc.DC_VobuNum[0] = n;
    // VOBUs 1 to n-2, both included, are n-2 in number; for n = 4 these are VOBUs 1 and 2.
    dc.DC_VobuNum[1] = n - 2;
    dc.DC_ChapterNum[0] = 2;
    dc.DC_ChapterIdxTbl[0][1] = 2;
    dc.DC_ChapterNum[1] = 1;
    dc.DC_Aspect[1] = 1;
    dc.DC_AudioData[1][1] = 0x91;
    dc.DC_AttCheck[0] = dc.DC_AttCheck[1] = 1;
    // 7 and 31 are the highest priorities that opening accepts; the refused cases below use 8 and
    // 32.
    dc.DC_A_Priority[1] = 7;
    dc.DC_C_Priority[1] = 31;
    dc.DC_Region = 1;
    dc.DC_TitleSeries = 3;

    SetFieldText(session.settings().ST_InputDir, "/media/dvd/VIDEO_TS/");
    SetFieldText(session.settings().ST_OutputDir, "/srv/\xE6\x98\xA0\xE7\x94\xBB/VIDEO_TS/");
    session.settings().ST_PlayTime = 21;
    MenuImportState& mi = prj.menuImport;
    mi.MI_Mode = 3;
    mi.MI_SubOption = 99;
    SetFieldText(mi.MI_OutDir, "/srv/out/");
    // Fills the first command table to its limit of 2000, so the round trip covers its last slot
    // as well. A count of 2001 is refused.
    mi.MI_CmdCount[0] = 2000;
    for (int k = 0; k < 2000; ++k) mi.MI_Cmd[0][k] = {static_cast<uint32_t>(k * 7), 1, {0x30, 2, 0, 0, 0, 1, 0, 0}};
    mi.MI_Target[0][1999] = -20032;
    mi.MI_ShownCount[0] = 2000;
    // Shown entries are indexes into the command table, so they run from 0 to 1999 here.
    for (int k = 0; k < 2000; ++k) mi.MI_Shown[0][k] = k;
    SetFieldText(prj.TimFName, "/home/ann/dvd43.tim");
    prj.ChapterInterval = 60;
    prj.IlvFound = 1;
    session.timeList().TL_StartMark = 1;
    session.timeList().TL_EndMark = n - 2;
    // The labels are not part of the block. They are set here to match the marks, so that the
    // labels an open rebuilds can be compared with them.
    session.labels.startMark = StartMarkLabel(session.timeList().TL_StartMark);
    session.labels.endMark = EndMarkLabel(session.timeList().TL_EndMark);
  }
};

// A fresh start without switches, as main prepares it.
void FreshStart(Session& s) {
  // The defaults come first and the switch flags are set over them, the order in which a start
  // without a project prepares the session.
  SetWorkspaceDefaults(s);
  const StartupSwitches none = ReadSwitches({"nemra", {}});
  s.project().ExtendMode = none.ExtendMode;
  s.project().MV_Free = none.MV_Free;
}

// Pins the file layout by absolute offsets: 16 bytes of magic, the block of 2351488 bytes, then
// the lines. The round-trip tests would not notice a moved field, since writer and reader would
// move together, but files saved earlier would no longer be read correctly.
TEST(ProjectFile, WritesMagicBlockAndLinesAtTheirOffsets) {
  Worked f;
  TempDir dir{"persist"};
  const std::string path = dir.File("a.prj");
  ASSERT_EQ(WriteProjectFile(path, f.session.project(), f.session.lines), WFR::kOk);

  const std::string bytes = ReadAll(path);
  std::string text;
  // Each line is stored with one newline after it, the last one included.
  for (const std::string& line : LinesOf(f.session.lines)) text += line + "\n";
  ASSERT_EQ(bytes.size(), 16u + 2351488u + text.size());
  EXPECT_EQ(bytes.substr(0, 16), "NEMRAWARE0232PRJ");
  EXPECT_EQ(bytes.substr(16, sizeof(ProjectBlock)), ProjectBytes(f.session));
  // Three 4-byte fields stand before ST_InputDir, which puts it at offset 12 of the block.
  EXPECT_EQ(bytes.substr(16 + 4 + 8, 20), "/media/dvd/VIDEO_TS/");  // ST_InputDir
  EXPECT_EQ(I32At(bytes, 16 + 1620), 1);                            // ExtendMode
  EXPECT_EQ(I32At(bytes, 16 + 1624), 1);                            // MV_Free
  // The time list begins at 1628 in the block, and TL_VobuNum lies 5036 bytes into it.
  EXPECT_EQ(I32At(bytes, 16 + 1628 + 5036), f.session.timeList().TL_VobuNum);
  EXPECT_EQ(I32At(bytes, 16 + 1613840), 2);                          // DC_TitleNum
  EXPECT_EQ(I32At(bytes, 16 + 1614244), 1);                          // DC_CurTitle
  EXPECT_EQ(bytes.substr(16 + 2351216, 19), "/home/ann/dvd43.tim");  // TimFName
  EXPECT_EQ(I32At(bytes, 16 + 2351476), 60);                         // ChapterInterval
  EXPECT_EQ(I32At(bytes, 16 + 2351480), 1);                          // IlvFound
  // 16 + 2351488 = 2351504, the first byte after the block.
  EXPECT_EQ(bytes.substr(2351504), text);
}

TEST(ProjectFile, SavedAndOpenedAfterARestartGivesTheSameBlockLinesAndViews) {
  Worked f;
  TempDir dir{"persist"};
  const std::string path = dir.File("work.prj");
  FileDialogHost saver;
  saver.Choose(path);
  ASSERT_EQ(SaveProject(f.session, saver), WFR::kOk);
  EXPECT_EQ(FieldText(f.session.project().PrjFName), path);
  ASSERT_EQ(saver.messages.size(), 1u);
  EXPECT_EQ(saver.messages[0].text, "プロジェクトを保存しました.");
  EXPECT_EQ(saver.messages[0].caption, "情報");
  // The path is stored before the file is written, so the saved block holds it.
  EXPECT_EQ(ReadAll(path).substr(16 + 2350956, path.size()), path);

  Session fresh;
  FreshStart(fresh);
  // Makes sure the flag starts out different, so that the 1 found after opening can only come from
  // the file.
  ASSERT_EQ(fresh.project().ExtendMode, 0);
  FileDialogHost opener;
  opener.Choose(path);
  int refreshed = 0;
  std::string contentsSizeShown;
  ASSERT_EQ(OpenProject(fresh, opener,
                        [&] {
                          ++refreshed;
                          // Computed inside the callback, so the comparison below fails if the
                          // refresh runs before the new contents are in place.
                          contentsSizeShown = FormatGbSize(ContentsTotalBytes(fresh.contents()));
                        }),
            WFR::kOk);
  EXPECT_TRUE(opener.messages.empty());
  EXPECT_EQ(ProjectBytes(fresh), ProjectBytes(f.session));
  EXPECT_EQ(LinesOf(fresh.lines), LinesOf(f.session.lines));
  EXPECT_EQ(fresh.project().ExtendMode, 1);  // taken from the project written under "-E"
  EXPECT_EQ(fresh.project().MV_Free, 1);
  EXPECT_EQ(fresh.contents().DC_CurTitle, 1);
  // These labels are not in the file; opening has to build them again from the marks and the time
  // list it has read.
  EXPECT_EQ(fresh.labels.startMark, f.session.labels.startMark);
  EXPECT_EQ(fresh.labels.endMark, f.session.labels.endMark);
  EXPECT_EQ(fresh.labels.inputSize, f.session.labels.inputSize);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(contentsSizeShown, FormatGbSize(ContentsTotalBytes(f.session.contents())));

  ASSERT_EQ(saver.saved.size(), 1u);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(saver.saved[0].filter, "ﾌﾟﾛｼﾞｪｸﾄ(*.prj)|*.prj");
  EXPECT_EQ(saver.saved[0].defaultName, "*.prj");
  EXPECT_EQ(saver.saved[0].defaultExt, "prj");
  EXPECT_EQ(opener.opened[0].filter, "ﾌﾟﾛｼﾞｪｸﾄ(*.prj)|*.prj");
  EXPECT_EQ(opener.opened[0].defaultName, "*.prj");

  // The next dialog starts where the project is.
  FileDialogHost again;
  // No answer was given to this host, so the dialog counts as cancelled. The request is still
  // recorded, and it shows the folder and name derived from PrjFName.
  EXPECT_EQ(SaveProject(fresh, again), WFR::kCancelled);
  ASSERT_EQ(again.saved.size(), 1u);
  EXPECT_EQ(again.saved[0].initialDir, dir.Dir());
  EXPECT_EQ(again.saved[0].defaultName, "work.prj");
}

TEST(ProjectFile, TimeListsAndOtherVersionsAreRefusedWithNothingChanged) {
  Worked f;
  TempDir dir{"persist"};
  ASSERT_EQ(WriteTimeListFile(dir.File("a.tim"), f.session.timeList(), f.session.lines), WFR::kOk);
  ASSERT_EQ(WriteProjectFile(dir.File("a.prj"), f.session.project(), f.session.lines), WFR::kOk);
  // Changes just the version digits in the magic and keeps the rest of a valid file, so the
  // refusal can rest on nothing but the version.
  dir.Write("old.prj", "NEMRAWARE0231PRJ" + ReadAll(dir.File("a.prj")).substr(16));

  struct Case {
    const char* file;
    bool asProject;
    const char* message;
  };
  const Case cases[] = {
      {"a.tim", true, "プロジェクトの形式が異常です."},
      {"old.prj", true, "プロジェクトの形式が異常です.\n異なるバージョンのプロジェクトは使用できません."},
      {"a.prj", false, "タイムリストの形式が異常です."},
  };
  Session s;
  // One session serves all three cases, so anything a refused file left behind would also show in
  // the cases after it.
  FreshStart(s);
  const std::string before = ProjectBytes(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    FileDialogHost host;
    host.Choose(dir.File(c.file));
    // The third case goes the other way and offers a project to the time list command. A foreign
    // kind and a foreign version get different messages: the version case has a second line.
    const WFR result = c.asProject ? OpenProject(s, host, {}) : OpenTimeList(s, host);
    EXPECT_NE(result, WFR::kOk);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, c.message);
    EXPECT_EQ(host.messages[0].caption, "エラー");
    // Only the chosen path is kept; everything else is as it was.
    SetFieldText(s.project().PrjFName, "");
    // Both path fields are emptied because the two commands each store their choice in their own
    // field. The byte comparison needs the whole field cleared, not just its first character.
    SetFieldText(s.project().TimFName, "");
    EXPECT_EQ(ProjectBytes(s), before);
    EXPECT_EQ(s.lines.Count(), 0u);
  }
}

TEST(ProjectFile, AFileCutShortIsRefusedWithTheWorkspaceAsItWas) {
  Worked f;
  TempDir dir{"persist"};
  ASSERT_EQ(WriteProjectFile(dir.File("a.prj"), f.session.project(), f.session.lines), WFR::kOk);
  const std::string image = ReadAll(dir.File("a.prj"));
  // The cuts fall before and inside the magic, right after it, in the settings, just behind
  // TL_VobuNum, in the contents tables, at the start of PrjFName, one byte before the end of the
  // block, right after the block where the lines are missing, and before the last byte of the last
  // line. Each must give a read error, also where the block itself is complete.
  const size_t cuts[] = {0,
                         15,
                         16,
                         16 + 100,
                         16 + 1628 + 5040,
                         16 + 1613840 + 10,
                         16 + 2350956,
                         kProjectLinesOffset - 1,
                         kProjectLinesOffset,
                         image.size() - 1};
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    // A new filled session for each cut: parts of the file written over it, or a workspace that
    // was emptied, would both show.
    Worked g;
    g.session.labels.startMark = "shown before";
    const std::string before = ProjectBytes(g.session);
    const std::vector<std::string> linesBefore = LinesOf(g.session.lines);
    dir.Write("cut.prj", image.substr(0, cut));
    FileDialogHost host;
    host.Choose(dir.File("cut.prj"));
    int refreshed = 0;
    EXPECT_EQ(OpenProject(g.session, host, [&] { ++refreshed; }), WFR::kReadError);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "プロジェクトの読み込みでエラーが発生しました.");
    // Only the chosen path is kept; nothing is redrawn.
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(g.session.labels.startMark, "shown before");
    EXPECT_EQ(FieldText(g.session.project().PrjFName), dir.File("cut.prj"));
    // Puts back the path a Worked session starts with. Session f can supply it because its file
    // was written directly, without a command that stores a path.
    SetFieldText(g.session.project().PrjFName, FieldText(f.session.project().PrjFName));
    EXPECT_EQ(ProjectBytes(g.session), before);
    EXPECT_EQ(LinesOf(g.session.lines), linesBefore);
  }
}

// The lower-level reader behaves differently from OpenProject: it reads into the block it is given
// and, on a failure, leaves that block zeroed and the lines empty. A caller that must keep its
// workspace cannot pass the live block here.
TEST(ProjectFile, ReadingAFileCutShortInsideTheBlockZeroesWhatItReadsInto) {
  Worked f;
  TempDir dir{"persist"};
  ASSERT_EQ(WriteProjectFile(dir.File("a.prj"), f.session.project(), f.session.lines), WFR::kOk);
  dir.Write("cut.prj", ReadAll(dir.File("a.prj")).substr(0, 16 + 100));
  Worked g;
  EXPECT_EQ(ReadProjectFile(dir.File("cut.prj"), g.session.project(), g.session.lines), WFR::kReadError);
  EXPECT_TRUE(IsZero(g.session.project()));  // settings record and switch flags included
  EXPECT_EQ(g.session.lines.Count(), 0u);
}

TEST(ProjectFile, ContentsOutsideTheTablesAreRefusedAsAbnormal) {
  struct Case {
    const char* name;
    std::function<void(ProjectBlock&)> change;
    WFR result;
  };
  // Gives the first `count` titles the same number of entries and chapters, so a case can reach a
  // total without breaking the limit for a single title. 9 * 111 = 999 chapters pass and 8 * 125 =
  // 1000 do not, although 125 is within the 127 allowed for one title.
  auto titles = [](ProjectBlock& p, int32_t count, int32_t entriesEach, int32_t chaptersEach) {
    p.contents.DC_TitleNum = count;
    for (int32_t t = 0; t < count; ++t) {
      p.contents.DC_ListNum[t] = entriesEach;
      p.contents.DC_ChapterNum[t] = chaptersEach;
    }
  };
  // Most limits are tested from both sides or just past the edge. The base project has two titles
  // with one entry each, so setting DC_ListNum[1] to 510 makes 511 entries in all, which is
  // accepted, and 511 makes 512, which is not. Slot 2 is the empty one after the two titles: its
  // own entry count is checked too, and a current title of 3 lies beyond it.
  const Case cases[] = {
      {"99 titles, the last shown",
       [&](ProjectBlock& p) {
         titles(p, 99, 1, 1);
         p.contents.DC_CurTitle = 98;
       },
       WFR::kOk},
      {"100 titles", [&](ProjectBlock& p) { titles(p, 100, 1, 1); }, WFR::kBadFormat},
      {"-1 titles", [](ProjectBlock& p) { p.contents.DC_TitleNum = -1; }, WFR::kBadFormat},
      {"current title 99",
       [&](ProjectBlock& p) {
         titles(p, 99, 1, 1);
         p.contents.DC_CurTitle = 99;
       },
       WFR::kBadFormat},
      {"current title after the empty slot", [](ProjectBlock& p) { p.contents.DC_CurTitle = 3; }, WFR::kBadFormat},
      {"current title -1", [](ProjectBlock& p) { p.contents.DC_CurTitle = -1; }, WFR::kBadFormat},
      {"511 entries", [](ProjectBlock& p) { p.contents.DC_ListNum[1] = 510; }, WFR::kOk},
      {"512 entries", [](ProjectBlock& p) { p.contents.DC_ListNum[1] = 511; }, WFR::kBadFormat},
      {"-1 entries", [](ProjectBlock& p) { p.contents.DC_ListNum[0] = -1; }, WFR::kBadFormat},
      {"entries in the empty slot", [](ProjectBlock& p) { p.contents.DC_ListNum[2] = 512; }, WFR::kBadFormat},
      {"127 chapters", [](ProjectBlock& p) { p.contents.DC_ChapterNum[0] = 127; }, WFR::kOk},
      {"128 chapters", [](ProjectBlock& p) { p.contents.DC_ChapterNum[0] = 128; }, WFR::kBadFormat},
      {"999 chapters in all", [&](ProjectBlock& p) { titles(p, 9, 1, 111); }, WFR::kOk},
      {"1000 chapters in all", [&](ProjectBlock& p) { titles(p, 8, 1, 125); }, WFR::kBadFormat},
      {"entry mark -2", [](ProjectBlock& p) { p.contents.DC_StartMarkNo[1] = -2; }, WFR::kBadFormat},
      {"entry mark past the slots", [](ProjectBlock& p) { p.contents.DC_EndMarkNo[1] = kVobuSlots; }, WFR::kBadFormat},
      {"entry size infinite",
       [](ProjectBlock& p) { p.contents.DC_TotalSize[0] = std::numeric_limits<double>::infinity(); }, WFR::kBadFormat},
      {"audio priority 8", [](ProjectBlock& p) { p.contents.DC_A_Priority[5] = 8; }, WFR::kBadFormat},
      {"sub-picture priority 32", [](ProjectBlock& p) { p.contents.DC_C_Priority[0] = 32; }, WFR::kBadFormat},
      {"time list of 129 files", [](ProjectBlock& p) { p.timeList.TL_FileNum = 129; }, WFR::kBadFormat},
      {"menu import mode 4", [](ProjectBlock& p) { p.menuImport.MI_Mode = 4; }, WFR::kBadFormat},
      {"jump table page 200", [](ProjectBlock& p) { p.menuImport.MI_Page[1] = 200; }, WFR::kBadFormat},
      {"jump table of 2001 commands", [](ProjectBlock& p) { p.menuImport.MI_CmdCount[0] = 2001; }, WFR::kBadFormat},
      {"more commands shown than collected", [](ProjectBlock& p) { p.menuImport.MI_ShownCount[1] = 1; },
       WFR::kBadFormat},
      {"shown command past the table", [](ProjectBlock& p) { p.menuImport.MI_Shown[0][1999] = 2000; }, WFR::kBadFormat},
      {"menu filter 4", [](ProjectBlock& p) { p.menuImport.MI_Filter = 4; }, WFR::kBadFormat},
  };
  Worked f;
  TempDir dir{"persist"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that one change is the only difference from a valid project.
    // It is kept on the heap because the block takes more than 2 MB.
    auto prj = std::make_unique<ProjectBlock>(f.session.project());
    c.change(*prj);
    // Writing does not check the values; the limits are enforced when the file is opened.
    ASSERT_EQ(WriteProjectFile(dir.File("changed.prj"), *prj, f.session.lines), WFR::kOk);
    Session s;
    FreshStart(s);
    const std::string before = ProjectBytes(s);
    FileDialogHost host;
    host.Choose(dir.File("changed.prj"));
    EXPECT_EQ(OpenProject(s, host, {}), c.result);
    if (c.result == WFR::kOk) {
      // After a successful open the block is exactly the one in the file, PrjFName included, so
      // the stored path takes the place of the chosen one.
      EXPECT_EQ(ProjectBytes(s), Bytes(prj.get(), sizeof(ProjectBlock)));
      EXPECT_TRUE(host.messages.empty());
    } else {
      // A fresh session has an empty path, so emptying it undoes the one change a refused open
      // makes.
      SetFieldText(s.project().PrjFName, "");
      EXPECT_EQ(ProjectBytes(s), before);
      EXPECT_EQ(s.lines.Count(), 0u);
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, "プロジェクトの形式が異常です.");
    }
  }
}

TEST(ProjectFile, CommandsStopWhenBusyAndReportFilesTheyCannotUse) {
  Worked f;
  TempDir dir{"persist"};
  // While Busy is set, both commands must return before they ask for a file, so the answer
  // prepared in the host stays unused.
  f.session.Busy = 1;
  FileDialogHost busy;
  busy.Choose(dir.File("x.prj"));
  int refreshed = 0;
  EXPECT_EQ(SaveProject(f.session, busy), WFR::kBusy);
  EXPECT_EQ(OpenProject(f.session, busy, [&] { ++refreshed; }), WFR::kBusy);
  EXPECT_TRUE(busy.saved.empty() && busy.opened.empty() && busy.messages.empty());
  EXPECT_EQ(refreshed, 0);
  f.session.Busy = 0;

  struct Case {
    std::string path;
    bool save;
    const char* message;
  };
  const Case cases[] = {
      {dir.File("missing.prj"), false, "プロジェクトファイルが開けません."},
      {dir.File("no/such.prj"), true, "プロジェクトファイルが作成できません."},
  };
  const std::string before = ProjectBytes(f.session);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FileDialogHost host;
    host.Choose(c.path);
    // An empty callback is enough here, since a failed open does not refresh.
    EXPECT_NE(c.save ? SaveProject(f.session, host) : OpenProject(f.session, host, {}), WFR::kOk);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, c.message);
    // The chosen path stays in the block even when the file could not be opened or created.
    EXPECT_EQ(FieldText(f.session.project().PrjFName), c.path);
    SetFieldText(f.session.project().PrjFName, "");
    EXPECT_EQ(ProjectBytes(f.session), before);
  }
}

}  // namespace
}  // namespace nemra
