// nemra-cli dump: every table of a VTSI or VMGI file with the format's names, as text or JSON.
#include <span>

#include "cli/command.h"
#include "cli/command_session.h"
#include "cli/show_args.h"
#include "format/ifo_dump.h"
#include "format/vmgi_dump.h"
#include "format/vtsi_dump.h"
#include "platform/file.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

constexpr char kName[] = "nemra-cli dump";

constexpr char kHelp[] =
    "usage: nemra-cli dump [--json] FILE.IFO\n"
    "\n"
    "Prints every table of a title set's information file (VTS_xx_0.IFO, identifier\n"
    "DVDVIDEO-VTS) or of a video manager's (VIDEO_TS.IFO, DVDVIDEO-VMG; a .BUP copy as well),\n"
    "each field under the name the DVD-Video format gives it: VTSI_MAT, VTS_PTT_SRPT,\n"
    "VTS_PGCIT with every program chain, its commands, program map and cells, VTS_TMAPT,\n"
    "VTS_C_ADT and VTS_VOBU_ADMAP; or VMGI_MAT, the first-play chain, TT_SRPT, VMGM_PGCI_UT\n"
    "and VMG_VTS_ATRT. The file is only read.\n"
    "\n"
    "  --json  print one JSON object instead of the text (its shape: docs/cli_dump.md)\n"
    "\n"
    "A file that is not a regular file, is not a VTSI or VMGI, or whose tables lie outside it\n"
    "gives a message and exit status 2; the tables that can be read are printed all the same.\n";

int RunDump(const std::vector<std::string>& args, const Console& console) {
  const std::optional<ShowArgs> show = ReadShowArgs("dump", args, false, console);
  if (!show) return kExitError;
  // Points into the string held by show, which lives unchanged to the end of the function, so the
  // messages below can use it.
  const char* path = show->path.c_str();
  Session session;
  SetUpSession(session, StartSettings::kZero);

  // Opened as every input is: a FIFO or device is refused before it could block.
  File file = File::Open(show->path, FileMode::Read);
  if (!file) {
    std::fprintf(console.err, "%s: cannot open %s (missing, unreadable or not a regular file)\n", kName, path);
    return kExitError;
  }
  // An IFO file holds a few hundred KiB at most; the shared buffer bounds what is read.
  const size_t size = file.Read(session.ioBuffer(), kIoBufferSize);
  if (file.Failed()) {
    std::fprintf(console.err, "%s: cannot read %s\n", kName, path);
    return kExitError;
  }
  // A full buffer alone does not tell whether the file ends there. One more byte is tried: a file
  // of exactly kIoBufferSize bytes yields none and goes on, a longer one yields a byte and is
  // refused instead of being dumped cut short.
  uint8_t probe = 0;
  if (size == kIoBufferSize && file.Read(&probe, 1) != 0) {
    std::fprintf(console.err, "%s: %s is larger than 16 MiB, which no IFO file is\n", kName, path);
    return kExitError;
  }
  // A view of the session's buffer, not a copy, cut to the bytes read; it holds only while the
  // session lives and the buffer is not filled again.
  const std::span<const uint8_t> bytes(session.ioBuffer(), size);

  IfoDump dump;
  // The kind is taken from the contents, not from the file name, so a .BUP copy or a renamed file
  // is dumped alike.
  switch (IdentifyIfo(bytes)) {
    case IfoKind::kVtsi:
      dump = DumpVtsiWithJson(bytes);
      break;
    case IfoKind::kVmgi:
      dump = DumpVmgiWithJson(bytes);
      break;
    case IfoKind::kUnknown:
      std::fprintf(console.err, "%s: %s is not a VTSI or VMGI file (no identifier DVDVIDEO-VTS or DVDVIDEO-VMG)\n",
                   kName, path);
      return kExitError;
  }
  // Printed before the damage is reported, so the readable tables reach the output even when the
  // exit status is an error. Both forms are made by the one dump call and --json only picks
  // between them.
  std::fputs((show->json ? dump.json : dump.text).c_str(), console.out);
  if (dump.damaged) {
    std::fprintf(console.err, "%s: %s is damaged: tables or entries it points at lie outside its %zu bytes\n", kName,
                 path, size);
    return kExitError;
  }
  return kExitOk;
}

}  // namespace

const Command kDumpCommand = {"dump", "print every table of a VTSI or VMGI file (VTS_xx_0.IFO, VIDEO_TS.IFO)", kHelp,
                              RunDump};

}  // namespace nemra::cli
