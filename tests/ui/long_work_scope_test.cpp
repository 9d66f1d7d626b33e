/*
 * Drives LongWorkScope against HeadlessHost, whose counters show each window opened, drawn and
 * closed. The scope works on the caller's busy and abort flags by reference, so the tests read
 * those variables directly. Between them the tests cover undoing by destructor, undoing by Finish,
 * and a scope with nothing to undo.
 */
#include "ui/long_work_scope.h"

#include <gtest/gtest.h>

#include "ui/headless_host.h"

namespace nemra::ui {
namespace {

// Every way out of a long operation leaves the flags, the window and the cursor as they were.
TEST(LongWorkScope, ScopeExitRestoresWhatItSet) {
  HeadlessHost host;
  // abortReq starts at 1 so that clearing it shows. MarkBusy does that; the next test finds that
  // construction alone leaves it set.
  int32_t busy = 0, abortReq = 1;
  {
    LongWorkScope work(host, busy, abortReq);
    work.MarkBusy();
    EXPECT_EQ(busy, 1);
    EXPECT_EQ(abortReq, 0) << "a fresh run starts uncancelled";
    work.OpenProgress("first");
    EXPECT_TRUE(host.waitCursor);
    host.CancelProgress();
    EXPECT_EQ(abortReq, 1) << "the window's cancel reaches the session's flag";
  }
  EXPECT_EQ(busy, 0);
  EXPECT_FALSE(host.waitCursor);
  EXPECT_EQ(host.progressOpened, 1);
  EXPECT_EQ(host.progressClosed, 1);
}

TEST(LongWorkScope, TouchesOnlyWhatWasOpened) {
  HeadlessHost host;
  // 7 is neither the set nor the released value, so a write of either would show.
  int32_t busy = 7, abortReq = 1;
  {
    LongWorkScope work(host, busy, abortReq);
    work.DrawProgress(1, 2);  // no window: nothing drawn
  }
  EXPECT_EQ(busy, 7) << "Busy is released only by the scope that set it";
  EXPECT_EQ(abortReq, 1);
  EXPECT_EQ(host.progressOpened + host.progressClosed + host.progressDraws, 0);
}

TEST(LongWorkScope, SecondOpenChangesTheCaptionAndFinishUndoesOnce) {
  HeadlessHost host;
  int32_t busy = 0, abortReq = 0;
  LongWorkScope work(host, busy, abortReq);
  work.OpenProgress("writing");
  work.OpenProgress("pointers");
  EXPECT_EQ(host.progressCaption, "pointers");
  work.DrawProgress(3, 4);
  EXPECT_EQ(host.progressDraws, 1);
  work.MarkBusy();
  work.Finish();
  work.Finish();
  // Nothing is left to undo here. work is still alive during the checks below, so they see the
  // effect of Finish, not of the destructor.
  work.CloseProgress();
  EXPECT_EQ(busy, 0);
  EXPECT_FALSE(host.waitCursor);
  EXPECT_EQ(host.progressClosed, 1) << "one window, closed once";
  work.DrawProgress(4, 4);
  EXPECT_EQ(host.progressDraws, 1) << "a closed window is not drawn";
}

}  // namespace
}  // namespace nemra::ui
