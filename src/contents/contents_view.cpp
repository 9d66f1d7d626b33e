/*
 * Turns the current title's entries into list lines and the title numbers and total size into
 * label texts. RefreshContentsView rebuilds everything from the tables, so it has to run after a
 * command has finished changing them.
 */
#include "contents/contents_view.h"

#include <algorithm>
#include <cstdio>

#include "ui/dialog.h"
#include "ui/translate.h"
#include "workspace/display_text.h"
#include "workspace/session.h"
#include "workspace/title_layout.h"

namespace nemra {
namespace {

// Marks count from 0 but are shown from 1, so mark 0 gives "00001"; -1 stands for an end without a
// mark.
std::string MarkText(int32_t mark) {
  if (mark == -1) return "*****";
  char text[16];
  std::snprintf(text, sizeof text, "%05d", mark + 1);
  return text;
}

std::string FileNamePart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ContentsEntryLine(const ContentsTables& dc, int entry, int position) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d:", position);
  return number + FileNamePart(FieldText(dc.DC_SrcFName[entry])) + " " + MarkText(dc.DC_StartMarkNo[entry]) +
         ui::Translate("～") + MarkText(dc.DC_EndMarkNo[entry]);
}

std::string TitleLabel(const ContentsTables& dc) {
  char text[48];
  // The current title can be the empty one after the last, so three titles may show as "04 / 03".
  std::snprintf(text, sizeof text, ui::Translate("ﾀｲﾄﾙ: %02d / %02d"), dc.DC_CurTitle + 1, dc.DC_TitleNum);
  return text;
}

void RefreshContentsView(Session& s, ui::Control& contentsList) {
  const ContentsTables& dc = s.contents();
  contentsList.items.clear();
  if (ContentsCountsValid(dc)) {
    const int t = dc.DC_CurTitle;
    const int base = FirstEntryOfTitle(dc, t);
    for (int i = 0; i < dc.DC_ListNum[t]; ++i) contentsList.items.push_back(ContentsEntryLine(dc, base + i, i + 1));
  }
  const int count = static_cast<int>(contentsList.items.size());
  // The lower bound is applied first so that an empty list ends at -1, no caret. With three lines
  // left, caret 4 becomes 2.
  const int caret = std::min(std::max(contentsList.selection, 0), count - 1);
  contentsList.selection = caret;
  contentsList.selected.clear();
  if (caret >= 0) contentsList.selected.push_back(caret);
  s.labels.titleLabel = TitleLabel(dc);
  s.labels.contentsSize = FormatGbSize(ContentsTotalBytes(dc));
}

}  // namespace nemra
