// nemra-cli jumptable: a menu side's button commands in the MENU.TXT line format, by table,
// filter and mode, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "cli_run.h"
#include "menuimport/menu_vob_builder.h"
#include "support/test_paths.h"

namespace nemra::cli {
namespace {

using test::CliRun;
using test::RunWith;

// A menu side with a title menu (two pages: one group in three NAV packs, then another) and
// the sub menu of title set 2.
struct MenuSide {
  TempDir dir{"jumptable_cli"};
  MenuSide() {
    EXPECT_TRUE(BuildMenuVob({{{JumpTT(1), JumpTT(2), SetStn(0x81)}, 3}, {{SetGprm(4), JumpTT(3)}, 1}})
                    .WriteTo(dir.File("VIDEO_TS.VOB")));
    EXPECT_TRUE(BuildMenuVob({{{JumpTT(5)}, 2}}).WriteTo(dir.File("vts_02_0.vob")));  // as a disc mounted in lower case
  }
};

TEST(JumpTableCommand, ListsTheChosenTableInTheMenuFileFormat) {
  MenuSide side;
  struct Case {
    std::vector<std::string> options;
    int status;
    std::string out;
    std::string errHas;
  };
  const Case cases[] = {
      {{}, 0, "0001:   0  30020000 00010000\n0002:   0  30020000 00020000\n0003:   0  30020000 00030000\n", ""},
      {{"--filter", "all"},
       0,
       "0001:   0  30020000 00010000\n0002:   0  30020000 00020000\n0003:   0  51010081 00000001\n"
       "0004:   0  71000001 00040000\n0005:   0  30020000 00030000\n",
       ""},
      {{"--filter", "audio"}, 0, "0001:   0  51010081 00000001\n", ""},
      {{"--filter", "register"}, 0, "0001:   0  71000001 00040000\n", ""},
      {{"--mode", "C", "--menu-vts", "2", "--table", "sub"}, 0, "0001:   0  30020000 00050000\n", ""},
      // Mode B shows the sub menu unless told otherwise.
      {{"--mode", "b", "--menu-vts", "2"}, 0, "0001:   0  30020000 00050000\n", ""},
      // Mode C needs the sub menu: listed, with the fetch's warning.
      {{"--mode", "C", "--filter", "register"},
       1,
       "0001:   0  71000001 00040000\n",
       "情報取得完了（メニュー側のVTS_01_0.VOBは存在しません）."},
      {{"--table", "sub"}, 2, "", "VTS_01_0.VOB cannot be opened"},
      {{"--mode", "E"}, 2, "", "--mode takes A, B, C or D, not 'E'"},
      {{"--menu-vts", "100"}, 2, "", "--menu-vts takes a title set number from 1 to 99, not '100'"},
      {{"--filter", "jumps"}, 2, "", "--filter takes jump, audio, register or all, not 'jumps'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"jumptable", "--menu", side.dir.path()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(args.back());
    const CliRun run = RunWith(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    if (c.errHas.empty())
      EXPECT_EQ(run.err, "");
    else
      EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
  }
}

TEST(JumpTableCommand, RefusesAMissingOrAbsentMenuSide) {
  const CliRun none = RunWith({"jumptable"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("give the menu side's folder with --menu DIR"), std::string::npos);
  TempDir dir("jumptable_cli");
  const CliRun missing = RunWith({"jumptable", "--menu", dir.File("nothing")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("入力元フォルダ（ﾒﾆｭｰ側）が存在しません."), std::string::npos);
  EXPECT_EQ(missing.out, "");
}

}  // namespace
}  // namespace nemra::cli
