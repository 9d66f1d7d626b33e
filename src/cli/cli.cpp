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

constexpr char kProjectHelp[] =
    "usage: nemra-cli project new OUT.prj [--yes|--no] [--json] [-E] [DISC] [ATTRIBUTES]\n"
    "                             --title TITLE [--title TITLE]...\n"
    "       nemra-cli project show [--json] FILE.prj\n"
    "\n"
    "project new builds the DVD Contents as the main window does and saves them as a project\n"
    "file (\"ﾌﾟﾛｼﾞｪｸﾄを保存\"), then prints them as 'project show' does. Each --title starts a\n"
    "title: its input is loaded as the load command loads it, its chapter tools run on that\n"
    "time list, each range is appended (\"⇒ 追加 ⇒\") with the chapter starts it holds, and\n"
    "its attributes are set as the attribute dialog (\"属性設定\") sets them. The limits of\n"
    "the system refuse with its messages: 99 titles, 127 chapters a title, 999 in all, 511\n"
    "entries; nothing is written then. The project keeps the last title's time list; the\n"
    "first title is the current one.\n"
    "\n"
    "  TITLE: [--vtsi PATH/VTS_xx_0.IFO [--by-cell]] [--seq] [--range A-B]... [CHAPTERS]\n"
    "         [ATTRIBUTES] [FILE...]\n"
    "  FILE...      the title's input files in order (not with --vtsi)\n"
    "  --vtsi, --by-cell, --seq\n"
    "               as for the load command\n"
    "  --range A-B  append VOBUs A to B, numbered from 1 as the time list shows them; may be\n"
    "               given again for further segments. Without it the whole time list is\n"
    "               appended. A range over several files gives one entry per file; a\n"
    "               last VOBU that goes on into the next file (a VOB set split inside a\n"
    "               VOBU) is taken whole, its rest as one more entry.\n"
    "  CHAPTERS, applied to the time list before the appends (the first VOBU of every\n"
    "  range is a chapter start in any case); without them the load's chapters stay:\n"
    "  --chapters-every SECONDS\n"
    "               chapters at a fixed interval, 30 to 600 s (\"一定時間間隔に設定\")\n"
    "  --chapter-list FILE\n"
    "               chapters at the times of FILE, in the CHPLIST.TXT syntax, replacing the\n"
    "               loaded ones (\"ﾁｬﾌﾟﾀｰﾘｽﾄから新規設定\")\n"
    "  --add-chapter-list FILE\n"
    "               chapters at the times of FILE added to the others (\"ﾁｬﾌﾟﾀｰﾘｽﾄから追加設定\")\n"
    "\n"
    "  ATTRIBUTES, for one title after its --title or, before the first --title, for every\n"
    "  title (\"全ﾀｲﾄﾙ共通\" when no title has its own). A title with any of them is marked\n"
    "  as set. One with none is never set: when it is written its attributes come from its\n"
    "  source, from the VTSI it was loaded by (--vtsi), else from the streams of its VOBs:\n"
    "  --aspect 4:3|16:9\n"
    "  --resolution d1|half-d1|auto\n"
    "  --audio none|STREAM[,STREAM[,STREAM]]\n"
    "               the enabled audio streams 1-3 in any order of codings, each CODING[:LANG]\n"
    "               with CODING pcm, ac3 (Dolby Digital 2 ch) or mpeg1 and LANG ja (the\n"
    "               default) or en; each coding numbers its streams on its own\n"
    "  --attributes-vtsi PATH/VTS_xx_0.IFO [--pgc N]\n"
    "               the video, audio and sub-picture attributes with their languages and the\n"
    "               stream controls of that VTSI's program chain N, default 1\n"
    "               (\"VTSI情報(VTS_##_0.IFO)に合わせる\")\n"
    "  --keep-audio N[,N]...  --keep-subpicture N[,N]...\n"
    "               the VTSI's streams to keep, numbered from 1; the packs of the others are\n"
    "               thinned out of the VOBs (\"間引き...\")\n"
    "  --one-audio, --one-subpicture\n"
    "               only the first audio or sub-picture stream of the VTSI\n"
    "  --pgc and the stream options take the VTSI of --attributes-vtsi, else the one the\n"
    "  title was loaded by (--vtsi).\n"
    "\n"
    "  DISC settings (\"<全ﾀｲﾄﾙに影響>\"), before the first --title:\n"
    "  --no-autoplay             the disc does not start title 1 by itself\n"
    "  --region 2|all            region 2 only (the default) or all regions\n"
    "  --after-title next|endless|stop|repeat\n"
    "                            what follows a title (default next)\n"
    "  -E                        report interleaved cells of a --vtsi load\n"
    "  --yes, --no               answer the question at a damaged pack, as for load\n"
    "\n"
    "project show prints a project file: the titles with their entries (the DVD Contents\n"
    "list's lines, then the source file, sectors and bytes), the chapter starts as VOBU\n"
    "numbers from 1 within the title, the attributes and disc settings, and the time list.\n"
    "A title never set that was loaded by a VTSI names it as its source VTSI: its attributes\n"
    "are taken from there when it is written.\n"
    "\n"
    "--json, with new or show, prints one object instead of the text:\n"
    "  {\"titles\": [{\"vobus\": N, \"entries\": [{\"source\": PATH, \"startVobu\": N|null,\n"
    "     \"endVobu\": N|null, \"startSector\": N|null, \"endSector\": N|null, \"bytes\": N}],\n"
    "     \"chapters\": [N...], \"attributes\": {\"confirmed\": BOOL, \"aspect\": \"4:3\"|\"16:9\",\n"
    "     \"resolution\": \"d1\"|\"half-d1\"|\"auto\", \"audio\": [{\"enabled\": BOOL, \"coding\":\n"
    "     \"pcm\"|\"ac3\"|\"ac3-5.1\"|\"dts\"|\"mpeg1\", \"language\": \"ja\"|\"en\"} x3],\n"
    "     \"vtsi\": null|{\"file\": PATH, \"pgc\": N, \"keepAudio\": [N...], \"keepSubpicture\":\n"
    "     [N...], \"oneAudio\": BOOL, \"oneSubpicture\": BOOL}, \"sourceVtsi\": null|PATH}}],\n"
    "   \"currentTitle\": N, \"contentsBytes\": N,\n"
    "   \"disc\": {\"autoplay\": BOOL, \"region\": \"2\"|\"all\", \"afterTitle\": \"next\"|\"endless\"|\n"
    "     \"stop\"|\"repeat\", \"sameAttributesForAllTitles\": BOOL},\n"
    "   \"timeList\": TIMELIST}\n"
    "VOBU numbers count from 1; startVobu/endVobu and the sectors are null where an entry\n"
    "runs from the start or to the end of its file. TIMELIST is as 'timelist show --json'\n"
    "prints it, without the lines.\n";

constexpr char kTimeListHelp[] =
    "usage: nemra-cli timelist show [--summary] [--json] FILE.tim\n"
    "\n"
    "Prints a time list file (\"ﾀｲﾑﾘｽﾄを保存\", 'nemra-cli load --save-timelist'): its lines,\n"
    "then the VOBU count, the files with their sizes, the input size, the S and E marks, the\n"
    "chapter and cell starts (VOBU numbers from 1) and how it was read.\n"
    "\n"
    "  --summary  leave out the lines\n"
    "  --json     print one object: {\"vobus\": N, \"files\": [{\"path\": PATH, \"bytes\": N}],\n"
    "             \"startMark\": N, \"endMark\": N, \"chapters\": [N...], \"cells\": [N...],\n"
    "             \"fastRead\": BOOL, \"vtsiRead\": BOOL, \"chaptersByCell\": BOOL,\n"
    "             \"lines\": [TEXT...]} (no \"lines\" with --summary)\n";

constexpr char kAuthorHelp[] =
    "usage: nemra-cli author PROJECT.prj --out FOLDER [--yes|--no]\n"
    "       nemra-cli author --out FOLDER [--yes|--no] [DISC] [ATTRIBUTES] --title TITLE [--title TITLE]...\n"
    "\n"
    "Writes the DVD Contents of a project file as a DVD-Video folder, as \"DVDｲﾒｰｼﾞ作成(&G)\"\n"
    "does with FOLDER in the output folder box: per title VTS_nn_m.VOB, VTS_nn_0.IFO and .BUP,\n"
    "then VIDEO_TS.IFO and .BUP. The folder is created when missing; a relative FOLDER is taken\n"
    "from the current folder. The system's checks and messages apply: a source in FOLDER\n"
    "refuses, existing VOB, IFO and BUP files are deleted only when the question is answered\n"
    "yes. A progress bar shows on a terminal.\n"
    "\n"
    "The second form composes the DVD Contents on the command line as 'nemra-cli project new'\n"
    "does (the same DISC, ATTRIBUTES and TITLE options, see 'nemra-cli project --help') and\n"
    "writes them without a project file.\n"
    "\n"
    "  --out FOLDER  the output folder\n"
    "  --yes, --no   answer every question (titles without attributes, deleting old output,\n"
    "                a disc over 4.3 GB, a damaged pack); without them a terminal is asked\n"
    "                and anything else answers no\n"
    "\n"
    "A source that ends inside a VOBU (a VOB set's next file missing) is written as far as it\n"
    "goes, with a warning naming the file; the exit status is then 1.\n";

constexpr char kPreviewHelp[] =
    "usage: nemra-cli preview FILE... [--sector N | --vobu N] -o OUT.bmp [--mode 4:3|16:9|raw]\n"
    "       nemra-cli preview --vtsi PATH/VTS_xx_0.IFO [--by-cell] --vobu N -o OUT.bmp [--mode ...]\n"
    "\n"
    "Decodes the picture the preview window (\"プレビュー\") shows and saves it as a 24-bit BMP\n"
    "file, as \"ﾌﾟﾚﾋﾞｭｰ画像保存\" does: 240 lines, 320 pixels wide for 4:3, 427 for 16:9, or\n"
    "the 360 of the preview bitmap unchanged.\n"
    "\n"
    "  --vobu N    the picture at the start of VOBU N, numbered from 1 as the time list shows\n"
    "              it. The files are loaded as one load, as 'nemra-cli load' loads them (--seq,\n"
    "              --vtsi, --by-cell, --yes and --no as there); the file after the VOBU's file\n"
    "              continues the stream.\n"
    "  --sector N  the first picture at or after sector N (2048-byte units) of the first FILE,\n"
    "              which the second FILE, if given, continues. Nothing is loaded. Without\n"
    "              --vobu and --sector: sector 0.\n"
    "  -o OUT.bmp  the file to write; an existing one is replaced\n"
    "  --mode M    4:3 (the default, the first of the save commands), 16:9 or raw\n"
    "\n"
    "A position where no picture completes, a decode error or an output that cannot be\n"
    "written gives a message and exit status 2.\n";

}  // namespace

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"load", "load VOB files into the time list and print it",
       "usage: nemra-cli load [--seq] [--yes|--no] [--summary] [--save-timelist OUT.tim] FILE...\n"
       "       nemra-cli load --vtsi PATH/VTS_xx_0.IFO [--by-cell] [-E] [--seq] [--yes|--no] [--summary]\n"
       "                      [--save-timelist OUT.tim]\n"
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
       "  -E         with --vtsi: report interleaved cells of the VTSI (the \"-E\" switch)\n"
       "  --save-timelist OUT.tim\n"
       "             also write the loaded time list to a time list file (\"ﾀｲﾑﾘｽﾄを保存\"),\n"
       "             which 'nemra-cli timelist show' and the program's \"ﾀｲﾑﾘｽﾄを開く\" read\n",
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
      {"project", "compose a project file from input files, or show one", kProjectHelp, ProjectCommand},
      {"timelist", "show a time list file", kTimeListHelp, TimeListCommand},
      {"author", "write the DVD-Video folder of a project, or of titles given here", kAuthorHelp, AuthorCommand},
      {"preview", "save the preview picture of a VOBU or a sector as a BMP file", kPreviewHelp, PreviewCommand},
      {"cut", "copy VOBUs A to B of VOB files into one file, losslessly, and play it", kCutHelp, CutCommand},
  };
  return commands;
}

bool ArgReader::Flag(const std::string& flag) {
  auto it = std::find(args_.begin(), args_.end(), flag);
  if (it == args_.end()) return false;
  args_.erase(it);
  return true;
}

std::optional<bool> ArgReader::Answer() {
  const bool yes = Flag("--yes");
  const bool no = Flag("--no");
  if (yes && no && error_.empty()) error_ = "--yes and --no exclude each other";
  if (yes) return true;
  if (no) return false;
  return std::nullopt;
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
