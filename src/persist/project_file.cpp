/*
 * Opens and saves the whole workspace as one file and decides whether a block read back may be
 * used. Both commands stop when the session is busy, then let ChooseBlockFile put the path into
 * PrjFName before the file is read or written. An open goes through ReadBlockFile, which calls
 * IsSoundProjectBlock before the session's block and lines are replaced. After a successful open
 * the labels are rebuilt from the new time list.
 */
#include "persist/project_file.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "persist/block_file.h"
#include "platform/file.h"
#include "workspace/display_text.h"
#include "workspace/path_field.h"
#include "workspace/session.h"
#include "workspace/session_inputs.h"

namespace nemra {

namespace {

constexpr char kProjectNoun[] = "プロジェクト";
constexpr int32_t kAudioStreamSlots = 8;
constexpr int32_t kSubpictureStreamSlots = 32;

bool InRange(int32_t value, int32_t low, int32_t high) { return low <= value && value <= high; }

// -1 (from the start, to the end of the file) or a VOBU slot of the list the entry came from.
bool IsEntryMark(int32_t mark) { return InRange(mark, -1, kVobuSlots - 1); }

bool EntriesInRange(const ContentsTables& dc) {
  int32_t entries = 0, chapters = 0;
  for (int32_t t = 0; t < kTitleSlots; ++t) {
    // Every slot is checked: the empty slot after the last title is shown and filled in place.
    if (!InRange(dc.DC_ListNum[t], 0, kMaxListEntries)) return false;
    if (!InRange(dc.DC_ChapterNum[t], 0, kMaxChaptersPerTitle)) return false;
    if (dc.DC_VobuNum[t] < 0) return false;
    if (!InRange(dc.DC_A_Priority[t], 0, kAudioStreamSlots - 1)) return false;
    if (!InRange(dc.DC_C_Priority[t], 0, kSubpictureStreamSlots - 1)) return false;
    if (t < dc.DC_TitleNum) {
      entries += dc.DC_ListNum[t];
      chapters += dc.DC_ChapterNum[t];
    }
  }
  // Two titles of 300 and 250 entries each pass the check per title, but their 550 together exceed
  // the 511 allowed. This test must stay ahead of the loop below, which uses the sum as its index
  // limit.
  if (entries > kMaxListEntries || chapters > kMaxChaptersTotal) return false;
  for (int32_t k = 0; k < entries; ++k) {
    if (!IsEntryMark(dc.DC_StartMarkNo[k]) || !IsEntryMark(dc.DC_EndMarkNo[k])) return false;
    // NaN would pass a plain `< 0` test, since comparisons with it are false; isfinite catches it.
    if (!std::isfinite(dc.DC_TotalSize[k]) || dc.DC_TotalSize[k] < 0) return false;
  }
  return true;
}

void RefreshViews(Session& s, const ContentsViewRefresh& refreshContents) {
  const TimeListBlock& tl = s.timeList();
  s.labels.startMark = StartMarkLabel(tl.TL_StartMark);
  s.labels.endMark = EndMarkLabel(tl.TL_EndMark);
  s.labels.inputSize = FormatGbSize(InputTotalBytes(tl));
  if (refreshContents) refreshContents();
}

}  // namespace

bool IsSoundProjectBlock(const ProjectBlock& prj) {
  const ContentsTables& dc = prj.contents;
  if (!IsSoundTimeListBlock(prj.timeList)) return false;
  if (!InRange(dc.DC_TitleNum, 0, kMaxTitles)) return false;
  // The empty slot behind the last title may be the current one, as long as it exists: 5 titles
  // allow 0 to 5, 99 titles only 0 to 98.
  const int32_t lastShown = dc.DC_TitleNum < kMaxTitles - 1 ? dc.DC_TitleNum : kMaxTitles - 1;
  if (!InRange(dc.DC_CurTitle, 0, lastShown)) return false;
  return EntriesInRange(dc) && IsSoundMenuImportState(prj.menuImport);
}

WorkspaceFileResult WriteProjectFile(const std::string& path, const ProjectBlock& prj, const TimeListLines& lines) {
  return WriteBlockFile(path, kProjectMagic, &prj, sizeof prj, lines);
}

// The lambda runs only on a block IsSoundProjectBlock has accepted, so the line buffer is sized
// from a TL_VobuNum that is in range.
WorkspaceFileResult ReadProjectFile(const std::string& path, ProjectBlock& prj, TimeListLines& lines,
                                    BlockReadFailure onFailure) {
  return ReadBlockFile(
      path, "PRJ", prj, lines, IsSoundProjectBlock, [](const ProjectBlock& block) { return block.timeList.TL_VobuNum; },
      onFailure);
}

std::string ProjectFileMessage(WorkspaceFileResult result, const std::string& path) {
  return BlockFileMessage(result, path, kProjectNoun);
}

WorkspaceFileResult OpenProject(Session& s, ui::Host& host, const ContentsViewRefresh& refreshContents) {
  if (s.Busy == 1) return WorkspaceFileResult::kBusy;
  std::string path;
  if (const WorkspaceFileResult chosen =
          ChooseBlockFile(host, false, s.project().PrjFName, s.programDir, kProjectFilter, "prj", kProjectNoun, path);
      chosen != WorkspaceFileResult::kOk)
    return chosen;
  // PrjFName already holds the chosen path here; a successful read replaces it with the one stored
  // in the block.
  const WorkspaceFileResult result = ReadProjectFile(path, s.project(), s.lines, BlockReadFailure::kKeep);
  if (result != WorkspaceFileResult::kOk) {
    ui::ShowError(host, ProjectFileMessage(result, path));
    return result;
  }
  s.vtsiTitle = {};  // the project's time list is not the last load's
  RefreshViews(s, refreshContents);
  return result;
}

WorkspaceFileResult SaveProject(Session& s, ui::Host& host) {
  if (s.Busy == 1) return WorkspaceFileResult::kBusy;
  std::string path;
  if (const WorkspaceFileResult chosen = ChooseBlockFile(host, true, s.project().PrjFName, s.programDir, kProjectFilter,
                                                         "prj", kProjectNoun, path, SessionInputFiles(s));
      chosen != WorkspaceFileResult::kOk)
    return chosen;
  // The chosen path stays in PrjFName even when this write fails.
  const WorkspaceFileResult result = WriteProjectFile(path, s.project(), s.lines);
  ReportBlockFileSaved(host, result, path, kProjectNoun, kProjectSaved);
  return result;
}

}  // namespace nemra
