// S and E marks, chapter toggling and clearing, and the four jump buttons.
#include "input/marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window_ids.h"
#include "ui/dialog.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/display_text.h"
#include "workspace/session.h"

namespace nemra {
namespace {

// A time list whose VOBU i has the flags flags[i]; lines 0.5 s apart.
struct MarksFixture {
  Session session;
  ui::HeadlessHost host;
  ui::Control list{.id = app::kIdTimeList, .kind = ui::ControlKind::ListBox, .multiSelect = true};
  int previews = 0;
  // The lambda holds this fixture's address, and list.source below holds that of its lines, so a
  // fixture must stay where it was built. A copy would count previews in the original.
  std::function<void()> preview = [this] { ++previews; };

  // Flags and lines are filled side by side, because the commands under test must keep both in
  // step. An empty vector gives no lines, TL_VobuNum 0 and TL_EndMark -1.
  explicit MarksFixture(const std::vector<uint8_t>& flags) {
    SetWorkspaceDefaults(session);
    TimeListBlock& tl = session.timeList();
    tl.TL_VobuNum = static_cast<int32_t>(flags.size());
    tl.TL_EndMark = tl.TL_VobuNum - 1;
    for (size_t i = 0; i < flags.size(); ++i) {
      tl.TL_VobuFlg[i] = flags[i];
      // VOBU 3 gets 1500 ms, which the divisions below split into 0 minutes, 1 second and 500 ms.
      // Line numbers count from 1, so it is shown as 00004.
      const uint32_t ms = static_cast<uint32_t>(i) * 500;
      session.lines.Append(FormatTimeListLine(flags[i] & kVobuChapterStart ? '>' : ' ',
                                              flags[i] & kVobuCellStart ? '*' : ' ', static_cast<int32_t>(i + 1), 0,
                                              ms / 60000, ms / 1000 % 60, ms % 1000));
    }
    list.source = &session.lines;
  }
  // Column 0 is a blank, so " >*00003 ..." yields ">*": the chapter mark first, then the cell
  // mark.
  std::string Marks(size_t i) const { return std::string(session.lines.Item(i).substr(1, 2)); }
  // Moves only the caret. The set of selected lines stays as it was, so a test can tell whether a
  // command replaced it.
  void Caret(int line) { list.selection = line; }
};

TEST(Marks, StartAndEndKeepSBeforeE) {
  struct Case {
    int start, end, caret;
    bool setStart;
    int wantStart, wantEnd;
  } cases[] = {
      {2, 7, 4, true, 4, 7},   // inside the range: only S moves
      {2, 5, 8, true, 8, 9},   // S beyond E: E goes to the last VOBU
      {2, 7, 5, false, 2, 5},  // E inside: only E moves
      {4, 7, 1, false, 0, 1},  // E before S: S goes to the first VOBU
      {4, 7, 4, false, 4, 4},  // S = E is kept
  };
  for (const Case& c : cases) {
    // Ten VOBUs make 9 the last index, which is where E lands when S is set to 8 beyond E = 5. A
    // new fixture for each case keeps marks from carrying over.
    MarksFixture f(std::vector<uint8_t>(10, 0));
    f.session.timeList().TL_StartMark = c.start;
    f.session.timeList().TL_EndMark = c.end;
    f.Caret(c.caret);
    if (c.setStart)
      SetStartMark(f.session, f.list);
    else
      SetEndMark(f.session, f.list);
    EXPECT_EQ(f.session.timeList().TL_StartMark, c.wantStart) << c.caret;
    EXPECT_EQ(f.session.timeList().TL_EndMark, c.wantEnd) << c.caret;
    // The marks were written straight into the block, so no label matches them yet. Both labels
    // must therefore be renewed by either command, even for the mark that did not move.
    EXPECT_EQ(f.session.labels.startMark, StartMarkLabel(c.wantStart));
    EXPECT_EQ(f.session.labels.endMark, EndMarkLabel(c.wantEnd));
  }
}

TEST(Marks, ToggleFlipsFlagAndLineAndReselects) {
  MarksFixture f({kVobuCellStart | kVobuChapterStart, 0, kVobuCellStart | kVobuChapterStart, 0});
  f.list.selected = {0, 1, 3};
  f.Caret(2);
  ToggleChapter(f.session, f.list);
  EXPECT_EQ(f.Marks(2), " *");
  EXPECT_EQ(f.session.timeList().TL_VobuFlg[2], kVobuCellStart);
  EXPECT_EQ(f.list.selected, std::vector<int>{2});
  EXPECT_EQ(f.list.selection, 2);
  ToggleChapter(f.session, f.list);
  EXPECT_EQ(f.Marks(2), ">*");
  EXPECT_EQ(f.session.timeList().TL_VobuFlg[2], kVobuCellStart | kVobuChapterStart);
  // The second toggle restores the whole line, so number and time must survive the rewriting of
  // the marks.
  EXPECT_EQ(std::string(f.session.lines.Item(2)), " >*00003 (00:00:01.000)");

  // A chapter may also be set on a VOBU that starts no cell; only the chapter bit appears.
  f.Caret(1);
  ToggleChapter(f.session, f.list);
  EXPECT_EQ(f.Marks(1), "> ");
  EXPECT_EQ(f.session.timeList().TL_VobuFlg[1], kVobuChapterStart);
}

TEST(Marks, ClearAllAsksAndKeepsCellMarks) {
  // The four combinations of the two flags, one per line.
  const std::vector<uint8_t> flags = {kVobuCellStart | kVobuChapterStart, kVobuChapterStart, 0, kVobuCellStart};
  MarksFixture f(flags);
  f.Caret(3);
  // The answer has to be in place before the call, since the question is asked inside it. After
  // No, lines and flags must be unchanged.
  f.host.answers = {ui::MsgAnswer::No};
  ClearAllChapters(f.session, f.host, f.list);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "チャプターをすべて削除してよいですか？");
  EXPECT_EQ(f.host.messages[0].caption, "確認");
  EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Question);
  EXPECT_EQ(f.host.messages[0].buttons, ui::MsgButtons::YesNo);
  EXPECT_EQ(f.Marks(0), ">*");
  EXPECT_EQ(f.Marks(1), "> ");
  EXPECT_EQ(f.session.timeList().TL_VobuFlg[1], kVobuChapterStart);

  f.host.answers = {ui::MsgAnswer::Yes};
  ClearAllChapters(f.session, f.host, f.list);
  const char* want[] = {" *", "  ", "  ", " *"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(f.Marks(i), want[i]) << i;
    EXPECT_EQ(f.session.timeList().TL_VobuFlg[i], flags[i] & kVobuCellStart) << i;
  }
  EXPECT_EQ(f.list.selected, std::vector<int>{3});
  EXPECT_EQ(f.list.selection, 3);
}

TEST(Marks, JumpsFromTheTopLine) {
  constexpr uint8_t C = kVobuCellStart, H = kVobuChapterStart;
  //                     0  1  2     3  4  5  6  7
  const std::vector<uint8_t> flags = {0, C, H, 0, C | H, 0, 0, 0};
  using Jump = void (*)(Session&, ui::Control&, const std::function<void()>&);
  struct Case {
    const char* name;
    Jump jump;
    int top;
    int want;  // -1: no move
  } cases[] = {
      {"prev cell from 0", PrevCellStart, 0, -1},
      {"prev chapter from 0", PrevChapterStart, 0, -1},
      {"prev cell", PrevCellStart, 4, 1},
      {"prev cell, none before: line 0", PrevCellStart, 1, 0},
      {"prev chapter, none before: line 0", PrevChapterStart, 2, 0},
      {"prev chapter", PrevChapterStart, 7, 4},
      {"next cell", NextCellStart, 0, 1},
      {"next cell skips the top line itself", NextCellStart, 1, 4},
      {"next chapter", NextChapterStart, 2, 4},
      {"next cell, none after", NextCellStart, 4, -1},
      {"next chapter, none after", NextChapterStart, 5, -1},
  };
  for (const Case& c : cases) {
    MarksFixture f(flags);
    f.list.topIndex = c.top;
    // Selection and caret sit on 6, which no case expects as a target, so a jump that started from
    // the caret instead of topIndex would show up.
    f.list.selected = {6};
    f.Caret(6);
    c.jump(f.session, f.list, f.preview);
    // The preview runs once per jump, even when the list does not move.
    EXPECT_EQ(f.previews, 1) << c.name;
    if (c.want < 0) {
      EXPECT_EQ(f.list.topIndex, c.top) << c.name;
      EXPECT_EQ(f.list.selection, 6) << c.name;
    } else {
      EXPECT_EQ(f.list.topIndex, c.want) << c.name;
      EXPECT_EQ(f.list.selected, std::vector<int>{c.want}) << c.name;
      EXPECT_EQ(f.list.selection, c.want) << c.name;
    }
  }
}

TEST(Marks, SilentWhileBusyOrWithoutInput) {
  MarksFixture busy({kVobuCellStart, 0, 0});
  busy.session.Busy = 1;
  busy.Caret(2);
  busy.list.topIndex = 2;
  SetStartMark(busy.session, busy.list);
  SetEndMark(busy.session, busy.list);
  ToggleChapter(busy.session, busy.list);
  ClearAllChapters(busy.session, busy.host, busy.list);
  PrevCellStart(busy.session, busy.list, busy.preview);
  EXPECT_EQ(busy.session.timeList().TL_StartMark, 0);
  EXPECT_EQ(busy.session.timeList().TL_EndMark, 2);
  EXPECT_EQ(busy.Marks(2), "  ");
  EXPECT_EQ(busy.list.topIndex, 2);
  EXPECT_EQ(busy.previews, 0);
  EXPECT_TRUE(busy.host.messages.empty());

  MarksFixture empty({});
  ToggleChapter(empty.session, empty.list);
  ClearAllChapters(empty.session, empty.host, empty.list);
  NextChapterStart(empty.session, empty.list, empty.preview);
  EXPECT_TRUE(empty.host.messages.empty());
  // Unlike a jump that finds no match, a jump in an empty list does not run the preview either.
  EXPECT_EQ(empty.previews, 0);
  EXPECT_EQ(empty.session.lines.Count(), 0u);
}

}  // namespace
}  // namespace nemra
