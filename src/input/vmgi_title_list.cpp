/*
 * Turns the title table of a disc's VIDEO_TS.IFO into text lines and lets the user pick one in a
 * modal list. ShowTitleInfo runs the chain: find the path, read the table through the session's
 * I/O buffer, format the lines, run the dialog and map the chosen index back to its entry. That
 * index fits both the list and the title vector, because TitleLines gives one line per entry in
 * the same order. A failed read ends in an error box instead of the dialog.
 */
#include "input/vmgi_title_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "format/tt_srpt_titles.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "ui/host.h"
#include "ui/translate.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr size_t kVmgiReadLimit = 65536;

constexpr char kCaption[] = "ﾀｲﾄﾙ情報表示";
constexpr int kMargin = 7;
constexpr int kListW = 262, kListH = 100;
constexpr int kButtonW = 50, kButtonH = 14;

// Width in dialog units as the dialogs lay text out: about 4 per ASCII or half-width
// character, 8 per full-width one.
int TextWidthDu(const std::string& text) {
  int width = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: for EF BD B1 n is 3, the mask 0x0F, and
    // the loop builds U+FF71, a half-width character of width 4.
    char32_t cp = n == 1 ? lead : lead & (0x3Fu >> (n - 1));
    // The second test stops at the end of the text when the last sequence is cut short.
    for (size_t k = 1; k < n && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    i += n;
    width += (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) ? 4 : 8;
  }
  return width;
}

}  // namespace

std::string TitleListMessage(TitleListRead result) {
  switch (result) {
    case TitleListRead::kOk:
      break;
    case TitleListRead::kCannotOpen:
      return kTitleListCannotOpenMessage;
    case TitleListRead::kNoTitleInfo:
      return kNoTitleInfoMessage;
  }
  return {};
}

TitleListRead ReadTitleList(Session& session, const std::string& ifoPath, std::vector<TitleSearchEntry>& titles) {
  File f = File::Open(ifoPath, FileMode::Read);
  if (!f) return TitleListRead::kCannotOpen;
  const size_t size = f.Read(session.ioBuffer(), kVmgiReadLimit);
  // Passes the count actually read, so that leftovers of an earlier read in the shared buffer are
  // not taken for part of this file.
  return ReadTtSrptTitles({session.ioBuffer(), size}, titles) ? TitleListRead::kOk : TitleListRead::kNoTitleInfo;
}

std::vector<std::string> TitleLines(const std::vector<TitleSearchEntry>& titles) {
  std::vector<std::string> lines;
  char line[160];
  for (size_t i = 0; i < titles.size(); ++i) {
    const TitleSearchEntry& t = titles[i];
    // The translated text is the format string itself, so a translation must keep the five integer
    // conversions in this order.
    std::snprintf(line, sizeof line,
                  ui::Translate(" ﾀｲﾄﾙ%02d: [VTS番号:%2d  VTS内ﾀｲﾄﾙ番号:%2d  ｱﾝｸﾞﾙ数:%2d  ﾁｬﾌﾟﾀｰ数:%2d]"),
                  static_cast<int>(i + 1), t.titleSet, t.titleInSet, t.angles, t.chapters);
    lines.push_back(line);
  }
  return lines;
}

std::string VideoTsIfoPath(const std::string& folder) {
  // The root stands in for an empty folder, which also keeps dir.back() below valid.
  const std::string dir = folder.empty() ? std::string("/") : folder;
  if (const auto found = ResolveNoCase(dir, "VIDEO_TS.IFO")) return *found;
  return dir + (dir.back() == '/' ? "" : "/") + "VIDEO_TS.IFO";
}

TitleInfDialog::TitleInfDialog(std::vector<std::string> lines) {
  caption = kCaption;
  width = kMargin + kListW + kMargin;
  height = kMargin + kListH + 6 + kButtonH + kMargin;
  ui::Control& list =
      Add({.id = kTitleInfListId, .kind = ui::ControlKind::ListBox, .rect = {kMargin, kMargin, kListW, kListH}});
  // Measured before the lines are moved into the list. A width of 252 still fits (252 + 8 = 260),
  // while 256 gives an extent of 264 and a bar.
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, TextWidthDu(line));
  // Room for the list's own frame and margins before a horizontal bar is needed.
  if (widest + 8 > kListW) list.horizontalExtent = ui::DialogUnitsToPxX(widest + 8);
  list.items = std::move(lines);
  list.selection = -1;
  Add({.id = ui::kIdOk,
       .kind = ui::ControlKind::DefPushButton,
       .text = "OK",
       .rect = {width - kMargin - kButtonW, kMargin + kListH + 6, kButtonW, kButtonH}});
  const auto choose = [this] {
    const ui::Control& titles = Get(kTitleInfListId);
    // With no line selected the result is -1, so pressing OK closes the dialog without a choice.
    chosen_ =
        titles.selection >= 0 && static_cast<size_t>(titles.selection) < titles.items.size() ? titles.selection : -1;
    EndDialog(ui::kIdOk);
  };
  On(ui::kIdOk, ui::Notify::Clicked, choose);
  On(kTitleInfListId, ui::Notify::DoubleClick, choose);
}

TitleListRead ShowTitleInfo(Session& session, ui::Host& host, const std::string& folder,
                            std::optional<TitleSearchEntry>* chosen) {
  std::vector<TitleSearchEntry> titles;
  const TitleListRead read = ReadTitleList(session, VideoTsIfoPath(folder), titles);
  if (read != TitleListRead::kOk) {
    ui::ShowError(host, TitleListMessage(read));
    return read;
  }
  TitleInfDialog dialog(TitleLines(titles));
  host.RunModal(dialog);
  if (chosen) {
    // Cleared first so that a caller's old value does not outlive a dialog closed without a
    // choice; after a failed read it is left as it was.
    chosen->reset();
    if (dialog.chosen() >= 0) *chosen = titles[static_cast<size_t>(dialog.chosen())];
  }
  return TitleListRead::kOk;
}

}  // namespace nemra
