#include "cli/load_request.h"

#include "cli/arg_reader.h"
#include "input/loader.h"
#include "input/vtsi_input.h"
#include "platform/fs.h"
#include "workspace/session.h"

namespace nemra::cli {

void ReadLoadOptions(ArgReader& reader, LoadRequest& request) {
  request.sequential = reader.Flag("--seq");
  request.vtsi = reader.Value("--vtsi");
  request.byCell = reader.Flag("--by-cell");
}

std::string LoadRequestError(const LoadRequest& request) {
  if (request.vtsi && !request.files.empty()) return "--vtsi takes the title set's files from the VTSI; name no files";
  if (!request.vtsi && request.byCell) return "--by-cell needs --vtsi";
  return {};
}

bool SetInputFiles(Session& s, const std::vector<std::string>& files, std::FILE* err) {
  TimeListBlock& tl = s.timeList();
  if (files.empty()) {
    std::fputs("nemra-cli: no input files\n", err);
    return false;
  }
  if (files.size() > static_cast<size_t>(kMaxInputFiles)) {
    std::fprintf(err, "nemra-cli: at most %d input files can be loaded\n", kMaxInputFiles);
    return false;
  }
  for (size_t j = 0; j < files.size(); ++j) {
    const std::string path = AbsolutePath(files[j]);
    if (!SetFieldText(tl.TL_FName[j], path)) {
      std::fprintf(err, "nemra-cli: path too long (%zu bytes, at most 259): %s\n", path.size(), path.c_str());
      return false;
    }
  }
  tl.TL_FileNum = static_cast<int32_t>(files.size());
  return true;
}

bool LoadRequested(Session& session, ui::Host& host, const LoadRequest& request, std::FILE* err) {
  TimeListBlock& tl = session.timeList();
  // As the input dialog leaves it in either mode.
  tl.TL_VtsiRead = request.vtsi ? 1 : 0;
  tl.TL_ChapterByCell = request.vtsi && request.byCell ? 1 : 0;
  if (request.vtsi) {
    if (TakeVtsiInput(session, host, AbsolutePath(*request.vtsi)) != VtsiInputResult::kTaken) return false;
  } else if (!SetInputFiles(session, request.files, err)) {
    return false;
  }
  tl.TL_FastRead = request.sequential ? 0 : 1;
  return LoadInput(session, host) == LoadResult::kLoaded;
}

}  // namespace nemra::cli
