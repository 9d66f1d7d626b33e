// Range playback from the DVD Contents: the selected group is copied by whole VOBUs across its
// files, up to the play length or 600 VOBUs, and a buffer without a NAV pack ends the copy.
#include "input/entry_playback.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "contents/title_building.h"
#include "platform/fs.h"
#include "playback_support.h"

namespace nemra::test {
namespace {

class EntryPlaybackTest : public ::testing::Test, public PlaybackFixture {
 protected:
  std::string Tmp1() const { return InProgramDir("TMP1.VOB"); }
  void Append(int a, int b) {
    ASSERT_EQ(AppendRange(session, host, contents, a, b), EditResult::kDone);
    host.messages.clear();
  }
  void ExpectOnlyMessage(const std::string& text) {
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, text);
    EXPECT_EQ(host.messages[0].caption, "エラー");
    EXPECT_EQ(session.Busy, 0);
    EXPECT_EQ(host.progressOpened, host.progressClosed);
    EXPECT_FALSE(host.waitCursor);
  }
};

TEST_F(EntryPlaybackTest, MaxPlaysTheFirst600VobusOfALongGroupAndPlayItsPlayLength) {
  Load({1000});
  Append(0, 999);
  contents.selection = 0;
  session.playResume = 7;
  const PlaybackOutcome max = PlayContentsEntry(session, host, contents, true);
  ASSERT_EQ(max.result, PlaybackResult::kPlayed);
  EXPECT_TRUE(max.playerStarted);
  EXPECT_EQ(Read(Tmp1()), Slice(0, 0, 600));
  EXPECT_EQ(host.startedProcesses.back(), (std::vector<std::string>{kStubPlayer, Tmp1()}));
  EXPECT_EQ(host.progressOpened, 1);
  EXPECT_EQ(host.progressCaption, "表示データ準備中");
  EXPECT_EQ(host.lastDone, 600);
  EXPECT_EQ(host.lastTotal, 600);
  EXPECT_EQ(session.playResume, 7);  // the time list's resume position is not touched
  EXPECT_EQ(session.Busy, 0);

  host.progressOpened = 0;
  ASSERT_EQ(PlayContentsEntry(session, host, contents, false).result, PlaybackResult::kPlayed);
  EXPECT_EQ(Read(Tmp1()), Slice(0, 0, 20));
  EXPECT_EQ(host.progressOpened, 0);  // 20 VOBUs
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(EntryPlaybackTest, AGroupOfSeveralFilesIsCopiedAcrossThem) {
  Load({10, 10, 10});
  Append(2, 3);    // a group in file 1 only
  Append(5, 24);   // file 1 from VOBU 5, all of file 2, file 3 up to VOBU 4
  Append(27, 29);  // the last three VOBUs: the data ends with VOBUs still to play
  ASSERT_EQ(session.contents().DC_ListNum[0], 5);
  struct Case {
    int caret;
    int32_t playTime;
    bool max;
    std::string expected;
  } cases[] = {
      {0, 10, true, Slice(0, 2, 4)},
      {1, 10, true, Slice(0, 5, 10) + Slice(1, 0, 10) + Slice(2, 0, 5)},   // caret on the first entry
      {3, 10, true, Slice(0, 5, 10) + Slice(1, 0, 10) + Slice(2, 0, 5)},   // on the last: the same group
      {2, 10, false, Slice(0, 5, 10) + Slice(1, 0, 10) + Slice(2, 0, 5)},  // 20 VOBUs, all of it
      {2, 5, false, Slice(0, 5, 10) + Slice(1, 0, 5)},                     // 10 VOBUs
      {2, 2, false, Slice(0, 5, 9)},                                       // 4 VOBUs
      {4, 10, true, Slice(2, 7, 10)},
  };
  for (const Case& c : cases) {
    contents.selection = c.caret;
    session.settings().ST_PlayTime = c.playTime;
    ASSERT_EQ(PlayContentsEntry(session, host, contents, c.max).result, PlaybackResult::kPlayed) << c.caret;
    EXPECT_TRUE(Read(Tmp1()) == c.expected) << "caret " << c.caret << ", play time " << c.playTime;
  }
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(EntryPlaybackTest, ABufferWithoutANavPackEndsTheCopy) {
  // A NAV pack, then more than 16 MiB of other packs, then two more VOBUs: the first VOBU does
  // not fit the buffer, so nothing whole can follow it.
  StreamBuilder b;
  b.AppendNavPack({});
  const size_t bufferSectors = kIoBufferSize / kSectorSize;
  for (size_t i = 0; i < bufferSectors + 10; ++i) b.AppendVideoPack(static_cast<uint32_t>(i));
  b.AppendVobus(2, {});
  const std::string path = dir.File("huge.vob");
  ASSERT_TRUE(b.WriteTo(path));
  ContentsTables& dc = session.contents();
  dc.DC_TitleNum = 1;
  dc.DC_ListNum[0] = 1;
  dc.DC_VobuNum[0] = 3;
  SetFieldText(dc.DC_SrcFName[0], path);
  dc.DC_StartMarkNo[0] = 0;
  dc.DC_EndMarkNo[0] = 2;
  dc.DC_StartVobu[0] = 0;
  dc.DC_EndVobu[0] = static_cast<int32_t>(b.SectorCount() - 4);
  const std::string whole(reinterpret_cast<const char*>(b.data()), b.size());

  ASSERT_EQ(PlayContentsEntry(session, host, contents, true).result, PlaybackResult::kPlayed);
  EXPECT_TRUE(Read(Tmp1()) == whole.substr(0, kIoBufferSize));

  // Starting in the middle of that VOBU: no NAV pack at all in the buffer.
  dc.DC_StartVobu[0] = 5;
  ASSERT_EQ(PlayContentsEntry(session, host, contents, true).result, PlaybackResult::kPlayed);
  EXPECT_TRUE(Read(Tmp1()) == whole.substr(5 * kSectorSize, kIoBufferSize));
  EXPECT_EQ(session.Busy, 0);
}

TEST_F(EntryPlaybackTest, FailuresShowTheirMessagesAndNothingRunsOnTheEmptySlot) {
  Load({10, 10});
  ASSERT_TRUE(WriteWholeFile(Tmp1(), "x"));
  // No title yet: the current title is the empty slot.
  EXPECT_EQ(PlayContentsEntry(session, host, contents, false).result, PlaybackResult::kIgnored);
  EXPECT_TRUE(FileExists(Tmp1()));
  Append(5, 14);
  session.Busy = 1;
  EXPECT_EQ(PlayContentsEntry(session, host, contents, false).result, PlaybackResult::kIgnored);
  session.Busy = 0;
  session.contents().DC_CurTitle = 1;  // "→" to the empty slot
  EXPECT_EQ(PlayContentsEntry(session, host, contents, false).result, PlaybackResult::kIgnored);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(FileExists(Tmp1()));
  session.contents().DC_CurTitle = 0;

  // The second file of the group is gone: the buffer that would have held both is never
  // written, and the work file stays as it is.
  ASSERT_TRUE(RemoveFile(paths[1]));
  const PlaybackOutcome broken = PlayContentsEntry(session, host, contents, false);
  EXPECT_EQ(broken.result, PlaybackResult::kCannotOpen);
  ExpectOnlyMessage("再生できません（ファイルが開けません）.");
  EXPECT_EQ(broken.workFile, Tmp1());
  EXPECT_EQ(Read(Tmp1()), "");
  EXPECT_TRUE(host.startedProcesses.empty());

  host.messages.clear();
  ASSERT_TRUE(RemoveFile(paths[0]));
  EXPECT_EQ(PlayContentsEntry(session, host, contents, false).result, PlaybackResult::kCannotOpen);
  ExpectOnlyMessage("再生できません（ファイルが開けません）.");

  host.messages.clear();
  ASSERT_TRUE(streams[0].WriteTo(paths[0]));
  session.contents().DC_StartVobu[0] = -1;
  EXPECT_EQ(PlayContentsEntry(session, host, contents, false).result, PlaybackResult::kSeekError);
  ExpectOnlyMessage("再生できません（シークエラー）.");

  host.messages.clear();
  session.contents().DC_StartVobu[0] = static_cast<int32_t>(navs[0][5]);
  const std::string tmp2 = InProgramDir("TMP2.VOB");
  RemoveFile(Tmp1());
  ASSERT_TRUE(MakeAllDirectories(Tmp1() + "/"));
  ASSERT_TRUE(MakeAllDirectories(tmp2 + "/"));
  EXPECT_EQ(PlayContentsEntry(session, host, contents, false).result, PlaybackResult::kCannotCreate);
  ExpectOnlyMessage("再生できません（作業用ファイル作成エラー(" + tmp2 + ")）.");

  // With only the first name blocked the copy goes to the second.
  host.messages.clear();
  ASSERT_TRUE(std::filesystem::remove(tmp2));
  ASSERT_TRUE(streams[1].WriteTo(paths[1]));
  const PlaybackOutcome played = PlayContentsEntry(session, host, contents, false);
  EXPECT_EQ(played.result, PlaybackResult::kPlayed);
  EXPECT_EQ(played.workFile, tmp2);
  EXPECT_TRUE(Read(tmp2) == Slice(0, 5, 10) + Slice(1, 0, 5));
}

}  // namespace
}  // namespace nemra::test
