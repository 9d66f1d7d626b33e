/*
 * Moves groups of entries between the contents tables and a clipboard file, for cut, copy, paste
 * and title delete on the current title. Cut and delete write the clipboard before they touch the
 * tables, and a paste loads and checks it in full first, so a refused command leaves the tables as
 * they were. Entries of all titles lie in one run, while chapters are VOBU indexes within their
 * own title. A change to the entries therefore needs matching changes to the chapter slots and the
 * title's counts, and the list is refreshed last.
 */
#include "contents/clipboard_ops.h"

#include <cstring>

#include "contents/clipboard_file.h"
#include "contents/contents_messages.h"
#include "contents/contents_view.h"
#include "contents/title_slots.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "ui/dialog.h"
#include "ui/host.h"
#include "ui/translate.h"
#include "workspace/session.h"
#include "workspace/title_layout.h"

namespace nemra {
namespace {

// Stale chapter slots past the count are shifted along with the live ones; their values are
// meaningless, so the arithmetic wraps instead of overflowing.
int32_t WrappingAdd(int32_t a, int64_t b) {
  // The sum is taken modulo 2^32, so a negative b subtracts: 150 with b = -50 gives 100.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The commands check this before they use the current title and its counts as table indexes.
bool Usable(const Session& s) { return s.Busy == 0 && ContentsCountsValid(s.contents()); }

EditResult RefuseWith(ui::Host& host, const char* message) {
  ui::ShowError(host, message);
  return EditResult::kRefused;
}

// kDone when the clipboard file holds the range, else kRefused with the message shown.
EditResult WriteOrTell(Session& s, ui::Host& host, int t, EntryRange range) {
  const std::string path = ClipboardPath(s);
  if (WriteClipboard(path, s.contents(), t, range.first, range.last)) return EditResult::kDone;
  // A failed write keeps the previous clipboard, so the note about the old file is added only when
  // one exists at the path.
  ui::ShowError(host, std::string(ui::Translate(kMsgCannotCreateWorkFile)) +
                          (FileExists(path) ? ui::Translate(ui::kOldFileKeptNote) : ""));
  return EditResult::kRefused;
}

void StoreEntry(ContentsTables& dc, int k, const ClipboardEntry& entry) {
  // The whole field is copied, so nothing remains of the path slot k held before.
  std::memcpy(dc.DC_SrcFName[k], entry.srcFName, kPathFieldSize);
  dc.DC_StartMarkNo[k] = entry.startMarkNo;
  dc.DC_EndMarkNo[k] = entry.endMarkNo;
  dc.DC_StartVobu[k] = entry.startVobu;
  dc.DC_EndVobu[k] = entry.endVobu;
  dc.DC_TotalSize[k] = entry.totalSize;
}

// The clipboard when it is there and fits: the limits in their order, each with its message,
// before any byte beyond the counts is trusted. `perTitleChapters` is what the target title
// already holds.
EditResult LoadClipboard(Session& s, ui::Host& host, int perTitleChapters, Clipboard& clip) {
  File file;
  ClipboardHeader header;
  const ClipboardStatus opened = OpenClipboard(ClipboardPath(s), file, header);
  if (opened == ClipboardStatus::kMissing) return EditResult::kNothing;
  if (opened == ClipboardStatus::kBad) return EditResult::kBadClipboard;
  const ContentsTables& dc = s.contents();
  if (perTitleChapters + header.chapters > kMaxChaptersPerTitle) return RefuseWith(host, kMsgTooManyChaptersPerTitle);
  if (TotalChapters(dc) + header.chapters > kMaxChaptersTotal) return RefuseWith(host, kMsgTooManyChaptersTotal);
  if (TotalEntries(dc) + header.entries > kMaxListEntries) return RefuseWith(host, kMsgTooManyEntries);
  if (ReadClipboardBody(file, header, clip) != ClipboardStatus::kOk) return EditResult::kBadClipboard;
  return EditResult::kDone;
}

EditResult PasteAt(Session& s, ui::Host& host, ui::Control& contentsList, bool before) {
  if (!Usable(s)) return EditResult::kNothing;
  ContentsTables& dc = s.contents();
  const int t = dc.DC_CurTitle;
  // An empty title takes its first entry here. Otherwise the selected group decides, and p may be
  // one past the title's last entry.
  int p = FirstEntryOfTitle(dc, t);
  if (dc.DC_ListNum[t] > 0) {
    const EntryRange g = SelectedGroup(dc, t, contentsList.selection);
    p = before ? g.first : g.last + 1;
  }
  Clipboard clip;
  const EditResult loaded = LoadClipboard(s, host, dc.DC_ChapterNum[t], clip);
  if (loaded != EditResult::kDone) return loaded;
  const int n = clip.header.entries;
  const int m = clip.header.chapters;
  const int32_t v = clip.header.vobus;
  // Written as a subtraction so that a large v cannot overflow a sum; OpenClipboard has already
  // turned away negative counts. This is the last exit before the tables change.
  if (dc.DC_VobuNum[t] > kMaxTitleVobus - v) return EditResult::kBadClipboard;

  const int32_t o = VobuOffsetOf(dc, t, p);
  const int j = FirstChapterAtOrAfter(dc, t, o);
  int32_t* chapters = dc.DC_ChapterIdxTbl[t];
  // Runs from the top slot down so that no chapter is overwritten before it has moved. With o =
  // 100, v = 50, m = 2 and chapters 0, 100, 130, the last two become 150 and 180 in slots 3 and 4;
  // clipboard chapters 0 and 20 then fill slots 1 and 2 as 100 and 120.
  for (int i = kChapterSlots - 1 - m; i >= j; --i) chapters[i + m] = WrappingAdd(chapters[i], v);
  ShiftEntriesUp(dc, p, n);
  for (int i = 0; i < n; ++i) StoreEntry(dc, p + i, clip.entries[static_cast<size_t>(i)]);
  for (int i = 0; i < m; ++i) chapters[j + i] = clip.chapters[static_cast<size_t>(i)] + o;

  dc.DC_ListNum[t] += n;
  dc.DC_ChapterNum[t] += m;
  dc.DC_VobuNum[t] += v;
  // The current title may be the empty slot just past the last title; pasting there makes it a
  // title.
  if (t >= dc.DC_TitleNum) dc.DC_TitleNum += 1;
  RefreshContentsView(s, contentsList);
  return EditResult::kDone;
}

}  // namespace

EditResult CutGroup(Session& s, ui::Host& host, ui::Control& contentsList) {
  if (!Usable(s)) return EditResult::kNothing;
  ContentsTables& dc = s.contents();
  const int t = dc.DC_CurTitle;
  if (dc.DC_ListNum[t] == 0) return EditResult::kNothing;
  const EntryRange g = SelectedGroup(dc, t, contentsList.selection);
  if (WriteOrTell(s, host, t, g) != EditResult::kDone) return EditResult::kRefused;

  const int n = g.Count();
  if (n == dc.DC_ListNum[t]) {
    RemoveTitle(dc, t);
    RefreshContentsView(s, contentsList);
    return EditResult::kDone;
  }
  // Offset and span are measured while the group is still in the tables, before the shift below
  // removes its entries.
  const int32_t o = VobuOffsetOf(dc, t, g.first);
  const int32_t span = GroupsVobuCount(dc, g.first, g.last + 1);
  int m = 0;
  int32_t* chapters = dc.DC_ChapterIdxTbl[t];
  for (int i = 0; i < dc.DC_ChapterNum[t]; ++i)
    if (o <= chapters[i] && chapters[i] - o < span) ++m;

  ShiftEntriesDown(dc, g.first, n);
  // Works upward in place: slot i takes the chapter m slots ahead less the span, and that slot is
  // still unchanged when read. With o = 100, span = 50 and chapters 0, 100, 120, 150, 180, m is 2
  // and the title keeps 0, 100, 130. Whatever lands behind these is cut off by the new count.
  for (int i = 0; i < dc.DC_ChapterNum[t] && i + m < kChapterSlots; ++i)
    if (chapters[i] >= o) chapters[i] = WrappingAdd(chapters[i + m], -static_cast<int64_t>(span));
  dc.DC_ListNum[t] -= n;
  dc.DC_ChapterNum[t] -= m;
  dc.DC_VobuNum[t] -= span;
  RefreshContentsView(s, contentsList);
  return EditResult::kDone;
}

EditResult CopyGroup(Session& s, ui::Host& host, ui::Control& contentsList) {
  if (!Usable(s)) return EditResult::kNothing;
  const ContentsTables& dc = s.contents();
  const int t = dc.DC_CurTitle;
  if (dc.DC_ListNum[t] == 0) return EditResult::kNothing;
  if (WriteOrTell(s, host, t, SelectedGroup(dc, t, contentsList.selection)) != EditResult::kDone)
    return EditResult::kRefused;
  return EditResult::kDone;
}

EditResult PasteBefore(Session& s, ui::Host& host, ui::Control& contentsList) {
  return PasteAt(s, host, contentsList, true);
}

EditResult PasteAfter(Session& s, ui::Host& host, ui::Control& contentsList) {
  return PasteAt(s, host, contentsList, false);
}

EditResult PasteTitle(Session& s, ui::Host& host, ui::Control& contentsList) {
  if (!Usable(s)) return EditResult::kNothing;
  ContentsTables& dc = s.contents();
  if (dc.DC_TitleNum >= kMaxTitles) return RefuseWith(host, kMsgTooManyTitles);
  Clipboard clip;
  const EditResult loaded = LoadClipboard(s, host, 0, clip);
  if (loaded != EditResult::kDone) return loaded;
  const int n = clip.header.entries;
  const int m = clip.header.chapters;

  const int t = dc.DC_CurTitle;
  const int base = FirstEntryOfTitle(dc, t);
  // Slot t keeps its attributes: the new title starts like the one it pushes back.
  for (int u = dc.DC_TitleNum - 1; u >= t; --u) MoveTitleSlot(dc, u, u + 1);
  ShiftEntriesUp(dc, base, n);
  for (int i = 0; i < n; ++i) StoreEntry(dc, base + i, clip.entries[static_cast<size_t>(i)]);
  // No offset is added, unlike in PasteAt, because the clipboard's first VOBU is VOBU 0 of the new
  // title.
  for (int i = 0; i < m; ++i) dc.DC_ChapterIdxTbl[t][i] = clip.chapters[static_cast<size_t>(i)];
  dc.DC_ListNum[t] = n;
  dc.DC_ChapterNum[t] = m;
  dc.DC_VobuNum[t] = clip.header.vobus;
  dc.DC_TitleNum += 1;
  RefreshContentsView(s, contentsList);
  return EditResult::kDone;
}

EditResult DeleteTitle(Session& s, ui::Host& host, ui::Control& contentsList) {
  if (!Usable(s)) return EditResult::kNothing;
  ContentsTables& dc = s.contents();
  const int t = dc.DC_CurTitle;
  if (dc.DC_ListNum[t] == 0) return EditResult::kNothing;
  const int base = FirstEntryOfTitle(dc, t);
  // The range is inclusive: base 4 with 3 entries gives 4 to 6. The clipboard holds entries and
  // chapter starts but not the title's attributes, so PasteTitle does not bring those back.
  if (WriteOrTell(s, host, t, {base, base + dc.DC_ListNum[t] - 1}) != EditResult::kDone) return EditResult::kRefused;
  RemoveTitle(dc, t);
  RefreshContentsView(s, contentsList);
  return EditResult::kDone;
}

}  // namespace nemra
