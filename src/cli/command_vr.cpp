// nemra-cli vr: what a DVD-VR manager holds of the recordings (programs, their cells, every
// entry point), so a user sees what the recorder recorded before converting.
#include <memory>
#include <span>

#include "cli/arg_reader.h"
#include "cli/cli_messages.h"
#include "cli/command.h"
#include "cli/console_host.h"
#include "dvdvr/vr_manager.h"
#include "dvdvr/vr_manager_reader.h"
#include "format/dump_json.h"
#include "format/time_code.h"
#include "platform/file.h"
#include "platform/fs.h"

namespace nemra::cli {
namespace {

constexpr char kHelp[] =
    "usage: nemra-cli vr INPUT [--json]\n"
    "\n"
    "Prints the programs (recordings) of a DVD-VR manager, the cells each plays (movie or still,\n"
    "the VOB it belongs to, start and end times of a movie cell) and every entry point (chapter\n"
    "mark) with its type and time. INPUT is VR_MANGR.IFO itself, a movie file with\n"
    "VR_MANGR.IFO beside it, or a raw disc image (X.I01) that holds it.\n"
    "\n"
    "  --json   the same as one JSON object\n";

// 1 << 20 is 1048576 bytes. The limit applies to both ways of getting the manager, since they
// share one buffer of this size.
constexpr size_t kManagerRead = size_t{1} << 20;  // every address the reader follows lies in it

// Gives text such as 01:02:03.004 for 1 h 2 min 3 s 4 ms. Returning a string instead of a pointer
// to a shared buffer lets two calls stand in one fprintf, as the start and end of a cell do.
std::string ClockText(uint32_t ticks) {
  const ClockTime t = ScrToClock(ticks);
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", t.hours, t.minutes, t.seconds, t.milliseconds);
  return text;
}

// The program each cell belongs to, from 1, as the programs' cell counts lay them out; 0 past
// the last program.
std::vector<int> ProgramOfCells(const VrManager& m) {
  // Cells carry no program number, so it follows from their order: counts of 2 and 1 over four
  // cells give 1, 1, 2, 0. The bound on cell stops a count that claims more cells than the table
  // holds; a single count of 5 over three cells gives 1, 1, 1.
  std::vector<int> of(m.cells.size(), 0);
  size_t cell = 0;
  for (size_t p = 0; p < m.programs.size(); ++p)
    for (int k = 0; k < m.programs[p].cellCount && cell < of.size(); ++k) of[cell++] = static_cast<int>(p + 1);
  return of;
}

// Walks the cells rather than the programs and derives the headings from ProgramOfCells, so cells
// past the last program are printed too.
void PrintText(const VrManager& m, std::FILE* out) {
  std::fprintf(out, "program table at 0x%X (%s), %zu programs, %zu cells\n", m.tableAddress,
               m.source == VrTableSource::kOrgPgciAddress ? "ORG_PGCI_SA" : "found by the search from S_AVFIT_SA",
               m.programs.size(), m.cells.size());
  const std::vector<int> of = ProgramOfCells(m);
  int shown = 0;
  for (size_t i = 0; i < m.cells.size(); ++i) {
    // A heading is due when the owner changes. A program without cells gets none: counts of 2, 0
    // and 1 print the headings of programs 1 and 3. The test for shown > 0 also protects the
    // programs[shown - 1] lookup.
    if (of[i] != shown) {
      shown = of[i];
      if (shown > 0)
        std::fprintf(out, "program %d: %d cells\n", shown, m.programs[shown - 1].cellCount);
      else
        std::fputs("cells of no program:\n", out);
    }
    const VrCell& c = m.cells[i];
    // A still has no times or entry points to print, so its line ends here. The shift drops the
    // low five bits of the type: 0x40 is shown as 2.
    if (!c.IsMovie()) {
      std::fprintf(out, "  cell %zu: still (type %u), VOB %u\n", i + 1, c.type >> 5, c.vobNumber);
      continue;
    }
    std::fprintf(out, "  cell %zu: movie, VOB %u, %s - %s, %zu entry points\n", i + 1, c.vobNumber,
                 ClockText(c.start).c_str(), ClockText(c.end).c_str(), c.entryPoints.size());
    for (size_t j = 0; j < c.entryPoints.size(); ++j)
      std::fprintf(out, "    entry point %zu: type %c, %s\n", j + 1, c.entryPoints[j].IsTypeB() ? 'B' : 'A',
                   ClockText(c.entryPoints[j].time).c_str());
  }
}

// Unlike the text, this lists every program, even one without cells, and keeps the cells in one
// flat array with the number of their program, 0 for none. Each Open needs its Close; array
// elements and the outermost object are opened with no name.
void PrintJson(const VrManager& m, std::FILE* out) {
  DumpJson j;
  j.Open(nullptr, '{');
  j.Number("tableAddress", m.tableAddress);
  j.String("tableFoundBy", m.source == VrTableSource::kOrgPgciAddress ? "ORG_PGCI_SA" : "search");
  const std::vector<int> of = ProgramOfCells(m);
  j.Open("programs", '[');
  for (size_t p = 0; p < m.programs.size(); ++p) {
    j.Open(nullptr, '{');
    j.Number("number", p + 1);
    j.Number("cellCount", static_cast<uint64_t>(m.programs[p].cellCount));
    j.Close();
  }
  j.Close();
  j.Open("cells", '[');
  for (size_t i = 0; i < m.cells.size(); ++i) {
    const VrCell& c = m.cells[i];
    j.Open(nullptr, '{');
    j.Number("number", i + 1);
    j.Number("program", static_cast<uint64_t>(of[i]));
    j.String("kind", c.IsMovie() ? "movie" : "still");
    j.Number("vob", c.vobNumber);
    // For a still these keys are left out, not set to null, so a consumer has to look at kind
    // first. Times appear twice, as the raw tick value and as clock text.
    if (c.IsMovie()) {
      j.Number("start", c.start);
      j.String("startTime", ClockText(c.start));
      j.Number("end", c.end);
      j.String("endTime", ClockText(c.end));
      j.Open("entryPoints", '[');
      for (const VrEntryPoint& e : c.entryPoints) {
        j.Open(nullptr, '{');
        j.String("type", e.IsTypeB() ? "B" : "A");
        j.Number("time", e.time);
        j.String("clock", ClockText(e.time));
        j.Close();
      }
      j.Close();
    }
    j.Close();
  }
  // The first Close ends the cells array, the second the outermost object. Take comes after both,
  // when the text is complete.
  j.Close();
  j.Close();
  std::fprintf(out, "%s\n", j.Take().c_str());
}

int RunVr(const std::vector<std::string>& args, const Console& console) {
  ArgReader reader(args);
  const bool json = reader.Flag("--json");
  const std::vector<std::string> paths = reader.Positional();
  Usage usage = reader.usage();
  if (paths.size() != 1) usage.Note(UsageProblem::kNotOneRecording);
  if (usage.Found()) return UsageError("vr", usage, console);
  const std::string input = AbsolutePath(paths[0]);

  ConsoleHost host(console, std::nullopt);
  // The buffer belongs to this function and is filled by whichever of the two reads succeeds;
  // bytes.size tells how much of it is valid, and the parser is given only that part.
  auto buffer = std::make_unique<uint8_t[]>(kManagerRead);
  VrManagerBytes bytes;
  // The manager named directly, else beside the input or inside it as a disc image.
  File f = File::Open(input, FileMode::Read);
  // The count is stored inside the condition, so an empty file fails at once and the check sees
  // only bytes really read. Given a movie file, the open and read succeed but IsVrManager refuses
  // the content; LoadVrManager then reuses the buffer and its result replaces bytes as a whole,
  // including the size stored here.
  if (f && (bytes.size = f.Read(buffer.get(), kManagerRead)) > 0 &&
      IsVrManager(std::span<const uint8_t>(buffer.get(), bytes.size)))
    bytes.result = VrManagerResult::kRead;
  else
    bytes = LoadVrManager(input, true, buffer.get(), kManagerRead);
  std::optional<VrManager> manager;
  // Parsing can fail although reading succeeded. The result is changed then, so that the message
  // below names the parse error and not a successful read.
  if (bytes.result == VrManagerResult::kRead) {
    manager = ParseVrManager(std::span<const uint8_t>(buffer.get(), bytes.size));
    if (!manager) bytes.result = VrManagerResult::kParseError;
  }
  // An empty manager covers both failures, not found and not parsed; bytes.result tells them apart
  // for the message.
  if (!manager) {
    ui::ShowError(host, VrManagerMessage(bytes.result, input));
    return kExitError;
  }
  if (json)
    PrintJson(*manager, console.out);
  else
    PrintText(*manager, console.out);
  return kExitOk;
}

}  // namespace

const Command kVrCommand = {"vr", "list the recordings, cells and chapter marks of a DVD-VR manager", kHelp, RunVr};

}  // namespace nemra::cli
