// nemra-cli menu-import's command line: what it refuses before anything is read.
#include <gtest/gtest.h>

#include "../cli/cli_run.h"
#include "platform/fs.h"
#include "support/test_paths.h"

namespace nemra {
namespace {

// A case has one thing wrong and otherwise plausible arguments, so the message shows which check
// spoke. The run must end with status 2, and the whole error text is compared, so a second
// complaint or a usage text after the first would fail the test.
TEST(MenuImportCommand, RefusesABadCommandLineWithItsReason) {
  const std::string menu = TestData("menus/vmgm_vtsm/VIDEO_TS");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The range of --option depends on the mode: 2 is already too large for mode A, which takes 0 to
  // 1, while mode C takes 0 to 99 and needs 100 to be refused.
  const Case cases[] = {
      {{"--main", "/m", "--mode", "A"}, "give the menu side's folder with --menu DIR"},
      {{"--menu", menu, "--mode", "A"}, "give the main side's folder with --main DIR"},
      {{"--menu", menu, "--main", "/m"}, "give the import mode with --mode A, B, C or D"},
      {{"--menu", menu, "--main", "/m", "--mode", "E"}, "--mode takes A, B, C or D, not 'E'"},
      {{"--menu", menu, "--main", "/m", "--mode", "A", "--option", "2"}, "--option takes 0 to 1 in this mode, not '2'"},
      {{"--menu", menu, "--main", "/m", "--mode", "C", "--option", "100"},
       "--option takes 0 to 99 in this mode, not '100'"},
      {{"--menu", menu, "--main", "/m", "--mode", "B", "--menu-vts", "0"},
       "--menu-vts takes a title set number from 1 to 99, not '0'"},
      {{"--menu", menu, "--main", "/m", "--mode", "A", "--first-title", "x"},
       "--first-title takes a title number from 1 to 99, not 'x'"},
      {{"--menu", menu, "--main", "/m", "--mode", "A", "--play-mode", "loop"},
       "--play-mode takes next, endless, menu or repeat, not 'loop'"},
      {{"--menu", menu, "--main", "/m", "--mode", "A", "--targets", "both=x"},
       "--targets takes title=FILE or sub=FILE, not 'both=x'"},
      {{"--menu", menu, "--main", "/m", "--mode", "D", "--targets", "title=x"},
       "--targets does not apply to mode D, which leaves every button command as it is"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // The cases hold only what follows the subcommand, so its name goes in front of a copy of the
    // arguments.
    args.insert(args.begin(), "menu-import");
    const cli::test::CliRun run = cli::test::RunWith(args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.err, std::string("nemra-cli menu-import: ") + c.message + "\n");
  }
}

// Both folders exist here, so the command line passes and the targets file is the first thing that
// can fail. The temporary folder is the main side and also the place of the absent none.txt, so
// its empty listing at the end shows that the import created nothing in it.
TEST(MenuImportCommand, AMissingTargetsFileStopsBeforeTheImport) {
  TempDir dir("menu_import_command");
  const cli::test::CliRun run =
      cli::test::RunWith({"menu-import", "--menu", TestData("menus/vmgm_vtsm/VIDEO_TS"), "--main", dir.path(), "--mode",
                          "A", "--targets", "title=" + dir.File("none.txt")});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(dir.File("none.txt") + "が見つかりません."), std::string::npos) << run.err;
  EXPECT_TRUE(ListDirectory(dir.path()).empty()) << "nothing written";
}

}  // namespace
}  // namespace nemra
