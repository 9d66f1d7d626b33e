/*
 * Tests the UI models without a real window: progress bar geometry, dialog controls and their
 * handlers, the scripted host, bitmap storage and menu search. HeadlessHost takes the user's
 * place: it answers message boxes from a list, runs a callback as the modal dialog and another one
 * on each Pump. The other models are plain values that the tests fill and query directly.
 */
#include <gtest/gtest.h>

#include "ui/bitmap.h"
#include "ui/dialog.h"
#include "ui/headless_host.h"
#include "ui/menu.h"
#include "ui/progress_bar.h"

namespace nemra::ui {
namespace {

TEST(ProgressBar, GeometryAndFill) {
  // The 320 by 90 area leaves 20 pixels on each side and gives the bar the middle third of the
  // height. A one-pixel frame then makes the fill start at 21.
  const PixelRect bar = ProgressBarRect(320, 90);
  EXPECT_EQ(bar.left, 20);
  EXPECT_EQ(bar.right, 300);
  EXPECT_EQ(bar.top, 30);
  EXPECT_EQ(bar.bottom, 60);
  // Inside the frame 278 pixels: nothing, a rounded half, all, and clamped overshoot.
  EXPECT_EQ(ProgressSplitX(bar, 0, 100), 21);
  EXPECT_EQ(ProgressSplitX(bar, 1, 3), 21 + 93);  // 92.67 rounds up
  EXPECT_EQ(ProgressSplitX(bar, 100, 100), 21 + 278);
  EXPECT_EQ(ProgressSplitX(bar, 500, 100), 21 + 278);
  EXPECT_EQ(ProgressSplitX(bar, 5, 0), 21 + 278);  // a zero total counts as 1
}

TEST(Dialog, CommandMapAndRadioGroups) {
  Dialog d;
  d.Add({.id = 10, .kind = ControlKind::RadioButton, .text = "a", .groupStart = true});
  d.Add({.id = 11, .kind = ControlKind::RadioButton, .text = "b"});
  d.Add({.id = 20, .kind = ControlKind::RadioButton, .text = "c", .groupStart = true});
  d.Add({.id = 21, .kind = ControlKind::RadioButton, .text = "d"});
  // A group runs from a groupStart control up to the next one, here 10-11 and 20-21. Checking 20
  // before 11 shows that the second call stops at the group border.
  d.CheckRadio(20);
  d.CheckRadio(11);
  EXPECT_EQ(d.Get(10).checked, 0);
  EXPECT_EQ(d.Get(11).checked, 1);
  EXPECT_EQ(d.Get(20).checked, 1);  // the other group is untouched
  EXPECT_EQ(d.Get(21).checked, 0);

  int clicks = 0;
  d.On(10, Notify::Clicked, [&] { ++clicks; });
  EXPECT_TRUE(d.Dispatch(10, Notify::Clicked));
  // Handlers are found by id and notification together, so a known id with another notification is
  // still unhandled.
  EXPECT_FALSE(d.Dispatch(10, Notify::DoubleClick));
  EXPECT_FALSE(d.Dispatch(99, Notify::Clicked));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(d.Find(99), nullptr);
}

TEST(HeadlessHost, AnswersFromItsScriptAndRunsModalDialogs) {
  HeadlessHost host;
  // Listed answers are used up first: q1 gets No, then q2 falls back to defaultAnswer.
  host.answers = {MsgAnswer::No};
  host.defaultAnswer = MsgAnswer::Yes;
  EXPECT_FALSE(AskYesNo(host, "q1"));
  EXPECT_TRUE(AskYesNo(host, "q2"));
  ShowError(host, "e");
  ASSERT_EQ(host.messages.size(), 3u);
  EXPECT_EQ(host.messages[2].caption, kCaptionError);
  EXPECT_EQ(host.messages[2].icon, MsgIcon::Exclamation);
  EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);

  Dialog d;
  d.Add({.id = kIdOk, .kind = ControlKind::DefPushButton, .text = "OK"});
  d.Add({.id = 5, .kind = ControlKind::Edit});
  // The handler reads the edit text at the moment of the click, so the script must fill control 5
  // before it dispatches OK.
  d.On(kIdOk, Notify::Clicked, [&] { d.EndDialog(d.Get(5).text == "ok" ? kIdOk : kIdCancel); });
  host.modalScript = [](Dialog& dlg) {
    dlg.Get(5).text = "ok";
    dlg.Dispatch(kIdOk, Notify::Clicked);
    return 0;
  };
  EXPECT_EQ(host.RunModal(d), kIdOk);

  int32_t abort = 0;
  host.OpenProgress("p", &abort);
  // CancelProgress reaches abort through the pointer given to OpenProgress, so abort must live as
  // long as the window can be cancelled.
  host.onPump = [&] { host.CancelProgress(); };
  host.Pump();
  EXPECT_EQ(abort, 1);
}

TEST(Bitmap, RowsArePaddedAndBottomUp) {
  EXPECT_EQ(Bitmap::RowBytes(1), 4u);
  EXPECT_EQ(Bitmap::RowBytes(720), 2160u);
  Bitmap b;
  b.Resize(3, 2);
  // Three pixels take 9 bytes, padded to 12, and two rows make 24.
  EXPECT_EQ(b.pixels.size(), 24u);
  b.PixelAt(2, 0)[0] = 7;  // top line = last stored row
  // The top line starts at byte 12, and column 2 lies 2 * 3 = 6 bytes further on.
  EXPECT_EQ(b.pixels[12 + 6], 7);
}

TEST(Menu, FindsItemsInSubmenus) {
  Menu m;
  m.items.push_back(MenuItem::Popup("&File", {MenuItem::Command(1010, "open"), MenuItem::Separator(),
                                              MenuItem::Popup("sub", {MenuItem::Command(1020, "x")})}));
  ASSERT_NE(m.Find(1020), nullptr);
  EXPECT_EQ(m.Find(1020)->caption, "x");
  // The separator and the popups were given no id, and a search for 0 must not return one of them.
  EXPECT_EQ(m.Find(0), nullptr);
  EXPECT_EQ(m.Find(3), nullptr);
}

}  // namespace
}  // namespace nemra::ui
