// The chapter tools: times read back from the lines, the fixed interval and CHPLIST.TXT.
#include "contents/chapter_tools.h"

#include <gtest/gtest.h>

#include "contents/chapter_interval_dialog.h"
#include "contents/contents_fixture.h"
#include "contents/vobu_time.h"
#include "platform/text_file.h"

namespace nemra {
namespace {

using test::ContentsFixture;

// Checks the chapter tools from the bottom up: reading a time back from a list line, the step
// between two VOBUs, placing chapters by interval or by a list of times, and finally the two
// commands with their messages. The times come from the text of the lines, so the tests fill
// session.lines first and then look at which VOBUs carry a chapter. Elapsed time is a sum of
// steps, not the clock itself, which keeps it growing when the clock jumps or restarts.
TEST(VobuTime, ReadBehindTheParenthesis) {
  EXPECT_EQ(LineTimeMs(" >*00001 (01:02:03.456)"), 3723456);
  EXPECT_EQ(LineTimeMs("   99999 (00:00:59.999)"), 59999);
  // Six-digit numbers push the time one place right.
  EXPECT_EQ(LineTimeMs(" > 100000 (13:15:21.858)"), 47721858);
  EXPECT_EQ(LineTimeMs("   262143 (00:10:00.001)"), 600001);
  EXPECT_EQ(LineTimeMs("no time"), 0);
  // A time that is cut short still counts with the digits it has, here 12 hours and 3 minutes.
  EXPECT_EQ(LineTimeMs(" (12:3"), 12 * 3600000 + 3 * 60000);
}

// A difference above 0 and up to 2000 ms is taken as it is; anything else counts as 500 ms. From
// 1000, the time 3000 is just within and 3001 just beyond.
TEST(VobuTime, JumpsCountHalfASecond) {
  struct Case {
    int64_t previous, current, step;
  } cases[] = {
      {1000, 1500, 500}, {1000, 1033, 33}, {1000, 3000, 2000}, {1000, 3001, 500},  // a gap above 2 s
      {1000, 1000, 500},                                                           // standing still
      {5000, 0, 500},  // a new stream starting at 00:00:00.000
  };
  for (const Case& c : cases) EXPECT_EQ(VobuStep(c.previous, c.current), c.step) << c.previous << " " << c.current;
}

// A time list of the given play times (ms), one file.
void LoadTimes(ContentsFixture& f, const std::vector<uint32_t>& times) {
  // Loading sets up the right number of VOBUs with default times; the lines are then replaced one
  // for one, so both counts stay equal.
  f.LoadFiles({static_cast<int>(times.size())});
  f.session.lines.Clear();
  for (uint32_t ms : times) f.AppendLine(ms);
}

TEST(ChapterInterval, ThirtySecondsOverHalfSecondVobus) {
  ContentsFixture f;
  f.LoadFiles({200});
  // Existing chapters, which the interval must remove. The one at 121 is also a place where a new
  // chapter falls.
  f.SetChapterFlag(0);
  f.SetChapterFlag(50);
  f.SetChapterFlag(121);
  ApplyChapterInterval(f.session, 30);
  // A chapter needs more than 30,000 ms: VOBU 60 is at exactly 30,000, so 61 gets it. The 500 ms
  // left over count towards the next interval, which makes the following gaps 60 VOBUs instead of
  // 61.
  EXPECT_EQ(f.ChapterVobus(), (std::vector<int>{61, 121, 181}));
  // The '>' of a chapter is gone from VOBU 0: the start of the title gets none from the interval.
  EXPECT_EQ(std::string(f.session.lines.Item(0)), "  *00001 (00:00:00.000)");
  EXPECT_EQ(std::string(f.session.lines.Item(61)), " > 00062 (00:00:30.500)");
}

TEST(ChapterInterval, JumpsInTheClockCountHalfASecond) {
  // 400 ms steps, then the clock restarts at zero and goes on in 3 s gaps: the restart and every
  // gap count 500 ms each.
  std::vector<uint32_t> times;
  for (uint32_t i = 0; i < 40; ++i) times.push_back(i * 400);
  times.push_back(0);
  for (uint32_t i = 1; i < 200; ++i) times.push_back(i * 3000);
  ContentsFixture f;
  LoadTimes(f, times);
  ApplyChapterInterval(f.session, 30);
  // VOBU 39 is at 15,600 ms; 29 steps of 500 ms later 30,000 ms is passed by 100 ms, and the
  // next interval, 100 ms short, ends 60 steps on.
  const std::vector<int> chapters = f.ChapterVobus();
  ASSERT_GE(chapters.size(), 2u);
  EXPECT_EQ(chapters[0], 39 + 29);
  EXPECT_EQ(chapters[1], 39 + 29 + 60);
}

TEST(ChapterInterval, ListsBeyond99999Vobus) {
  // With 400 ms steps any misread time would count as a 500 ms jump and move the chapters.
  ContentsFixture f;
  f.LoadFiles({100100}, 400);
  ASSERT_EQ(f.session.lines.Item(100099).size(), 24u);
  ApplyChapterInterval(f.session, 30);
  std::vector<int> want;
  // 75 steps of 400 ms are exactly 30,000 ms and not enough, so the first chapter is at 76. With
  // the 400 ms carried over, each later one follows after 75 steps.
  for (int i = 76; i < 100100; i += 75) want.push_back(i);
  EXPECT_EQ(f.ChapterVobus(), want);
  // Makes sure the expected chapters really reach the lines with six-digit numbers.
  EXPECT_GT(want.back(), 99999);
}

TEST(ChapterTimes, FirstVobuLessThanAQuarterSecondShort) {
  ContentsFixture f;
  std::vector<uint32_t> times;
  for (uint32_t i = 0; i < 300; ++i) times.push_back(i * 333);
  LoadTimes(f, times);
  f.SetChapterFlag(10);
  // 180 × 333 = 59,940 is the first elapsed time above 59,750; 0 lands on VOBU 0; a time past
  // the end sets nothing.
  ApplyChapterTimes(f.session, {60000, 0, 60000, 500000});
  // VOBU 179, at 59,607 ms, is still too early for 60000. The repeated time sets the same chapter
  // again, the order of the times doesn't matter, and the chapter at 10 stays.
  EXPECT_EQ(f.ChapterVobus(), (std::vector<int>{0, 10, 180}));
}

class ChaptersFromList : public ::testing::Test {
 protected:
  // 100 VOBUs of half a second, with one old chapter to be kept or lost and a selected line that
  // must survive the command.
  void SetUp() override {
    f.LoadFiles({100});
    f.SetChapterFlag(3);
    f.input.selection = 7;
  }
  void WriteList(const std::string& text) { ASSERT_TRUE(WriteWholeFile(f.session.programDir + "CHPLIST.TXT", text)); }
  ContentsFixture f;
};

TEST_F(ChaptersFromList, ReplaceOrAdd) {
  WriteList("0:00:10\n0:00:20.2\n");
  f.host.answers = {ui::MsgAnswer::Yes};
  ASSERT_EQ(SetChaptersFromList(f.session, f.host, f.input, false), EditResult::kDone);
  // A chapter goes to the first VOBU later than the time less 250 ms: for 10 s that is VOBU 20, as
  // 19 is at 9,500 ms, and for 20.2 s it is VOBU 40, at 20,000 ms. The old chapter 3 stays because
  // the last argument is false.
  EXPECT_EQ(f.ChapterVobus(), (std::vector<int>{3, 20, 40}));
  ASSERT_EQ(f.host.messages.size(), 2u);
  EXPECT_EQ(
      f.host.messages[0].text,
      "CHPLIST.TXTの内容でチャプターを設定します.\n現在のチャプター設定に【追加】されます.\n実行してよいですか？");
  EXPECT_EQ(f.host.messages[0].caption, "確認");
  EXPECT_EQ(f.host.messages[1].text, "設定完了.");
  EXPECT_EQ(f.host.messages[1].caption, "情報");
  EXPECT_EQ(f.input.selected, std::vector<int>{7});

  WriteList("0:00:30\n");
  ASSERT_EQ(SetChaptersFromList(f.session, f.host, f.input, true), EditResult::kDone);
  // With true, the chapters at 3, 20 and 40 are gone and only the one for 30 s is left.
  EXPECT_EQ(f.ChapterVobus(), std::vector<int>{60});
  EXPECT_EQ(f.host.messages[2].text,
            "CHPLIST.TXTの内容でチャプターを設定します.\n現在のチャプター設定は失われます.\n実行してよいですか？");
}

TEST_F(ChaptersFromList, NoOrABadFileChangesNothing) {
  WriteList("0:00:10\n");
  f.host.answers = {ui::MsgAnswer::No};
  EXPECT_EQ(SetChaptersFromList(f.session, f.host, f.input, true), EditResult::kCancelled);
  EXPECT_EQ(f.host.messages.size(), 1u);

  WriteList("0:00:10\n0:60:00\n");
  EXPECT_EQ(SetChaptersFromList(f.session, f.host, f.input, true), EditResult::kRefused);
  // One question from the declined run, then a question and the error from this one.
  ASSERT_EQ(f.host.messages.size(), 3u);
  EXPECT_EQ(f.host.messages[2].text, "CHPLIST.TXT内の2行目の記述が正しくありません.");
  EXPECT_EQ(f.host.messages[2].caption, "エラー");
  EXPECT_EQ(f.host.messages[2].icon, ui::MsgIcon::Exclamation);
  // The first line of the list was good, yet nothing was set and the old chapter is still there:
  // the whole list has to be read without error before any chapter changes.
  EXPECT_EQ(f.ChapterVobus(), std::vector<int>{3});

  ContentsFixture empty;
  EXPECT_EQ(SetChaptersFromList(empty.session, empty.host, empty.input, false), EditResult::kNoInput);
  EXPECT_EQ(SetChaptersAtInterval(empty.session, empty.host, empty.input), EditResult::kNoInput);
  // One message for each command; with no input, neither gets as far as a question or a dialog.
  ASSERT_EQ(empty.host.messages.size(), 2u);
  EXPECT_EQ(empty.host.messages[0].text, "入力データがありません.");
}

TEST(ChapterIntervalCommand, RunsTheDialogThenSetsTheChapters) {
  ContentsFixture f;
  f.LoadFiles({200});
  f.SetChapterFlag(5);
  f.input.selection = 9;
  // Stands in for the user while the modal dialog runs: checks the value shown, types 30 and
  // presses OK.
  f.host.modalScript = [](ui::Dialog& d) {
    EXPECT_EQ(d.Get(ChapterIntervalDialog::kIdInterval).text, "180");
    d.Get(ChapterIntervalDialog::kIdInterval).text = "30";
    d.Dispatch(ui::kIdOk, ui::Notify::Clicked);
    return 0;
  };
  ASSERT_EQ(SetChaptersAtInterval(f.session, f.host, f.input), EditResult::kDone);
  // The accepted interval is kept in the project as well as being applied.
  EXPECT_EQ(f.session.project().ChapterInterval, 30);
  EXPECT_EQ(f.ChapterVobus(), (std::vector<int>{61, 121, 181}));
  EXPECT_EQ(f.input.selected, std::vector<int>{9});
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "設定完了.");

  f.host.modalScript = [](ui::Dialog& d) {
    d.Dispatch(ui::kIdCancel, ui::Notify::Clicked);
    return 0;
  };
  // A value different from the 30 set before, so a cancelled dialog that still wrote to the
  // project would be noticed.
  f.session.project().ChapterInterval = 60;
  EXPECT_EQ(SetChaptersAtInterval(f.session, f.host, f.input), EditResult::kCancelled);
  EXPECT_EQ(f.ChapterVobus(), (std::vector<int>{61, 121, 181}));
  EXPECT_EQ(f.session.project().ChapterInterval, 60);
}

}  // namespace
}  // namespace nemra
