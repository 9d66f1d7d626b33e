// How a menu import refuses, stops and reports: the folder checks, the same-folder test by
// identity, the other-maker question, the title count of C and D, missing menu files, a bulk
// import running past the disc's title sets, and the main side's title VOBs left alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include "menuimport/grafted_disc_fixture.h"
#include "menuimport/menu_import.h"
#include "menuimport/menu_import_messages.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using graft_test::FolderBytes;
using graft_test::MainSides;
using graft_test::MenuSide;

class MenuImportFailureTest : public graft_test::GraftedDiscTest {
 public:
  MenuImportFailureTest() { SetWorkspaceDefaults(s); }
  // Sets only the mode, the option and the three folders. Everything else in the state, such as
  // MI_OtherMaker or MI_MenuVts, lasts from one call to the next, and some tests depend on it. The
  // messages are cleared first, so Messages() covers the latest run alone.
  MenuImportResult Run(MenuImportMode mode, const std::string& menu, const std::string& main, const std::string& out,
                       int32_t option = 0) {
    MenuImportState& mi = s.project().menuImport;
    mi.MI_Mode = static_cast<int32_t>(mode);
    mi.MI_SubOption = option;
    SetFieldText(mi.MI_MenuDir, menu);
    SetFieldText(mi.MI_MainDir, main);
    SetFieldText(mi.MI_OutDir, out);
    host.messages.clear();
    return ExecuteMenuImport(s, host);
  }
  std::string Messages() const {
    std::string text;
    for (const ui::RecordedMessage& m : host.messages) text += m.caption + ": " + m.text + "\n";
    return text;
  }
  // The main side's title VOBs, which no import may change.
  static std::map<std::string, std::string> TitleVobs(const std::string& folder) {
    std::map<std::string, std::string> vobs;
    for (const auto& [name, bytes] : FolderBytes(folder))
      if (name.rfind("VTS_", 0) == 0 && name[7] != '0' && name.ends_with(".VOB")) vobs[name] = bytes;
    return vobs;
  }
  Session s;
  ui::HeadlessHost host;
};

TEST_F(MenuImportFailureTest, FoldersAreCheckedBeforeAnythingIsWritten) {
  const std::string main = MainCopy("three");
  const auto before = FolderBytes(main);
  struct Case {
    const char* what;
    std::string menu, main, out;
    const char* message;
  };
  // Each case has a single bad folder, and the others exist, so the message must name that very
  // side. The last one asks for a folder below VIDEO_TS.IFO, which is a file, so it can't be
  // created.
  const Case cases[] = {
      {"menu side relative", "menus/vmgm_vtsm", main, main,
       "入力元フォルダ（ﾒﾆｭｰ側）はフルパス（例：/home/user/VIDEO_TS）で指定してください."},
      {"main side relative", MenuSide("vmgm_vtsm"), "VIDEO_TS", main,
       "入力元フォルダ（本編側）はフルパス（例：/home/user/VIDEO_TS）で指定してください."},
      {"output relative", MenuSide("vmgm_vtsm"), main, "out",
       "入力先フォルダはフルパス（例：/home/user/VIDEO_TS）で指定してください."},
      {"menu side missing", dir.path() + "/none", main, main, "入力元フォルダ（ﾒﾆｭｰ側）が存在しません."},
      {"main side missing", MenuSide("vmgm_vtsm"), dir.path() + "/none", main,
       "入力元フォルダ（本編側）が存在しません."},
      {"output under a file", MenuSide("vmgm_vtsm"), main, main + "/VIDEO_TS.IFO/x", "出力先フォルダが作成できません."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(MenuImportMode::kTitleMenu, c.menu, c.main, c.out), MenuImportResult::kNotStarted);
    EXPECT_EQ(Messages(), std::string("エラー: ") + c.message + "\n");
  }
  // One comparison after all the cases is enough: a write by any of them would still show here.
  EXPECT_EQ(FolderBytes(main), before);
}

TEST_F(MenuImportFailureTest, TheMenuSideIsNeverTheOutputHoweverItsPathIsWritten) {
  const std::string main = MainCopy("three");
  const std::string menu = dir.path() + "/menu/VIDEO_TS";
  graft_test::CopyFolder(MenuSide("vmgm_vtsm"), menu);
  const std::string link = dir.path() + "/link";
  ASSERT_EQ(symlink(menu.c_str(), link.c_str()), 0);
  const auto before = FolderBytes(menu);
  // The same folder written plainly, with a trailing slash, through a symbolic link and by way of
  // "..". Comparing the path texts would catch only the first, and the import would then write
  // over the menus it is reading.
  for (const std::string& out : {menu, menu + "/", link, dir.path() + "/menu/../menu/VIDEO_TS"}) {
    SCOPED_TRACE(out);
    EXPECT_EQ(Run(MenuImportMode::kTitleMenu, menu, main, out), MenuImportResult::kNotStarted);
    EXPECT_EQ(Messages(), "エラー: 入力元フォルダ（メニュー側）と出力先フォルダが同じです.\n");
  }
  EXPECT_EQ(FolderBytes(menu), before);
}

TEST_F(MenuImportFailureTest, AForeignMainSideAsksOnceAndYesSwitchesOtherMakerOn) {
  const std::string main = MainCopy("three");
  std::string vmgi = disc_test::Bytes(main + "/VIDEO_TS.IFO");
  // Sixteen bytes replace sixteen, so the file keeps its size and everything behind them its
  // offset; only the maker's mark differs.
  vmgi.replace(0x40, 16, "ELSEWARE/AUTHOR ");
  ASSERT_TRUE(WriteWholeFile(main + "/VIDEO_TS.IFO", vmgi));
  const auto before = FolderBytes(main);

  // Answering No must leave no trace: the import doesn't start, the switch stays off and the
  // folder keeps its bytes. The second run can therefore ask the same question again.
  host.answers = {ui::MsgAnswer::No};
  EXPECT_EQ(Run(MenuImportMode::kTitleMenu, MenuSide("vmgm_vtsm"), main, main), MenuImportResult::kNotStarted);
  EXPECT_EQ(Messages(), std::string("確認: ") + kOtherMakerQuestion + "\n");
  EXPECT_EQ(s.project().menuImport.MI_OtherMaker, 0);
  EXPECT_EQ(FolderBytes(main), before);

  host.answers = {ui::MsgAnswer::Yes};
  EXPECT_EQ(Run(MenuImportMode::kTitleMenu, MenuSide("vmgm_vtsm"), main, main), MenuImportResult::kCompleted);
  EXPECT_EQ(s.project().menuImport.MI_OtherMaker, 1);
  EXPECT_EQ(Messages(), std::string("確認: ") + kOtherMakerQuestion + "\n情報: 正常終了しました.\n");
  // The titles' own post commands stay: a disc of another maker ends its titles its own way.
  for (const char* name : {"VTS_01_0.IFO", "VTS_03_0.IFO"}) {
    // The import rewrites these files in place, so the old bytes come from the snapshot taken
    // before the first run.
    const std::string bytes = disc_test::Bytes(main + "/" + name);
    EXPECT_EQ(bytes.substr(0x1104, 8), before.at(name).substr(0x1104, 8)) << name;
  }
  EXPECT_EQ(TitleVobs(main), TitleVobs(MainSides::Get().Folder("three")));

  // Asked no more once the switch is on.
  EXPECT_EQ(Run(MenuImportMode::kTitleMenu, MenuSide("vmgm_vtsm"), main, main), MenuImportResult::kCompleted);
  EXPECT_EQ(Messages(), "情報: 正常終了しました.\n");
}

TEST_F(MenuImportFailureTest, ModeCReplacingEveryMenuWantsADiscOfOneTitle) {
  const std::string main = MainCopy("three");
  const auto before = FolderBytes(main);
  // The option stays at its default of 0, under which mode C replaces every menu; the disc in
  // "three" has more than one title, so it is refused before any file is touched.
  EXPECT_EQ(Run(MenuImportMode::kTitleAndSubMenu, MenuSide("vmgm_vtsm"), main, main), MenuImportResult::kNotStarted);
  EXPECT_EQ(Messages(), "エラー: タイトル数が１個ではありません.\n");
  EXPECT_EQ(FolderBytes(main), before);
}

TEST_F(MenuImportFailureTest, AStopAfterWritingBeganNamesTheFilesAlreadyRewritten) {
  const std::string main = MainCopy("three");
  const std::string out = dir.path() + "/out/VIDEO_TS";
  // Counted from 0, so 2 means VTS_03. It is set here because Run doesn't write this field.
  s.project().menuImport.MI_MenuVts = 2;  // VTS_03: the menu side has none
  EXPECT_EQ(Run(MenuImportMode::kSubMenuAsTitleMenu, MenuSide("two_vts"), main, out), MenuImportResult::kFailed);
  ASSERT_EQ(host.messages.size(), 1u);
  const std::string& text = host.messages[0].text;
  EXPECT_EQ(host.messages[0].caption, "エラー");
  // The first line gives the reason and the lines after it list the files, so the two parts are
  // checked apart.
  EXPECT_EQ(text.substr(0, text.find('\n')), "メニュー側のVTS_03_0.IFOが開けません.");
  EXPECT_NE(text.find(kChangedFilesNote), std::string::npos);
  // The paths lie in the output folder, which is separate from the main side here. The files are
  // already there when the missing menu file stops the import, hence kFailed and not kNotStarted.
  for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_03_0.BUP"})
    EXPECT_NE(text.find(out + "/" + name), std::string::npos) << name;
  EXPECT_EQ(TitleVobs(main), TitleVobs(MainSides::Get().Folder("three")));
}

TEST_F(MenuImportFailureTest, ABulkImportStopsAtTheFirstTitleSetTheDiscLacks) {
  const std::string main = MainCopy("one");
  // The menu side has two title sets and the disc one, so the first round succeeds and the second
  // stops at VTS_02, with its reason in the first line of the only message.
  EXPECT_EQ(Run(MenuImportMode::kBulk, MenuSide("two_vts"), main, main), MenuImportResult::kFailed);
  ASSERT_EQ(host.messages.size(), 1u);
  const std::string& text = host.messages[0].text;
  EXPECT_EQ(text.substr(0, text.find('\n')), "本編側のVTS_02_0.IFOの複写に失敗しました.");
  // Title set 1 got its menus before the stop; the state is back as it was.
  EXPECT_TRUE(FileExists(main + "/VTS_01_0.VOB"));
  EXPECT_EQ(s.project().menuImport.MI_Mode, static_cast<int32_t>(MenuImportMode::kBulk));
  EXPECT_EQ(s.project().menuImport.MI_SubOption, 0);
  EXPECT_EQ(s.project().menuImport.MI_CmdCount[0], 0);
}

TEST_F(MenuImportFailureTest, ATitleMenuOnlyImportLeavesTheTitleSetsAsTheyAre) {
  const std::string main = MainCopy("one");
  // Gives the disc title set menus to lose. Mode C with option 0 is possible here because this
  // disc has one title.
  ASSERT_EQ(Run(MenuImportMode::kTitleAndSubMenu, MenuSide("vmgm_vtsm"), main, main), MenuImportResult::kCompleted);
  const auto grafted = FolderBytes(main);
  ASSERT_EQ(Run(MenuImportMode::kTitleMenu, MenuSide("two_vts"), main, main, kSubOptionTitleMenuOnly),
            MenuImportResult::kCompleted)
      << Messages();
  const auto after = FolderBytes(main);
  // VTS_01_0.VOB holds the menu from the first import and must outlast the second, which takes
  // another menu side but is limited to the title menu.
  for (const char* name : {"VTS_01_0.VOB", "VTS_01_1.VOB"}) EXPECT_EQ(after.at(name), grafted.at(name)) << name;
  EXPECT_NE(after.at("VIDEO_TS.VOB"), grafted.at("VIDEO_TS.VOB")) << "the title menu is two_vts's now";
}

TEST_F(MenuImportFailureTest, AMenuVobNameThatLeadsToATitleVobIsNeverWritten) {
  const std::string main = MainCopy("three");
  const std::string out = dir.path() + "/out/VIDEO_TS";
  ASSERT_TRUE(MakeAllDirectories(out));
  // Opening VIDEO_TS.VOB for writing would follow this link and overwrite the main side's first
  // title VOB, though the two folders are different. The import must fail at creating the file,
  // and the title VOBs are compared afterwards to show that nothing went through the link.
  ASSERT_EQ(symlink((main + "/VTS_01_1.VOB").c_str(), (out + "/VIDEO_TS.VOB").c_str()), 0);
  EXPECT_EQ(Run(MenuImportMode::kTitleMenu, MenuSide("vmgm_vtsm"), main, out), MenuImportResult::kFailed);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text.substr(0, host.messages[0].text.find('\n')), "VIDEO_TS.VOBが作成できません.");
  EXPECT_EQ(TitleVobs(main), TitleVobs(MainSides::Get().Folder("three")));
}

}  // namespace
}  // namespace nemra
