// nemra-cli jumptable: the button commands of a menu side as the jump table collects them, in
// the MENU.TXT line format, for editing targets in a text file.
#include <cstdio>

#include "cli/arg_reader.h"
#include "cli/command.h"
#include "cli/command_session.h"
#include "cli/console_host.h"
#include "menuimport/menu_fetch.h"
#include "menuimport/menu_file.h"
#include "menuimport/menu_import.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

// Turns the command line into the menu import's state, has the fetch fill the jump tables from the
// menu side's VOBs and prints one of them as text. RunJumpTable parses and checks everything
// before it creates a Session, so a usage error touches no folder. The fetch works on the MI_
// fields, which is why folder, mode, title set, table and filter are all stored before it runs.
// Rows go to console.out and every message to console.err, so redirected output holds nothing but
// the table.
constexpr char kHelp[] =
    "usage: nemra-cli jumptable --menu DIR [--menu-vts N] [--table title|sub]\n"
    "                           [--filter jump|audio|register|all] [--mode A|B|C|D]\n"
    "\n"
    "Collects the button commands of the menu side DIR (a VIDEO_TS folder) as the menu import\n"
    "dialog's \"情報取得\" does: the title menu's from VIDEO_TS.VOB, the sub menu's from\n"
    "VTS_NN_0.VOB, each distinct button group once. Prints the rows of one table in the\n"
    "MENU.TXT line format, every target 0 (no change):\n"
    "\n"
    "  0001:   0  30020000 00010000\n"
    "\n"
    "Edit the second column and give the file to 'nemra-cli menu-import --targets title=FILE'\n"
    "(or sub=FILE) with the same --filter: lines are matched to rows by position. Targets: 1-99\n"
    "a title (in modes C and D on the sub menu: a chapter of title 1), 101-9999 the root menu\n"
    "of title set N mod 100 (C and D, sub menu: the title menu), -1 to -999 menu chain K, N\n"
    "restart the cell, A1-A8 an audio stream and C0-C32 a subtitle stream (C0 off; modes C and D).\n"
    "\n"
    "  --menu DIR        the menu side (required)\n"
    "  --menu-vts N      its title set whose VTS_NN_0.VOB holds the sub menu, 1-99 (default 1)\n"
    "  --table T         title (the default; sub in mode B) or sub\n"
    "  --filter F        jump (the default), audio (audio and subtitle commands), register, all\n"
    "  --mode M          the import's mode, A (the default) to D; it decides which menu VOB must\n"
    "                    be there: VIDEO_TS.VOB in A, VTS_NN_0.VOB in the others\n"
    "\n"
    "Exit status 2 when DIR is no folder or the chosen table's menu VOB cannot be opened; 1 when\n"
    "the mode's menu VOB is missing but the table could be listed.\n";

constexpr char kName[] = "nemra-cli jumptable";

// What listing a jump table came to; the texts are JumpTableListMessage's.
enum class JumpTableListResult {
  kListed,
  kTableVobMissing,  // the chosen table's menu VOB cannot be opened
  kModeVobMissing,   // listed; the mode's menu VOB is missing (the fetch's warning)
};

// Builds the whole stderr text, newline included, for one result. The meaning of detail depends on
// the result: for kTableVobMissing it is the VOB's path and is set into a sentence, for
// kModeVobMissing it is the fetch's finished message and only gets the command name in front.
// kListed gives an empty string.
std::string JumpTableListMessage(JumpTableListResult result, const std::string& detail) {
  switch (result) {
    case JumpTableListResult::kListed:
      return {};
    case JumpTableListResult::kTableVobMissing:
      return std::string(kName) + ": " + detail + " cannot be opened; there is no jump table to list\n";
    case JumpTableListResult::kModeVobMissing:
      return std::string(kName) + ": " + detail + "\n";
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return {};
}

int RunJumpTable(const std::vector<std::string>& args, const Console& console) {
  ArgReader reader(args);
  Usage usage;
  const std::optional<std::string> menu = reader.Value("--menu");
  const int32_t menuVts = ReadNumberFrom1(reader, usage, "--menu-vts", UsageProblem::kBadMenuVts);
  const std::optional<int32_t> mode = ReadChoice(reader, usage, "--mode", {"A", "B", "C", "D"}, 0);
  // The default table follows the mode, so --mode has to be read first. Mode B is index 1 in its
  // list and makes "sub" (index 1) the default; A, C and D give "title" (index 0). An explicit
  // --table overrides this.
  const std::optional<int32_t> table =
      ReadChoice(reader, usage, "--table", {"title", "sub"}, mode && *mode == 1 ? 1 : 0);
  const std::optional<int32_t> filter = ReadChoice(reader, usage, "--filter", {"jump", "audio", "register", "all"}, 0);
  const std::vector<std::string> rest = reader.Positional();
  usage.Note(reader.usage());
  // The command takes no plain arguments, so a leftover one is reported as an unknown option, with
  // the first of them named.
  if (!rest.empty()) usage.Note(UsageProblem::kUnknownOption, {.option = rest[0]});
  if (!menu || menu->empty()) usage.Note(UsageProblem::kNoMenuFolder);
  if (usage.Found()) return UsageError("jumptable", usage, console);

  Session session;
  SetUpSession(session, StartSettings::kZero);
  MenuImportState& mi = session.menuImport();
  std::string dir = AbsolutePath(*menu);
  // The separator has to be there before the folder is stored, because the VOB name is later
  // appended directly to dir for the error message.
  EnsureTrailingSeparator(dir);
  ConsoleHost host(console, std::nullopt);
  if (CheckImportFolder(host, dir, ImportFolderKind::kMenuSide) != ImportFolderResult::kOk) return kExitError;
  // A path that does not fit the field ends the run here, before anything is fetched from it.
  if (!SetFieldText(mi.MI_MenuDir, dir)) {
    std::fprintf(console.err, "%s: %s\n", kName, kPathTooLongMessage);
    return kExitError;
  }
  // The choices are stored as list indexes, so --mode C is 2 and --table sub is 1. Dereferencing
  // them is allowed only behind the usage check above.
  mi.MI_Mode = *mode;
  mi.MI_MenuVts = menuVts;
  mi.MI_Table = *table;
  mi.MI_Filter = *filter;

  const MenuFetch fetch = FetchMenuCommands(mi, session.ioBuffer());
  // The fetch result speaks for the mode's menu VOB, not for the chosen table's, so that one is
  // tested separately. The test comes before any output, so a missing VOB gives exit status 2 and
  // no rows.
  if (!FileExists(MenuSideVob(mi, mi.MI_Table))) {
    std::fputs(JumpTableListMessage(JumpTableListResult::kTableVobMissing, dir + MenuVobName(mi, mi.MI_Table)).c_str(),
               console.err);
    return kExitError;
  }
  std::fputs(MenuFileText(mi, mi.MI_Table).c_str(), console.out);
  // With --mode A --table sub, a missing VIDEO_TS.VOB still lets the sub menu's rows print; the
  // warning follows them and the exit status is 1 instead of 0.
  if (fetch.result == MenuFetchResult::kMenuVobMissing) {
    std::fputs(JumpTableListMessage(JumpTableListResult::kModeVobMissing, MenuFetchMessage(fetch)).c_str(),
               console.err);
    return kExitWarnings;
  }
  return kExitOk;
}

}  // namespace

const Command kJumpTableCommand = {"jumptable", "list the button commands of a menu side as a MENU.TXT jump table",
                                   kHelp, RunJumpTable};

}  // namespace nemra::cli
