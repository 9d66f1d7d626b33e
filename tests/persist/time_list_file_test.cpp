/*
 * Checks the time list file at two levels: the functions that read and write it, and the save and
 * open commands that add a dialog, messages, labels and the remembered path. A file is a 16-byte
 * magic, the raw block and then one text line for each VOBU. The tests pin how far a failed read
 * reaches: a wrong magic leaves the session as it was, while a fault found later leaves a zeroed
 * block and no lines. Scripted dialog hosts record what the commands asked and showed.
 */
#include "persist/time_list_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/loader_support.h"
#include "persist/block_bytes.h"
#include "platform/fs.h"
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

// A session holding the dvdauthor title set as the loader leaves it, marks moved inwards.
struct Loaded : LoadFixture {
  Loaded() {
    // EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be used
    // in a constructor. At least four VOBUs are needed for both marks to move inwards and still
    // leave a range of two: with 4, they become 1 and 2.
    EXPECT_TRUE(Load({TestData("dvd43/VIDEO_TS/VTS_01_1.VOB")}, true));
    EXPECT_GE(session.timeList().TL_VobuNum, 4);
    session.timeList().TL_StartMark = 1;
    session.timeList().TL_EndMark = session.timeList().TL_VobuNum - 2;
  }
};

// A small sound block of `count` VOBUs in one file, with lines for it.
void SmallTimeList(TimeListBlock& tl, int32_t count) {
  std::memset(&tl, 0, sizeof tl);
  tl.TL_FileNum = 1;
  tl.TL_VobuNum = count;
  // Runs to `count` inclusive, because the slot after the last VOBU is a sentinel that holds the
  // end sector and, as its file number, the file count. A count of 2 gives sectors 0, 10, 20, file
  // numbers 0, 0, 1, an end mark of 1 and a size of 2048 * 10 * 2 = 40960 bytes.
  for (int32_t i = 0; i <= count; ++i) tl.TL_VobuSector[i] = i * 10;
  tl.TL_VobuFileNo[count] = 1;
  tl.TL_EndMark = count - 1;
  tl.TL_FSize[0] = 2048.0 * 10 * count;
  SetFieldText(tl.TL_FName[0], "/video/a.vob");
}

std::string FileImage(const TimeListBlock& tl, std::string_view text, std::string_view magic = kTimeListMagic) {
  return std::string(magic) + Bytes(&tl, sizeof tl) + std::string(text);
}

TEST(TimeListFile, WritesMagicBlockAndLinesAtTheirOffsets) {
  Loaded f;
  TempDir dir{"persist"};
  const std::string path = dir.File("a.tim");
  ASSERT_EQ(WriteTimeListFile(path, f.session.timeList(), f.session.lines), WFR::kOk);

  const std::string bytes = ReadAll(path);
  const TimeListBlock& tl = f.session.timeList();
  std::string text;
  for (const std::string& line : LinesOf(f.session.lines)) text += line + "\n";
  // Sizes and offsets are literals here, so a change in the block's layout fails the test even if
  // writer and reader agree on it. 16 + 1612212 gives 1612228, where the lines begin.
  ASSERT_EQ(bytes.size(), 16u + 1612212u + text.size());
  EXPECT_EQ(bytes.substr(0, 16), "NEMRAWARE0232TIM");
  EXPECT_EQ(bytes.substr(16, sizeof tl), Bytes(&tl, sizeof tl));
  EXPECT_EQ(I32At(bytes, 16 + 5024), 1);              // TL_FileNum
  EXPECT_EQ(I32At(bytes, 16 + 5028), 1);              // TL_StartMark
  EXPECT_EQ(I32At(bytes, 16 + 5036), tl.TL_VobuNum);  // TL_VobuNum
  EXPECT_EQ(bytes.substr(1612228), text);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(static_cast<int32_t>(f.session.lines.Count()), tl.TL_VobuNum);
}

TEST(TimeListFile, SavedAndOpenedInAFreshSessionGivesTheSameBlockLinesAndLabels) {
  Loaded f;
  TempDir dir{"persist"};
  FileDialogHost saver;
  const std::string path = dir.File("dvd43.tim");
  saver.Choose(path);
  ASSERT_EQ(SaveTimeList(f.session, saver), WFR::kOk);
  EXPECT_EQ(FieldText(f.session.project().TimFName), path);
  ASSERT_EQ(saver.messages.size(), 1u);
  EXPECT_EQ(saver.messages[0].text, "タイムリストを保存しました.");
  EXPECT_EQ(saver.messages[0].caption, "情報");
  EXPECT_EQ(saver.messages[0].icon, ui::MsgIcon::Information);

  Session fresh;
  SetWorkspaceDefaults(fresh);
  fresh.contents().DC_TitleNum = 1;  // the DVD Contents and IlvFound are not the time list's
  fresh.project().IlvFound = 1;
  FileDialogHost opener;
  opener.Choose(path);
  ASSERT_EQ(OpenTimeList(fresh, opener), WFR::kOk);
  EXPECT_TRUE(opener.messages.empty());
  EXPECT_EQ(Bytes(&fresh.timeList(), sizeof(TimeListBlock)), Bytes(&f.session.timeList(), sizeof(TimeListBlock)));
  EXPECT_EQ(LinesOf(fresh.lines), LinesOf(f.session.lines));
  // Labels count from 1, so the start mark 1 set by Loaded is shown as 00002.
  EXPECT_EQ(fresh.labels.startMark, "S:00002 ～");
  EXPECT_EQ(fresh.labels.endMark, EndMarkLabel(f.session.timeList().TL_EndMark));
  EXPECT_EQ(fresh.labels.inputSize, f.session.labels.inputSize);
  EXPECT_EQ(FieldText(fresh.project().TimFName), path);
  EXPECT_EQ(fresh.contents().DC_TitleNum, 1);
  EXPECT_EQ(fresh.project().IlvFound, 1);
}

TEST(TimeListFile, DialogsStartInTheProgramFolderThenWhereTheLastTimeListWas) {
  Loaded f;
  TempDir dir{"persist"};
  f.session.programDir = dir.Dir();
  FileDialogHost host;
  host.Choose(dir.File("b.tim"));
  ASSERT_EQ(SaveTimeList(f.session, host), WFR::kOk);
  host.Choose(dir.File("b.tim"));
  ASSERT_EQ(OpenTimeList(f.session, host), WFR::kOk);

  ASSERT_EQ(host.saved.size(), 1u);
  ASSERT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.saved[0].filter, "ﾀｲﾑﾘｽﾄ(*.tim)|*.tim");
  // Nothing is remembered before the first save, so that dialog gets the program folder and a bare
  // pattern as its name. The open after it offers b.tim, the file just saved.
  EXPECT_EQ(host.saved[0].initialDir, dir.Dir());
  EXPECT_EQ(host.saved[0].defaultName, "*.tim");
  EXPECT_EQ(host.saved[0].defaultExt, "tim");
  EXPECT_EQ(host.opened[0].filter, "ﾀｲﾑﾘｽﾄ(*.tim)|*.tim");
  EXPECT_EQ(host.opened[0].initialDir, dir.Dir());
  EXPECT_EQ(host.opened[0].defaultName, "b.tim");
}

TEST(TimeListFile, NothingLoadedSavesAnEmptyListThatOpensEmpty) {
  TempDir dir{"persist"};
  Session empty;
  SetWorkspaceDefaults(empty);
  const std::string path = dir.File("empty.tim");
  ASSERT_EQ(WriteTimeListFile(path, empty.timeList(), empty.lines), WFR::kOk);
  EXPECT_EQ(ReadAll(path).size(), 1612228u);

  Loaded f;
  FileDialogHost host;
  host.Choose(path);
  ASSERT_EQ(OpenTimeList(f.session, host), WFR::kOk);
  EXPECT_EQ(f.session.timeList().TL_VobuNum, 0);
  EXPECT_EQ(f.session.lines.Count(), 0u);
  EXPECT_EQ(f.session.labels.startMark, "S:00001 ～");
  EXPECT_EQ(f.session.labels.inputSize, "ｻｲｽﾞ: 0.000 GB");
}

TEST(TimeListFile, AnotherKindOrVersionIsRefusedWithNothingChanged) {
  struct Case {
    const char* magic;
    WFR result;
    const char* message;
  };
  const char* plain = "タイムリストの形式が異常です.";
  const char* version = "タイムリストの形式が異常です.\n異なるバージョンのタイムリストは使用できません.";
  // The magic is nine letters of name, four digits of version and three letters of kind, compared
  // with case. Only a file whose name and kind both match gets the version message; the others are
  // called abnormal. The last entry has the right version, but its kind is shifted by one byte.
  const Case cases[] = {
      {"NEMRAWARE0232PRJ", WFR::kBadFormat, plain},      {"NEMRAWARE0232HST", WFR::kBadFormat, plain},
      {"NEMRAWARX0232TIM", WFR::kBadFormat, plain},      {"NEMRAWARE0232TIm", WFR::kBadFormat, plain},
      {"NEMRAWARE0231TIM", WFR::kOtherVersion, version}, {"NEMRAWARE1232TIM", WFR::kOtherVersion, version},
      {"NEMRAWARE0232 TI", WFR::kBadFormat, plain},
  };
  Loaded f;
  TempDir dir{"persist"};
  const std::string good = dir.File("good.tim");
  ASSERT_EQ(WriteTimeListFile(good, f.session.timeList(), f.session.lines), WFR::kOk);
  const std::string image = ReadAll(good);
  const std::string before = Bytes(&f.session.timeList(), sizeof(TimeListBlock));
  const auto lines = LinesOf(f.session.lines);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.magic);
    // Everything after the magic is a good file, so only those 16 bytes can cause the refusal. One
    // session serves all the cases, because each refusal must leave it unchanged.
    dir.Write("other.tim", std::string(c.magic) + image.substr(16));
    FileDialogHost host;
    host.Choose(dir.File("other.tim"));
    EXPECT_EQ(OpenTimeList(f.session, host), c.result);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, c.message);
    EXPECT_EQ(host.messages[0].caption, "エラー");
    EXPECT_EQ(host.messages[0].icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(Bytes(&f.session.timeList(), sizeof(TimeListBlock)), before);
    EXPECT_EQ(LinesOf(f.session.lines), lines);
  }
}

TEST(TimeListFile, AFileCutShortLeavesTheBlockZeroedOnceTheBlockWasReached) {
  Loaded f;
  TempDir dir{"persist"};
  const std::string good = dir.File("good.tim");
  ASSERT_EQ(WriteTimeListFile(good, f.session.timeList(), f.session.lines), WFR::kOk);
  const std::string image = ReadAll(good);
  const std::string before = Bytes(&f.session.timeList(), sizeof(TimeListBlock));
  // The cuts fall in the magic, at its end, in the block, at the block's end and in the lines. The
  // last one takes away only the final line feed, and that alone makes the read fail.
  const size_t cuts[] = {0,
                         15,
                         16,
                         16 + 5040,
                         kTimeListLinesOffset - 1,
                         kTimeListLinesOffset,
                         kTimeListLinesOffset + 30,
                         image.size() - 5,
                         image.size() - 1};
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    // A fresh session for each cut, since a failed read may zero the block. It loads the same
    // title set as f, so `before` is also what its block holds at the start.
    Loaded g;
    dir.Write("cut.tim", image.substr(0, cut));
    EXPECT_EQ(ReadTimeListFile(dir.File("cut.tim"), g.session.timeList(), g.session.lines), WFR::kReadError);
    // With less than the whole magic, nothing has been written to the session. From 16 bytes on
    // the reader is at the block, and a failure there or later must give an empty list, not half
    // of one.
    if (cut < kTimeListBlockOffset) {
      EXPECT_EQ(Bytes(&g.session.timeList(), sizeof(TimeListBlock)), before);
      EXPECT_EQ(LinesOf(g.session.lines), LinesOf(f.session.lines));
    } else {
      EXPECT_TRUE(IsZero(g.session.timeList()));
      EXPECT_EQ(g.session.lines.Count(), 0u);
    }
  }

  // Through the command: the message, and labels that follow the emptied block.
  dir.Write("cut.tim", image.substr(0, 100000));
  FileDialogHost host;
  host.Choose(dir.File("cut.tim"));
  EXPECT_EQ(OpenTimeList(f.session, host), WFR::kReadError);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "タイムリストの読み込みでエラーが発生しました.");
  EXPECT_TRUE(IsZero(f.session.timeList()));
  EXPECT_EQ(f.session.labels.startMark, "S:00001 ～");
  EXPECT_EQ(f.session.labels.inputSize, "ｻｲｽﾞ: 0.000 GB");
}

TEST(TimeListFile, AFileClaimingMoreLinesThanItHoldsIsAReadError) {
  Loaded f;
  TempDir dir{"persist"};
  const std::string text = StoredLinesText(f.session.lines);
  for (int32_t claimed : {f.session.timeList().TL_VobuNum + 1, kVobuSlots - 1}) {
    SCOPED_TRACE(claimed);
    auto tl = std::make_unique<TimeListBlock>(f.session.timeList());
    // The claim must pass the block check, or the result would be kBadFormat instead of the read
    // error wanted here. The old sentinel slot holds file number 1, the file count, which a real
    // VOBU may not have. So that slot and those after it become file 0, and the sentinel moves to
    // `claimed`.
    for (int32_t i = tl->TL_VobuNum; i < claimed; ++i) tl->TL_VobuFileNo[i] = 0;  // a sound block
    tl->TL_VobuFileNo[claimed] = 1;
    tl->TL_VobuNum = claimed;
    ASSERT_TRUE(IsSoundTimeListBlock(*tl));
    dir.Write("more.tim", FileImage(*tl, text));
    Loaded g;
    EXPECT_EQ(ReadTimeListFile(dir.File("more.tim"), g.session.timeList(), g.session.lines), WFR::kReadError);
    EXPECT_TRUE(IsZero(g.session.timeList()));
    EXPECT_EQ(g.session.lines.Count(), 0u);
  }
}

TEST(TimeListFile, BlockValuesOutsideTheTablesAreRefusedAsAbnormal) {
  struct Case {
    const char* name;
    std::function<void(TimeListBlock&)> change;
    WFR result;
  };
  // Limits are tried on both sides: 128 files pass and 129 do not, 999 chapter sectors pass and
  // 1000 do not, and the end mark may be TL_VobuNum - 1 but not TL_VobuNum. A full 262144 VOBUs
  // fails because the sentinel needs a slot too. NaN has its own row, as it does not compare below
  // zero and would slip through a plain test for a negative size.
  const Case cases[] = {
      {"129 files", [](TimeListBlock& tl) { tl.TL_FileNum = 129; }, WFR::kBadFormat},
      {"-1 files", [](TimeListBlock& tl) { tl.TL_FileNum = -1; }, WFR::kBadFormat},
      {"128 files",
       [](TimeListBlock& tl) {
         // The sentinel has to carry the file count, so raising one means raising the other. The
         // VOBUs themselves stay in file 0.
         tl.TL_FileNum = 128;
         tl.TL_VobuFileNo[tl.TL_VobuNum] = 128;
       },
       WFR::kOk},
      {"262144 VOBUs", [](TimeListBlock& tl) { tl.TL_VobuNum = kVobuSlots; }, WFR::kBadFormat},
      {"-1 VOBUs", [](TimeListBlock& tl) { tl.TL_VobuNum = -1; }, WFR::kBadFormat},
      {"1000 chapter sectors", [](TimeListBlock& tl) { tl.TL_ChapterSectorNum = 1000; }, WFR::kBadFormat},
      {"999 chapter sectors", [](TimeListBlock& tl) { tl.TL_ChapterSectorNum = 999; }, WFR::kOk},
      {"VOBU in file 1 of 1", [](TimeListBlock& tl) { tl.TL_VobuFileNo[2] = 1; }, WFR::kBadFormat},
      {"sentinel file", [](TimeListBlock& tl) { tl.TL_VobuFileNo[tl.TL_VobuNum] = 0; }, WFR::kBadFormat},
      {"negative sector", [](TimeListBlock& tl) { tl.TL_VobuSector[1] = -1; }, WFR::kBadFormat},
      {"S after E", [](TimeListBlock& tl) { tl.TL_StartMark = tl.TL_EndMark + 1; }, WFR::kBadFormat},
      {"E past the list", [](TimeListBlock& tl) { tl.TL_EndMark = tl.TL_VobuNum; }, WFR::kBadFormat},
      {"S before the list", [](TimeListBlock& tl) { tl.TL_StartMark = -1; }, WFR::kBadFormat},
      {"E on the last VOBU", [](TimeListBlock& tl) { tl.TL_EndMark = tl.TL_VobuNum - 1; }, WFR::kOk},
      {"size NaN", [](TimeListBlock& tl) { tl.TL_FSize[0] = std::nan(""); }, WFR::kBadFormat},
      {"size negative", [](TimeListBlock& tl) { tl.TL_FSize[0] = -2048; }, WFR::kBadFormat},
  };
  Loaded f;
  TempDir dir{"persist"};
  const std::string text = StoredLinesText(f.session.lines);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto tl = std::make_unique<TimeListBlock>(f.session.timeList());
    c.change(*tl);
    dir.Write("changed.tim", FileImage(*tl, text));
    Loaded g;
    FileDialogHost host;
    host.Choose(dir.File("changed.tim"));
    EXPECT_EQ(OpenTimeList(g.session, host), c.result);
    if (c.result == WFR::kOk) {
      EXPECT_EQ(Bytes(&g.session.timeList(), sizeof(TimeListBlock)), Bytes(tl.get(), sizeof(TimeListBlock)));
      EXPECT_TRUE(host.messages.empty());
    } else {
      EXPECT_TRUE(IsZero(g.session.timeList()));
      EXPECT_EQ(g.session.lines.Count(), 0u);
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, "タイムリストの形式が異常です.");
    }
  }
}

TEST(TimeListFile, StoredLinesMustEndInALineFeedAndFitTheListsLineForm) {
  // With five digits a line has 23 characters, so numbers from 100000 on widen it to 24 and then
  // 25. The reader must therefore split at line feeds and not at a fixed width.
  const std::string six = FormatTimeListLine('>', '*', 100000, 1, 2, 3, 456);
  const std::string seven = FormatTimeListLine(' ', ' ', 1000000, 1, 2, 3, 457);
  ASSERT_EQ(six.size(), 24u);
  ASSERT_EQ(seven.size(), 25u);
  const std::string longest(TimeListLines::kMaxLineLength, 'x');
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string text;
    WFR result;
    Lines lines;  // what the view shows after a good read
  };
  // The block claims two lines, so the reader takes two and ignores what follows. A missing line
  // feed has two outcomes: 300 characters without one are already longer than a line may be and
  // count as bad format, while a short last line without one is a read error. The NUL row builds
  // its string with an explicit length, since a plain literal would end at the NUL.
  const Case cases[] = {
      {"six-digit numbers", six + "\n" + seven + "\n", WFR::kOk, {six, seven}},
      {"the longest line", longest + "\n" + six + "\n", WFR::kOk, {longest, six}},
      {"text after the last line", six + "\n" + seven + "\nrest", WFR::kOk, {six, seven}},
      {"an empty line", "\n" + six + "\n", WFR::kOk, {"", six}},
      {"a line too long", longest + "x\n" + six + "\n", WFR::kBadFormat, {}},
      {"a line too long, no line feed", six + "\n" + std::string(300, 'x'), WFR::kBadFormat, {}},
      {"a carriage return", six + "\r\n" + six + "\n", WFR::kBadFormat, {}},
      {"a NUL", six + "\n" + std::string("a\0b", 3) + "\n", WFR::kBadFormat, {}},
      {"no line feed at the end", six + "\n" + six, WFR::kReadError, {}},
      {"one line of two", six + "\n", WFR::kReadError, {}},
  };
  TempDir dir{"persist"};
  auto tl = std::make_unique<TimeListBlock>();
  SmallTimeList(*tl, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("lines.tim", FileImage(*tl, c.text));
    Session s;
    // A line already in the list, so the checks below show that a good read replaces it and a
    // failed one removes it.
    s.lines.Append("stale");
    EXPECT_EQ(ReadTimeListFile(dir.File("lines.tim"), s.timeList(), s.lines), c.result);
    EXPECT_EQ(LinesOf(s.lines), c.lines);
    // The block is sound in each row, yet it is zeroed too when the lines fail: block and lines
    // are either both valid or both empty.
    EXPECT_EQ(s.timeList().TL_VobuNum, c.result == WFR::kOk ? 2 : 0);
  }

  // Six-digit lines written by the program come back unchanged.
  Session s;
  SmallTimeList(s.timeList(), 2);
  ASSERT_TRUE(s.lines.Append(six));
  ASSERT_TRUE(s.lines.Append(seven));
  ASSERT_EQ(WriteTimeListFile(dir.File("six.tim"), s.timeList(), s.lines), WFR::kOk);
  Session back;
  ASSERT_EQ(ReadTimeListFile(dir.File("six.tim"), back.timeList(), back.lines), WFR::kOk);
  EXPECT_EQ(LinesOf(back.lines), (std::vector<std::string>{six, seven}));
}

TEST(TimeListFile, CommandsStopWhenBusyCancelledOrThePathCannotBeUsed) {
  Loaded f;
  TempDir dir{"persist"};
  const std::string before = Bytes(&f.session.timeList(), sizeof(TimeListBlock));

  f.session.Busy = 1;
  FileDialogHost busy;
  // A file is scripted although no dialog should open, so an unexpected one would get an answer
  // and leave traces in the host's lists and the folder.
  busy.Choose(dir.File("x.tim"));
  EXPECT_EQ(SaveTimeList(f.session, busy), WFR::kBusy);
  EXPECT_EQ(OpenTimeList(f.session, busy), WFR::kBusy);
  EXPECT_TRUE(busy.saved.empty() && busy.opened.empty() && busy.messages.empty());
  EXPECT_FALSE(dir.Exists("x.tim"));
  f.session.Busy = 0;

  FileDialogHost cancel;  // no answer scripted: the dialog is cancelled
  EXPECT_EQ(SaveTimeList(f.session, cancel), WFR::kCancelled);
  EXPECT_EQ(OpenTimeList(f.session, cancel), WFR::kCancelled);
  EXPECT_TRUE(cancel.messages.empty());
  EXPECT_EQ(FieldText(f.session.project().TimFName), "");

  struct Case {
    const char* name;
    std::string path;
    bool save;
    WFR result;
    std::string message;
    bool storesPath;
  };
  const std::string tooLong = dir.Dir() + std::string(300, 'n') + ".tim";
  // A path that fits is remembered even when its file then cannot be opened or created. One that
  // is too long is refused without being stored, and the earlier path stays.
  const Case cases[] = {
      {"open a missing file", dir.File("missing.tim"), false, WFR::kCannotOpen, "タイムリストファイルが開けません.",
       true},
      {"save into a missing folder", dir.File("no/such.tim"), true, WFR::kCannotCreate,
       "タイムリストファイルが作成できません.", true},
      {"open a path too long", tooLong, false, WFR::kPathTooLong, PathTooLongMessage(tooLong), false},
      {"save a path too long", tooLong, true, WFR::kPathTooLong, PathTooLongMessage(tooLong), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetFieldText(f.session.project().TimFName, "/earlier/list.tim");
    FileDialogHost host;
    host.Choose(c.path);
    EXPECT_EQ(c.save ? SaveTimeList(f.session, host) : OpenTimeList(f.session, host), c.result);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, c.message);
    EXPECT_EQ(host.messages[0].caption, "エラー");
    EXPECT_EQ(FieldText(f.session.project().TimFName), c.storesPath ? c.path : "/earlier/list.tim");
    EXPECT_EQ(Bytes(&f.session.timeList(), sizeof(TimeListBlock)), before);
  }
}

// A save never puts a plain file in place of a device; the full-disk cases are in
// full_disk_save_test.cpp.
TEST(TimeListFile, ASaveOntoADeviceIsRefused) {
  if (!Stat("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Loaded f;
  FileDialogHost host;
  host.Choose("/dev/full");
  EXPECT_EQ(SaveTimeList(f.session, host), WFR::kCannotCreate);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "タイムリストファイルが作成できません.");
  // The node must still be a character device afterwards; a temporary renamed over it would have
  // left a regular file.
  struct stat st {};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

}  // namespace
}  // namespace nemra
