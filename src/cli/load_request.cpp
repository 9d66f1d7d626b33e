/*
 * Turns the load options of a command line into a filled time list. The options are first read
 * into a LoadRequest, then checked for contradictions. The load writes the input choice and the
 * read mode into the session's time list block, and LoadInput works from there. A request should
 * pass CheckLoadRequest first, because LoadRequested does not look for contradictions again.
 */
#include "cli/load_request.h"

#include <charconv>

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
  if (const auto title = reader.Value("--vtsi-title")) {
    int32_t n = 0;
    const auto [end, ec] = std::from_chars(title->data(), title->data() + title->size(), n);
    // -1 keeps the failure in the request until CheckLoadRequest reports it: "12" gives 12, while
    // "0", "100" and "3x" give -1.
    request.vtsiTitle = ec == std::errc() && end == title->data() + title->size() && n >= 1 && n <= 99 ? n : -1;
  }
}

UsageProblem CheckLoadRequest(const LoadRequest& request) {
  if (request.vtsi && !request.files.empty()) return UsageProblem::kVtsiWithFiles;
  if (!request.vtsi && request.byCell) return UsageProblem::kByCellWithoutVtsi;
  // Tested before the missing VTSI, so a malformed number is reported as malformed even without
  // --vtsi.
  if (request.vtsiTitle < 0) return UsageProblem::kBadVtsiTitle;
  if (!request.vtsi && request.vtsiTitle != 0) return UsageProblem::kVtsiTitleWithoutVtsi;
  return UsageProblem::kNone;
}

namespace {

InputFilesResult StoreInputFiles(TimeListBlock& tl, const std::vector<std::string>& files, std::string& path) {
  if (files.empty()) return InputFilesResult::kNoFiles;
  if (files.size() > static_cast<size_t>(kMaxInputFiles)) return InputFilesResult::kTooMany;
  for (size_t j = 0; j < files.size(); ++j) {
    path = AbsolutePath(files[j]);
    // On this return `path` still holds the name that did not fit, which SetInputFiles puts into
    // its message.
    if (!SetFieldText(tl.TL_FName[j], path)) return InputFilesResult::kPathTooLong;
  }
  tl.TL_FileNum = static_cast<int32_t>(files.size());
  return InputFilesResult::kSet;
}

}  // namespace

InputFilesResult SetInputFiles(Session& s, const std::vector<std::string>& files, std::FILE* err) {
  std::string path;
  const InputFilesResult result = StoreInputFiles(s.timeList(), files, path);
  if (result != InputFilesResult::kSet) std::fputs(InputFilesMessage(result, path).c_str(), err);
  return result;
}

LoadRequestResult LoadRequested(Session& session, ui::Host& host, const LoadRequest& request, std::FILE* err) {
  TimeListBlock& tl = session.timeList();
  // As the input dialog leaves it in either mode.
  tl.TL_VtsiRead = request.vtsi ? 1 : 0;
  tl.TL_ChapterByCell = request.vtsi && request.byCell ? 1 : 0;
  if (request.vtsi) {
    if (TakeVtsiInput(session, host, AbsolutePath(*request.vtsi), request.vtsiTitle) != VtsiInputResult::kTaken)
      return LoadRequestResult::kVtsiNotTaken;
  } else if (SetInputFiles(session, request.files, err) != InputFilesResult::kSet) {
    return LoadRequestResult::kFilesNotSet;
  }
  // Has to be set before LoadInput, which is given only the session and the host.
  tl.TL_FastRead = request.sequential ? 0 : 1;
  return LoadInput(session, host) == LoadResult::kLoaded ? LoadRequestResult::kLoaded : LoadRequestResult::kLoadNotDone;
}

}  // namespace nemra::cli
