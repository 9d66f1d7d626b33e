// nemra-cli menu-import: one menu import, as the menu import dialog's "実行(&G)" runs it.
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

// Maps the options of one menu import onto the MI_ fields of a session's project and runs the
// import once. RunMenuImport first collects all usage problems, then sets the folders and choices,
// fetches the button commands, lays the --targets files over them and finally calls
// ExecuteMenuImport. That order matters: the fetch needs the folders and mode, and the targets
// files need the fetched rows. An unusable folder path or targets file ends the run before the
// import starts.
constexpr char kName[] = "nemra-cli menu-import";

constexpr char kHelp[] =
    "usage: nemra-cli menu-import --menu DIR --main DIR [--out DIR] --mode A|B|C|D [--option N]\n"
    "         [--menu-vts N] [--other-maker] [--first-play keep|menu|title|none] [--first-title N]\n"
    "         [--play-mode next|endless|menu|repeat] [--back-to-sub] [--no-title-key]\n"
    "         [--no-angle-key] [--no-chapter-key] [--targets title|sub=FILE]... [--yes|--no]\n"
    "\n"
    "Grafts the menus of the DVD-Video folder DIR (--menu, only its menu files are read) onto a\n"
    "disc this program wrote (--main), as the menu import dialog's \"実行(&G)\" does, and writes\n"
    "VIDEO_TS.IFO/.BUP, the menu VOBs and the title sets' VTS_nn_0.IFO/.BUP into the output\n"
    "folder. Title VOB files are never copied or changed: the disc is the output folder's files\n"
    "with the main side's title VOBs. Every output file is replaced whole or not at all; a run\n"
    "that stops names the files it had already rewritten.\n"
    "\n"
    "  --menu DIR       the menu side (\"入力元ﾌｫﾙﾀﾞ(ﾒﾆｭｰ側)\")\n"
    "  --main DIR       the main side (\"入力元ﾌｫﾙﾀﾞ(本編側)\")\n"
    "  --out DIR        the output folder; without it the main side is overwritten\n"
    "  --mode A         the menu side's title menu becomes the title menu\n"
    "         B         the menus of title set --menu-vts become the title menu\n"
    "         C         the title menu as in A, and title set --menu-vts's menus into one title set\n"
    "         D         bulk: A, then every menu-side title set n into title set n\n"
    "  --option N       the dialog's option list, from 0: 0 replaces every menu (default); in A\n"
    "                   and B 1 changes the title menu only; in C and D N = 1-99 changes only\n"
    "                   the menus of title set N\n"
    "  --menu-vts N     the menu side's title set, from 1 (default 1)\n"
    "  --other-maker    the main side was not written by this program (\"他社製本編\")\n"
    "  --first-play     keep: the menu side's own first play (default), menu: show the menu,\n"
    "                   title: play the title, none: no automatic play\n"
    "  --first-title N  the title the first-play jumps go to, from 1 (default 1)\n"
    "  --play-mode      after a title: next (then the menu after the last; default), endless,\n"
    "                   menu (back to the menu after each), repeat (the title again)\n"
    "  --back-to-sub    titles end in the title set's root menu (C, D)\n"
    "  --no-title-key, --no-angle-key, --no-chapter-key\n"
    "                   lock the title, angle or chapter menu key during the titles (C, D)\n"
    "  --targets title=FILE, --targets sub=FILE\n"
    "                   the jump targets of the title menu's or the sub menu's buttons, a file\n"
    "                   in the MENU.TXT line format ('nemra-cli jumptable' prints one); without\n"
    "                   it every target is 0 and each button keeps its command\n"
    "  --yes, --no      answer the question whether to go on with a main side this program did\n"
    "                   not write; without them a terminal is asked and anything else answers no\n"
    "\n"
    "Exit status 0 when \"正常終了しました.\" was shown, 2 otherwise.\n";

// Reads an unsigned decimal number of one to four digits. Signs, spaces and other characters give
// nullopt. The length limit keeps the value at 9999 or less, so std::stoi can neither throw nor
// overflow: "0012" gives 12, while "12345" and "-1" are refused.
std::optional<int32_t> Number(const std::string& text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return static_cast<int32_t>(std::stoi(text));
}

struct TargetsFile {
  // 0 is the title menu's table and 1 the sub menu's, the same numbering as the jump table fields
  // use.
  int32_t table = 0;
  std::string path;
};

// Stores the path in absolute form. On false the message has already been printed, so the caller
// only has to return its error status.
bool SetFolder(PathField& field, const std::string& path, const Console& console) {
  if (SetFieldText(field, AbsolutePath(path))) return true;
  std::fprintf(console.err, "%s: %s %s\n", kName, kPathTooLongMessage, path.c_str());
  return false;
}

int RunMenuImport(const std::vector<std::string>& args, const Console& console) {
  ArgReader reader(args);
  Usage usage;
  const std::optional<bool> answer = reader.Answer();
  const std::optional<std::string> menu = reader.Value("--menu");
  const std::optional<std::string> main = reader.Value("--main");
  const std::optional<std::string> out = reader.Value("--out");
  // The default of -1 is no valid mode. It marks an omitted --mode, which is required and gets its
  // own message further down.
  const std::optional<int32_t> mode = ReadChoice(reader, usage, "--mode", {"A", "B", "C", "D"}, -1);
  const std::optional<std::string> option = reader.Value("--option");
  const int32_t menuVts = ReadNumberFrom1(reader, usage, "--menu-vts", UsageProblem::kBadMenuVts);
  const bool otherMaker = reader.Flag("--other-maker");
  const std::optional<int32_t> firstPlay =
      ReadChoice(reader, usage, "--first-play", {"keep", "menu", "title", "none"}, 0);
  const int32_t firstTitle = ReadNumberFrom1(reader, usage, "--first-title", UsageProblem::kBadFirstTitle);
  const std::optional<int32_t> playMode =
      ReadChoice(reader, usage, "--play-mode", {"next", "endless", "menu", "repeat"}, 0);
  const bool backToSub = reader.Flag("--back-to-sub");
  const bool noTitleKey = reader.Flag("--no-title-key");
  const bool noAngleKey = reader.Flag("--no-angle-key");
  const bool noChapterKey = reader.Flag("--no-chapter-key");
  std::vector<TargetsFile> targets;
  // Each pass takes one more --targets value until none is left, so the option may be given once
  // for each menu or repeated.
  while (const std::optional<std::string> value = reader.Value("--targets")) {
    // Only the first '=' separates, so the file name may contain others: "sub=a=b.txt" gives table
    // "sub" and file "a=b.txt".
    const size_t eq = value->find('=');
    const std::string table = value->substr(0, eq);
    // The missing '=' is tested first, since eq is then npos and no position to calculate with. A
    // value that ends at the '=' names no file and is refused as well.
    if (eq == std::string::npos || eq + 1 == value->size() || (table != "title" && table != "sub")) {
      usage.Note(UsageProblem::kBadTargets, {.value = *value});
      // One bad value is enough to refuse the command, so the values after it are not examined.
      break;
    }
    targets.push_back({table == "title" ? 0 : 1, AbsolutePath(value->substr(eq + 1))});
  }
  reader.Positional();
  // The reader's own problems go in first and those noted during parsing are added to them, so a
  // single UsageError call covers both.
  Usage found = reader.usage();
  found.Note(usage);
  if (!menu || menu->empty()) found.Note(UsageProblem::kNoMenuFolder);
  if (!main || main->empty()) found.Note(UsageProblem::kNoMainSide);
  if (mode && *mode < 0) found.Note(UsageProblem::kNoImportMode);
  // The upper limit of --option depends on the mode, so this has to be known before the option is
  // checked.
  const bool subMenuMode = mode && GraftsSubMenus(*mode);
  int32_t subOption = 0;
  if (option) {
    // By the help text the limit is 99 in C and D, where the number names a title set, and 1 in A
    // and B. So "--option 5" is accepted with mode C, but with mode A it is refused and the
    // message gives the limit 1.
    const int32_t last = subMenuMode ? kMaxTitleSetOption : kSubOptionTitleMenuOnly;
    const std::optional<int32_t> n = Number(*option);
    if (!n || *n > last) found.Note(UsageProblem::kBadSubOption, {.value = *option, .most = last});
    // The fallback 0 only keeps the variable defined; an unreadable number has already been noted,
    // and the usage check below ends the run.
    subOption = n.value_or(0);
  }
  // A bulk import takes many title sets, while a targets file describes the buttons of one menu,
  // so the two are not accepted together.
  if (mode && *mode == static_cast<int32_t>(MenuImportMode::kBulk) && !targets.empty())
    found.Note(UsageProblem::kTargetsInBulk);
  if (found.Found()) return UsageError("menu-import", found, console);

  Session session;
  SetUpSession(session, StartSettings::kZero);
  MenuImportState& mi = session.project().menuImport;
  // The conditions run from left to right and stop at the first path that does not fit, so one
  // message at most is printed. Without --out the main folder is also stored as the output folder.
  if (!SetFolder(mi.MI_MenuDir, *menu, console) || !SetFolder(mi.MI_MainDir, *main, console) ||
      !SetFolder(mi.MI_OutDir, out ? *out : *main, console))
    return kExitError;
  mi.MI_Mode = *mode;
  mi.MI_SubOption = subOption;
  mi.MI_MenuVts = menuVts;
  mi.MI_OtherMaker = otherMaker ? 1 : 0;
  mi.MI_FollowMain = 0;
  // Goes with the output folder set above: leaving out --out is what selects overwriting the main
  // side.
  mi.MI_Overwrite = out ? 0 : 1;
  mi.MI_FirstPlay = *firstPlay;
  mi.MI_FirstTitle = firstTitle;
  mi.MI_PlayMode = *playMode;
  mi.MI_BackToSub = backToSub ? 1 : 0;
  mi.MI_NoTitleMenu = noTitleKey ? 1 : 0;
  mi.MI_NoAngleMenu = noAngleKey ? 1 : 0;
  mi.MI_NoChapterMenu = noChapterKey ? 1 : 0;

  // The jump tables as "情報取得" collects them, then the targets files as "ﾌｧｲﾙから設定" reads them.
  FetchMenuCommands(mi, session.ioBuffer());
  // Files are applied in command line order. The first one that cannot be loaded ends the run
  // before ExecuteMenuImport, so no output file has been touched by then.
  for (const TargetsFile& t : targets) {
    const MenuFileResult loaded = LoadMenuFile(mi, t.table, t.path);
    if (loaded != MenuFileResult::kLoaded) {
      std::fprintf(console.err, "%s: %s\n", kName, MenuFileMessage(loaded, t.path).c_str());
      return kExitError;
    }
  }

  // The host carries the --yes or --no answer to the import, which is the step that may ask about
  // the main side.
  ConsoleHost host(console, answer);
  return ExecuteMenuImport(session, host) == MenuImportResult::kCompleted ? kExitOk : kExitError;
}

}  // namespace

const Command kMenuImportCommand = {"menu-import", "graft the menus of another DVD-Video folder onto a disc", kHelp,
                                    RunMenuImport};

}  // namespace nemra::cli
