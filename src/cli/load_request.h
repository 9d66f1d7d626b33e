// What to load into the time list, as the load command and every title of a composed project
// name it on the command line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_messages.h"

namespace nemra {
class Session;
namespace ui {
class Host;
}
}  // namespace nemra

namespace nemra::cli {

class ArgReader;

struct LoadRequest {
  std::vector<std::string> files;   // in load order; empty with a VTSI
  std::optional<std::string> vtsi;  // load guided by this VTS_xx_0.IFO
  bool byCell = false;              // with vtsi: chapters by counting cells
  int32_t vtsiTitle = 0;            // with vtsi: the title within the title set, from 1; 0 = all; -1 = not a number
  bool sequential = false;          // read every sector
};

// Takes --seq, --vtsi IFO, --vtsi-title N and --by-cell from the reader; the files are the caller's.
void ReadLoadOptions(ArgReader& reader, LoadRequest& request);
// Whether the request can be loaded as given: kNone, kVtsiWithFiles, kByCellWithoutVtsi,
// kVtsiTitleWithoutVtsi or kBadVtsiTitle.
UsageProblem CheckLoadRequest(const LoadRequest& request);

// Fills the time list block's file list. A name that cannot be stored has its
// InputFilesMessage written to err by then.
InputFilesResult SetInputFiles(Session& session, const std::vector<std::string>& files, std::FILE* err);

// Loads the request into the session's time list as the input dialog and the load command
// leave it: the VTSI or the files, the read mode, then the scan. Every message has been shown
// by then (on the host, or on err for a name that cannot be stored). ExtendMode is the caller's.
LoadRequestResult LoadRequested(Session& session, ui::Host& host, const LoadRequest& request, std::FILE* err);

}  // namespace nemra::cli
