#include "cli/cli.h"

#include <algorithm>

#include "cli/command.h"

namespace nemra::cli {
namespace {

void PrintUsage(std::FILE* f) {
  std::fputs("usage: nemra-cli <command> [options]\n\ncommands:\n", f);
  for (const Command& c : Commands()) std::fprintf(f, "  %-10s %s\n", c.name.c_str(), c.summary.c_str());
  std::fputs("\n'nemra-cli <command> --help' describes a command.\n"
             "Exit status: 0 success, 1 finished with warnings (bad packs), 2 error.\n",
             f);
}

}  // namespace

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"load", "load VOB files into the time list and print it",
       "usage: nemra-cli load [--seq] [--yes|--no] [--summary] FILE...\n"
       "       nemra-cli load --vtsi PATH/VTS_xx_0.IFO [--by-cell] [-E] [--seq] [--yes|--no] [--summary]\n"
       "\n"
       "Loads the VOB files (or other MPEG-2 program streams in 2048-byte packs) in the order\n"
       "given, as the program's load command does, and prints one time list line per VOBU\n"
       "followed by a summary.\n"
       "\n"
       "  --seq      read every sector instead of hopping from NAV pack to NAV pack\n"
       "  --yes      continue at a damaged pack without asking (the question is asked once)\n"
       "  --no       stop at the first damaged pack\n"
       "  --summary  print only the summary, not the lines\n"
       "  --vtsi IFO load guided by a title set's VTSI, as with \"VTSI情報でﾘｰﾄﾞ\": the\n"
       "             chapter starts come from its program chains and the files are the\n"
       "             title set's VOB files VTS_xx_1.VOB, VTS_xx_2.VOB, ...\n"
       "  --by-cell  with --vtsi: find chapters by counting cells (\"ｾﾙ数をｶｳﾝﾄ\") instead\n"
       "             of matching sectors (\"ｾｸﾀ情報一致\")\n"
       "  -E         with --vtsi: report interleaved cells of the VTSI (the \"-E\" switch)\n",
       LoadCommand},
      {"titles", "print the title list of a DVD-Video folder's VIDEO_TS.IFO",
       "usage: nemra-cli titles FOLDER\n"
       "\n"
       "Prints one line per title of the title search pointer table of FOLDER's VIDEO_TS.IFO,\n"
       "as \"ﾀｲﾄﾙ情報表示\" shows it. FOLDER is the VIDEO_TS folder or the folder holding it.\n",
       TitlesCommand},
      {"vtsi", "print the program chains of a title set's VTS_xx_0.IFO",
       "usage: nemra-cli vtsi PATH/VTS_xx_0.IFO\n"
       "\n"
       "Prints every program chain of the VTSI as a load guided by it reads them: the number\n"
       "of cells, the program map (the cell each chapter starts at), the first VOBU start\n"
       "sector and the first ILVU end sector of every cell.\n",
       VtsiCommand},
  };
  return commands;
}

bool ArgReader::Flag(const std::string& flag) {
  auto it = std::find(args_.begin(), args_.end(), flag);
  if (it == args_.end()) return false;
  args_.erase(it);
  return true;
}

std::optional<std::string> ArgReader::Value(const std::string& option) {
  auto it = std::find(args_.begin(), args_.end(), option);
  if (it == args_.end()) return std::nullopt;
  if (it + 1 == args_.end()) {
    error_ = option + " needs a value";
    args_.erase(it);
    return std::nullopt;
  }
  std::string value = *(it + 1);
  args_.erase(it, it + 2);
  return value;
}

std::vector<std::string> ArgReader::Positional() {
  std::vector<std::string> rest;
  for (const std::string& a : args_) {
    if (a.size() > 1 && a[0] == '-' && error_.empty()) error_ = "unknown option " + a;
    rest.push_back(a);
  }
  return rest;
}

int RunCli(const std::vector<std::string>& args, const Console& console) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    if (args.size() >= 2) {
      for (const Command& c : Commands())
        if (c.name == args[1]) {
          std::fputs(c.help.c_str(), console.out);
          return kExitOk;
        }
    }
    PrintUsage(args.empty() ? console.err : console.out);
    return args.empty() ? kExitError : kExitOk;
  }
  for (const Command& c : Commands()) {
    if (c.name != args[0]) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
      std::fputs(c.help.c_str(), console.out);
      return kExitOk;
    }
    return c.run(rest, console);
  }
  std::fprintf(console.err, "nemra-cli: unknown command '%s'\n\n", args[0].c_str());
  PrintUsage(console.err);
  return kExitError;
}

}  // namespace nemra::cli
