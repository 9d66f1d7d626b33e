// Range playback from the time list: which VOBUs each command copies, the byte-exact copy
// across files, the size limit, the work-file fallback, the progress window and the messages.
#include "input/range_playback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/fs.h"
#include "platform/process.h"
#include "playback_support.h"
#include "support/stub_player.h"

namespace nemra::test {
namespace {

class RangePlaybackTest : public ::testing::Test, public PlaybackFixture {
 protected:
  std::string Tmp1() const { return InProgramDir("TMP1.VOB"); }
  std::string Tmp2() const { return InProgramDir("TMP2.VOB"); }
  std::vector<std::string> LastStarted() const {
    return host.startedProcesses.empty() ? std::vector<std::string>{} : host.startedProcesses.back();
  }
  void ExpectOnlyMessage(const std::string& text) {
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, text);
    EXPECT_EQ(host.messages[0].caption, "エラー");
    EXPECT_EQ(host.messages[0].icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(session.Busy, 0);
    EXPECT_EQ(host.progressOpened, host.progressClosed);
    EXPECT_FALSE(host.waitCursor);
  }
};

TEST_F(RangePlaybackTest, CaretPlayThenPlayOnCopyConsecutiveRangesAndSelectTheSecond) {
  Load({200});
  ASSERT_TRUE(WriteWholeFile(Tmp2(), "old"));  // every playback starts by deleting both
  input.selection = 100;
  const PlaybackOutcome first = PlayFromCaret(session, host, input);
  ASSERT_EQ(first.result, PlaybackResult::kPlayed);
  EXPECT_TRUE(first.playerStarted);
  EXPECT_EQ(first.workFile, Tmp1());
  EXPECT_EQ(Read(Tmp1()), Slice(0, 100, 120));
  EXPECT_FALSE(Stat(Tmp2()));
  EXPECT_EQ(session.playResume, 120);
  EXPECT_EQ(LastStarted(), (std::vector<std::string>{kStubPlayer, Tmp1()}));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.progressOpened, 0);  // 40 sectors

  const PlaybackOutcome next = PlayOn(session, host, input);
  ASSERT_EQ(next.result, PlaybackResult::kPlayed);
  EXPECT_EQ(Read(Tmp1()), Slice(0, 120, 140));
  EXPECT_EQ(session.playResume, 140);
  std::vector<int> lines;
  for (int i = 120; i < 140; ++i) lines.push_back(i);
  EXPECT_EQ(input.selected, lines);
  EXPECT_EQ(input.selection, 120);
  EXPECT_EQ(input.topIndex, 120);
  EXPECT_EQ(host.startedProcesses.size(), 2u);
}

TEST_F(RangePlaybackTest, PlayOnStartsAtTheFirstLineAfterALoadAndStopsAtTheEnd) {
  session.playResume = 77;
  Load({30});
  EXPECT_EQ(session.playResume, 0);
  ASSERT_EQ(PlayOn(session, host, input).result, PlaybackResult::kPlayed);
  EXPECT_EQ(Read(Tmp1()), Slice(0, 0, 20));
  EXPECT_EQ(input.selected.front(), 0);
  // The second range runs past the last VOBU: it ends with the file, and only the lines that
  // exist are selected.
  ASSERT_EQ(PlayOn(session, host, input).result, PlaybackResult::kPlayed);
  EXPECT_EQ(Read(Tmp1()), Slice(0, 20, 30));
  EXPECT_EQ(input.selected.size(), 10u);
  EXPECT_EQ(session.playResume, 30);

  host.startedProcesses.clear();
  EXPECT_EQ(PlayOn(session, host, input).result, PlaybackResult::kEndOfInput);
  ExpectOnlyMessage("ファイルの終端です.");
  EXPECT_TRUE(host.startedProcesses.empty());
  EXPECT_FALSE(Stat(Tmp1()));  // deleted before the range was known
}

TEST_F(RangePlaybackTest, RangesAcrossFilesAreCopiedWhole) {
  Load({10, 6, 8});
  // A-B from file 1's VOBU 3 to file 3's VOBU 4: the rest of file 1, all of file 2, the start
  // of file 3 up to its VOBU 5.
  Select(3, 10 + 6 + 4);
  ASSERT_EQ(PlaySelection(session, host, input).result, PlaybackResult::kPlayed);
  EXPECT_EQ(Read(Tmp1()), Slice(0, 3, 10) + Slice(1, 0, 6) + Slice(2, 0, 5));
  EXPECT_EQ(session.playResume, 21);

  // From the caret in file 2, 20 VOBUs run past the last one: cut at the end of file 3.
  input.selection = 12;
  ASSERT_EQ(PlayFromCaret(session, host, input).result, PlaybackResult::kPlayed);
  EXPECT_EQ(Read(Tmp1()), Slice(1, 2, 6) + Slice(2, 0, 8));
  EXPECT_EQ(session.playResume, 24);

  // A selection that ends on a file's last VOBU stops at that file's end.
  Select(12, 15);
  ASSERT_EQ(PlaySelection(session, host, input).result, PlaybackResult::kPlayed);
  EXPECT_EQ(Read(Tmp1()), Slice(1, 2, 6));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(RangePlaybackTest, DoubleClickPlaysOneVobuWithoutBusyOrProgress) {
  Load({12});
  input.selection = 4;
  bool busySeen = false;
  host.onPump = [&] { busySeen = busySeen || session.Busy == 1; };
  ASSERT_EQ(PlayLine(session, host, input).result, PlaybackResult::kPlayed);
  EXPECT_EQ(Read(Tmp1()), Slice(0, 4, 5));
  EXPECT_EQ(session.playResume, 5);
  EXPECT_FALSE(busySeen);
  EXPECT_EQ(host.progressOpened, 0);
  EXPECT_EQ(input.selected, std::vector<int>{});  // the selection is the user's
  // "≫" goes on after it.
  ASSERT_EQ(PlayOn(session, host, input).result, PlaybackResult::kPlayed);
  EXPECT_EQ(Read(Tmp1()), Slice(0, 5, 12));
}

TEST_F(RangePlaybackTest, TheSecondWorkFileTakesOverWhenTheFirstCannotBeCreated) {
  Load({30});
  // A folder in the way: it survives the delete at the start and cannot be opened as a file.
  ASSERT_TRUE(MakeAllDirectories(Tmp1() + "/"));
  input.selection = 2;
  const PlaybackOutcome played = PlayFromCaret(session, host, input);
  ASSERT_EQ(played.result, PlaybackResult::kPlayed);
  EXPECT_EQ(played.workFile, Tmp2());
  EXPECT_EQ(Read(Tmp2()), Slice(0, 2, 22));
  EXPECT_EQ(LastStarted(), (std::vector<std::string>{kStubPlayer, Tmp2()}));

  // With both names blocked nothing can be written.
  ASSERT_TRUE(RemoveFile(Tmp2()));
  ASSERT_TRUE(MakeAllDirectories(Tmp2() + "/"));
  host.startedProcesses.clear();
  EXPECT_EQ(PlayFromCaret(session, host, input).result, PlaybackResult::kCannotCreate);
  ExpectOnlyMessage("作業用ファイルが作成できません(" + Tmp2() + ").");
  EXPECT_TRUE(host.startedProcesses.empty());
}

TEST_F(RangePlaybackTest, TheMpgOptionNamesTheWorkFilesMpg) {
  Load({5});
  session.settings().ST_MpgWork = 1;
  const PlaybackOutcome played = PlayLine(session, host, input);
  ASSERT_EQ(played.result, PlaybackResult::kPlayed);
  EXPECT_EQ(played.workFile, InProgramDir("TMP1.MPG"));
  EXPECT_EQ(Read(played.workFile), Slice(0, 0, 1));
}

TEST_F(RangePlaybackTest, PlayLengthFollowsThePlayTimeList) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 1},    {1, 2},    {2, 4},    {10, 20}, {15, 30}, {16, 60},
      {17, 120}, {20, 480}, {21, 600}, {22, 20}, {-1, 20}};  // outside: the default 10 s
  for (const auto& [index, vobus] : cases) EXPECT_EQ(PlayLengthVobus(index), vobus) << index;

  Load({700});
  session.settings().ST_PlayTime = 21;  // 300 s
  input.selection = 50;
  ASSERT_EQ(PlayFromCaret(session, host, input).result, PlaybackResult::kPlayed);
  EXPECT_EQ(Read(Tmp1()), Slice(0, 50, 650));
}

// A time list whose files need not exist: the size is decided before anything is opened.
class RangeSizeTest : public RangePlaybackTest {
 protected:
  // Files of the given byte sizes, one VOBU at each file's start and one more at `inner`
  // bytes into each file.
  void FakeTimeList(const std::vector<double>& fileBytes, int32_t innerSector) {
    TimeListBlock& tl = session.timeList();
    tl.TL_FileNum = static_cast<int32_t>(fileBytes.size());
    int32_t n = 0;
    for (size_t f = 0; f < fileBytes.size(); ++f) {
      SetFieldText(tl.TL_FName[f], dir.File("missing" + std::to_string(f) + ".vob"));
      tl.TL_FSize[f] = fileBytes[f];
      for (int32_t sector : {0, innerSector}) {
        tl.TL_VobuSector[n] = sector;
        tl.TL_VobuFileNo[n] = static_cast<uint8_t>(f);
        session.lines.Append("line");
        ++n;
      }
    }
    tl.TL_VobuNum = n;
    tl.TL_VobuFileNo[n] = static_cast<uint8_t>(fileBytes.size());
    tl.TL_VobuSector[n] = static_cast<int32_t>(fileBytes.back() / 2048);
  }
};

TEST_F(RangeSizeTest, SpansAddTheFilesBetween) {
  const double gib = 1073741824.0;
  FakeTimeList({gib, 0.5 * gib, 0.25 * gib}, 1000);
  const TimeListBlock& tl = session.timeList();
  const int64_t inner = 1000 * 2048;
  struct Case {
    int32_t first, end;
    int64_t size;
  } cases[] = {
      {0, 1, inner},                                      // within one file
      {1, 2, static_cast<int64_t>(gib) - inner},          // to the next file's start
      {1, 3, static_cast<int64_t>(gib) - inner + inner},  // into the next file
      {1, 5, static_cast<int64_t>(gib) - inner + static_cast<int64_t>(0.5 * gib) + inner},
      {4, 99, static_cast<int64_t>(0.25 * gib)},  // past the end: to the last file's end
  };
  for (const Case& c : cases) {
    const TimeListSpan span = MeasureTimeListRange(tl, c.first, c.end);
    EXPECT_EQ(span.size, c.size) << c.first << "-" << c.end;
    EXPECT_EQ(span.end, std::min(c.end, 6));
  }
}

TEST_F(RangeSizeTest, ASelectionAbove1GiBIsRefusedBeforeAnythingIsWritten) {
  const double gib = 1073741824.0;
  FakeTimeList({gib, gib}, 1);
  // VOBUs 1 ... 2 reach one sector into file 2: exactly 1 GiB, which is allowed (the missing
  // file is what stops it); one sector more is not.
  Select(1, 2);
  session.timeList().TL_VobuSector[3] = 1;
  EXPECT_EQ(MeasureTimeListRange(session.timeList(), 1, 3).size, int64_t{1} << 30);
  EXPECT_EQ(PlaySelection(session, host, input).result, PlaybackResult::kCannotOpen);
  ExpectOnlyMessage("ファイルが開けません.");

  host.messages.clear();
  host.progressOpened = host.progressClosed = 0;
  session.timeList().TL_VobuSector[3] = 2;
  int pumped = 0;
  host.onPump = [&] { ++pumped; };
  EXPECT_EQ(PlaySelection(session, host, input).result, PlaybackResult::kBadSize);
  ExpectOnlyMessage("選択範囲が大き過ぎます（>1GB）.");
  EXPECT_EQ(host.progressOpened, 0);
  EXPECT_EQ(pumped, 0);
  EXPECT_TRUE(ListDirectory(dir.path(), "TMP*").empty());

  // The other commands say their own text for the same size.
  host.messages.clear();
  input.selection = 1;
  session.settings().ST_PlayTime = 1;  // 2 VOBUs
  EXPECT_EQ(PlayFromCaret(session, host, input).result, PlaybackResult::kBadSize);
  ExpectOnlyMessage("作業用ファイルサイズの計算でエラーが発生しました.");
}

TEST_F(RangeSizeTest, ATimeListThatGivesNoSizeIsRefused) {
  const double gib = 1073741824.0;
  struct Case {
    const char* what;
    std::function<void(TimeListBlock&)> spoil;
  } cases[] = {
      {"files out of order",
       [](TimeListBlock& tl) {
         tl.TL_VobuFileNo[2] = 0;
         tl.TL_VobuFileNo[1] = 1;
       }},
      {"file number past the list", [](TimeListBlock& tl) { tl.TL_VobuFileNo[2] = 9; }},
      {"size not a number", [](TimeListBlock& tl) { tl.TL_FSize[0] = std::nan(""); }},
      {"negative size", [](TimeListBlock& tl) { tl.TL_FSize[0] = -4096; }},
      {"end before start",
       [](TimeListBlock& tl) {
         tl.TL_VobuSector[2] = 0;
         tl.TL_VobuFileNo[2] = 0;
         tl.TL_VobuSector[1] = 5;
       }},
  };
  for (const Case& c : cases) {
    FakeTimeList({0.5 * gib, 0.5 * gib}, 1);
    c.spoil(session.timeList());
    host.messages.clear();
    input.selection = 1;
    EXPECT_EQ(PlayLine(session, host, input).result, PlaybackResult::kBadSize) << c.what;
    ExpectOnlyMessage("作業用ファイルサイズの計算でエラーが発生しました.");
    session.lines.Clear();
  }
}

TEST_F(RangePlaybackTest, ALongRangeShowsItsProgressAndCopiesInSeveralPasses) {
  // One VOBU of 8192 sectors, one of 8193, a short one: the second alone is one sector over
  // the I/O buffer.
  StreamBuilder b;
  std::vector<size_t> nav;
  for (uint32_t packs : {8191u, 8192u, 1u}) {
    VobuPlan plan;
    plan.packsPerVobu = packs;
    plan.firstScr = static_cast<uint32_t>(nav.size()) * 900000u;
    nav.push_back(b.AppendVobus(1, plan).front());
  }
  navs.push_back(nav);
  paths.push_back(dir.File("long.vob"));
  ASSERT_TRUE(b.WriteTo(paths.back()));
  streams.push_back(std::move(b));
  session.timeList().TL_FileNum = 1;
  SetFieldText(session.timeList().TL_FName[0], paths[0]);
  ASSERT_EQ(LoadInput(session, host), LoadResult::kLoaded);
  ASSERT_EQ(session.timeList().TL_VobuNum, 3);
  host.progressOpened = host.progressClosed = 0;

  Select(0, 0);
  ASSERT_EQ(PlaySelection(session, host, input).result, PlaybackResult::kPlayed);
  EXPECT_EQ(host.progressOpened, 0);  // 8192 sectors

  Select(1, 1);
  bool busyWhilePumping = true;
  int pumps = 0;
  host.onPump = [&] {
    ++pumps;
    busyWhilePumping = busyWhilePumping && session.Busy == 1 && host.waitCursor;
  };
  ASSERT_EQ(PlaySelection(session, host, input).result, PlaybackResult::kPlayed);
  EXPECT_EQ(Read(Tmp1()), Slice(0, 1, 2));
  EXPECT_EQ(host.progressOpened, 1);
  EXPECT_EQ(host.progressClosed, 1);
  EXPECT_EQ(host.progressCaption, "表示データ準備中");
  EXPECT_EQ(host.lastDone, host.lastTotal);
  EXPECT_EQ(pumps, 2);
  EXPECT_TRUE(busyWhilePumping);
  EXPECT_EQ(session.Busy, 0);
  EXPECT_FALSE(host.waitCursor);

  // The double click never shows it, whatever the size.
  input.selection = 1;
  host.progressOpened = 0;
  host.onPump = nullptr;
  ASSERT_EQ(PlayLine(session, host, input).result, PlaybackResult::kPlayed);
  EXPECT_EQ(host.progressOpened, 0);
  EXPECT_EQ(Read(Tmp1()), Slice(0, 1, 2));
}

TEST_F(RangePlaybackTest, CommandsRefuseWithTheirMessages) {
  // No input: every time-list command says so, and nothing is deleted.
  ASSERT_TRUE(WriteWholeFile(Tmp1(), "x"));
  for (auto play : {PlayFromCaret, PlaySelection, PlayLine}) {
    host.messages.clear();
    EXPECT_EQ(play(session, host, input).result, PlaybackResult::kNoInput);
    ExpectOnlyMessage("入力データがありません.");
  }
  host.messages.clear();
  EXPECT_EQ(PlayOn(session, host, input).result, PlaybackResult::kNoInput);
  EXPECT_TRUE(FileExists(Tmp1()));

  Load({10, 10});
  // Busy: nothing at all.
  session.Busy = 1;
  EXPECT_EQ(PlayFromCaret(session, host, input).result, PlaybackResult::kIgnored);
  EXPECT_EQ(PlayLine(session, host, input).result, PlaybackResult::kIgnored);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(FileExists(Tmp1()));
  session.Busy = 0;

  input.selected.clear();
  EXPECT_EQ(PlaySelection(session, host, input).result, PlaybackResult::kNoSelection);
  ExpectOnlyMessage("範囲が選択されていません.");

  // The first file is gone since the load.
  host.messages.clear();
  ASSERT_TRUE(RemoveFile(paths[0]));
  input.selection = 3;
  EXPECT_EQ(PlayFromCaret(session, host, input).result, PlaybackResult::kCannotOpen);
  ExpectOnlyMessage("ファイルが開けません.");

  // A range that starts in file 1 and needs file 2, which is gone: the copy so far stays.
  ASSERT_TRUE(streams[0].WriteTo(paths[0]));
  ASSERT_TRUE(RemoveFile(paths[1]));
  host.messages.clear();
  const PlaybackOutcome broken = PlayFromCaret(session, host, input);
  EXPECT_EQ(broken.result, PlaybackResult::kCannotOpen);
  ExpectOnlyMessage("ファイルが開けません.");
  EXPECT_EQ(Read(broken.workFile), Slice(0, 3, 10));
  EXPECT_EQ(session.playResume, 0);  // only a copy that went through moves it
  EXPECT_TRUE(host.startedProcesses.empty());

  // A start sector that cannot be sought to.
  host.messages.clear();
  session.timeList().TL_VobuSector[3] = -5;
  EXPECT_EQ(PlayFromCaret(session, host, input).result, PlaybackResult::kSeekError);
  ExpectOnlyMessage("表示位置指定が正しくありません（シークエラー）.");
}

TEST_F(RangePlaybackTest, APlayerThatCannotStartIsNotReported) {
  Load({4});
  host.startProcessResult = false;
  const PlaybackOutcome played = PlayLine(session, host, input);
  EXPECT_EQ(played.result, PlaybackResult::kPlayed);
  EXPECT_FALSE(played.playerStarted);
  EXPECT_TRUE(host.messages.empty());
  // Without a player configured nothing is started.
  host.startedProcesses.clear();
  SetFieldText(session.settings().ST_Player, "");
  EXPECT_FALSE(PlayLine(session, host, input).playerStarted);
  EXPECT_TRUE(host.startedProcesses.empty());
}

// Starts processes for real, as the program's hosts do.
class SpawningHost : public ui::HeadlessHost {
 public:
  bool StartProcess(const std::vector<std::string>& argv) override {
    HeadlessHost::StartProcess(argv);
    return nemra::StartProcess(argv);
  }
};

TEST_F(RangePlaybackTest, ThePlayerGetsTheWorkFileAsItsOnlyArgumentWhateverItsName) {
  Load({6});
  const std::string player = dir.File("player.sh");
  ASSERT_TRUE(WriteStubPlayer(player));
  ASSERT_TRUE(SetFieldText(session.settings().ST_Player, player));
  session.programDir = dir.File("it's a \"play\" $HOME; dir") + "/";
  ASSERT_TRUE(MakeAllDirectories(session.programDir));
  SpawningHost spawning;
  input.selection = 2;
  const PlaybackOutcome played = PlayLine(session, spawning, input);
  ASSERT_EQ(played.result, PlaybackResult::kPlayed);
  EXPECT_TRUE(played.playerStarted);
  EXPECT_EQ(StubPlayerArgs(player), "1\n" + session.programDir + "TMP1.VOB\n");
  EXPECT_EQ(Read(session.programDir + "TMP1.VOB"), Slice(0, 2, 3));
}

TEST(PlaybackWorkFiles, AllFourAreDeletedAndNothingElse) {
  TempDir dir("workfiles");
  const std::string programDir = dir.path() + "/";
  for (const char* name : {"TMP1.VOB", "TMP2.VOB", "TMP1.MPG", "TMP2.MPG", "TMP3.VOB", "tmp1.vob"})
    ASSERT_TRUE(WriteWholeFile(programDir + name, "x"));
  DeletePlaybackWorkFiles(programDir);
  std::vector<std::string> left;
  for (const DirEntry& e : ListDirectory(dir.path())) left.push_back(e.name);
  EXPECT_EQ(left, (std::vector<std::string>{"TMP3.VOB", "tmp1.vob"}));
}

}  // namespace
}  // namespace nemra::test
