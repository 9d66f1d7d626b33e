/*
 * Takes a VTSI as the program's input: reads its chapters, finds the title set's VOB files and
 * puts both into the session. The checks come first and the session's file list, chapter tables
 * and title choice are written together at the end, so a refused input leaves the earlier ones in
 * place. Each refusal shows its own error and returns a matching result.
 */
#include "input/vtsi_input.h"

#include <vector>

#include "input/loader.h"
#include "input/vtsi_chapters.h"
#include "ui/host.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {

VtsiInputResult TakeVtsiInput(Session& session, ui::Host& host, const std::string& ifoPath, int32_t title) {
  VtsiChapters chapters;
  const VtsiRead read = ReadVtsiChapters(session, ifoPath, chapters, title);
  if (read != VtsiRead::kOk) {
    ui::ShowError(host, VtsiReadMessage(read));
    switch (read) {
      case VtsiRead::kCannotOpen:
        return VtsiInputResult::kCannotOpen;
      case VtsiRead::kNoSuchTitle:
        return VtsiInputResult::kNoSuchTitle;
      default:
        return VtsiInputResult::kBadFormat;
    }
  }
  // Informs the user but does not stop the input.
  if (chapters.interleaved && session.project().ExtendMode == 1) ui::ShowInfo(host, kInterleaveMessage);

  const std::vector<std::string> vobs = FindTitleSetVobs(ifoPath);
  if (vobs.empty()) {
    ui::ShowError(host, kNoTitleSetVobsMessage);
    return VtsiInputResult::kNoVobs;
  }
  // Checks all paths before storing the first.
  for (const std::string& vob : vobs) {
    if (vob.size() >= kPathFieldSize) {
      ui::ShowError(host, std::string(kPathTooLongMessage) + "\n" + vob);
      return VtsiInputResult::kPathTooLong;
    }
  }

  TimeListBlock& tl = session.timeList();
  for (size_t i = 0; i < vobs.size(); ++i) SetFieldText(tl.TL_FName[i], vobs[i]);
  tl.TL_FileNum = static_cast<int32_t>(vobs.size());
  StoreVtsiChapters(chapters, tl);
  // Replaced for title 0 too, so that PrepareChapterLookup does not find the cells of an earlier
  // choice.
  session.vtsiTitle = std::move(chapters.choice);
  return VtsiInputResult::kTaken;
}

}  // namespace nemra
