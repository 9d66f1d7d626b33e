// What to load into the time list, as the load command and every title of a composed project
// name it on the command line.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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
  bool sequential = false;          // read every sector
};

// Takes --seq, --vtsi IFO and --by-cell from the reader; the files are the caller's.
void ReadLoadOptions(ArgReader& reader, LoadRequest& request);
// A usage error of the request ("" when it can be loaded).
std::string LoadRequestError(const LoadRequest& request);

// Fills the time list block's file list; false with a message when a name cannot be stored.
bool SetInputFiles(Session& session, const std::vector<std::string>& files, std::FILE* err);

// Loads the request into the session's time list as the input dialog and the load command
// leave it: the VTSI or the files, the read mode, then the scan. On failure the message has
// been shown (on the host, or on err for a name that cannot be stored) and the result is false.
// ExtendMode is the caller's.
bool LoadRequested(Session& session, ui::Host& host, const LoadRequest& request, std::FILE* err);

}  // namespace nemra::cli
