// nemra-cli vtsi: the program chains of a title set's VTSI as a load guided by it reads them.
#include "cli/command.h"
#include "cli/command_session.h"
#include "cli/console_host.h"
#include "input/vtsi_chapters.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

constexpr char kHelp[] =
    "usage: nemra-cli vtsi PATH/VTS_xx_0.IFO\n"
    "\n"
    "Prints every program chain of the VTSI as a load guided by it reads them: its cells\n"
    "with their sectors and VOBU numbers (counted from 1 as the time list counts them), its\n"
    "program map and the first ILVU end sector of every cell; then every title of the set\n"
    "with its chains, its chapters (chain, program, cell, sector and VOBU) and its cells as\n"
    "VOBU ranges in play order, as 'project new --range' takes them.\n";

// Collects the whole dump in text and prints it only after a successful read, so a failure leaves
// nothing half printed on console.out.
int RunVtsi(const std::vector<std::string>& args, const Console& console) {
  const std::optional<std::string> ifo = OnePathArgument("vtsi", args, console);
  if (!ifo) return kExitError;
  Session session;
  // The settings stay untouched because the dump depends on none of them; the session still has to
  // be set up, as DumpVtsiChains works on it.
  SetUpSession(session, StartSettings::kZero);
  // The first false presets the answer No, the others turn off prompting and progress, so the host
  // cannot stop to wait for input.
  ConsoleHost host(console.err, false, false, false);
  std::string text;
  const VtsiRead read = DumpVtsiChains(session, *ifo, text);
  if (read != VtsiRead::kOk) {
    ui::ShowError(host, VtsiReadMessage(read));
    return kExitError;
  }
  std::fputs(text.c_str(), console.out);
  return kExitOk;
}

}  // namespace

const Command kVtsiCommand = {"vtsi", "print the program chains and titles of a title set's VTS_xx_0.IFO", kHelp,
                              RunVtsi};

}  // namespace nemra::cli
