// nemra-cli project new: titles composed from loads, ranges, chapter tools and attributes,
// saved as a project file and read back; the limits and bad arguments refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "cli/project_test_support.h"
#include "contents/chapter_tools.h"
#include "contents/contents_messages.h"
#include "input/loader.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

using test::ReadProject;
using test::RunWith;
using test::TitleChapters;

// The trailing slash matters: file names are appended to this directly.
const std::string kDvd43 = TestData("dvd43/VIDEO_TS/");

TEST(CliProjectNew, TwoTitlesComposedSavedAndShown) {
  TempDir dir("cliprj");
  const std::string out = dir.File("two.prj");
  // Options before the first --title are shared by the titles, and those after a --title belong to
  // that title. Here the aspect reaches both titles, while --audio stays with title 1 and
  // --resolution with title 2.
  const test::CliRun run = RunWith({"project", "new", out, "--aspect", "16:9",                        //
                                    "--title", kDvd43 + "VTS_01_1.VOB", "--audio", "ac3:en,pcm",      //
                                    "--title", "--vtsi", kDvd43 + "VTS_01_0.IFO", "--range", "3-12",  //
                                    "--resolution", "d1"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  // The saved notice goes to the error stream and the report to standard output, so the report can
  // be compared with that of project show without stripping anything.
  EXPECT_EQ(run.err, "[情報] プロジェクトを保存しました.\n");
  const std::string vob = kDvd43 + "VTS_01_1.VOB";
  EXPECT_EQ(run.out,
            "Titles: 2\n"
            "Current title: 1\n"
            "Contents: ｻｲｽﾞ: 0.001 GB\n"
            "Disc: autoplay on, region 2, after title next, same attributes for all titles no\n"
            "Title 1: 1 entry, 21 VOBUs, 4 chapters\n"
            "  Attributes: set; aspect 16:9; resolution auto; audio 1 ac3:en, 2 pcm:ja, 3 off\n"
            "  001:VTS_01_1.VOB 00001～00021\n"
            "      " +
                vob +
                ", from sector 0 to the VOBU at sector 497, 1044480 bytes\n"
                "  Chapters: 1 6 11 16\n"
                "Title 2: 1 entry, 10 VOBUs, 2 chapters\n"
                "  Attributes: set; aspect 16:9; resolution d1; audio 1 ac3:ja, 2 off, 3 off\n"
                "  001:VTS_01_1.VOB 00003～00012\n"
                "      " +
                vob +
                ", from sector 54 to the VOBU at sector 300, 557056 bytes\n"
                "  Chapters: 1 9\n"
                "Time list: 21 VOBUs from 1 file\n");

  // What was saved is what was shown.
  const test::CliRun show = RunWith({"project", "show", out});
  EXPECT_EQ(show.status, kExitOk);
  EXPECT_EQ(show.err, "");
  EXPECT_EQ(show.out, run.out);

  const test::ReadBack back = ReadProject(out);
  ASSERT_EQ(back.result, WorkspaceFileResult::kOk);
  const ContentsTables& dc = back.contents();
  EXPECT_EQ(dc.DC_TitleNum, 2);
  // The tables count from 0 where the report counts from 1: this is the report's current title 1.
  EXPECT_EQ(dc.DC_CurTitle, 0);
  EXPECT_EQ(dc.DC_ListNum[0], 1);
  EXPECT_EQ(dc.DC_ListNum[1], 1);
  EXPECT_EQ(dc.DC_VobuNum[0], 21);
  EXPECT_EQ(dc.DC_VobuNum[1], 10);
  // Loaded plainly every cell start is a chapter; guided by the VTSI only the program starts
  // (VOBUs 1 and 11 of the list), and the range's first VOBU counts too.
  EXPECT_EQ(TitleChapters(dc, 0), (std::vector<int>{0, 5, 10, 15}));
  // VOBU 11 of the list becomes index 8 in the title because the range starts at VOBU 3: 11 - 3 =
  // 8. The program start at VOBU 1 lies outside the range and drops out.
  EXPECT_EQ(TitleChapters(dc, 1), (std::vector<int>{0, 8}));
  // The entry tables run on from title to title. With one entry in each title, index 1 is the
  // first entry of title 2.
  for (int k = 0; k < 2; ++k) EXPECT_EQ(FieldText(dc.DC_SrcFName[k]), vob);
  EXPECT_EQ(dc.DC_StartMarkNo[0], 0);
  EXPECT_EQ(dc.DC_EndMarkNo[0], 20);
  // Marks are 0-based positions in the time list and both ends are included, so --range 3-12 is
  // stored as 2 and 11 and covers 10 VOBUs.
  EXPECT_EQ(dc.DC_StartMarkNo[1], 2);
  EXPECT_EQ(dc.DC_EndMarkNo[1], 11);
  // These two are sectors, not VOBU numbers: where the first and the last VOBU of the entry begin.
  EXPECT_EQ(dc.DC_StartVobu[1], 54);
  EXPECT_EQ(dc.DC_EndVobu[1], 300);
  // The segment ends before the file does: its bytes run to the next VOBU.
  EXPECT_EQ(dc.DC_TotalSize[0], 1044480.0);
  // 557056 / 2048 is 272 sectors. Counted from sector 54 they end just before sector 326, so the
  // VOBU that begins at sector 300 is included whole.
  EXPECT_EQ(dc.DC_TotalSize[1], 557056.0);
  EXPECT_EQ(back.prj->timeList.TL_StartMark, 0);

  // Shared aspect, then each title's own settings; a title's own make the attributes differ.
  EXPECT_EQ(dc.DC_AttCheck[0], 1);
  EXPECT_EQ(dc.DC_AttCheck[1], 1);
  EXPECT_EQ(dc.DC_Aspect[0], 1);
  EXPECT_EQ(dc.DC_Aspect[1], 1);
  // The stored codes seen in these tests are 0 for d1, 1 for half-d1 and 2 for auto. Title 1 was
  // given no resolution, so it holds auto.
  EXPECT_EQ(dc.DC_Resolution[0], 2);
  EXPECT_EQ(dc.DC_Resolution[1], 0);
  EXPECT_EQ(dc.DC_AudioData[0][0], 0x91);  // enabled, Dolby Digital 2 ch, English
  EXPECT_EQ(dc.DC_AudioData[0][1], 0x80);  // enabled, linear PCM, Japanese
  // The streams in use carry the bit 0x80 and this one doesn't, so it is off: --audio named two
  // streams and the third slot is left unused.
  EXPECT_EQ(dc.DC_AudioData[0][2], 0x10);
  EXPECT_EQ(dc.DC_AudioData[1][0], 0x90);
  EXPECT_EQ(dc.DC_AllSet, 0);
  EXPECT_EQ(dc.DC_AttCheck[2], 0);  // the empty slot keeps its start-up values

  // The project keeps the last title's load, as the main window would, and where it was saved.
  EXPECT_EQ(back.prj->timeList.TL_VtsiRead, 1);
  EXPECT_EQ(back.prj->timeList.TL_VobuNum, 21);
  EXPECT_EQ(back.lines.Count(), 21u);
  EXPECT_EQ(FieldText(back.prj->PrjFName), out);
}

TEST(CliProjectNew, SharedAttributesAndDiscSettingsReachEveryTitle) {
  TempDir dir("cliprj");
  const std::string out = dir.File("shared.prj");
  const std::string vob = kDvd43 + "VTS_01_1.VOB";
  // The attribute options all stand before the first --title and neither title has its own. That
  // is what lets the project be marked as having the same attributes for all titles, unlike the
  // two-title test above.
  const test::CliRun run = RunWith({"project",
                                    "new",
                                    out,
                                    "--audio",
                                    "mpeg1",
                                    "--resolution",
                                    "half-d1",
                                    "--no-autoplay",
                                    "--region",
                                    "all",
                                    "--after-title",
                                    "repeat",  //
                                    "--title",
                                    vob,
                                    "--range",
                                    "1-5",
                                    "--title",
                                    vob,
                                    "--range",
                                    "6-21"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const test::ReadBack back = ReadProject(out);
  ASSERT_EQ(back.result, WorkspaceFileResult::kOk);
  const ContentsTables& dc = back.contents();
  EXPECT_EQ(dc.DC_TitleNum, 2);
  // "全ﾀｲﾄﾙ共通": both titles and the empty slot after them.
  EXPECT_EQ(dc.DC_AllSet, 1);
  // Slots 0 and 1 are the titles, and slot 2 is the empty one after them, which must receive the
  // shared attributes as well.
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(dc.DC_AttCheck[t], 1);
    EXPECT_EQ(dc.DC_Aspect[t], 0);
    EXPECT_EQ(dc.DC_Resolution[t], 1);
    // Only one stream was named, so the second slot must be off even though the first was
    // replaced.
    EXPECT_EQ(dc.DC_AudioData[t][0], 0xC0);
    EXPECT_EQ(dc.DC_AudioData[t][1], 0x10);
  }
  // Sharing stops at the first empty slot, so the one after it keeps its unconfirmed state.
  EXPECT_EQ(dc.DC_AttCheck[3], 0);
  EXPECT_EQ(dc.DC_FirstPlayPgc, 0);
  EXPECT_EQ(dc.DC_Region, 1);
  // The code for repeat; --no-autoplay and --region all account for the two values above it.
  EXPECT_EQ(dc.DC_TitleSeries, 3);
  EXPECT_NE(run.out.find("Disc: autoplay off, region all, after title repeat, same attributes for all titles yes\n"),
            std::string::npos);

  // Without any attribute option a title stays never confirmed.
  const test::CliRun plain = RunWith({"project", "new", dir.File("plain.prj"), "--title", vob});
  ASSERT_EQ(plain.status, kExitOk) << plain.err;
  const test::ReadBack plainBack = ReadProject(dir.File("plain.prj"));
  EXPECT_EQ(plainBack.contents().DC_AttCheck[0], 0);
  // The default stream is ac3:ja. It is there even though the title's attributes were never set,
  // so a filled audio slot doesn't mean that they were confirmed.
  EXPECT_EQ(plainBack.contents().DC_AudioData[0][0], 0x90);
  EXPECT_NE(plain.out.find("  Attributes: never set; aspect 4:3; resolution auto; audio 1 ac3:ja, 2 off, 3 off\n"),
            std::string::npos);
}

// The chapter starts of a stream loaded and given the interval tool directly.
std::vector<int> IntervalChapters(const std::string& path, int32_t seconds) {
  // Builds the expected value without the command: start-up values, one input file, a plain load,
  // then the tool. The session is local, so an interval used in one call can't carry over to the
  // next.
  Session s;
  SetWorkspaceDefaults(s);
  ui::HeadlessHost host;
  SetFieldText(s.timeList().TL_FName[0], path);
  s.timeList().TL_FileNum = 1;
  // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and so can't be
  // used in a function that returns one.
  EXPECT_EQ(LoadInput(s, host), LoadResult::kLoaded);
  // The tool marks VOBUs in the loaded time list, so it has to come after the load. The loop below
  // collects the marked ones as 0-based indexes.
  ApplyChapterInterval(s, seconds);
  std::vector<int> chapters;
  for (int i = 0; i < s.timeList().TL_VobuNum; ++i)
    if (s.timeList().TL_VobuFlg[i] & kVobuChapterStart) chapters.push_back(i);
  return chapters;
}

TEST(CliProjectNew, ChaptersEveryIntervalLandWhereTheIntervalToolPutsThem) {
  TempDir dir("cliprj");
  const std::string vob = dir.File("a.vob");
  ASSERT_TRUE(test::WriteStream(vob, 200));
  const std::vector<int> tool = IntervalChapters(vob, 30);
  // The literal keeps the comparison honest: if the tool marked nothing, the helper and the
  // command could agree on an empty result. With VOBUs of half a second, 30 s are 60 VOBUs, and
  // the tool's first mark is at index 61.
  ASSERT_EQ(tool, (std::vector<int>{61, 121, 181}));

  const std::string out = dir.File("every.prj");
  // Both titles load the same stream but use different intervals, so marks left over from the
  // first title would show up in the second.
  const test::CliRun run = RunWith({"project", "new", out, "--title", vob, "--chapters-every", "30",  //
                                    "--title", vob, "--chapters-every", "45", "--range", "11-200"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const test::ReadBack back = ReadProject(out);
  ASSERT_EQ(back.result, WorkspaceFileResult::kOk);
  // The whole list: its first VOBU and the tool's chapters.
  EXPECT_EQ(TitleChapters(back.contents(), 0), (std::vector<int>{0, 61, 121, 181}));
  // 45 s over the list, then VOBUs 10 ... 199: title-relative, from the range's first VOBU.
  std::vector<int> second = {0};
  // The range starts at VOBU 11, index 10, so marks are moved back by 10: 91 becomes 81 and 181
  // becomes 171. The test is > and not >=, since a mark at index 10 would become a second 0.
  for (int c : IntervalChapters(vob, 45))
    if (c > 10) second.push_back(c - 10);
  EXPECT_EQ(second, (std::vector<int>{0, 81, 171}));
  EXPECT_EQ(TitleChapters(back.contents(), 1), second);
  // Both titles set an interval, 30 and then 45, and the project has one field for it, so the
  // later title's value is the one that remains.
  EXPECT_EQ(back.prj->ChapterInterval, 45);  // kept as the interval dialog keeps it

  // 29 and 601 lie just outside the accepted 30 to 600, and 0 checks that it isn't taken as "no
  // interval".
  for (const char* seconds : {"29", "601", "0"}) {
    SCOPED_TRACE(seconds);
    const test::CliRun refused =
        RunWith({"project", "new", dir.File("no.prj"), "--title", vob, "--chapters-every", seconds});
    EXPECT_EQ(refused.status, kExitError);
    EXPECT_EQ(refused.err, "[エラー] 30～600の値を設定してください.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("no.prj")));
  }
}

TEST(CliProjectNew, ChapterListsReplaceOrAddToTheLoadedChapters) {
  TempDir dir("cliprj");
  const std::string vob = dir.File("a.vob");
  ASSERT_TRUE(test::WriteStream(vob, 200));
  // The second line has spaces around its separators and a fraction. It must be read as 45.5 s.
  ASSERT_TRUE(WriteWholeFile(dir.File("list.txt"), "0:00:10\n 0 : 00 : 45 . 5 \n"));
  ASSERT_TRUE(WriteWholeFile(dir.File("more.txt"), "0:01:30\n"));
  // Chapter starts from a load: every cell start of the stream, here VOBUs 0 and 100.
  StreamBuilder b;
  b.AppendVobus(200, {.cellStarts = {0, 100}});
  ASSERT_TRUE(b.WriteTo(dir.File("cells.vob")));

  const std::string out = dir.File("list.prj");
  // The three titles cover three ways to combine the tools: a list in place of the loaded
  // chapters, a list added to the loaded ones, and a list added to chapters made by an interval.
  const test::CliRun run =
      RunWith({"project", "new", out,                                                         //
               "--title", dir.File("cells.vob"), "--chapter-list", dir.File("list.txt"),      //
               "--title", dir.File("cells.vob"), "--add-chapter-list", dir.File("more.txt"),  //
               "--title", vob, "--chapters-every", "30", "--add-chapter-list", dir.File("more.txt")});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const test::ReadBack back = ReadProject(out);
  ASSERT_EQ(back.result, WorkspaceFileResult::kOk);
  // 10 s and 45.5 s: the first VOBUs more than 250 ms short of them.
  EXPECT_EQ(TitleChapters(back.contents(), 0), (std::vector<int>{0, 20, 91}));
  // Adding keeps the loaded chapters 0 and 100. The time 1:30 is 90 s, or 180 VOBUs of half a
  // second.
  EXPECT_EQ(TitleChapters(back.contents(), 1), (std::vector<int>{0, 100, 180}));
  // The list puts 1:30 at index 180 and the interval tool puts it at 181. They are different
  // VOBUs, so both stay as chapters.
  EXPECT_EQ(TitleChapters(back.contents(), 2), (std::vector<int>{0, 61, 121, 180, 181}));

  struct Case {
    std::string text;
    std::string err;
  } cases[] = {
      {"0:00:10\n1:30\n", "[エラー] CHPLIST.TXT内の2行目の記述が正しくありません.\n"},
      {"24:00:00\n", "[エラー] CHPLIST.TXT内の1行目の記述が正しくありません.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(WriteWholeFile(dir.File("bad.txt"), c.text));
    const test::CliRun bad =
        RunWith({"project", "new", dir.File("no.prj"), "--title", vob, "--chapter-list", dir.File("bad.txt")});
    EXPECT_EQ(bad.status, kExitError);
    // The first line of the error says CHPLIST.TXT whatever the file is called, so the line after
    // it is what tells the user which title and which file were meant.
    EXPECT_EQ(bad.err, c.err + "nemra-cli: title 1: chapter list " + dir.File("bad.txt") + "\n");
  }
  const test::CliRun missing =
      RunWith({"project", "new", dir.File("no.prj"), "--title", vob, "--chapter-list", dir.File("none.txt")});
  EXPECT_EQ(missing.status, kExitError);
  // Only the first line is compared here; the rest of the error text is left open.
  EXPECT_EQ(missing.err.substr(0, missing.err.find('\n')), "[エラー] CHPLIST.TXT が見つかりません.");
  EXPECT_FALSE(std::filesystem::exists(dir.File("no.prj")));
}

TEST(CliProjectNew, RangesOverTwoFilesGiveAnEntryPerFile) {
  TempDir dir("cliprj");
  ASSERT_TRUE(test::WriteStream(dir.File("a.vob"), 10));
  ASSERT_TRUE(test::WriteStream(dir.File("b.vob"), 10));
  const std::string out = dir.File("two.prj");
  // The list has 20 VOBUs, 10 from each file. The range 4-15 crosses from one file into the other
  // and is split there, and 18-20 lies wholly in b.vob, which makes three entries from two ranges.
  const test::CliRun run = RunWith(
      {"project", "new", out, "--title", dir.File("a.vob"), dir.File("b.vob"), "--range", "4-15", "--range", "18-20"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_NE(run.out.find("Title 1: 3 entries, 15 VOBUs, 3 chapters\n"), std::string::npos);
  // A range that runs over the end of a file has no end mark in that entry, shown as *****. VOBU 4
  // starts at sector 12 because each VOBU of these streams takes 4 sectors.
  EXPECT_NE(run.out.find("  001:a.vob 00004～*****\n      " + dir.File("a.vob") + ", from sector 12 to the file's end"),
            std::string::npos)
      << run.out;
  // VOBU 15 of the list is the fifth of b.vob, so it begins at sector 4 * 4 = 16 of that file.
  EXPECT_NE(run.out.find("  002:b.vob *****～00015\n      " + dir.File("b.vob") +
                         ", from the file's start to the VOBU at sector 16"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  003:b.vob 00018～00020\n"), std::string::npos);

  const test::ReadBack back = ReadProject(out);
  ASSERT_EQ(back.result, WorkspaceFileResult::kOk);
  const ContentsTables& dc = back.contents();
  EXPECT_EQ(dc.DC_ListNum[0], 3);
  EXPECT_EQ(dc.DC_VobuNum[0], 12 + 3);
  // -1 stands for an open side: the second entry starts with its file, and below, the first entry
  // ends with its file. The other marks are 0-based positions in the whole list, not in their own
  // file.
  EXPECT_EQ((std::vector<int>{dc.DC_StartMarkNo[0], dc.DC_StartMarkNo[1], dc.DC_StartMarkNo[2]}),
            (std::vector<int>{3, -1, 17}));
  EXPECT_EQ((std::vector<int>{dc.DC_EndMarkNo[0], dc.DC_EndMarkNo[1], dc.DC_EndMarkNo[2]}),
            (std::vector<int>{-1, 14, 19}));
  // b.vob's first VOBU is a chapter start; the second group starts behind the first one's 12 VOBUs.
  EXPECT_EQ(TitleChapters(dc, 0), (std::vector<int>{0, 7, 12}));
  // A group's bytes run to its next VOBU, or to the end of the file after the file's last one.
  const TimeListBlock& tl = back.prj->timeList;
  // The three VOBUs before the range, 12 sectors, are left out and the rest of a.vob counts.
  EXPECT_EQ(dc.DC_TotalSize[0], tl.TL_FSize[0] - 12 * 2048.0);
  // VOBUs 11 to 15 are five groups of 4 sectors, counted from the start of b.vob.
  EXPECT_EQ(dc.DC_TotalSize[1], 20 * 2048.0);
  // Seven VOBUs of b.vob come before VOBU 18, so 28 sectors are left out. VOBU 20 is the last of
  // the file, so the entry runs to its end.
  EXPECT_EQ(dc.DC_TotalSize[2], tl.TL_FSize[1] - 28 * 2048.0);
}

// A chapter list of `count` times half a second apart, from 0: one chapter on each VOBU.
std::string HalfSecondList(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    char line[32];
    // For i = 125 the minute is 125 / 120 = 1, the second is 62 % 60 = 2 and the odd half gives
    // .5, so the line reads 0:01:02.5.
    std::snprintf(line, sizeof line, "0:%02d:%02d.%d\n", i / 120, (i / 2) % 60, (i % 2) * 5);
    text += line;
  }
  return text;
}

TEST(CliProjectNew, LimitsAreRefusedWithTheSystemsMessagesBeforeAnythingIsSaved) {
  TempDir dir("cliprj");
  const std::string vob = dir.File("a.vob");
  // 130 VOBUs leave room for 128 chapters on separate VOBUs, so the list of 128 fails on the limit
  // and not because the stream is too short.
  ASSERT_TRUE(test::WriteStream(vob, 130));
  ASSERT_TRUE(test::WriteStream(dir.File("one.vob"), 1));
  ASSERT_TRUE(WriteWholeFile(dir.File("128.txt"), HalfSecondList(128)));
  ASSERT_TRUE(WriteWholeFile(dir.File("127.txt"), HalfSecondList(127)));
  const std::string out = dir.File("limit.prj");

  // The file doesn't exist, yet the expected error is the title limit. The number of titles must
  // therefore be checked before the first load is tried.
  std::vector<std::string> hundredTitles = {"project", "new", out};
  for (int t = 0; t < 100; ++t) hundredTitles.insert(hundredTitles.end(), {"--title", dir.File("missing.vob")});
  // Every title stays within the limit for one title, so it is the sum that fails: 7 * 127 = 889
  // chapters are accepted, and the eighth title would bring them to 1016.
  std::vector<std::string> eightTitles = {"project", "new", out};
  for (int t = 0; t < 8; ++t)
    eightTitles.insert(eightTitles.end(), {"--title", vob, "--chapter-list", dir.File("127.txt")});
  // Each file's first VOBU starts a cell and so a chapter; the empty list leaves one a title.
  ASSERT_TRUE(WriteWholeFile(dir.File("none.txt"), ""));
  // Four titles of 128 files make 512 entries. Without the empty list each title would have 128
  // chapters and be refused for those first, so the entry limit would never be reached.
  std::vector<std::string> fourTitles = {"project", "new", out};
  for (int t = 0; t < 4; ++t) {
    fourTitles.insert(fourTitles.end(), {"--title", "--chapter-list", dir.File("none.txt")});
    for (int f = 0; f < 128; ++f) fourTitles.push_back(dir.File("one.vob"));
  }
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"titles", hundredTitles, std::string("[エラー] ") + kMsgTooManyTitles + "\n"},
      {"chapters of a title",
       {"project", "new", out, "--title", vob, "--chapter-list", dir.File("128.txt")},
       std::string("[エラー] ") + kMsgTooManyChaptersPerTitle + "\nnemra-cli: stopped at title 1\n"},
      {"chapters in all", eightTitles,
       std::string("[エラー] ") + kMsgTooManyChaptersTotal + "\nnemra-cli: stopped at title 8\n"},
      {"entries", fourTitles, std::string("[エラー] ") + kMsgTooManyEntries + "\nnemra-cli: stopped at title 4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::CliRun run = RunWith(c.args);
    EXPECT_EQ(run.status, kExitError);
    EXPECT_EQ(run.err, c.err);
    // Nothing may be reported on standard output for a refused project, even when earlier titles
    // were composed without trouble.
    EXPECT_EQ(run.out, "");
    // The cases share one output path, so this holds only while the runs that succeed come after
    // the loop.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // One chapter fewer, one title fewer, one file fewer: each is accepted.
  eightTitles.resize(eightTitles.size() - 4);
  const test::CliRun seven = RunWith(eightTitles);
  EXPECT_EQ(seven.status, kExitOk) << seven.err;
  // Drops the last file of the fourth title, which leaves 3 * 128 + 127 = 511 entries.
  fourTitles.pop_back();
  const test::CliRun entries = RunWith(fourTitles);
  EXPECT_EQ(entries.status, kExitOk) << entries.err;
  // This run wrote over the project that the seven-title run had left at the same path. Index 3 is
  // the fourth title, the one that lost a file.
  EXPECT_EQ(ReadProject(out).contents().DC_ListNum[3], 127);
}

TEST(CliProjectNew, BadArgumentsGiveStatusTwoAndTheMessage) {
  TempDir dir("cliprj");
  const std::string vob = kDvd43 + "VTS_01_1.VOB";
  const std::string out = dir.File("bad.prj");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The rows fail at different stages, and the prefix shows which. Argument errors start with
  // "nemra-cli project new:" and add the title number once a --title has been read. Errors found
  // while a title is composed, such as a well-formed range beyond the list, end with "stopped at
  // title". The last two rows compose their title and fail on the path of the project file.
  const std::vector<Case> cases = {
      {{"project"}, "nemra-cli project: give new or show\n"},
      {{"project", "open"}, "nemra-cli project: unknown verb 'open', give new or show\n"},
      {{"project", "new", out}, "nemra-cli project new: no --title given\n"},
      {{"project", "new", "--title", vob},
       "nemra-cli project new: name one project file to write, before the first --title\n"},
      {{"project", "new", out, "x.prj", "--title", vob},
       "nemra-cli project new: name one project file to write, before the first --title\n"},
      {{"project", "new", out, "--title"}, "nemra-cli project new: title 1: name the title's input files or --vtsi\n"},
      {{"project", "new", out, "--title", vob, "--range", "0-5"},
       "nemra-cli project new: title 1: --range takes A-B, VOBU numbers from 1 with A <= B, not '0-5'\n"},
      {{"project", "new", out, "--title", vob, "--title", vob, "--range", "5-3"},
       "nemra-cli project new: title 2: --range takes A-B, VOBU numbers from 1 with A <= B, not '5-3'\n"},
      {{"project", "new", out, "--title", vob, "--range", "1-x"},
       "nemra-cli project new: title 1: --range takes A-B, VOBU numbers from 1 with A <= B, not '1-x'\n"},
      {{"project", "new", out, "--title", vob, "--range"}, "nemra-cli project new: title 1: --range needs a value\n"},
      {{"project", "new", out, "--aspect", "5:4", "--title", vob},
       "nemra-cli project new: --aspect takes 4:3 or 16:9, not '5:4'\n"},
      {{"project", "new", out, "--title", vob, "--resolution", "hd"},
       "nemra-cli project new: title 1: --resolution takes d1, half-d1 or auto, not 'hd'\n"},
      {{"project", "new", out, "--title", vob, "--aspect", "4:3", "--aspect", "16:9"},
       "nemra-cli project new: title 1: --aspect is given twice\n"},
      {{"project", "new", out, "--title", vob, "--audio", "dts"},
       "nemra-cli project new: title 1: --audio takes none or up to 3 streams CODING[:LANG] separated by commas "
       "(CODING pcm, ac3 or mpeg1; LANG ja or en), not 'dts'\n"},
      {{"project", "new", out, "--title", vob, "--audio", "ac3:fr"},
       "nemra-cli project new: title 1: --audio takes none or up to 3 streams CODING[:LANG] separated by commas "
       "(CODING pcm, ac3 or mpeg1; LANG ja or en), not 'ac3:fr'\n"},
      {{"project", "new", out, "--title", vob, "--audio", "ac3,ac3,ac3,ac3"},
       "nemra-cli project new: title 1: --audio names at most 3 streams\n"},
      {{"project", "new", out, "--region", "1", "--title", vob},
       "nemra-cli project new: --region takes 2 or all, not '1'\n"},
      {{"project", "new", out, "--after-title", "loop", "--title", vob},
       "nemra-cli project new: --after-title takes next, endless, stop or repeat, not 'loop'\n"},
      {{"project", "new", out, "--title", vob, "--chapters-every", "half"},
       "nemra-cli project new: title 1: --chapters-every takes whole seconds, not 'half'\n"},
      {{"project", "new", out, "--title", vob, "--chapters-every", "60", "--chapter-list", "c.txt"},
       "nemra-cli project new: title 1: --chapters-every and --chapter-list both replace the chapters; give one\n"},
      {{"project", "new", out, "--title", "--vtsi", kDvd43 + "VTS_01_0.IFO", vob},
       "nemra-cli project new: title 1: --vtsi takes the title set's files from the VTSI; name no files\n"},
      {{"project", "new", out, "--title", vob, "--by-cell"},
       "nemra-cli project new: title 1: --by-cell needs --vtsi\n"},
      {{"project", "new", out, "--title", vob, "--yes"}, "nemra-cli project new: title 1: unknown option --yes\n"},
      {{"project", "new", out, "--yes", "--no", "--title", vob},
       "nemra-cli project new: --yes and --no exclude each other\n"},
      {{"project", "new", out, "--title", vob, "--range", "20-22"},
       "nemra-cli: title 1: --range 20-22 goes beyond the time list's 21 VOBUs\nnemra-cli: stopped at title 1\n"},
      {{"project", "new", out, "--title", "/nonexistent/VTS_01_1.VOB"},
       "[エラー] /nonexistent/VTS_01_1.VOB が開けません.\nnemra-cli: stopped at title 1\n"},
      {{"project", "new", "/" + std::string(300, 'a') + ".prj", "--title", vob},
       "[エラー] /" + std::string(300, 'a') + ".prj\nパス名が長過ぎます（259バイトまで）.\n"},
      {{"project", "new", dir.File("missing/x.prj"), "--title", vob},
       "[エラー] プロジェクトファイルが作成できません.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const test::CliRun run = RunWith(c.args);
    EXPECT_EQ(run.status, kExitError);
    EXPECT_EQ(run.out, "");
    // The whole error text is compared, so an extra line or a changed word fails the row. A new
    // option value or a reworded message needs its row changed too.
    EXPECT_EQ(run.err, c.err);
  }
  // One check after the loop is enough for the rows that name this path, since a file written by
  // one of them would still be here.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(CliProjectNew, BadPacksAreAnsweredAndGiveStatusOne) {
  TempDir dir("cliprj");
  StreamBuilder b;
  b.AppendVobus(2, {});
  // The damaged sector sits between good VOBUs, so there is something to keep on both sides of it.
  b.AppendDamagedSector(0);
  b.AppendVobus(2, {});
  ASSERT_TRUE(b.WriteTo(dir.File("a.vob")));
  // --yes answers the question about the bad pack in advance. The project is written, but the exit
  // status still tells a script that something was wrong with the input.
  const test::CliRun yes =
      RunWith({"project", "new", dir.File("y.prj"), "--yes", "--title", "--seq", dir.File("a.vob")});
  EXPECT_EQ(yes.status, kExitWarnings);
  EXPECT_EQ(ReadProject(dir.File("y.prj")).result, WorkspaceFileResult::kOk);
  // The same stream with the opposite answer: --no makes the damage an error, and the project file
  // must not be created.
  const test::CliRun no = RunWith({"project", "new", dir.File("n.prj"), "--no", "--title", "--seq", dir.File("a.vob")});
  EXPECT_EQ(no.status, kExitError);
  EXPECT_FALSE(std::filesystem::exists(dir.File("n.prj")));
}

}  // namespace
}  // namespace nemra::cli
