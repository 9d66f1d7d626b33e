#include "workspace/session_inputs.h"

#include <algorithm>

#include "platform/file_id.h"
#include "ui/translate.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {

namespace {

void AddField(std::vector<std::string>& files, const PathField& field) {
  std::string path = FieldText(field);
  if (!path.empty()) files.push_back(std::move(path));
}

}  // namespace

std::vector<std::string> ContentsSourceFiles(const ContentsTables& dc) {
  std::vector<std::string> files;
  const int titles = std::clamp(dc.DC_TitleNum, 0, kMaxTitles);
  int k = 0;
  for (int t = 0; t < titles; ++t) {
    for (int i = 0; i < dc.DC_ListNum[t] && k < kListSlots; ++i, ++k) AddField(files, dc.DC_SrcFName[k]);
    // Chosen in the attribute dialog, or kept from a VTSI-guided load for a title whose
    // attributes were never set: either is read when the disc is written.
    if (dc.DC_VtsiEnable[t] == 1 || dc.DC_AttCheck[t] == 0) AddField(files, dc.DC_VtsiFName[t]);
  }
  return files;
}

std::vector<std::string> SessionInputFiles(const Session& s) {
  std::vector<std::string> files;
  const TimeListBlock& tl = s.timeList();
  for (int f = 0; f < std::min(tl.TL_FileNum, kMaxInputFiles); ++f) AddField(files, tl.TL_FName[f]);
  const std::vector<std::string> sources = ContentsSourceFiles(s.contents());
  files.insert(files.end(), sources.begin(), sources.end());
  return files;
}

bool IsSessionInput(const Session& s, const std::string& path) { return SameFileAsAny(path, SessionInputFiles(s)); }

std::string InputOverwriteMessage(const std::string& path) {
  return path + ui::Translate(" は入力ファイルです。上書きできません.");
}

}  // namespace nemra
