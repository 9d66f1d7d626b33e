// The input chooser, driven headless: its file list, navigation, options and both ways of
// confirming.
#include "input/src_path_select_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "app/choosers_layout_check.h"
#include "input/input_file_list.h"
#include "input/vmgi_title_list.h"
#include "input/vtsi_chapters.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/dvdread_chapters.h"
#include "support/test_paths.h"
#include "support/vtsi_builder.h"
#include "ui/headless_host.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using Items = std::vector<std::string>;
using ui::Notify;

// Storing the index notifies nobody, so the change event is sent by hand, and the dialog has to
// report it as handled. As in the other helpers here, a failed ASSERT leaves only the helper; the
// calling test runs on.
void Select(ui::Dialog& d, int id, int index) {
  d.Get(id).selection = index;
  ASSERT_TRUE(d.Dispatch(id, Notify::SelChange));
}

// Finds the entry by its exact text, so tests don't depend on list positions. The list is held by
// reference and the selection may refill it, so the loop must return right after the first match.
void SelectItem(ui::Dialog& d, int id, const std::string& item) {
  const Items& items = d.Get(id).items;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return Select(d, id, static_cast<int>(i));
  // Reached only when no entry matched. The failure is non-fatal: the test goes on with the old
  // selection, and later expectations may fail as a consequence.
  ADD_FAILURE() << "no item " << item;
}

void Click(ui::Dialog& d, int id) { ASSERT_TRUE(d.Dispatch(id, Notify::Clicked)); }

// The new state is stored before the click, so that the handler already finds the box as the user
// would leave it. Radio buttons are clicked without this, because the dialog moves their marks
// itself.
void SetCheck(ui::Dialog& d, int id, bool on) {
  d.Get(id).checked = on ? 1 : 0;
  Click(d, id);
}

std::string Field(const PathField& f) { return FieldText(f); }

// Each test gets a fresh folder, session and headless host. Within one test they are shared by all
// dialogs it opens, so options stored by one dialog are seen by the next, and messages pile up
// until they are cleared.
class SrcDialogTest : public ::testing::Test {
 protected:
  // With an empty path, Folder() would yield "/" and the tests would work in the root of the file
  // system, so nothing may run without the temporary folder.
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

  // Creates the parent folders named in `rel` first, then the file. The one-byte default content
  // is enough wherever only the file's name matters; an IFO that is to be read needs real bytes.
  void Make(const std::string& rel, std::string_view bytes = "x") {
    const size_t slash = rel.rfind('/');
    if (slash != std::string::npos) {
      ASSERT_TRUE(MakeAllDirectories(dir_.File(rel.substr(0, slash))));
    }
    ASSERT_TRUE(WriteWholeFile(dir_.File(rel), bytes)) << rel;
  }
  // The result ends in a slash, which is the form the dialog shows in its path line: Folder("DVD")
  // is the temporary path plus "/DVD/", and Folder() is the temporary path plus "/".
  std::string Folder(const std::string& rel = "") const { return dir_.path() + "/" + (rel.empty() ? "" : rel + "/"); }

  // Opens the dialog at `start`, runs `script` in it and returns the dialog's result.
  int Run(SrcPathSelectDialog& d, std::function<void(ui::Dialog&)> script) {
    // The script plays the user while the dialog is modal. The returned Cancel only counts for a
    // dialog that the script left open: after a click on OK that ended it, RunModal gives kIdOk
    // all the same.
    host_.modalScript = [script](ui::Dialog& dialog) {
      script(dialog);
      return ui::kIdCancel;
    };
    return host_.RunModal(d);
  }

  TempDir dir_{"srcpath"};
  Session session_;
  ui::HeadlessHost host_;
};

TEST_F(SrcDialogTest, LayoutFitsItsTextsWithoutOverlaps) {
  SrcPathSelectDialog d(session_, host_, Folder());
  app::testing::ExpectCleanLayout(d);
  for (const ui::Control& c : d.controls) {
    if (c.kind == ui::ControlKind::RadioButton) {
      EXPECT_LE(app::testing::TextWidthDu(c.text) + 12, c.rect.w) << c.text;
    }
  }
  EXPECT_EQ(d.caption, "入力ﾌｧｲﾙ選択");
  // The optional last argument replaces the default caption.
  SrcPathSelectDialog other(session_, host_, Folder(), "ﾒﾆｭｰ入力ﾌｧｲﾙ選択");
  EXPECT_EQ(other.caption, "ﾒﾆｭｰ入力ﾌｧｲﾙ選択");
  for (int id : {102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, ui::kIdOk, ui::kIdCancel})
    EXPECT_NE(d.Find(id), nullptr) << id;
  EXPECT_TRUE(d.Get(kSrcFilesId).multiSelect);
  EXPECT_EQ(d.Get(kSrcRootId).text, "&\\:");
  EXPECT_EQ(d.Get(kSrcRefreshId).text, "最新の状態に更新(&N)");
}

TEST_F(SrcDialogTest, FileListsAreSortedSoThatATitleSetsFilesComeTogether) {
  struct Case {
    const char* what;
    Items files;
    bool vtsi;
    Items expected;
  };
  // Title set names are ordered by set number and then by part number as numbers, so part 10
  // follows part 9, where a plain text sort would put it before part 2. A name such as
  // VTS_01_100.VOB or VTS_1_1.VOB lacks the two-digit set or the one- or two-digit part and is
  // sorted by name, ignoring case, among the others.
  const std::vector<Case> cases = {
      {"one- and two-digit VOBs",
       {"VTS_02_1.VOB", "VTS_01_10.VOB", "VTS_01_2.VOB", "VTS_01_1.VOB", "VTS_01_9.VOB", "VTS_02_10.VOB"},
       false,
       {"VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_9.VOB", "VTS_01_10.VOB", "VTS_02_1.VOB", "VTS_02_10.VOB"}},
      {"lower-case names sort with the others",
       {"vts_01_2.vob", "VTS_01_1.VOB", "Vts_01_11.Vob", "vts_02_1.VOB"},
       false,
       {"VTS_01_1.VOB", "vts_01_2.vob", "Vts_01_11.Vob", "vts_02_1.VOB"}},
      {"VOBs of other names follow the title sets by name, other files are not listed",
       {"VTS_01_1.VOB", "VTS_01_100.VOB", "VTS_1_1.VOB", "VIDEO_TS.VOB", "VTS_01_0.IFO", "VTS_01_1.VOB.bak",
        "VTS_01_é.VOB", "VTS_01_0.BUP", "recording.vob", "Holiday.VOB", "notes.txt"},
       false,
       {"VTS_01_1.VOB", "Holiday.VOB", "recording.vob", "VIDEO_TS.VOB", "VTS_01_100.VOB", "VTS_01_é.VOB",
        "VTS_1_1.VOB"}},
      {"VTSI mode lists only the title set IFOs",
       {"VTS_02_0.IFO", "vts_01_0.ifo", "VTS_01_1.VOB", "VIDEO_TS.IFO", "VTS_03_0.BUP", "VTS_01_1.IFO", "other.VOB"},
       true,
       {"vts_01_0.ifo", "VTS_02_0.IFO"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    // A folder for each case keeps the files of earlier cases out of the listing.
    const std::string sub = "case" + std::to_string(i);
    for (const std::string& f : cases[i].files) Make(sub + "/" + f);
    EXPECT_EQ(InputFileItems(Folder(sub), cases[i].vtsi), cases[i].expected);
  }
  // A folder with a file's name is not a file.
  ASSERT_TRUE(MakeAllDirectories(dir_.File("dirs/VTS_01_1.VOB")));
  EXPECT_TRUE(InputFileItems(Folder("dirs"), false).empty());
}

TEST_F(SrcDialogTest, AtMost128FilesAreListed) {
  // 18 one-digit names are taken before the 111 two-digit ones, so the last two-digit name
  // in listing order, VTS_02_30.VOB, is the one left out.
  char name[32];
  // Set 1 gets 99 files and set 2 gets 30; with aaa.VOB that makes 130 files for 128 places, so
  // two must drop out.
  for (int set = 1; set <= 2; ++set) {
    for (int n = 1; n <= (set == 1 ? 99 : 30); ++n) {
      // The set number is padded to two digits but the part number is not, which gives both the
      // one-digit and the two-digit names.
      std::snprintf(name, sizeof name, "many/VTS_%02d_%d.VOB", set, n);
      Make(name);
    }
  }
  Make("many/aaa.VOB");  // other names come after every title set name, so it is left out
  const Items items = InputFileItems(Folder("many"), false);
  ASSERT_EQ(items.size(), 128u);
  EXPECT_EQ(items[0], "VTS_01_1.VOB");
  // Set 1 fills indexes 0 to 98, so part n of set 2 stands at 98 + n: part 1 at 99, and part 29 at
  // 127, the last place.
  EXPECT_EQ(items[98], "VTS_01_99.VOB");
  EXPECT_EQ(items[99], "VTS_02_1.VOB");
  EXPECT_EQ(items.back(), "VTS_02_29.VOB");
}

TEST_F(SrcDialogTest, NavigationBySelectionRefillsTheLists) {
  Make("DVD/VIDEO_TS/VTS_01_2.VOB");
  Make("DVD/VIDEO_TS/VTS_01_1.VOB");
  Make("DVD/VIDEO_TS/notes.txt");
  ASSERT_TRUE(MakeAllDirectories(dir_.File("DVD/Empty")));
  SrcPathSelectDialog d(session_, host_, Folder("DVD"));
  Run(d, [&](ui::Dialog& dialog) {
    EXPECT_EQ(dialog.Get(kSrcPathId).text, Folder("DVD"));
    // The parent entry comes first and the subfolders follow by name. The folder holds no file of
    // its own, so the file list is empty.
    EXPECT_EQ(dialog.Get(kSrcFoldersId).items, (Items{"..", "Empty", "VIDEO_TS"}));
    EXPECT_EQ(dialog.Get(kSrcFoldersId).selection, 0);
    EXPECT_TRUE(dialog.Get(kSrcFilesId).items.empty());

    // One selection change is enough to enter a folder: the path line and both lists follow at
    // once, without a confirming click.
    SelectItem(dialog, kSrcFoldersId, "VIDEO_TS");
    EXPECT_EQ(dialog.Get(kSrcPathId).text, Folder("DVD/VIDEO_TS"));
    EXPECT_EQ(dialog.Get(kSrcFilesId).items, (Items{"VTS_01_1.VOB", "VTS_01_2.VOB"}));
    // The fill selects the first file itself, so OK works straight after entering a folder.
    EXPECT_EQ(dialog.Get(kSrcFilesId).selected, (std::vector<int>{0}));
    EXPECT_EQ(dialog.Get(kSrcFoldersId).items, Items{".."});

    // ".." is selected by the fill: choosing it again goes up.
    ASSERT_EQ(dialog.Get(kSrcFoldersId).selection, 0);
    // An entry that is already selected can't give a selection change, so going up from here needs
    // the activation event.
    ASSERT_TRUE(dialog.Dispatch(kSrcFoldersId, ui::Notify::Activate));
    EXPECT_EQ(dialog.Get(kSrcPathId).text, Folder("DVD"));
    // Enter in the path line goes to the typed folder.
    dialog.Get(kSrcPathId).text = "  " + Folder("DVD/VIDEO_TS") + " ";
    ASSERT_TRUE(dialog.Dispatch(kSrcPathId, ui::Notify::Activate));
    EXPECT_EQ(dialog.Get(kSrcPathId).text, Folder("DVD/VIDEO_TS"));
    // Enter in the path line must only navigate. If it also acted as OK, the dialog would close
    // with the first file of the typed folder.
    EXPECT_FALSE(dialog.Ended());
    SelectItem(dialog, kSrcFoldersId, "..");
    EXPECT_EQ(dialog.Get(kSrcPathId).text, Folder("DVD"));
    SelectItem(dialog, kSrcFoldersId, "Empty");
    EXPECT_EQ(dialog.Get(kSrcFoldersId).items, Items{".."});
    // OK with nothing to choose reports an error and leaves the dialog open.
    Click(dialog, ui::kIdOk);
    EXPECT_FALSE(dialog.Ended());
    // Exactly one message also shows that none of the navigation steps before it raised one.
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "ファイルが選択されていません.");
    EXPECT_EQ(host_.messages[0].caption, "エラー");

    Click(dialog, kSrcRootId);
    EXPECT_EQ(dialog.Get(kSrcPathId).text, "/");
    ASSERT_FALSE(dialog.Get(kSrcFoldersId).items.empty());
    EXPECT_NE(dialog.Get(kSrcFoldersId).items[0], "..") << "the root has no parent entry";
    const ui::Control& drives = dialog.Get(kSrcDrivesId);
    // Must hold before the next line: a selection of -1 cast to size_t would index far outside the
    // items.
    ASSERT_GE(drives.selection, 0);
    EXPECT_EQ(drives.items[static_cast<size_t>(drives.selection)], "/");
  });
}

TEST_F(SrcDialogTest, TypedPathsAreTrimmedAndChecked) {
  Make("typed/VTS_01_1.VOB");
  struct Case {
    std::string typed;
    const char* message;  // nullptr: the lists are refilled from `shown`
    std::string shown;
  };
  // A null message marks a path that is accepted. Blank input counts as the root, while a relative
  // path and a path with a drive letter are malformed rather than missing.
  const std::vector<Case> cases = {
      {"relative/VIDEO_TS", kMalformedPathMessage, ""},
      {"C:\\VIDEO_TS", kMalformedPathMessage, ""},
      {Folder("missing"), kMissingPathMessage, ""},
      {Folder() + "typed/VTS_01_1.VOB", kMissingPathMessage, ""},  // a file is no folder
      {"  " + dir_.File("typed") + "  ", nullptr, Folder("typed")},
      {"   ", nullptr, "/"},
  };
  // The cases compare with the constants themselves and would accept any wording, so the exact
  // text is pinned here once.
  EXPECT_EQ(std::string(kMalformedPathMessage),
            "パス名の形式が正しくありません.\nフルパス（例：/home/user/VIDEO_TS）で指定してください.");
  SrcPathSelectDialog d(session_, host_, Folder());
  Run(d, [&](ui::Dialog& dialog) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      // One dialog and one host serve all the cases, so the message of the case before has to go
      // for the count below to be right.
      host_.messages.clear();
      dialog.Get(kSrcPathId).text = c.typed;
      Click(dialog, kSrcRefreshId);
      if (c.message) {
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].text, c.message);
        EXPECT_EQ(host_.messages[0].caption, "エラー");
      } else {
        EXPECT_TRUE(host_.messages.empty());
        // The path line is rewritten in normal form: the blanks around it are dropped and the
        // missing final slash is added.
        EXPECT_EQ(dialog.Get(kSrcPathId).text, c.shown);
      }
    }
    // After a refused path the lists still show the folder they showed.
    dialog.Get(kSrcPathId).text = dir_.File("typed");
    Click(dialog, kSrcRefreshId);
    dialog.Get(kSrcPathId).text = "nowhere";
    Click(dialog, kSrcRefreshId);
    EXPECT_EQ(dialog.Get(kSrcFilesId).items, Items{"VTS_01_1.VOB"});
    // The path line still reads "nowhere", yet OK succeeds, because it takes the file from the
    // folder last listed and not from the refused text. folder() names that listed folder
    // afterwards.
    Click(dialog, ui::kIdOk);
    EXPECT_TRUE(dialog.Ended());
  });
  EXPECT_EQ(d.folder(), Folder("typed"));
}

TEST_F(SrcDialogTest, ADriveThatCannotBeListedShowsItsRootOverEmptyLists) {
  Make("VTS_01_1.VOB");
  SrcPathSelectDialog d(session_, host_, Folder());
  Run(d, [&](ui::Dialog& dialog) {
    // The lists must hold something first, otherwise finding them empty below would not show that
    // the failed drive cleared them.
    ASSERT_FALSE(dialog.Get(kSrcFilesId).items.empty());
    // Puts a root that doesn't exist in the drive list, standing for a drive without a medium.
    dialog.Get(kSrcDrivesId).items = {"/", "/nemra-no-such-medium/"};
    Select(dialog, kSrcDrivesId, 1);
    EXPECT_EQ(dialog.Get(kSrcPathId).text, "/nemra-no-such-medium/");
    EXPECT_TRUE(dialog.Get(kSrcFoldersId).items.empty());
    EXPECT_TRUE(dialog.Get(kSrcFilesId).items.empty());
    Click(dialog, ui::kIdOk);
    EXPECT_FALSE(dialog.Ended());
    // The failed drive does not block the dialog: choosing a readable one fills the lists again.
    Select(dialog, kSrcDrivesId, 0);
    EXPECT_EQ(dialog.Get(kSrcPathId).text, "/");
    EXPECT_FALSE(dialog.Get(kSrcFoldersId).items.empty());
  });
}

TEST_F(SrcDialogTest, OptionsAreStoredAtOnceEvenWhenCancelled) {
  Make("VTS_01_1.VOB");
  Make("VTS_01_0.IFO");
  // A reference into the session, so the expectations inside the script see each option at the
  // moment the dialog stores it.
  TimeListBlock& tl = session_.timeList();
  tl.TL_VtsiRead = 0;
  tl.TL_ChapterByCell = 0;
  tl.TL_FastRead = 1;
  SrcPathSelectDialog d(session_, host_, Folder());
  const int result = Run(d, [&](ui::Dialog& dialog) {
    EXPECT_EQ(dialog.Get(kSrcVtsiReadId).checked, 0);
    // Outside VTSI mode the two radio buttons are disabled but still show the stored choice;
    // TL_ChapterByCell 0 checks the by-sector one.
    EXPECT_EQ(dialog.Get(kSrcBySectorId).checked, 1);
    EXPECT_FALSE(dialog.Get(kSrcBySectorId).enabled);
    EXPECT_FALSE(dialog.Get(kSrcByCellId).enabled);
    EXPECT_EQ(dialog.Get(kSrcFastReadId).checked, 1);
    EXPECT_EQ(dialog.Get(kSrcFilesId).items, Items{"VTS_01_1.VOB"});

    SetCheck(dialog, kSrcVtsiReadId, true);
    EXPECT_EQ(tl.TL_VtsiRead, 1);
    EXPECT_TRUE(dialog.Get(kSrcBySectorId).enabled);
    EXPECT_TRUE(dialog.Get(kSrcByCellId).enabled);
    // Switching the mode refills the file list at once: the VOB goes and the title set IFO takes
    // its place.
    EXPECT_EQ(dialog.Get(kSrcFilesId).items, Items{"VTS_01_0.IFO"});

    // Only the click is sent. The dialog itself has to store the choice, check this button and
    // uncheck the other.
    Click(dialog, kSrcByCellId);
    EXPECT_EQ(tl.TL_ChapterByCell, 1);
    EXPECT_EQ(dialog.Get(kSrcByCellId).checked, 1);
    EXPECT_EQ(dialog.Get(kSrcBySectorId).checked, 0);
    SetCheck(dialog, kSrcFastReadId, false);
    EXPECT_EQ(tl.TL_FastRead, 0);
    Click(dialog, ui::kIdCancel);
  });
  EXPECT_EQ(result, ui::kIdCancel);
  EXPECT_EQ(tl.TL_VtsiRead, 1);
  EXPECT_EQ(tl.TL_ChapterByCell, 1);
  EXPECT_EQ(tl.TL_FastRead, 0);
  // Cancel keeps the options but takes no files.
  EXPECT_EQ(tl.TL_FileNum, 0);

  // The next opening shows them, and leaving VTSI mode disables the radios again.
  SrcPathSelectDialog again(session_, host_, Folder());
  Run(again, [&](ui::Dialog& dialog) {
    EXPECT_EQ(dialog.Get(kSrcVtsiReadId).checked, 1);
    EXPECT_EQ(dialog.Get(kSrcByCellId).checked, 1);
    EXPECT_TRUE(dialog.Get(kSrcByCellId).enabled);
    EXPECT_EQ(dialog.Get(kSrcFastReadId).checked, 0);
    SetCheck(dialog, kSrcVtsiReadId, false);
    EXPECT_EQ(tl.TL_VtsiRead, 0);
    EXPECT_FALSE(dialog.Get(kSrcByCellId).enabled);
    EXPECT_EQ(dialog.Get(kSrcFilesId).items, Items{"VTS_01_1.VOB"});
  });
  // Leaving VTSI mode only disables the radio buttons; the stored choice remains for the next time
  // the mode is switched on.
  EXPECT_EQ(tl.TL_ChapterByCell, 1);
}

TEST_F(SrcDialogTest, PlainModeTakesTheSelectedFilesInListOrder) {
  for (const char* f : {"VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_10.VOB", "VTS_02_1.VOB"}) Make(f);
  TimeListBlock& tl = session_.timeList();
  // A marker value: plain mode must not touch the chapter results, so 7 has to be there at the
  // end.
  tl.TL_ChapterSectorNum = 7;
  // The start folder is given without its final slash, which folder() must have added by the end.
  SrcPathSelectDialog d(session_, host_, dir_.path());
  const int result = Run(d, [&](ui::Dialog& dialog) {
    // The indexes are out of order on purpose. They must be taken as 0, 2, 3, which are VTS_01_1,
    // VTS_01_10 and VTS_02_1; index 1, VTS_01_2, is skipped.
    dialog.Get(kSrcFilesId).selected = {3, 0, 2};
    Click(dialog, ui::kIdOk);
  });
  EXPECT_EQ(result, ui::kIdOk);
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(d.folder(), Folder());
  ASSERT_EQ(tl.TL_FileNum, 3);
  EXPECT_EQ(Field(tl.TL_FName[0]), dir_.File("VTS_01_1.VOB"));
  EXPECT_EQ(Field(tl.TL_FName[1]), dir_.File("VTS_01_10.VOB"));
  EXPECT_EQ(Field(tl.TL_FName[2]), dir_.File("VTS_02_1.VOB"));
  EXPECT_EQ(tl.TL_ChapterSectorNum, 7) << "plain mode leaves the VTSI results alone";
}

TEST_F(SrcDialogTest, APathTooLongForItsFieldIsRefusedNotCut) {
  // One long folder name makes the full path too long while the file can still be created and
  // listed.
  const std::string deep(240, 'd');
  Make(deep + "/VTS_01_1.VOB");
  // Guards the test's own premise: with a shorter path the dialog would rightly accept the file.
  ASSERT_GE((Folder(deep) + "VTS_01_1.VOB").size(), kPathFieldSize);
  session_.timeList().TL_FileNum = 0;
  SrcPathSelectDialog d(session_, host_, Folder(deep));
  Run(d, [&](ui::Dialog& dialog) {
    Click(dialog, ui::kIdOk);
    EXPECT_FALSE(dialog.Ended());
  });
  ASSERT_EQ(host_.messages.size(), 1u);
  // The message has to name the whole path, so the user can tell which file was refused.
  EXPECT_NE(host_.messages[0].text.find(Folder(deep) + "VTS_01_1.VOB"), std::string::npos);
  EXPECT_EQ(host_.messages[0].caption, "エラー");
  EXPECT_EQ(session_.timeList().TL_FileNum, 0);
}

TEST_F(SrcDialogTest, VtsiModeOnTheFixtureTakesWhatLibdvdreadReads) {
  // The expected values come from libdvdread reading the same disc folder, so they are independent
  // of the parser under test.
  const test::DvdreadChapters expected = test::ReadChaptersWithLibdvdread(TestData("dvd43"));
  // Two empty chapter lists would compare equal, so the reference must have found some.
  ASSERT_FALSE(expected.chapterSectors.empty());
  TimeListBlock& tl = session_.timeList();
  tl.TL_VtsiRead = 1;
  SrcPathSelectDialog d(session_, host_, TestData("dvd43/VIDEO_TS"));
  const int result = Run(d, [&](ui::Dialog& dialog) {
    EXPECT_EQ(dialog.Get(kSrcFilesId).items, Items{"VTS_01_0.IFO"});
    Click(dialog, ui::kIdOk);
  });
  EXPECT_EQ(result, ui::kIdOk);
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(d.folder(), TestData("dvd43/VIDEO_TS/"));
  ASSERT_EQ(tl.TL_FileNum, 1);
  // The user picks the IFO, but what is stored is the VOB of the same title set.
  EXPECT_EQ(Field(tl.TL_FName[0]), TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"));
  EXPECT_EQ(std::vector<int32_t>(tl.TL_ChapterSector, tl.TL_ChapterSector + tl.TL_ChapterSectorNum),
            expected.chapterSectors);
  // The whole flag array is compared, not just the slots in use, so a flag left in an unused slot
  // fails too.
  EXPECT_EQ(std::vector<uint8_t>(tl.TL_CellChapterFlg, tl.TL_CellChapterFlg + kCellChapterSlots), expected.flags);
  EXPECT_EQ(tl.TL_FirstCellSector, expected.firstCellSector);
}

TEST_F(SrcDialogTest, VtsiModeOffersTheSelectedVtsisTitlesAndTakesTheOneChosen) {
  TimeListBlock& tl = session_.timeList();
  tl.TL_VtsiRead = 1;
  SrcPathSelectDialog d(session_, host_, TestData("twovobs/VIDEO_TS"));
  const int result = Run(d, [&](ui::Dialog& dialog) {
    EXPECT_TRUE(dialog.Get(kSrcVtsiTitleId).enabled);
    // Entry 0 stands for all titles, so from there on the list index equals the title number.
    EXPECT_EQ(dialog.Get(kSrcVtsiTitleId).items, (Items{"全ﾀｲﾄﾙ", "ﾀｲﾄﾙ01", "ﾀｲﾄﾙ02"}));
    EXPECT_EQ(dialog.Get(kSrcVtsiTitleId).selection, 0);
    dialog.Get(kSrcVtsiTitleId).selection = 2;  // read when confirming
    Click(dialog, ui::kIdOk);
  });
  EXPECT_EQ(result, ui::kIdOk);
  // Index 2 was chosen, so title 2 is stored. The chapters and the first cell below are that
  // title's alone, and both start at sector 68.
  EXPECT_EQ(session_.vtsiTitle.title, 2);
  EXPECT_EQ(session_.vtsiTitle.titleCount, 2);
  EXPECT_EQ(std::vector<int32_t>(tl.TL_ChapterSector, tl.TL_ChapterSector + tl.TL_ChapterSectorNum),
            (std::vector<int32_t>{68, 95}));
  EXPECT_EQ(tl.TL_FirstCellSector, 68);

  // Plain mode offers no title; switching to VTSI mode lists them.
  tl.TL_VtsiRead = 0;
  SrcPathSelectDialog plain(session_, host_, TestData("twovobs/VIDEO_TS"));
  Run(plain, [&](ui::Dialog& dialog) {
    EXPECT_FALSE(dialog.Get(kSrcVtsiTitleId).enabled);
    // Without an IFO to read, only the entry for all titles remains.
    EXPECT_EQ(dialog.Get(kSrcVtsiTitleId).items, Items{"全ﾀｲﾄﾙ"});
    SetCheck(dialog, kSrcVtsiReadId, true);
    EXPECT_TRUE(dialog.Get(kSrcVtsiTitleId).enabled);
    EXPECT_EQ(dialog.Get(kSrcVtsiTitleId).items.size(), 3u);
  });
}

TEST_F(SrcDialogTest, WithTwoIfosSelectedOnlyTheFirstIsRead) {
  const auto fixture = ReadWholeFile(TestData("dvd43/VIDEO_TS/VTS_01_0.IFO"), 1 << 20);
  ASSERT_TRUE(fixture.has_value());
  // Runs both orders, since the good IFO alone can't show whether the second selected file was
  // ignored or merely read without trouble.
  for (bool goodFirst : {true, false}) {
    SCOPED_TRACE(goodFirst ? "readable IFO first" : "garbage IFO first");
    const std::string sub = goodFirst ? "good_first" : "bad_first";
    Make(sub + (goodFirst ? "/VTS_01_0.IFO" : "/VTS_02_0.IFO"), *fixture);
    Make(sub + (goodFirst ? "/VTS_02_0.IFO" : "/VTS_01_0.IFO"), "not a VTSI");
    // Both title sets get their VOB, so a missing VOB can't be the reason for the refusal in the
    // second round.
    Make(sub + "/VTS_01_1.VOB");
    Make(sub + "/VTS_02_1.VOB");
    host_.messages.clear();
    session_.timeList().TL_VtsiRead = 1;
    session_.timeList().TL_FileNum = 0;
    SrcPathSelectDialog d(session_, host_, Folder(sub));
    Run(d, [&](ui::Dialog& dialog) {
      dialog.Get(kSrcFilesId).selected = {0, 1};
      Click(dialog, ui::kIdOk);
      // The readable IFO in second place must not rescue the garbage in first place: the dialog
      // stays open.
      EXPECT_EQ(dialog.Ended(), goodFirst);
    });
    if (goodFirst) {
      EXPECT_TRUE(host_.messages.empty());
      ASSERT_EQ(session_.timeList().TL_FileNum, 1);
      EXPECT_EQ(Field(session_.timeList().TL_FName[0]), dir_.File(sub + "/VTS_01_1.VOB"));
      EXPECT_EQ(session_.timeList().TL_ChapterSectorNum, 2);
    } else {
      ASSERT_EQ(host_.messages.size(), 1u);
      EXPECT_EQ(host_.messages[0].text, "VTSIファイルの形式が異常です.");
      EXPECT_EQ(session_.timeList().TL_FileNum, 0);
    }
  }
}

TEST_F(SrcDialogTest, VtsiErrorsKeepTheDialogOpenAndStoreNothing) {
  Make("novob/VTS_01_0.IFO");
  // Overwrites the placeholder with a well-formed VTSI of one chain, so that reading it succeeds
  // and the failure comes from the VOB lookup.
  ASSERT_TRUE(test::WriteBytes(dir_.File("novob/VTS_01_0.IFO"), test::BuildVtsi({{test::Cells(2), {1, 2}}})));
  Make("novob/VTS_01_2.VOB");  // file 1 is missing
  TimeListBlock& tl = session_.timeList();
  tl.TL_VtsiRead = 1;
  // These three marker values must survive both failed attempts; a dialog that stored results
  // before all its checks had passed would change them.
  tl.TL_FileNum = 3;
  tl.TL_ChapterSectorNum = 5;
  tl.TL_FirstCellSector = 9;
  SrcPathSelectDialog d(session_, host_, Folder("novob"));
  Run(d, [&](ui::Dialog& dialog) {
    Click(dialog, ui::kIdOk);
    EXPECT_FALSE(dialog.Ended());
    // The IFO is gone by the time the user confirms again.
    ASSERT_TRUE(RemoveFile(dir_.File("novob/VTS_01_0.IFO")));
    // The second confirmation gives a different error, which shows that the IFO is opened anew
    // each time and not kept from the first attempt.
    Click(dialog, ui::kIdOk);
    EXPECT_FALSE(dialog.Ended());
  });
  ASSERT_EQ(host_.messages.size(), 2u);
  EXPECT_EQ(host_.messages[0].text, "VTSIファイルに対応するVOBファイルが見つかりません.");
  EXPECT_EQ(host_.messages[1].text, "VTSIファイルが開けません.");
  for (const auto& m : host_.messages) EXPECT_EQ(m.caption, "エラー");
  EXPECT_EQ(tl.TL_FileNum, 3);
  EXPECT_EQ(tl.TL_ChapterSectorNum, 5);
  EXPECT_EQ(tl.TL_FirstCellSector, 9);
}

TEST_F(SrcDialogTest, InterleavedCellsAreReportedOnceOnlyWithTheExtendSwitch) {
  // Two chains, each with an interleaved cell.
  test::ChainPlan chain{test::Cells(3), {1, 2}};
  // This end sector is what makes the second cell count as interleaved.
  chain.cells[1].firstIlvuEnd = 30;
  Make("ilv/VTS_01_1.VOB");
  // The same chain goes in twice, so there are two interleaved cells, and a report for each cell
  // would give two messages instead of one.
  ASSERT_TRUE(test::WriteBytes(dir_.File("ilv/VTS_01_0.IFO"), test::BuildVtsi({chain, chain})));
  for (int extendMode : {1, 0}) {
    SCOPED_TRACE(extendMode);
    host_.messages.clear();
    // The switch decides only about the message; the chapters are taken either way.
    session_.project().ExtendMode = extendMode;
    session_.timeList().TL_VtsiRead = 1;
    SrcPathSelectDialog d(session_, host_, Folder("ilv"));
    EXPECT_EQ(Run(d, [&](ui::Dialog& dialog) { Click(dialog, ui::kIdOk); }), ui::kIdOk);
    if (extendMode == 1) {
      ASSERT_EQ(host_.messages.size(), 1u);
      EXPECT_EQ(host_.messages[0].text, "インターリーブを検出しました. \"X\"表示が該当個所です.");
      EXPECT_EQ(host_.messages[0].caption, "情報");
      EXPECT_EQ(host_.messages[0].icon, ui::MsgIcon::Information);
    } else {
      EXPECT_TRUE(host_.messages.empty());
    }
    // Two chains with two chapters each.
    EXPECT_EQ(session_.timeList().TL_ChapterSectorNum, 4);
  }
}

TEST_F(SrcDialogTest, TitleInfoShowsTheCurrentFoldersTitleList) {
  SrcPathSelectDialog d(session_, host_, TestData("dvd43/VIDEO_TS"));
  std::vector<std::string> shown;
  // The script runs for each modal dialog, also for the title list that the chooser opens from
  // within its own script. The caption tells the two apart, and this is why the test sets the
  // script itself instead of using Run.
  host_.modalScript = [&](ui::Dialog& dialog) {
    if (dialog.caption == "ﾀｲﾄﾙ情報表示") {
      shown = dialog.Get(kTitleInfListId).items;
      Click(dialog, ui::kIdOk);
      return ui::kIdOk;
    }
    Click(dialog, kSrcTitleInfoId);
    // The parent folder holds no title list, so the next click on the title info button ends in
    // the error message checked below.
    SelectItem(dialog, kSrcFoldersId, "..");
    Click(dialog, kSrcTitleInfoId);
    Click(dialog, ui::kIdCancel);
    return ui::kIdCancel;
  };
  EXPECT_EQ(host_.RunModal(d), ui::kIdCancel);
  EXPECT_EQ(shown, Items{" ﾀｲﾄﾙ01: [VTS番号: 1  VTS内ﾀｲﾄﾙ番号: 1  ｱﾝｸﾞﾙ数: 1  ﾁｬﾌﾟﾀｰ数: 2]"});
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text, "VIDEO_TS.VOBが見つかりません.");
}

// A title double-clicked in the title list is loaded by its VTSI: VTSI mode, the title chosen.
TEST_F(SrcDialogTest, ATitleChosenInTheTitleListIsTakenByItsVtsi) {
  session_.timeList().TL_VtsiRead = 0;
  SrcPathSelectDialog d(session_, host_, TestData("twovobs/VIDEO_TS"));
  host_.modalScript = [&](ui::Dialog& dialog) {
    if (dialog.caption == "ﾀｲﾄﾙ情報表示") {
      EXPECT_EQ(dialog.Get(kTitleInfListId).items.size(), 2u);
      // The title list has no entry for all titles, so index 1 is title 2. In the chooser's list,
      // which has that entry, the same title stands at index 2.
      dialog.Get(kTitleInfListId).selection = 1;
      EXPECT_TRUE(dialog.Dispatch(kTitleInfListId, Notify::DoubleClick));
      return ui::kIdOk;
    }
    Click(dialog, kSrcTitleInfoId);
    // The mode was off at the start, so it was the double click that switched it on.
    EXPECT_EQ(dialog.Get(kSrcVtsiReadId).checked, 1);
    EXPECT_EQ(dialog.Get(kSrcVtsiTitleId).selection, 2);
    // The double click only prepares the chooser; the title is loaded when the chooser itself is
    // confirmed.
    Click(dialog, ui::kIdOk);
    return ui::kIdCancel;
  };
  EXPECT_EQ(host_.RunModal(d), ui::kIdOk);
  EXPECT_EQ(session_.timeList().TL_VtsiRead, 1);
  EXPECT_EQ(session_.vtsiTitle.title, 2);
  EXPECT_EQ(session_.timeList().TL_FirstCellSector, 68);
}

}  // namespace
}  // namespace nemra
