// The menu import dialog headless: its enabling rules by mode and switch, the dialog read into
// the state, the information fetch and its messages, the jump table's buttons and files, the
// preview of a menu page, and what "実行(&G)" and "戻る(&X)" do.
#include "menuimport/menu_import_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menuimport/menu_vob_builder.h"
#include "platform/fs.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "ui/path_chooser.h"
#include "workspace/defaults.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

namespace id = menu_import_ids;
using ui::Notify;

// Records the choosers asked for and answers with `answer`.
struct ScriptedChooser : ui::PathChooser {
  std::vector<std::string> captions;
  // Runs parallel to `captions`: entry i tells whether request i came through ChooseDiscFolder
  // (true) or the plain ChooseFolder (false).
  std::vector<bool> discFolder;
  // Left unset, it answers as a chooser that was cancelled.
  std::optional<std::string> answer;
  std::optional<std::string> ChooseFolder(const std::string& caption, const std::string&) override {
    captions.push_back(caption);
    discFolder.push_back(false);
    return answer;
  }
  std::optional<std::string> ChooseDiscFolder(const std::string& caption, const std::string&) override {
    captions.push_back(caption);
    discFolder.push_back(true);
    return answer;
  }
  std::optional<std::string> ChooseFile(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

// One dialog with all it works on. `dialog` is declared last, so it is destroyed before the
// session, host, chooser and counters it was built with.
struct DialogFixture {
  Session session;
  ui::HeadlessHost host;
  ScriptedChooser chooser;
  TempDir dir{"menu_dialog"};
  int executed = 0;
  int folderChecks = 0;
  bool folderOk = true;
  std::unique_ptr<MenuImportDialog> dialog;

  DialogFixture() {
    // The defaults go in first; set afterwards, they could replace the folder and player given
    // below, which several tests expect to find in fields and in the started command.
    SetWorkspaceDefaults(session);
    session.programDir = dir.Dir();
    SetFieldText(session.settings().ST_OutputDir, "/srv/disc/VIDEO_TS/");
    SetFieldText(session.settings().ST_Player, "/usr/bin/player");
  }
  // Builds the dialog from the session as it is at this moment, so a test that wants a certain
  // starting state writes it through mi() before calling Open. Calling it again replaces the
  // dialog and ends the earlier one's life.
  MenuImportDialog& Open() {
    // Stands in for the engine's folder check: it counts the calls and answers with `folderOk`,
    // without showing a message of its own.
    MenuImportCalls calls{[this](ui::Host&, const std::string&) {
                            ++folderChecks;
                            return folderOk;
                          },
                          [this](Session& s, ui::Host&) {
                            ++executed;
                            s.menuImport().MI_OtherMaker = 1;  // as the other-maker question's Yes does
                          }};
    dialog = std::make_unique<MenuImportDialog>(session, host, chooser, calls);
    return *dialog;
  }
  MenuImportState& mi() { return session.menuImport(); }
  // Acts as a window would: the control's own state changes first and the notification follows, so
  // the handler finds the new value. A radio button clears its group through CheckRadio, a check
  // box flips, and so a second click on it undoes the first. Click itself doesn't look at
  // `enabled`.
  void Click(int cid) {
    ui::Control& c = dialog->Get(cid);
    if (c.kind == ui::ControlKind::RadioButton) dialog->CheckRadio(cid);
    if (c.kind == ui::ControlKind::CheckBox) c.checked = !c.checked;
    dialog->Dispatch(cid, Notify::Clicked);
  }
  // Sets the selection before notifying, for the same reason as Click. Tests that write
  // `selection` directly skip the notification on purpose.
  void Select(int cid, int item) {
    dialog->Get(cid).selection = item;
    dialog->Dispatch(cid, Notify::SelChange);
  }
  bool Enabled(int cid) { return dialog->Get(cid).enabled; }
};

TEST(MenuImportDialog, EnableRulesFollowTheModeTheOptionAndTheSwitches) {
  struct Expect {
    int mode;
    bool options, keys, menuVts, switchTable, jumpTable;
    size_t optionItems;
    int table;  // MI_Table after the click, -1 unchanged
  };
  // Mode A brings up table 0 and mode B table 1. Modes C and D carry -1 because the test asks
  // nothing of MI_Table there. The sub option list has 2 items in A and B, and 100 in C, for
  // options 0 to 99.
  const Expect expects[] = {
      {id::kModeA, true, false, false, false, true, 2, 0},
      {id::kModeB, true, false, true, false, true, 2, 1},
      {id::kModeC, true, true, true, true, true, 100, -1},
      {id::kModeD, false, true, false, false, false, 100, -1},
  };
  // One dialog goes through all four modes in turn, so each row after the first also checks that
  // the mode before it left nothing behind: C must enable what B had off and refill a list of 2
  // items to 100.
  DialogFixture f;
  f.Open();
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.mode);
    f.Click(e.mode);
    EXPECT_EQ(f.Enabled(id::kSubOption), e.options);
    EXPECT_EQ(f.Enabled(id::kFetch), e.options);
    for (int key : {id::kNoTitleMenu, id::kNoAngleMenu, id::kNoChapterMenu}) EXPECT_EQ(f.Enabled(key), e.keys);
    EXPECT_EQ(f.Enabled(id::kMenuVts), e.menuVts);
    EXPECT_EQ(f.Enabled(id::kSwitchTable), e.switchTable);
    for (int cid : {id::kPageUp, id::kPageDown, id::kRowTarget0 + 3, id::kAscending, id::kFilter, id::kSaveFile})
      EXPECT_EQ(f.Enabled(cid), e.jumpTable);
    EXPECT_EQ(f.dialog->Get(id::kSubOption).items.size(), e.optionItems);
    // The option list starts again at its first item with each mode, so an option chosen for one
    // mode isn't carried into another, where the number could mean something else.
    EXPECT_EQ(f.dialog->Get(id::kSubOption).selection, 0);
    if (e.table >= 0) {
      EXPECT_EQ(f.mi().MI_Table, e.table);
    }
    EXPECT_EQ(f.Enabled(id::kBackToSub), e.mode == id::kModeC || e.mode == id::kModeD);
  }

  // Mode C with a sub menu option: the video manager stays, so First Play is off.
  f.Click(id::kModeC);
  // Which table mode C shows depends on what was shown before, so the test takes the current value
  // and expects the switch to flip it: 0 becomes 1, and 1 becomes 0.
  const int32_t table = f.mi().MI_Table;
  f.Click(id::kSwitchTable);
  EXPECT_EQ(f.mi().MI_Table, 1 - table);
  f.Select(id::kSubOption, 5);
  EXPECT_EQ(f.mi().MI_SubOption, 5);
  // In this list the item index is the title set number itself, item 5 naming VTS_05. That differs
  // from the kMenuVts list, which counts from 0, so that its item 7 names VTS_08.
  EXPECT_EQ(f.dialog->Get(id::kSubOption).items[5], "ｻﾌﾞﾒﾆｭｰ05（VTS_05_0.*）のみ変更（複数ﾀｲﾄﾙ用）");
  for (int cid : id::kFirstPlay) EXPECT_FALSE(f.Enabled(cid));
  EXPECT_FALSE(f.Enabled(id::kFirstTitle));
  // Back to mode A: the first option and the title menu table.
  f.Click(id::kModeA);
  EXPECT_EQ(f.mi().MI_SubOption, 0);
  EXPECT_EQ(f.mi().MI_Table, 0);
  EXPECT_TRUE(f.Enabled(id::kFirstPlay[2]));

  // "他社製本編" turns the play modes and the back-to-sub switch off, and on again.
  f.Click(id::kModeC);
  // The click is also stored in the state at once, without ReadImportDialog, and the second click
  // must restore both dependent groups of controls.
  f.Click(id::kOtherMaker);
  EXPECT_EQ(f.mi().MI_OtherMaker, 1);
  for (int cid : id::kPlayMode) EXPECT_FALSE(f.Enabled(cid));
  EXPECT_FALSE(f.Enabled(id::kBackToSub));
  f.Click(id::kOtherMaker);
  EXPECT_EQ(f.mi().MI_OtherMaker, 0);
  EXPECT_TRUE(f.Enabled(id::kPlayMode[0]));
  EXPECT_TRUE(f.Enabled(id::kBackToSub));
}

TEST(MenuImportDialog, FollowSwitchesShowTheMainWindowsFolderAndLockTheFields) {
  DialogFixture f;
  // This folder must not show up: while the follow switch is on, the field takes the main window's
  // ST_OutputDir instead of the stored path.
  SetFieldText(f.mi().MI_MainDir, "/old/main/");
  f.Open();
  EXPECT_EQ(f.dialog->Get(id::kMainDir).text, "/srv/disc/VIDEO_TS/");
  EXPECT_EQ(f.dialog->Get(id::kOutDir).text, "/srv/disc/VIDEO_TS/");
  for (int cid : {id::kMainDir, id::kMainDirBrowse, id::kOutDir, id::kOutDirBrowse}) EXPECT_FALSE(f.Enabled(cid));

  // The two switches release their own fields only. With the main side freed, the output stays
  // locked until kOverwrite is switched off as well.
  f.Click(id::kFollowMain);
  EXPECT_EQ(f.mi().MI_FollowMain, 0);
  EXPECT_TRUE(f.Enabled(id::kMainDir));
  EXPECT_FALSE(f.Enabled(id::kOutDir));
  f.Click(id::kOverwrite);
  EXPECT_TRUE(f.Enabled(id::kOutDirBrowse));
  f.dialog->Get(id::kMainDir).text = "/home/me/main/";
  f.dialog->Get(id::kOutDir).text = "/home/me/out/";
  // Text typed into a field stays in the control until the dialog is read; this call is what
  // brings both paths into the state.
  ASSERT_TRUE(f.dialog->ReadImportDialog());
  EXPECT_EQ(FieldText(f.mi().MI_OutDir), "/home/me/out/");
  // Overwrite on again: the output is the main side, in the field and in the state.
  f.Click(id::kOverwrite);
  EXPECT_EQ(f.dialog->Get(id::kOutDir).text, "/home/me/main/");
  EXPECT_EQ(FieldText(f.mi().MI_OutDir), "/home/me/main/");

  // The choosers: the menu side's can show titles, the others are the folder chooser.
  f.chooser.answer = "/media/other/VIDEO_TS/";
  f.Click(id::kMenuDirBrowse);
  f.Click(id::kMainDirBrowse);
  // Overwrite was switched on again above, so it has to go off once more before the output folder
  // can be chosen on its own.
  f.Click(id::kOverwrite);
  f.Click(id::kOutDirBrowse);
  EXPECT_EQ(f.chooser.captions, (std::vector<std::string>{"入力元フォルダ（メニュー側）選択",
                                                          "入力元フォルダ（本編側）選択", "出力先フォルダ選択"}));
  EXPECT_EQ(f.chooser.discFolder, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(FieldText(f.mi().MI_MenuDir), "/media/other/VIDEO_TS/");
  EXPECT_EQ(f.dialog->Get(id::kOutDir).text, "/media/other/VIDEO_TS/");

  // 301 characters are too long for a path field. The read fails with a single message and the
  // state keeps the folder chosen earlier, rather than a shortened path.
  f.dialog->Get(id::kMenuDir).text = "/" + std::string(300, 'x');
  EXPECT_FALSE(f.dialog->ReadImportDialog());
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, kPathTooLongMessage);
  EXPECT_EQ(FieldText(f.mi().MI_MenuDir), "/media/other/VIDEO_TS/");
}

// From kSubOption on, the controls are set directly without Dispatch, so these values can reach
// the state only through ReadImportDialog and not through a change handler.
TEST(MenuImportDialog, ReadsEveryControlIntoTheState) {
  DialogFixture f;
  f.Open();
  f.Click(id::kModeC);
  f.dialog->Get(id::kSubOption).selection = 3;
  f.dialog->Get(id::kMenuVts).selection = 7;
  f.dialog->Get(id::kFirstTitle).selection = 4;
  f.dialog->CheckRadio(id::kFirstPlay[3]);
  f.dialog->CheckRadio(id::kPlayMode[2]);
  for (int cid : {id::kNoAngleMenu, id::kBackToSub}) f.dialog->Get(cid).checked = 1;
  ASSERT_TRUE(f.dialog->ReadImportDialog());
  const MenuImportState& mi = f.mi();
  // Modes are stored counting from 0: A is 0, B 1, C 2 and D 3.
  EXPECT_EQ(mi.MI_Mode, 2);
  EXPECT_EQ(mi.MI_SubOption, 3);
  // Stored as the list index, one less than the number shown: 7 stands for VTS_08, and 4 in
  // MI_FirstTitle for title 05.
  EXPECT_EQ(mi.MI_MenuVts, 7);
  EXPECT_EQ(mi.MI_FirstTitle, 4);
  EXPECT_EQ(mi.MI_FirstPlay, 3);
  EXPECT_EQ(mi.MI_PlayMode, 2);
  EXPECT_EQ(mi.MI_NoTitleMenu, 0);
  EXPECT_EQ(mi.MI_NoAngleMenu, 1);
  EXPECT_EQ(mi.MI_BackToSub, 1);
  EXPECT_EQ(f.dialog->Get(id::kMenuVts).items[7], "VTS_08_0.* 参照");
  EXPECT_EQ(f.dialog->Get(id::kFirstTitle).items[4], "最初にﾀｲﾄﾙ05を再生");
  EXPECT_EQ(f.dialog->caption, kMenuImportCaption);

  // A reopened dialog shows the same state.
  MenuImportDialog again(f.session, f.host, f.chooser, {});
  EXPECT_EQ(again.Get(id::kModeC).checked, 1);
  EXPECT_EQ(again.Get(id::kSubOption).selection, 3);
  EXPECT_EQ(again.Get(id::kFirstPlay[3]).checked, 1);
  EXPECT_EQ(again.Get(id::kPlayMode[2]).checked, 1);
  EXPECT_EQ(again.Get(id::kNoAngleMenu).checked, 1);
}

TEST(MenuImportDialog, FetchFillsTheTablesAndWarnsOfTheModesMissingMenuVob) {
  struct Case {
    int mode;
    bool titleMenu, subMenu2;
    const char* text;
    const char* caption;
  };
  // A missing menu VOB is a warning and not a failure, and what counts as missing depends on the
  // mode. Mode A needs VIDEO_TS.VOB and isn't satisfied by the sub menu's file, while mode C warns
  // about VTS_02_0.VOB even though the title menu was found.
  const Case cases[] = {
      {id::kModeA, true, false, "情報取得完了.", "情報"},
      {id::kModeA, false, true, "情報取得完了（メニュー側のVIDEO_TS.VOBは存在しません）.", "警告"},
      {id::kModeB, true, true, "情報取得完了.", "情報"},
      {id::kModeC, true, false, "情報取得完了（メニュー側のVTS_02_0.VOBは存在しません）.", "警告"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DialogFixture f;
    if (c.titleMenu) {
      // Two buttons repeated in four NAV packs. The expected count below is 2, not 8, because a
      // group that repeats in the following packs is taken once.
      ASSERT_TRUE(BuildMenuVob({{{JumpTT(1), JumpTT(2)}, 4}}).WriteTo(f.dir.File("VIDEO_TS.VOB")));
    }
    if (c.subMenu2) {
      ASSERT_TRUE(BuildMenuVob({{{JumpTT(9)}, 1}}).WriteTo(f.dir.File("VTS_02_0.VOB")));
    }
    f.mi().MI_CmdCount[1] = 5;  // a table from before, emptied by the fetch
    f.Open();
    f.Click(c.mode);
    f.dialog->Get(id::kMenuDir).text = f.dir.path();
    // Index 1 is VTS_02, the title set whose menu VOB the cases create or leave out.
    f.dialog->Get(id::kMenuVts).selection = 1;
    f.Click(id::kFetch);
    EXPECT_EQ(f.folderChecks, 1);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, c.text);
    EXPECT_EQ(f.host.messages[0].caption, c.caption);
    EXPECT_FALSE(f.host.waitCursor);
    EXPECT_EQ(f.mi().MI_CmdCount[0], c.titleMenu ? 2 : 0);
    EXPECT_EQ(f.mi().MI_CmdCount[1], c.subMenu2 ? 1 : 0);
    const bool subShown = f.mi().MI_Table == 1;
    // The command's eight bytes in hex, in two groups of four: JumpTT(9) is 30 02 00 00 00 09 00
    // 00. Which command is expected follows the table on show, and a table whose file is absent
    // shows dashes.
    const char* firstRow = subShown ? "30020000 00090000" : "30020000 00010000";
    if (!(subShown ? c.subMenu2 : c.titleMenu)) firstRow = "-------- --------";
    EXPECT_EQ(f.dialog->Get(id::kRowCommand0).text, firstRow);
  }
  DialogFixture refused;
  refused.folderOk = false;
  refused.Open();
  refused.Click(id::kFetch);
  EXPECT_TRUE(refused.host.messages.empty());  // the check has said why
}

TEST(MenuImportDialog, JumpTableButtonsFilesAndHeadings) {
  DialogFixture f;
  std::vector<NavCommand> buttons;
  // Twelve buttons are two more than a page of ten rows, so there is a second page with two filled
  // rows and empty ones after them.
  for (int i = 0; i < 12; ++i) buttons.push_back(JumpTT(i + 1));
  ASSERT_TRUE(BuildMenuVob({{buttons, 1}}).WriteTo(f.dir.File("VIDEO_TS.VOB")));
  f.mi().MI_Mode = 2;
  SetFieldText(f.mi().MI_MenuDir, f.dir.path());
  f.Open();
  EXPECT_EQ(f.dialog->Get(id::kTableHeading).text, "<ｼﾞｬﾝﾌﾟ先の設定：ﾀｲﾄﾙﾒﾆｭｰ>");
  EXPECT_EQ(f.dialog->Get(id::kTargetHeading).text, "ﾀｲﾄﾙNo.");
  f.Click(id::kFetch);
  // The blanks are skipped and the letter with the 2 is stored as one negative number, -10002,
  // which is 10000 plus 2 with the sign turned.
  f.dialog->Get(id::kRowTarget0).text = " a 2";
  f.Click(id::kPageDown);  // commits the page it leaves
  EXPECT_EQ(f.mi().MI_Target[0][0], -10002);
  EXPECT_EQ(f.dialog->Get(id::kRowLabel0).text, "11：");
  // Label and command ids lie ten apart from row to row, so +20 is the third row, number 13 on
  // this page. Target ids lie one apart, so +1 is the second row.
  EXPECT_EQ(f.dialog->Get(id::kRowLabel0 + 20).text, "13：");
  EXPECT_EQ(f.dialog->Get(id::kRowCommand0 + 20).text, "-------- --------");
  f.Click(id::kAscending);
  // The numbering runs on across the pages: the second row of page two is row 12 of the table and
  // gets 12.
  EXPECT_EQ(f.dialog->Get(id::kRowTarget0 + 1).text, "12");
  f.Click(id::kSaveFile);
  const std::string menuTxt = f.dir.File("MENU.TXT");
  EXPECT_EQ(f.host.messages.back().text, menuTxt + "に保存しました.");
  EXPECT_EQ(f.host.messages.back().caption, "情報");
  // Clears the targets, so that the 6 expected after loading can only have come from the file
  // saved above.
  f.Click(id::kNoChange);
  EXPECT_EQ(f.mi().MI_Target[0][5], 0);
  f.Click(id::kLoadFile);
  EXPECT_EQ(f.host.messages.back().text, "設定完了.");
  // Loading also returns to the first page, where the sixth row shows its saved target.
  EXPECT_EQ(f.mi().MI_Page[0], 0);
  EXPECT_EQ(f.dialog->Get(id::kRowTarget0 + 5).text, "6");
  // The sub menu table in mode C: its own heading and file.
  f.Click(id::kSwitchTable);
  EXPECT_EQ(f.dialog->Get(id::kTableHeading).text, "<ｼﾞｬﾝﾌﾟ先の設定：ｻﾌﾞﾒﾆｭｰ>");
  EXPECT_EQ(f.dialog->Get(id::kTargetHeading).text, "ﾁｬﾌﾟﾀｰNo.");
  // Only the title menu table was saved, so the sub menu's file doesn't exist and loading must end
  // in an error.
  f.Click(id::kLoadFile);
  EXPECT_EQ(f.host.messages.back().text, f.dir.File("SUBMENU.TXT") + "が見つかりません.");
  EXPECT_EQ(f.host.messages.back().caption, "エラー");
  // The filter shows no register commands here: every row empty, both pages back to 0.
  f.Click(id::kSwitchTable);
  f.Click(id::kPageDown);
  f.Select(id::kFilter, 2);
  EXPECT_EQ(f.mi().MI_Filter, 2);
  EXPECT_EQ(f.mi().MI_Page[0], 0);
  EXPECT_EQ(f.dialog->Get(id::kRowCommand0).text, "-------- --------");
}

TEST(MenuImportDialog, ARowLabelPlaysItsMenuPageAndOtherRowsDoNothing) {
  DialogFixture f;
  // Each page is a NAV pack and a video pack, two sectors together, so the groups start at sectors
  // 0 and 2.
  StreamBuilder vob = BuildMenuVob({{{JumpTT(1)}, 1}, {{JumpTT(2)}, 1}});
  ASSERT_TRUE(vob.WriteTo(f.dir.File("VIDEO_TS.VOB")));
  SetFieldText(f.mi().MI_MenuDir, f.dir.path());
  f.Open();
  f.Click(id::kFetch);
  f.host.messages.clear();

  f.Click(id::kRowLabel0 + 10);  // the second group, met at sector 2
  ASSERT_EQ(f.host.startedProcesses.size(), 1u);
  const std::string work = f.dir.File("TMP1.VOB");
  EXPECT_EQ(f.host.startedProcesses[0], (std::vector<std::string>{"/usr/bin/player", work}));
  // One sector fewer than the VOBU: the NAV pack without its video pack.
  EXPECT_EQ(f.dir.Read("TMP1.VOB"), std::string(reinterpret_cast<const char*>(vob.sector(2)), kSectorSize));
  f.Click(id::kRowLabel0 + 20);  // no command on this row
  EXPECT_EQ(f.host.startedProcesses.size(), 1u);
  EXPECT_TRUE(f.host.messages.empty());

  // A record that no longer points at a NAV pack, and a menu VOB that went away.
  f.mi().MI_Cmd[0][0].sector = 1;
  f.Click(id::kRowLabel0);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "再生できません（VOBU境界でない）.");
  ASSERT_TRUE(RemoveFile(f.dir.File("VIDEO_TS.VOB")));
  // The record still points at sector 1, yet the message is now about the file: opening it comes
  // before the check of the sector.
  f.Click(id::kRowLabel0);
  EXPECT_EQ(f.host.messages.back().text, "再生できません（ファイルが開けません）.");
  EXPECT_EQ(f.host.messages.back().caption, "エラー");
}

TEST(MenuImportDialog, ExecuteRunsTheImportAndBackClosesAfterReading) {
  DialogFixture f;
  f.Open();
  f.Click(id::kModeC);
  f.Click(id::kExecute);
  EXPECT_EQ(f.executed, 1);
  EXPECT_EQ(f.mi().MI_Mode, 2);  // read before the import ran
  // The import call changed only the session, so the ticked box shows that the dialog loads the
  // state again after the import, and applies the enabling rules to it. It stays open for another
  // run.
  EXPECT_EQ(f.dialog->Get(id::kOtherMaker).checked, 1);
  EXPECT_FALSE(f.Enabled(id::kPlayMode[1]));
  EXPECT_FALSE(f.dialog->Ended());
  f.Click(id::kModeB);
  f.Click(id::kBack);
  EXPECT_TRUE(f.dialog->Ended());
  EXPECT_EQ(f.mi().MI_Mode, 1);

  // Opened from the main window: ignored while busy, else modal with ST_OutputDir taken.
  f.session.Busy = 1;
  int runs = 0;
  // Counts the modal runs and closes each at once with Cancel; the comma expression returns the id
  // after counting.
  f.host.modalScript = [&](ui::Dialog&) { return ++runs, ui::kIdCancel; };
  OpenMenuImport(f.session, f.host, f.chooser, "/elsewhere/", {});
  EXPECT_EQ(runs, 0);
  f.session.Busy = 0;
  OpenMenuImport(f.session, f.host, f.chooser, "/elsewhere/", {});
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(FieldText(f.session.settings().ST_OutputDir), "/elsewhere/");
}

// Uses the real engine calls instead of the fixture's lambdas. Open is not called, so the
// fixture's own `dialog` is null and Click can't be used; the notifications go straight to the
// local dialog.
TEST(MenuImportDialog, TheEngineChecksTheMenuSideOnFetchAndRunsTheImport) {
  DialogFixture f;
  MenuImportDialog dialog(f.session, f.host, f.chooser, MenuImportEngineCalls());
  // An absolute path that doesn't exist, so that the check reaches the existence test. The
  // relative path further down is refused for its form.
  dialog.Get(id::kMenuDir).text = f.dir.File("missing");
  dialog.Dispatch(id::kFetch, Notify::Clicked);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "入力元フォルダ（ﾒﾆｭｰ側）が存在しません.");
  dialog.Get(id::kMenuDir).text = "relative/VIDEO_TS";
  dialog.Dispatch(id::kExecute, Notify::Clicked);
  ASSERT_EQ(f.host.messages.size(), 2u);
  EXPECT_EQ(f.host.messages[1].text,
            "入力元フォルダ（ﾒﾆｭｰ側）はフルパス（例：/home/user/VIDEO_TS）で指定してください.");
  EXPECT_EQ(f.host.messages[1].caption, "エラー");
}

}  // namespace
}  // namespace nemra
