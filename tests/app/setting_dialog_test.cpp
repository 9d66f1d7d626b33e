/*
 * Drives the options dialog through OpenOptions with a headless host and checks which edits reach
 * the session settings. A test hands Open a script that plays the user: it sets control values
 * directly, clicks buttons through Dispatch, and looks at the settings once the dialog has closed.
 * Browsing opens the player chooser inside that run, and the host's modal script sends it to
 * chooserScript_ instead. The player files really exist on disk, because the dialog refuses a
 * missing player and the chooser lists executables.
 */
#include "app/setting_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/path_select_dialogs.h"
#include "choosers_layout_check.h"
#include "persist/settings_defaults.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::app {
namespace {

using ui::Notify;

constexpr char kOptionsCaption[] = "オプション設定";
// Open tells the chooser from the options dialog by this caption, so it must match the chooser's
// own text exactly.
constexpr char kChooserCaption[] = "VOB再生プログラム選択";

// A session with start-up settings whose player is <tmp>/bin/player, plus a second program
// <tmp>/other/alt; both executable.
class SettingDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_TRUE(MakeAllDirectories(dir_.File("bin")));
    ASSERT_TRUE(MakeAllDirectories(dir_.File("other")));
    player_ = dir_.File("bin/player");
    alt_ = dir_.File("other/alt");
    for (const std::string& p : {player_, alt_}) {
      ASSERT_TRUE(WriteWholeFile(p, "#!/bin/sh\n"));
      // Without the execute bit the chooser would leave these files out of its list.
      ASSERT_EQ(::chmod(p.c_str(), 0755), 0);
    }
    // A file without the execute bit beside the player, there to show that the chooser filters it
    // out.
    ASSERT_TRUE(WriteWholeFile(dir_.File("bin/readme.txt"), "x"));
    SetSettingsDefaults(session_.settings(), {.homeDir = dir_.path(), .player = player_});
  }

  // Runs OpenOptions with `script` for the options dialog; returns how often updatePreview ran.
  int Open(std::function<void(ui::Dialog&)> script) {
    // The script is captured by value because this function stays in host_ after Open has
    // returned. chooserScript_ is reached through this, so a running script can replace it just
    // before it clicks Browse.
    host_.modalScript = [this, script](ui::Dialog& d) {
      if (d.caption == kChooserCaption) {
        chooserScript_(d);
      } else {
        EXPECT_EQ(d.caption, kOptionsCaption);
        // Lets a test tell a dialog that never opened from one that opened and changed nothing.
        ++optionRuns_;
        script(d);
      }
      return 0;
    };
    int updates = 0;
    OpenOptions(session_, host_, [&] { ++updates; });
    return updates;
  }

  TempDir dir_{"setting"};
  std::string player_, alt_;
  Session session_;
  ui::HeadlessHost host_;
  // A chooser that opens in a test that has not set its own script is a failure.
  std::function<void(ui::Dialog&)> chooserScript_ = [](ui::Dialog& d) { ADD_FAILURE() << d.caption; };
  int optionRuns_ = 0;
};

// A failed assertion here leaves Click but not the script that called it, so the caller carries
// on.
void Click(ui::Dialog& d, int id) { ASSERT_TRUE(d.Dispatch(id, Notify::Clicked)); }

TEST_F(SettingDialogTest, DefaultsAreShownAndCancelStoresNothing) {
  // A copy, so the memcmp at the end compares the whole record and also covers fields this test
  // does not name.
  const SettingsRecord before = session_.settings();
  Open([&](ui::Dialog& d) {
    EXPECT_EQ(d.Get(kSettingPlayerId).text, player_);
    const ui::Control& playTime = d.Get(kSettingPlayTimeId);
    ASSERT_EQ(playTime.items.size(), 22u);
    // Entry 0 is "0.5", so from 1 to 15 the index equals the number shown; index 16 is already
    // "30".
    ASSERT_EQ(playTime.selection, 10);
    EXPECT_EQ(playTime.items[10], "10");
    EXPECT_EQ(d.Get(kSettingMpgWorkId).checked, 0);
    EXPECT_EQ(d.Get(kSettingPreviewId).checked, 1);
    EXPECT_EQ(d.Get(kSettingIsoImageId).checked, 0);
    // Change everything, browse to another player, then cancel.
    d.Get(kSettingPlayerId).text = alt_;
    d.Get(kSettingPlayTimeId).selection = 21;
    d.Get(kSettingMpgWorkId).checked = 1;
    d.Get(kSettingPreviewId).checked = 0;
    d.Get(kSettingIsoImageId).checked = 1;
    chooserScript_ = [&](ui::Dialog& chooser) {
      // The chooser opens in bin/, the folder of the stored player, so the way to alt_ is up one
      // level and down into other.
      for (const char* folder : {"..", "other"}) {
        // Fetched again on each pass, because the selection change moves the chooser to another
        // folder with another list.
        const std::vector<std::string>& items = chooser.Get(kChooserFoldersId).items;
        chooser.Get(kChooserFoldersId).selection =
            static_cast<int>(std::find(items.begin(), items.end(), folder) - items.begin());
        ASSERT_TRUE(chooser.Dispatch(kChooserFoldersId, Notify::SelChange));
      }
      Click(chooser, ui::kIdOk);
    };
    Click(d, kSettingBrowseId);
    // The chosen path lands in the text box straight away, yet the settings must stay as they were
    // until the set button is clicked.
    EXPECT_EQ(d.Get(kSettingPlayerId).text, alt_);
    Click(d, ui::kIdCancel);
  });
  EXPECT_EQ(optionRuns_, 1);
  EXPECT_EQ(std::memcmp(&before, &session_.settings(), sizeof before), 0);
}

TEST_F(SettingDialogTest, SetStoresThePlayTimeIndexAndTheSwitches) {
  struct Case {
    int index;
    const char* text;
    int mpg, preview, iso;
  };
  // The cases take both ends of the list and index 16, where index and text differ. Across them
  // each switch is stored once as 0 and once as 1 at least, so a value that is never written
  // cannot pass.
  for (const Case& c : {Case{0, "0.5", 1, 1, 1}, Case{21, "300", 0, 0, 0}, Case{16, "30", 1, 0, 1}}) {
    SCOPED_TRACE(c.text);
    Open([&](ui::Dialog& d) {
      EXPECT_EQ(d.Get(kSettingPlayTimeId).items[static_cast<size_t>(c.index)], c.text);
      d.Get(kSettingPlayerId).text = alt_;
      d.Get(kSettingPlayTimeId).selection = c.index;
      d.Get(kSettingMpgWorkId).checked = c.mpg;
      d.Get(kSettingPreviewId).checked = c.preview;
      d.Get(kSettingIsoImageId).checked = c.iso;
      Click(d, ui::kIdOk);
      EXPECT_TRUE(d.Ended());
    });
    EXPECT_EQ(session_.settings().ST_IsoImage, c.iso);
    // The setting holds the position in the list, not the time: choosing "300" stores 21.
    EXPECT_EQ(session_.settings().ST_PlayTime, c.index);
    EXPECT_EQ(session_.settings().ST_MpgWork, c.mpg);
    EXPECT_EQ(session_.settings().ST_Preview, c.preview);
    EXPECT_EQ(FieldText(session_.settings().ST_Player), alt_);
  }
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(SettingDialogTest, AMissingOrTooLongPlayerKeepsTheDialogOpen) {
  const SettingsRecord before = session_.settings();
  const std::string missing = dir_.File("bin/nothing");
  // 301 characters, which must bring up the path length message and not the missing file one.
  const std::string tooLong = "/" + std::string(300, 'p');
  Open([&](ui::Dialog& d) {
    // Changed along with the player, so the final memcmp shows that a refused set stores none of
    // the fields, not just no player.
    d.Get(kSettingPreviewId).checked = 0;
    for (const std::string& typed : {missing, std::string(), tooLong}) {
      d.Get(kSettingPlayerId).text = typed;
      Click(d, ui::kIdOk);
      // The dialog has to stay open, since the next typed path goes into the same one.
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(d.Get(kSettingPlayerId).text, typed);
    }
    Click(d, ui::kIdCancel);
  });
  ASSERT_EQ(host_.messages.size(), 3u);
  EXPECT_EQ(host_.messages[0].text, "指定したVOB再生プログラムは存在しません.");
  EXPECT_EQ(host_.messages[0].caption, ui::kCaptionError);
  EXPECT_EQ(host_.messages[0].icon, ui::MsgIcon::Exclamation);
  EXPECT_EQ(host_.messages[1].text, host_.messages[0].text);  // an empty box fails too
  EXPECT_EQ(host_.messages[2].text, kPathTooLongMessage);
  EXPECT_EQ(std::memcmp(&before, &session_.settings(), sizeof before), 0);
}

TEST_F(SettingDialogTest, BrowseStartsAtTheStoredPlayerAndListsExecutables) {
  std::string chooserPath;
  std::vector<std::string> chooserFiles;
  Open([&](ui::Dialog& d) {
    // Differs from the stored player, so the chooser opening in bin/ and not in other/ shows that
    // the text box is not its starting point.
    d.Get(kSettingPlayerId).text = alt_;  // typed, not yet set
    chooserScript_ = [&](ui::Dialog& chooser) {
      chooserPath = chooser.Get(kChooserPathId).text;
      chooserFiles = chooser.Get(kChooserFilesId).items;
      Click(chooser, ui::kIdOk);  // the first file: "player"
    };
    Click(d, kSettingBrowseId);
    EXPECT_EQ(d.Get(kSettingPlayerId).text, player_);

    // A later browse starts at the path the last one chose.
    chooserScript_ = [&](ui::Dialog& chooser) {
      chooserPath = chooser.Get(kChooserPathId).text;
      // Moves to the parent folder before cancelling, so the check after it shows that looking
      // around alone does not alter the box.
      chooser.Get(kChooserFoldersId).selection = 0;  // ".."
      ASSERT_TRUE(chooser.Dispatch(kChooserFoldersId, Notify::SelChange));
      Click(chooser, ui::kIdCancel);
    };
    Click(d, kSettingBrowseId);
    EXPECT_EQ(d.Get(kSettingPlayerId).text, player_);  // cancelled: unchanged
    Click(d, ui::kIdOk);
  });
  // The second chooser script overwrote chooserPath, so this is the folder the later browse opened
  // in; chooserFiles still comes from the first one.
  EXPECT_EQ(chooserPath, dir_.File("bin/"));
  EXPECT_EQ(chooserFiles, std::vector<std::string>{"player"});  // readme.txt is not executable
  EXPECT_EQ(FieldText(session_.settings().ST_Player), player_);
}

TEST_F(SettingDialogTest, UpdatePreviewRunsOnlyWhenThePreviewSwitchChanged) {
  struct Case {
    const char* name;
    int preview;
    int button;
    int updates;
  };
  // The cases share one session and depend on their order: "turned on again" counts as a change
  // because the case before it stored 0. The cancelled case leaves that 1 in place for the check
  // after the loop.
  for (const Case& c : {Case{"kept on", 1, ui::kIdOk, 0}, Case{"turned off", 0, ui::kIdOk, 1},
                        Case{"turned on again", 1, ui::kIdOk, 1}, Case{"off but cancelled", 0, ui::kIdCancel, 0}}) {
    SCOPED_TRACE(c.name);
    const int updates = Open([&](ui::Dialog& d) {
      d.Get(kSettingPreviewId).checked = c.preview;
      Click(d, c.button);
    });
    EXPECT_EQ(updates, c.updates);
  }
  EXPECT_EQ(session_.settings().ST_Preview, 1);
}

TEST_F(SettingDialogTest, BusyDoesNothing) {
  session_.Busy = 1;
  // The script would click the set button if the dialog opened, so the run count of 0 below is
  // what shows that it did not.
  EXPECT_EQ(Open([](ui::Dialog& d) { Click(d, ui::kIdOk); }), 0);
  EXPECT_EQ(optionRuns_, 0);
}

TEST_F(SettingDialogTest, AnOutOfRangePlayTimeShowsTheDefaultEntry) {
  // The list has 22 entries, so 22 is the first index past its end. The dialog falls back to entry
  // 10 for display, and cancelling must leave the stored 22 untouched.
  session_.settings().ST_PlayTime = 22;
  Open([](ui::Dialog& d) {
    EXPECT_EQ(d.Get(kSettingPlayTimeId).selection, 10);
    Click(d, ui::kIdCancel);
  });
  EXPECT_EQ(session_.settings().ST_PlayTime, 22);
}

TEST_F(SettingDialogTest, LayoutAndTexts) {
  // Built directly and never run, so no modal script is needed to look at its controls.
  SettingDialog d(session_.settings(), host_);
  EXPECT_EQ(d.caption, "設定");
  testing::ExpectCleanLayout(d);
  EXPECT_EQ(d.Get(kSettingBrowseId).text, "参照(&R)...");
  EXPECT_EQ(d.Get(ui::kIdOk).text, "設定(&S)");
  EXPECT_EQ(d.Get(ui::kIdOk).kind, ui::ControlKind::DefPushButton);
  EXPECT_EQ(d.Get(ui::kIdCancel).text, "ｷｬﾝｾﾙ(&C)");
  EXPECT_EQ(d.Get(kSettingPlayTimeId).kind, ui::ControlKind::ComboBox);
  EXPECT_EQ(d.Get(kSettingMpgWorkId).text, "作業用ﾌｧｲﾙの拡張子を*.MPGにする(WMP9対応)");
  EXPECT_EQ(d.Get(kSettingPreviewId).text, "ﾌﾟﾚﾋﾞｭｰｳｨﾝﾄﾞｳを有効にする");
  EXPECT_EQ(d.Get(kSettingIsoImageId).kind, ui::ControlKind::CheckBox);
  // The order matters as much as the texts: ST_PlayTime stores the index, so inserting or moving
  // an entry would make settings already stored point at another one.
  const std::vector<std::string> expected = {"0.5", "1",  "2",  "3",  "4",  "5",  "6",  "7",   "8",   "9",   "10",
                                             "11",  "12", "13", "14", "15", "30", "60", "120", "180", "240", "300"};
  EXPECT_EQ(d.Get(kSettingPlayTimeId).items, expected);
}

}  // namespace
}  // namespace nemra::app
