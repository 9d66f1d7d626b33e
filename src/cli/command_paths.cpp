// nemra-cli paths: where the programs keep and find their files, for a user looking for them
// and for a check that an installation is whole.
#include "app/help.h"
#include "app/logo_bitmap.h"
#include "authoring/iso_image.h"
#include "cli/command.h"
#include "cli/command_session.h"
#include "persist/history.h"
#include "platform/program_dir.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

// Prints where the data folder, history, help page, logo, player and ISO tool are, one per line,
// and lets the exit status tell whether the installed resources were found. RunPaths sets up a
// session with the stored history, because the player path comes from those settings, and looks up
// the help page and logo from the session's programDir.
constexpr char kHelp[] =
    "usage: nemra-cli paths\n"
    "\n"
    "Prints where the programs keep and find their files, one per line:\n"
    "  data folder  the per-user data folder (NEMRA_HOME, else XDG_DATA_HOME/nemra, else\n"
    "               ~/.local/share/nemra/), created when missing\n"
    "  history      Nemra.DAT in it: the settings kept between runs\n"
    "  help page    README.HTM (README_EN.HTM in English) as the desktop program finds it: the\n"
    "               data folder's copy, else the installed one (PREFIX/share/nemra/ beside\n"
    "               PREFIX/bin/)\n"
    "  logo         LOGO.BMP, found the same way\n"
    "  player       the history's player program\n"
    "  ISO tool     the program that makes ISO images (genisoimage or mkisofs)\n"
    "What is not there shows as \"(missing)\"; a missing help page or logo gives exit status 1.\n";

int RunPaths(const std::vector<std::string>& args, const Console& console) {
  // The command has no options, so the first argument of whatever kind is reported as unknown.
  if (!args.empty()) return UsageError("paths", {UsageProblem::kUnknownOption, {.option = args[0]}}, console);

  Session session;
  SetUpSession(session, StartSettings::kHistory);
  // An empty path is the sign for not found and prints as "(missing)". The label is padded to
  // twelve characters, so the paths line up in one column.
  const auto line = [&](const char* what, const std::string& path) {
    std::fprintf(console.out, "%-12s %s\n", what, path.empty() ? "(missing)" : path.c_str());
  };
  // Both lookups are kept in variables because they are needed twice, for their lines and for the
  // exit status.
  const std::string help = app::FindHelpFile(session.programDir);
  const std::string logo = FindResourceFile(session.programDir, app::kLogoFileName);
  line("data folder", session.programDir);
  line("history", HistoryFilePath(session.programDir));
  line("help page", help);
  line("logo", logo);
  line("player", FieldText(session.settings().ST_Player));
  line("ISO tool", FindIsoTool());
  // The files an installation brings; a player or the ISO tool is the system's business.
  return help.empty() || logo.empty() ? kExitWarnings : kExitOk;
}

}  // namespace

const Command kPathsCommand = {"paths", "where the data folder, the resources and the helper programs are", kHelp,
                               RunPaths};

}  // namespace nemra::cli
