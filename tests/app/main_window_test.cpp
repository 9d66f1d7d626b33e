// The main window's model as built: frame, start-up state, controls, menu bar, command map and
// layout.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "workspace/time_list_block.h"

namespace nemra::app::test {
namespace {

using ui::ControlKind;

// Each session value set before Frame() differs from the one expected afterwards (ChapterInterval
// 5 against 180, TL_FastRead 0 against 1), so a pass shows that start-up really resets them. The
// writes must stay ahead of the first Frame() call, or the checks would read the stale values
// back.
TEST_F(MainWindowTest, StartsWithAnEmptyWorkspaceAndTheHistorySettings) {
  // The two folders differ so that swapping the input and output paths would show up in the checks
  // on the client.
  WriteHistory("/srv/input/", "/srv/discs/VIDEO_TS/");
  session.Busy = 1;
  session.AbortReq = 1;
  session.timeList().TL_FastRead = 0;
  session.timeList().TL_VtsiRead = 1;
  session.project().IlvFound = 1;
  session.project().ChapterInterval = 5;
  session.contents().DC_TitleNum = 3;

  MyFrameWindow& frame = Frame();
  const ui::FrameWindow& w = frame.window();
  EXPECT_EQ(w.caption, "Nemra Ver 2.31");
  EXPECT_EQ(w.className, "NEMRA:MAIN");
  EXPECT_EQ(w.clientWidth, 740);
  EXPECT_EQ(w.clientHeight, 500);
  EXPECT_TRUE(w.fixedSize);
  EXPECT_EQ(w.client, &frame.client());
  // Only the presence of a handler is checked here; it is not run.
  EXPECT_TRUE(static_cast<bool>(w.onDestroy));

  EXPECT_EQ(session.Busy, 0);
  EXPECT_EQ(session.AbortReq, 0);
  EXPECT_EQ(session.timeList().TL_FastRead, 1);
  EXPECT_EQ(session.timeList().TL_VtsiRead, 0);
  EXPECT_EQ(session.project().IlvFound, 0);
  EXPECT_EQ(session.project().ChapterInterval, 180);
  EXPECT_EQ(session.contents().DC_TitleNum, 0);

  MyDialog& d = frame.client();
  // With no titles the label still counts the current title from 1, hence 01 of 00.
  EXPECT_EQ(d.Get(kIdTitleLabel).text, "ﾀｲﾄﾙ: 01 / 00");
  EXPECT_EQ(d.Get(kIdStartLabel).text, "S:00001 ～");
  EXPECT_EQ(d.Get(kIdEndLabel).text, "E:00001");
  EXPECT_EQ(d.Get(kIdInputSize).text, "ｻｲｽﾞ: 0.000 GB");
  EXPECT_EQ(d.Get(kIdContentsSize).text, "ｻｲｽﾞ: 0.000 GB");
  EXPECT_EQ(d.Get(kIdOutputDir).text, "/srv/discs/VIDEO_TS/");  // read before the controls were filled
  EXPECT_EQ(InputDir(), "/srv/input/");
  // The session's copy has to match the control from the start, because ShowLabels later
  // overwrites the control with it.
  EXPECT_EQ(session.labels.startMark, "S:00001 ～");
  EXPECT_TRUE(static_cast<bool>(d.onDrop));
  EXPECT_TRUE(d.greyBackground);

  // Operations keep the label texts in the session; the client shows them from there.
  session.labels = {"S:00010 ～", "E:00020", "ｻｲｽﾞ: 1.500 GB", "ﾀｲﾄﾙ: 02 / 03", "ｻｲｽﾞ: 0.750 GB"};
  // Taken after the session texts change but before ShowLabels, so the inequality below is down to
  // ShowLabels alone. The test asks for a different number, not for a particular step.
  const unsigned revision = d.revision;
  // The five texts were assigned by position: start, end, input size, title, contents size. Each
  // differs from its start-up text, so a label that is not refreshed or gets its neighbour's text
  // fails below.
  d.ShowLabels();
  EXPECT_NE(d.revision, revision);
  EXPECT_EQ(d.Get(kIdStartLabel).text, "S:00010 ～");
  EXPECT_EQ(d.Get(kIdEndLabel).text, "E:00020");
  EXPECT_EQ(d.Get(kIdInputSize).text, "ｻｲｽﾞ: 1.500 GB");
  EXPECT_EQ(d.Get(kIdTitleLabel).text, "ﾀｲﾄﾙ: 02 / 03");
  EXPECT_EQ(d.Get(kIdContentsSize).text, "ｻｲｽﾞ: 0.750 GB");
}

TEST_F(MainWindowTest, WithoutAHistoryTheDefaultsAreShown) {
  MyDialog& d = Client();
  // No WriteHistory call comes first, so the box is compared with whatever the settings hold, and
  // just the ending of the path is pinned.
  const std::string output = FieldText(session.settings().ST_OutputDir);
  EXPECT_EQ(d.Get(kIdOutputDir).text, output);
  // The ending "/VIDEO_TS/" is 10 characters long. On a shorter string size() - 10 would wrap
  // around and substr would throw, so the test stops here instead.
  ASSERT_GE(output.size(), 10u);
  EXPECT_EQ(output.substr(output.size() - 10), "/VIDEO_TS/");
}

TEST_F(MainWindowTest, HasEveryControlWithItsIdKindAndCaption) {
  struct Expected {
    int id;
    ControlKind kind;
    // A null text leaves the caption unchecked, as in the Edit row 113, while "" demands an empty
    // text, as in the two list box rows.
    const char* text;
  };
  const Expected controls[] = {
      {101, ControlKind::PushButton, "入力ﾌｧｲﾙ..."},
      {134, ControlKind::PushButton, "A-B間"},
      {125, ControlKind::PushButton, "≫"},
      {102, ControlKind::PushButton, "ｶｰｿﾙ位置再生"},
      {201, ControlKind::Static, "S:00001 ～"},
      {202, ControlKind::Static, "E:00001"},
      {123, ControlKind::PushButton, "∧"},
      {124, ControlKind::PushButton, "∨"},
      {114, ControlKind::ListBox, ""},
      {203, ControlKind::Static, "ｻｲｽﾞ: 0.000 GB"},
      {119, ControlKind::PushButton, "↑"},
      {120, ControlKind::PushButton, "↓"},
      {103, ControlKind::PushButton, "開始位置設定"},
      {104, ControlKind::PushButton, "終了位置設定"},
      {105, ControlKind::PushButton, "ﾁｬﾌﾟﾀｰON/OFF"},
      {118, ControlKind::PushButton, "ﾁｬﾌﾟﾀｰ全削除"},
      {106, ControlKind::PushButton, "⇒ 追加 ⇒"},
      {127, ControlKind::PushButton, "⇒   ｾﾙ   ⇒"},
      {128, ControlKind::PushButton, "⇒ ﾁｬﾌﾟﾀｰ ⇒"},
      {136, ControlKind::PushButton, "⇒ A-B間  ⇒"},
      {107, ControlKind::PushButton, "設定..."},
      {204, ControlKind::Static, "ﾀｲﾄﾙ: 01 / 00"},
      {108, ControlKind::PushButton, "←"},
      {109, ControlKind::PushButton, "→"},
      {135, ControlKind::PushButton, "MAX"},
      {122, ControlKind::PushButton, "再生"},
      {115, ControlKind::ListBox, ""},
      {129, ControlKind::PushButton, "切取"},
      {130, ControlKind::PushButton, "ｺﾋﾟｰ"},
      {131, ControlKind::PushButton, "挿入"},
      {132, ControlKind::PushButton, "追加"},
      {133, ControlKind::PushButton, "ﾀｲﾄﾙ挿入"},
      {116, ControlKind::Static, "ｻｲｽﾞ: 0.000 GB"},
      {117, ControlKind::PushButton, "属性..."},
      {110, ControlKind::PushButton, "ﾀｲﾄﾙ削除"},
      {113, ControlKind::Edit, nullptr},
      {111, ControlKind::PushButton, "参照..."},
      {121, ControlKind::PushButton, "ﾍﾙﾌﾟ(&H)"},
      {112, ControlKind::PushButton, "DVDｲﾒｰｼﾞ作成(&G)"},
      {126, ControlKind::PushButton, "ﾒﾆｭｰ(&M)..."},
      {2, ControlKind::PushButton, "終了(&X)"},
  };
  MyDialog& d = Client();
  // The loop runs from the table to the dialog, so a new control needs its own row above to be
  // covered here.
  for (const Expected& e : controls) {
    SCOPED_TRACE(e.id);
    const ui::Control* c = d.Find(e.id);
    // Ends the test before the null pointer is used; the trace above names the id that was not
    // found.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, e.kind);
    if (e.text) {
      EXPECT_EQ(c->text, e.text);
    }
    EXPECT_TRUE(c->visible);
    EXPECT_TRUE(c->enabled);
  }
  const ui::Control& timeList = d.Get(kIdTimeList);
  EXPECT_TRUE(timeList.multiSelect);
  EXPECT_EQ(timeList.source, &session.lines);  // shown where the lines live
  EXPECT_FALSE(d.Get(kIdContents).multiSelect);
  EXPECT_EQ(d.Get(kIdContents).source, nullptr);

  std::vector<std::string> groups;
  for (const ui::Control& c : d.controls)
    if (c.kind == ControlKind::GroupBox) groups.push_back(c.text);
  // The captions were collected in the order of d.controls, so this comparison fixes the order of
  // the group boxes as well as their texts.
  EXPECT_EQ(groups, (std::vector<std::string>{"《入力ﾃﾞｰﾀ表示》", "《編集》", "《ｵﾌﾟｼｮﾝ》", "《DVD Contents》",
                                              "《出力先ﾌｫﾙﾀﾞ》"}));

  // Ids are unique.
  for (size_t i = 0; i < d.controls.size(); ++i)
    for (size_t j = i + 1; j < d.controls.size(); ++j) EXPECT_NE(d.controls[i].id, d.controls[j].id);
}

// The menu bar as "caption" for a popup, "id caption" for an item and "-" for a separator.
std::vector<std::string> Describe(const ui::Menu& menu) {
  std::vector<std::string> out;
  for (const ui::MenuItem& popup : menu.items) {
    EXPECT_EQ(popup.id, 0);
    out.push_back(popup.caption);
    for (const ui::MenuItem& item : popup.children) {
      // The walk goes two levels deep, so items nested any further would be missing from the
      // result without this check.
      EXPECT_TRUE(item.children.empty());
      // An item with id 1910 and caption "ﾍﾙﾌﾟ(&H)" becomes "1910 ﾍﾙﾌﾟ(&H)". A separator gives "-"
      // whatever its id or caption holds.
      out.push_back(item.separator ? "-" : std::to_string(item.id) + " " + item.caption);
    }
  }
  return out;
}

TEST_F(MainWindowTest, MenuBarHasEveryPopupItemAndSeparator) {
  // clang-format off
  const std::vector<std::string> expected = {
      "ﾌｧｲﾙ(&F)", "1010 入力ﾌｧｲﾙを開く(&O)...", "-", "1020 ﾀｲﾑﾘｽﾄを開く(&L)...", "1030 ﾀｲﾑﾘｽﾄを保存(&S)...", "-",
      "1050 終了(&X)",
      "ﾌﾟﾛｼﾞｪｸﾄ(&P)", "1110 ﾌﾟﾛｼﾞｪｸﾄを開く(&L)...", "1120 ﾌﾟﾛｼﾞｪｸﾄを保存(&S)...",
      "&ﾁｬﾌﾟﾀｰ(&C)", "1310 &一定時間間隔に設定(&C)...", "1320 ﾁｬﾌﾟﾀｰﾘｽﾄから新規設定(&N)",
      "1330 ﾁｬﾌﾟﾀｰﾘｽﾄから追加設定(&A)",
      "特殊機能(&S)", "1210 ﾒﾆｭｰのｲﾝﾎﾟｰﾄ(&M)...", "1220 VRO→VOB変換(&V)...", "-", "1260 選択ﾀｲﾄﾙを再生順に追加(&T)", "-",
      "1230 ﾌﾟﾚﾋﾞｭｰ画像保存(4：3) (&1)", "1240 ﾌﾟﾚﾋﾞｭｰ画像保存(16：9) (&2)", "1250 ﾌﾟﾚﾋﾞｭｰ画像保存(無変換) (&3)",
      "ﾍﾙﾌﾟ(&H)", "1910 ﾍﾙﾌﾟ(&H)", "-", "1920 ﾊﾞｰｼﾞｮﾝ情報(&A)...",
  };
  // clang-format on
  EXPECT_EQ(Describe(Frame().window().menu), expected);
  // Describe does not report the enabled state, so the same 17 ids are looked up again through
  // Find, which must reach items inside the popups from the menu bar itself.
  for (int id :
       {1010, 1020, 1030, 1050, 1110, 1120, 1310, 1320, 1330, 1210, 1220, 1260, 1230, 1240, 1250, 1910, 1920}) {
    const ui::MenuItem* item = Frame().window().menu.Find(id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_TRUE(item->enabled) << id;
  }
}

TEST_F(MainWindowTest, EveryButtonAndMenuItemHasACommand) {
  MyDialog& d = Client();
  // This walks the controls as built, not a fixed table, so a push button added without a handler
  // fails without any change to the test.
  for (const ui::Control& c : d.controls)
    if (c.kind == ControlKind::PushButton) {
      EXPECT_TRUE(d.HasHandler(c.id, ui::Notify::Clicked)) << c.id;
    }
  for (const ui::MenuItem& popup : Frame().window().menu.items)
    for (const ui::MenuItem& item : popup.children)
      if (!item.separator) {
        // Menu items are looked up in the client dialog, not in the frame: buttons and menu
        // commands share one handler map, so their ids must not clash.
        EXPECT_TRUE(d.HasHandler(item.id, ui::Notify::Clicked)) << item.id;
      }
  EXPECT_TRUE(d.HasHandler(kIdTimeList, ui::Notify::SelChange));
  EXPECT_TRUE(d.HasHandler(kIdTimeList, ui::Notify::DoubleClick));

  // The commands not built yet change nothing.
  for (int id : {126, 1210}) {
    // One push button and one menu item. The result of Dispatch is not looked at; the check is
    // that no message appears.
    d.Dispatch(id, ui::Notify::Clicked);
    EXPECT_TRUE(host.messages.empty()) << id;
  }
  // The disc image runs its checks: with no DVD Contents it says so and writes nothing.
  d.Dispatch(kIdCreateImage, ui::Notify::Clicked);
  // The host keeps its messages for the whole test, so a count of 1 relies on the loop above
  // having added none. It is asserted before the first entry is read.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "DVD Contents がありません.");
  EXPECT_FALSE(Frame().destroyed());
}

// ---- layout ----

// Estimated width of a caption in dialog units: ASCII and half-width katakana 4, everything
// else (kanji, kana, full-width symbols) 8. "&" marks an access key and is not shown.
int TextWidth(const std::string& text) {
  int width = 0;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the UTF-8 sequence: 0xEF is below 0xF0 but not below 0xE0,
    // so it starts three bytes.
    int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: 5, 4 or 3 bits for lengths 2, 3 and 4. For
    // "ｻ" (EF BD BB) it leaves 0xF, and the next two bytes add six bits each: 0x3FD, then 0xFF7B.
    char32_t cp = length == 1 ? b : b & (0xFF >> (length + 1));
    // The size check keeps a sequence cut off at the end of the string from being read past its
    // end.
    for (int k = 1; k < length && i + static_cast<size_t>(k) < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
    // The index moves on before the "&" test, otherwise the continue would loop on the same
    // character for ever.
    i += static_cast<size_t>(length);
    if (cp == '&') continue;
    // A half-width voicing mark is a character of its own and counts 4, so "ｻｲｽﾞ: 0.000 GB" is 14
    // characters and 56 units. The full-width "～" lies outside the range and counts 8.
    width += cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F) ? 4 : 8;
  }
  return width;
}

bool Overlap(const ui::DialogRect& a, const ui::DialogRect& b) {
  // The comparisons are strict, so rectangles that merely share an edge do not overlap: with a at
  // x 0, width 10, and b at x 10, the test 10 < 10 fails.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const ui::DialogRect& inner, const ui::DialogRect& outer) {
  // Shared edges are allowed here, so a control may reach right up to the border of its group.
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

TEST_F(MainWindowTest, ClientFillsTheFrameAndNothingOverlaps) {
  MyDialog& d = Client();
  // The dialog covers the 740 x 500 client to within one dialog unit.
  EXPECT_LE(ui::DialogUnitsToPxX(d.width), 740);
  // One more unit must exceed the client area, which makes the width the largest that fits. The
  // height is pinned in the same way.
  EXPECT_GT(ui::DialogUnitsToPxX(d.width + 1), 740);
  EXPECT_LE(ui::DialogUnitsToPxY(d.height), 500);
  EXPECT_GT(ui::DialogUnitsToPxY(d.height + 1), 500);

  const ui::DialogRect client{0, 0, d.width, d.height};
  // Group boxes are kept apart because they are meant to overlap the controls they hold. The
  // pointers refer into d.controls, which must not change while they are in use.
  std::vector<const ui::Control*> groups, others;
  for (const ui::Control& c : d.controls) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(Inside(c.rect, client));
    EXPECT_GT(c.rect.w, 0);
    EXPECT_GT(c.rect.h, 0);
    (c.kind == ControlKind::GroupBox ? groups : others).push_back(&c);
  }
  for (size_t i = 0; i < groups.size(); ++i)
    for (size_t j = i + 1; j < groups.size(); ++j)
      EXPECT_FALSE(Overlap(groups[i]->rect, groups[j]->rect)) << groups[i]->text << " / " << groups[j]->text;
  for (size_t i = 0; i < others.size(); ++i) {
    for (size_t j = i + 1; j < others.size(); ++j)
      EXPECT_FALSE(Overlap(others[i]->rect, others[j]->rect)) << others[i]->id << " / " << others[j]->id;
    // A control that touches a group lies wholly inside it, clear of its caption line.
    for (const ui::Control* g : groups) {
      if (!Overlap(others[i]->rect, g->rect)) continue;
      EXPECT_TRUE(Inside(others[i]->rect, g->rect)) << others[i]->id << " in " << g->text;
      // The top 9 units of a group are kept free for its caption, so a control in a group at y 20
      // may start at 29 at the earliest.
      EXPECT_GE(others[i]->rect.y, g->rect.y + 9) << others[i]->id << " in " << g->text;
    }
  }
  // Every control but the bottom row belongs to a group.
  for (const ui::Control* c : others) {
    bool grouped = false;
    for (const ui::Control* g : groups) grouped = grouped || Inside(c->rect, g->rect);
    const bool bottomRow = c->id == kIdHelp || c->id == kIdCreateImage || c->id == kIdMenuImport || c->id == kIdQuit;
    // Exactly one of the two must hold, so a bottom row control inside a group fails just like any
    // other control outside all groups.
    EXPECT_NE(grouped, bottomRow) << c->id;
  }
}

TEST_F(MainWindowTest, EveryTextFitsItsControl) {
  MyDialog& d = Client();
  for (const ui::Control& c : d.controls) {
    SCOPED_TRACE(c.id);
    switch (c.kind) {
      case ControlKind::PushButton:
      case ControlKind::DefPushButton:
        // The 6 units are room beside the text: "参照..." measures 16 + 12 = 28 and needs a button
        // at least 34 wide.
        EXPECT_GE(c.rect.w, TextWidth(c.text) + 6) << c.text;
        EXPECT_EQ(c.rect.h, 14);
        break;
      case ControlKind::Static:
        EXPECT_GE(c.rect.w, TextWidth(c.text)) << c.text;
        EXPECT_GE(c.rect.h, 8);
        EXPECT_LE(c.rect.h, 10);
        break;
      case ControlKind::GroupBox:
        EXPECT_GE(c.rect.w, TextWidth(c.text) + 12) << c.text;
        break;
      // List boxes and edit fields have no caption to measure; the two lists get their own width
      // checks below.
      default:
        break;
    }
  }
  // The labels also fit the widest texts they will show.
  EXPECT_GE(d.Get(kIdStartLabel).rect.w, TextWidth("S:262144 ～"));
  // The loop measured the start-up texts, and later ones can be longer: "E:262144" takes 32 units
  // where "E:00001" takes 28.
  EXPECT_GE(d.Get(kIdEndLabel).rect.w, TextWidth("E:262144"));
  EXPECT_GE(d.Get(kIdInputSize).rect.w, TextWidth("ｻｲｽﾞ: 256.000 GB"));
  EXPECT_GE(d.Get(kIdContentsSize).rect.w, TextWidth("ｻｲｽﾞ: 256.000 GB"));
  EXPECT_GE(d.Get(kIdTitleLabel).rect.w, TextWidth("ﾀｲﾄﾙ: 99 / 99"));
  // A time list line (24 characters once the number has six digits) and a DVD Contents line
  // ("001:VTS_01_1.VOB 00001～00123") beside a vertical scroll bar.
  EXPECT_GE(d.Get(kIdTimeList).rect.w, TextWidth(" *C262143 (00:00:00.000)") + 12);
  // 27 characters at 4 and the full-width "～" at 8 make 116 units, so with 12 for the scroll bar
  // the list must be at least 128 wide.
  EXPECT_GE(d.Get(kIdContents).rect.w, TextWidth("001:VTS_01_1.VOB 00001～00123") + 12);
}

}  // namespace
}  // namespace nemra::app::test
