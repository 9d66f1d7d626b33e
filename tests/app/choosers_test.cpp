/*
 * Drives the folder and file choosers without a display: a test hands a script to the headless
 * host, runs the dialog modally, and the script sets a control's selection and dispatches the
 * notification that a user's action would send. Checks inside the script read the path line and
 * the folder, file and drive lists; after the run, the modal return value and the dialog's
 * result() are compared. The expected lists follow from the small folder tree that the fixture
 * builds. The later tests reach choosers through DialogPathChooser and ChooseOutputFolder, where
 * the session's settings and the host's recorded messages count too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/path_select_dialogs.h"
#include "choosers_layout_check.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "ui/dialog.h"
#include "ui/headless_host.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::app {
namespace {

using Items = std::vector<std::string>;
using ui::Notify;

// The selection is written before the notification, because a dispatch carries only the control's
// id and the kind of event; the new index has to be in the control by then.
void Select(ui::Dialog& d, int id, int index) {
  d.Get(id).selection = index;
  ASSERT_TRUE(d.Dispatch(id, Notify::SelChange));
}

// Finds the entry by its text, so a test need not know its position. Returning at the first match
// also ends the loop before the list, which the dispatch may refill, is read again. A missing name
// is recorded as a failure and nothing is dispatched.
void SelectItem(ui::Dialog& d, int id, const std::string& item) {
  const Items& items = d.Get(id).items;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return Select(d, id, static_cast<int>(i));
  ADD_FAILURE() << "no item " << item;
}

// Returns a reference to the control's own text, so each call after a navigation reads the current
// path.
const std::string& PathLine(ui::Dialog& d) { return d.Get(kChooserPathId).text; }

// <tmp>/VIDEO/{DVD,Extra}/ with player.EXE, other.exe and notes.txt in VIDEO/.
class ChooserTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on the whole
  // tree.
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_TRUE(MakeAllDirectories(dir_.File("VIDEO/DVD")));
    ASSERT_TRUE(MakeAllDirectories(dir_.File("VIDEO/Extra")));
    // The two spellings of the extension test that the mask ignores case; notes.txt is there to be
    // filtered out.
    for (const char* name : {"VIDEO/player.EXE", "VIDEO/other.exe", "VIDEO/notes.txt"})
      ASSERT_TRUE(WriteWholeFile(dir_.File(name), "x"));
    // Keeps its trailing '/', so names can be appended directly and the value compares equal to
    // the path line, which ends in '/' too.
    video_ = dir_.File("VIDEO/");
  }

  // Runs d with `script` and returns the dialog's result.
  int Run(ui::Dialog& d, std::function<void(ui::Dialog&)> script) {
    host_.modalScript = [script](ui::Dialog& dialog) {
      script(dialog);
      // 0 is neither kIdOk nor kIdCancel, so when Run returns one of those, it came from a button
      // the script dispatched and not from the script's own end.
      return 0;
    };
    return host_.RunModal(d);
  }

  TempDir dir_{"choosers"};
  std::string video_;
  ui::HeadlessHost host_;
};

TEST_F(ChooserTest, EmptyPathStartsAtTheRootWithoutParentEntry) {
  DstPathSelectDialog d("", {.drives = {"/", video_}});
  EXPECT_EQ(Run(d,
                [&](ui::Dialog& dialog) {
                  EXPECT_EQ(PathLine(dialog), "/");
                  const ui::Control& folders = dialog.Get(kChooserFoldersId);
                  ASSERT_FALSE(folders.items.empty());
                  // The root has no parent, so the first entry must be a real folder.
                  EXPECT_NE(folders.items.front(), "..");
                  EXPECT_EQ(folders.selection, 0);
                  EXPECT_EQ(dialog.Get(kChooserDrivesId).items, (Items{"/", video_}));
                  EXPECT_EQ(dialog.Get(kChooserDrivesId).selection, 0);
                  dialog.Dispatch(ui::kIdOk, Notify::Clicked);
                }),
            ui::kIdOk);
  EXPECT_EQ(d.result(), "/");
}

TEST_F(ChooserTest, FolderChooserEntersFoldersOnEachSelectionChange) {
  DstPathSelectDialog d(video_ + "DVD", {.drives = {"/", video_}});
  EXPECT_EQ(Run(d,
                [&](ui::Dialog& dialog) {
                  EXPECT_EQ(PathLine(dialog), video_ + "DVD/");  // trailing '/' added
                  EXPECT_EQ(dialog.Get(kChooserFoldersId).items, Items{".."});
                  EXPECT_EQ(dialog.Get(kChooserDrivesId).selection, 1);  // the longest root holding it
                  Select(dialog, kChooserFoldersId, 0);                  // ".."
                  EXPECT_EQ(PathLine(dialog), video_);
                  EXPECT_EQ(dialog.Get(kChooserFoldersId).items, (Items{"..", "DVD", "Extra"}));
                  // Arrow keys: each step is a selection change that enters the folder at once.
                  Select(dialog, kChooserFoldersId, 2);
                  // Index 2 is "Extra" in the list checked above: "..", "DVD", "Extra".
                  EXPECT_EQ(PathLine(dialog), video_ + "Extra/");
                  Select(dialog, kChooserFoldersId, 0);
                  // Entering ".." has filled the list with VIDEO's folders again, so index 1 is
                  // now "DVD".
                  Select(dialog, kChooserFoldersId, 1);
                  EXPECT_EQ(PathLine(dialog), video_ + "DVD/");
                  dialog.Dispatch(ui::kIdOk, Notify::Clicked);
                }),
            ui::kIdOk);
  EXPECT_EQ(d.result(), video_ + "DVD/");
}

// Activate covers a choice that leaves the selection as it is and so causes no SelChange. In DVD
// the only entry, "..", is already selected at index 0, and without Activate it could not be
// entered by choosing it.
TEST_F(ChooserTest, ChoosingTheSelectedEntryAgainNavigatesInEveryChooser) {
  DstPathSelectDialog folders(video_ + "DVD", {.drives = {"/", video_}});
  // x.EXE does not exist; only the folder part of the path decides where the chooser starts, so
  // both dialogs open in DVD and can share one script.
  ViewerSelectDialog files(video_ + "DVD/x.EXE", "*.EXE", {.drives = {"/", video_}});
  for (PathSelectDialog* d : std::initializer_list<PathSelectDialog*>{&folders, &files}) {
    Run(*d, [&](ui::Dialog& dialog) {
      ASSERT_EQ(dialog.Get(kChooserFoldersId).selection, 0);  // ".." as the fill left it
      ASSERT_TRUE(dialog.Dispatch(kChooserFoldersId, Notify::Activate));
      EXPECT_EQ(PathLine(dialog), video_);
      // The drive that holds the folder, chosen again, goes to its root.
      ASSERT_EQ(dialog.Get(kChooserDrivesId).selection, 1);
      ASSERT_TRUE(dialog.Dispatch(kChooserDrivesId, Notify::Activate));
      EXPECT_EQ(PathLine(dialog), video_);
      // The selection is changed without a SelChange, so the move to "/" can come only from the
      // Activate that follows.
      dialog.Get(kChooserDrivesId).selection = 0;
      ASSERT_TRUE(dialog.Dispatch(kChooserDrivesId, Notify::Activate));
      EXPECT_EQ(PathLine(dialog), "/");
    });
  }
}

TEST_F(ChooserTest, RootButtonAndDrivesIncludingOneThatCannotBeListed) {
  // Never created, so it stands for a drive whose folder cannot be listed.
  const std::string gone = dir_.File("gone/");
  for (bool withFiles : {false, true}) {
    SCOPED_TRACE(withFiles ? "file chooser" : "folder chooser");
    const ChooserOptions options{.drives = {"/", gone, video_}};
    DstPathSelectDialog folderChooser(video_ + "DVD/", options);
    ViewerSelectDialog fileChooser(video_ + "DVD/x", "*.EXE", options);
    // The cast gives both branches the base type as lvalues, so d refers to one of the two dialogs
    // and not to a copy.
    PathSelectDialog& d = withFiles ? static_cast<PathSelectDialog&>(fileChooser) : folderChooser;
    // The two forms give the root button different ids, which is why the script below asks
    // rootButtonId() instead of using a constant.
    EXPECT_EQ(d.rootButtonId(), withFiles ? 105 : 104);
    EXPECT_EQ(Run(d,
                  [&](ui::Dialog& dialog) {
                    ASSERT_TRUE(dialog.Dispatch(d.rootButtonId(), Notify::Clicked));
                    EXPECT_EQ(PathLine(dialog), "/");
                    EXPECT_EQ(dialog.Get(kChooserDrivesId).selection, 0);
                    Select(dialog, kChooserDrivesId, 2);
                    EXPECT_EQ(PathLine(dialog), video_);
                    EXPECT_EQ(dialog.Get(kChooserFoldersId).items, (Items{"..", "DVD", "Extra"}));
                    if (withFiles) {
                      // other.exe and player.EXE pass the mask, notes.txt does not.
                      EXPECT_EQ(dialog.Get(kChooserFilesId).items.size(), 2u);
                    }
                    // The chooser still moves to the unreadable drive: the path line and the drive
                    // selection follow, while the lists become empty, without even a ".." entry.
                    Select(dialog, kChooserDrivesId, 1);
                    EXPECT_EQ(PathLine(dialog), gone);
                    EXPECT_TRUE(dialog.Get(kChooserFoldersId).items.empty());
                    if (withFiles) {
                      EXPECT_TRUE(dialog.Get(kChooserFilesId).items.empty());
                    }
                    EXPECT_EQ(dialog.Get(kChooserDrivesId).selection, 1);
                    dialog.Dispatch(ui::kIdOk, Notify::Clicked);
                  }),
              ui::kIdOk);
    // OK returns the folder although it does not exist, so a caller cannot take the result as
    // proof that it does. In the file chooser no file is selected, so the folder stands alone
    // there too.
    EXPECT_EQ(d.result(), gone);
  }
}

TEST_F(ChooserTest, FileChooserReturnsFolderAndFileOrTheFolderAlone) {
  ViewerSelectDialog d(video_ + "player.EXE", "*.EXE", {.drives = {"/"}});
  EXPECT_EQ(Run(d,
                [&](ui::Dialog& dialog) {
                  EXPECT_EQ(PathLine(dialog), video_);
                  const ui::Control& files = dialog.Get(kChooserFilesId);
                  EXPECT_EQ(files.items, (Items{"other.exe", "player.EXE"}));  // mask without case
                  // The first entry is selected, although the path passed in names player.EXE at
                  // index 1.
                  EXPECT_EQ(files.selection, 0);
                  // No SelChange is sent: OK must take the file from the list's selection at the
                  // moment it is pressed.
                  dialog.Get(kChooserFilesId).selection = 1;
                  dialog.Dispatch(ui::kIdOk, Notify::Clicked);
                }),
            ui::kIdOk);
  EXPECT_EQ(d.result(), video_ + "player.EXE");

  VroSelectDialog empty(video_ + "player.EXE", "*.EXE", {.drives = {"/"}});
  EXPECT_EQ(Run(empty,
                [&](ui::Dialog& dialog) {
                  SelectItem(dialog, kChooserFoldersId, "DVD");
                  EXPECT_TRUE(dialog.Get(kChooserFilesId).items.empty());
                  // -1 means no selection; the result is then the folder without a file name.
                  EXPECT_EQ(dialog.Get(kChooserFilesId).selection, -1);
                  dialog.Dispatch(ui::kIdOk, Notify::Clicked);
                }),
            ui::kIdOk);
  EXPECT_EQ(empty.result(), video_ + "DVD/");

  ViewerSelectDialog noFile("", "*.EXE", {.drives = {"/"}});
  // This script presses no button, so the run ends with the script's own 0.
  EXPECT_EQ(Run(noFile, [](ui::Dialog& dialog) { EXPECT_EQ(PathLine(dialog), "/"); }), 0);
}

// The mask "*" lets every name through, so only the mode bits can shorten the list. player.EXE is
// left out in spite of its extension, and mpv is listed without having one.
TEST_F(ChooserTest, ExecutablesOnlyListsFilesWithAnExecuteBit) {
  ASSERT_TRUE(WriteWholeFile(dir_.File("VIDEO/mpv"), "#!/bin/sh\n"));
  ASSERT_EQ(::chmod(dir_.File("VIDEO/mpv").c_str(), 0755), 0);
  ViewerSelectDialog d(video_ + "mpv", "*", {.executablesOnly = true, .drives = {"/"}});
  Run(d, [](ui::Dialog& dialog) { EXPECT_EQ(dialog.Get(kChooserFilesId).items, Items{"mpv"}); });
}

// The script enters DVD before it cancels, which shows that navigating alone does not set a
// result.
TEST_F(ChooserTest, CancelEndsWithoutResult) {
  DstPathSelectDialog d(video_, {.drives = {"/"}});
  EXPECT_EQ(Run(d,
                [](ui::Dialog& dialog) {
                  SelectItem(dialog, kChooserFoldersId, "DVD");
                  dialog.Dispatch(ui::kIdCancel, Notify::Clicked);
                }),
            ui::kIdCancel);
  EXPECT_TRUE(d.result().empty());
}

TEST_F(ChooserTest, ExtentsWidenAtTheirListsBase) {
  // A name of twice the base doubles the list's scrollable width.
  const std::string folder60(60, 'f'), folder52(52, 'g'), file44 = std::string(40, 'e') + ".EXE";
  for (const std::string& name : {folder60, folder52}) ASSERT_TRUE(MakeAllDirectories(dir_.File("VIDEO/DVD/" + name)));
  ASSERT_TRUE(WriteWholeFile(dir_.File("VIDEO/DVD/" + file44), "x"));
  // The list's visible width, converted from dialog units to pixels, the unit in which the extent
  // is compared.
  const auto width = [](ui::Dialog& dialog, int id) { return ui::DialogUnitsToPxX(dialog.Get(id).rect.w); };

  DstPathSelectDialog folderChooser(video_ + "DVD/", {.drives = {"/"}});
  Run(folderChooser, [&](ui::Dialog& dialog) {
    EXPECT_EQ(dialog.Get(kChooserFoldersId).horizontalExtent, width(dialog, kChooserFoldersId) * 2);
    // VIDEO holds only short names, so the extent must fall back to the visible width: it is
    // worked out anew for each folder and never drops below that width.
    SelectItem(dialog, kChooserFoldersId, "..");
    EXPECT_EQ(dialog.Get(kChooserFoldersId).horizontalExtent, width(dialog, kChooserFoldersId));
  });
  ViewerSelectDialog fileChooser(video_ + "DVD/", "*.EXE", {.drives = {"/"}});
  Run(fileChooser, [&](ui::Dialog& dialog) {
    // The longest name counts, so folder60 decides and not folder52. The multiplication comes
    // before the division, so the integer result is cut only once, at the end.
    EXPECT_EQ(dialog.Get(kChooserFoldersId).horizontalExtent, width(dialog, kChooserFoldersId) * 60 / 26);
    EXPECT_EQ(dialog.Get(kChooserFilesId).horizontalExtent, width(dialog, kChooserFilesId) * 2);
  });
}

TEST(ChooserLayout, ControlsAndTextsOfBothFormsFit) {
  DstPathSelectDialog folderChooser("");
  ViewerSelectDialog fileChooser("", "*");
  for (const PathSelectDialog* d :
       {static_cast<const PathSelectDialog*>(&folderChooser), static_cast<const PathSelectDialog*>(&fileChooser)}) {
    EXPECT_EQ(d->caption, "パスの選択");
    // Applied to both forms, since a text or control that fits in one may overlap or be cut in the
    // other.
    testing::ExpectCleanLayout(*d);
    EXPECT_EQ(d->Find(ui::kIdOk)->kind, ui::ControlKind::DefPushButton);
    EXPECT_EQ(d->Find(ui::kIdOk)->text, "選択(&S)");
    EXPECT_EQ(d->Find(ui::kIdCancel)->text, "ｷｬﾝｾﾙ(&C)");
    EXPECT_EQ(d->Find(d->rootButtonId())->text, "&\\:");
  }
  EXPECT_EQ(folderChooser.Find(kFolderChooserRootId)->kind, ui::ControlKind::PushButton);
  EXPECT_EQ(fileChooser.Find(kChooserFilesId)->kind, ui::ControlKind::ListBox);
}

// The menu side's chooser: the folder chooser's controls, and "ﾀｲﾄﾙ情報表示" on the folder it
// shows; DialogPathChooser runs it for a disc folder.
TEST_F(ChooserTest, MenuFolderChooserShowsTheTitlesOfTheFolderItPointsAt) {
  Session session;
  const std::string disc = TestData("dvd43/VIDEO_TS");
  // Serves only the checks of layout, caption and button text; the run further down uses the
  // dialog that DialogPathChooser makes itself.
  MenuPathSelectDialog chooser(session, host_, disc);
  testing::ExpectCleanLayout(chooser);
  EXPECT_EQ(chooser.caption, "パスの選択");
  EXPECT_EQ(chooser.Get(kMenuChooserTitleInfoId).text, "ﾀｲﾄﾙ情報表示");
  std::vector<std::string> shown;
  host_.modalScript = [&](ui::Dialog& d) {
    // One script serves both dialogs, as the title list opens while the chooser is still running;
    // the caption tells which of them is asking.
    if (d.caption == "ﾀｲﾄﾙ情報表示") {
      shown = d.Get(101).items;
      return ui::kIdOk;
    }
    d.Dispatch(kMenuChooserTitleInfoId, Notify::Clicked);
    SelectItem(d, kChooserFoldersId, "..");
    // The parent folder has no VIDEO_TS.VOB, so this second press leads to a message and no title
    // list; `shown` keeps what the first press put there.
    d.Dispatch(kMenuChooserTitleInfoId, Notify::Clicked);
    d.Dispatch(ui::kIdOk, Notify::Clicked);
    return ui::kIdOk;
  };
  DialogPathChooser paths(host_, &session);
  const std::optional<std::string> chosen = paths.ChooseDiscFolder("入力元フォルダ（メニュー側）選択", disc);
  EXPECT_EQ(shown.size(), 1u);
  // Exactly one message, so the first press, on the disc folder itself, gave none.
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text, "VIDEO_TS.VOBが見つかりません.");
  EXPECT_EQ(chosen, ParentFolder(disc + "/"));
}

// ChooseOutputFolder: the box text is copied to ST_OutputDir, the chooser starts there, and on
// OK both take the chosen folder; paths that do not fit the field are refused.
TEST_F(ChooserTest, OutputFolderButtonStoresTheChosenFolder) {
  Session session;
  std::string box = video_;
  std::string caption;
  host_.modalScript = [&](ui::Dialog& d) {
    caption = d.caption;
    // Checked while the chooser is open, so the copy into ST_OutputDir must come before the modal
    // run and not only after OK.
    EXPECT_EQ(FieldText(session.settings().ST_OutputDir), video_);
    EXPECT_EQ(PathLine(d), video_);
    SelectItem(d, kChooserFoldersId, "Extra");
    d.Dispatch(ui::kIdOk, Notify::Clicked);
    return 0;
  };
  ChooseOutputFolder(session, host_, box);
  EXPECT_EQ(caption, "出力先フォルダ選択");
  EXPECT_EQ(box, video_ + "Extra/");
  EXPECT_EQ(FieldText(session.settings().ST_OutputDir), video_ + "Extra/");

  // Cancel: the box stays, ST_OutputDir keeps the copied box text.
  box = video_ + "DVD";
  host_.modalScript = [](ui::Dialog& d) {
    SelectItem(d, kChooserFoldersId, "..");
    d.Dispatch(ui::kIdCancel, Notify::Clicked);
    return 0;
  };
  ChooseOutputFolder(session, host_, box);
  EXPECT_EQ(box, video_ + "DVD");
  EXPECT_EQ(FieldText(session.settings().ST_OutputDir), video_ + "DVD");
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(ChooserTest, OutputFolderPathsTooLongForTheFieldAreRefused) {
  Session session;
  // A known earlier value, so that a refusal that still wrote to the field would show.
  ASSERT_TRUE(SetFieldText(session.settings().ST_OutputDir, "/keep/"));
  int runs = 0;
  // Counts the runs, to prove that a box text that is too long is refused before a chooser opens.
  host_.modalScript = [&](ui::Dialog&) {
    ++runs;
    return ui::kIdOk;
  };
  std::string box = "/" + std::string(300, 'a');
  ChooseOutputFolder(session, host_, box);
  EXPECT_EQ(runs, 0);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text, kPathTooLongMessage);
  EXPECT_EQ(host_.messages[0].caption, ui::kCaptionError);
  EXPECT_EQ(FieldText(session.settings().ST_OutputDir), "/keep/");

  // A folder that fits, whose chosen sub-folder does not.
  ASSERT_LT(video_.size(), 200u);
  // The total is 241 characters whatever the length of video_: the name pads to 240 and '/' is
  // added. The limit of 200 checked above keeps the unsigned subtraction from wrapping. With the
  // sub-folder and its '/' the path reaches 241 + 40 + 1 = 282, which the field must refuse.
  const std::string deep = video_ + std::string(240 - video_.size(), 'd') + "/";
  ASSERT_TRUE(MakeAllDirectories(deep + std::string(40, 's')));
  box = deep;
  host_.modalScript = [&](ui::Dialog& d) {
    SelectItem(d, kChooserFoldersId, std::string(40, 's'));
    d.Dispatch(ui::kIdOk, Notify::Clicked);
    return 0;
  };
  ChooseOutputFolder(session, host_, box);
  // The refusal after OK keeps the folder the chooser started from, in the box and in the field,
  // and not a shortened form of the chosen one.
  EXPECT_EQ(box, deep);
  EXPECT_EQ(FieldText(session.settings().ST_OutputDir), deep);
  // The message of the first refusal is still in the list, so this one is the second.
  ASSERT_EQ(host_.messages.size(), 2u);
  EXPECT_EQ(host_.messages[1].text, kPathTooLongMessage);
}

}  // namespace
}  // namespace nemra::app
