#include "contents/title_building.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "contents/contents_messages.h"
#include "contents/contents_view.h"
#include "contents/source_vtsi.h"
#include "contents/title_slots.h"
#include "input/marks.h"
#include "input/vobu_end.h"
#include "input/vtsi_title_vobus.h"
#include "ui/dialog.h"
#include "ui/host.h"
#include "workspace/path_field.h"
#include "workspace/session.h"
#include "workspace/title_layout.h"

namespace nemra {
namespace {

// The first line at or before c whose flag is set (line 0 at the latest), and the line before
// the next one after that.
void FlagRun(const Session& s, int c, uint8_t flag, int& a, int& b) {
  const uint8_t* flg = s.timeList().TL_VobuFlg;
  const int n = VobuCount(s);
  a = c;
  while (a > 0 && (flg[a] & flag) == 0) --a;
  b = a;
  while (b + 1 < n && (flg[b + 1] & flag) == 0) ++b;
}

// The sectors of the files after VOBU b's file that belong to VOBU b. A VOB set split inside a
// VOBU has the rest of that VOBU at the start of the next file, before its first NAV pack; the
// VOBU's own end address says how far it goes, never beyond the next VOBU. Empty when b ends in
// its file, and when its NAV pack cannot be read (the entry then ends with the file, as always).
std::vector<int64_t> VobuOverhang(const TimeListBlock& tl, int b, int vobus, int loaded) {
  std::vector<int64_t> tail;
  const int fb = tl.TL_VobuFileNo[b];
  const bool nextExists = b + 1 < vobus;
  const int nextFile = nextExists ? tl.TL_VobuFileNo[b + 1] : loaded;
  if (nextFile <= fb || fb + 1 >= loaded) return tail;
  const std::optional<uint32_t> ea = ReadVobuEnd(FieldText(tl.TL_FName[fb]), tl.TL_VobuSector[b]);
  if (!ea) return tail;
  int64_t need = int64_t{tl.TL_VobuSector[b]} + *ea + 1 - std::llround(tl.TL_FSize[fb] / 2048.0);
  for (int f = fb + 1; need > 0 && f < loaded && f <= nextFile; ++f) {
    const int64_t room = f == nextFile ? int64_t{tl.TL_VobuSector[b + 1]} : std::llround(tl.TL_FSize[f] / 2048.0);
    const int64_t take = std::min(need, room);
    if (take <= 0) break;
    tail.push_back(take);
    need -= take;
  }
  return tail;
}

void CopyPath(PathField& to, const PathField& from) {
  std::memset(to, 0, sizeof to);
  std::memcpy(to, from, strnlen(from, kPathFieldSize - 1));
}

EditResult AppendFlagRun(Session& s, ui::Host& host, const ui::Control& inputList, ui::Control& contentsList,
                         uint8_t flag) {
  if (s.Busy) return EditResult::kNothing;
  if (VobuCount(s) == 0) {
    ui::ShowError(host, kMsgNoInput);
    return EditResult::kNoInput;
  }
  int a = 0, b = 0;
  FlagRun(s, CaretLine(inputList, VobuCount(s)), flag, a, b);
  return AppendRange(s, host, contentsList, a, b);
}

}  // namespace

namespace {

// One range of VOBUs to append, with its chapter starts: the VOBUs of `chapters`, else a and
// every chapter start of the time list after it. `tail` is the range's overhang into the files
// after b's.
struct Segment {
  int a = 0;
  int b = 0;
  std::optional<std::vector<int>> chapters;
  std::vector<int64_t> tail;
};

bool StartsChapter(const TimeListBlock& tl, const Segment& g, int j) {
  if (g.chapters) return std::find(g.chapters->begin(), g.chapters->end(), j) != g.chapters->end();
  return j == g.a || (tl.TL_VobuFlg[j] & kVobuChapterStart);
}

int SegmentChapters(const TimeListBlock& tl, const Segment& g) {
  int chapters = 0;
  for (int j = g.a; j <= g.b; ++j)
    if (StartsChapter(tl, g, j)) ++chapters;
  return chapters;
}

int SegmentFiles(const TimeListBlock& tl, const Segment& g) {
  return tl.TL_VobuFileNo[g.b] + static_cast<int>(g.tail.size()) - tl.TL_VobuFileNo[g.a] + 1;
}

// Checks every segment against the time list and the limits before anything changes.
EditResult CheckSegments(Session& s, ui::Host& host, std::vector<Segment>& segments) {
  const int vobus = VobuCount(s);
  if (vobus == 0) {
    ui::ShowError(host, kMsgNoInput);
    return EditResult::kNoInput;
  }
  ContentsTables& dc = s.contents();
  const TimeListBlock& tl = s.timeList();
  if (!ContentsCountsValid(dc)) return EditResult::kNothing;
  const int loaded = std::min(tl.TL_FileNum, kMaxInputFiles);
  int chapters = 0, files = 0;
  for (Segment& g : segments) {
    if (g.a < 0 || g.b < g.a || g.b >= vobus) return EditResult::kNothing;
    if (tl.TL_VobuFileNo[g.b] < tl.TL_VobuFileNo[g.a] || tl.TL_VobuFileNo[g.b] >= loaded) return EditResult::kNothing;
    g.tail = VobuOverhang(tl, g.b, vobus, loaded);
    chapters += SegmentChapters(tl, g);
    files += SegmentFiles(tl, g);
  }
  const int t = dc.DC_CurTitle;
  if (dc.DC_ChapterNum[t] + chapters > kMaxChaptersPerTitle) {
    ui::ShowError(host, kMsgTooManyChaptersPerTitle);
    return EditResult::kRefused;
  }
  if (TotalChapters(dc) + chapters > kMaxChaptersTotal) {
    ui::ShowError(host, kMsgTooManyChaptersTotal);
    return EditResult::kRefused;
  }
  if (TotalEntries(dc) + files > kMaxListEntries) {
    ui::ShowError(host, kMsgTooManyEntries);
    return EditResult::kRefused;
  }
  return EditResult::kDone;
}

// Appends a checked segment to the current title: one entry per input file it touches.
void AppendSegment(Session& s, const Segment& g) {
  ContentsTables& dc = s.contents();
  const TimeListBlock& tl = s.timeList();
  const int a = g.a, b = g.b;
  const int fa = tl.TL_VobuFileNo[a];
  const int fb = tl.TL_VobuFileNo[b];
  const int fe = fb + static_cast<int>(g.tail.size());
  const int t = dc.DC_CurTitle;
  for (int j = a; j <= b; ++j)
    if (StartsChapter(tl, g, j)) dc.DC_ChapterIdxTbl[t][dc.DC_ChapterNum[t]++] = dc.DC_VobuNum[t] + (j - a);

  const int files = fe - fa + 1;
  const int k0 = FirstEntryOfTitle(dc, t + 1);
  ShiftEntriesUp(dc, k0, files);
  for (int f = fa; f <= fe; ++f) {
    const int k = k0 + (f - fa);
    CopyPath(dc.DC_SrcFName[k], tl.TL_FName[f]);
    dc.DC_TotalSize[k] =
        f > fb ? static_cast<double>(g.tail[static_cast<size_t>(f - fb - 1)]) * 2048.0 : tl.TL_FSize[f];
    if (f == fa) {
      dc.DC_StartMarkNo[k] = a;
      dc.DC_StartVobu[k] = tl.TL_VobuSector[a];
      dc.DC_TotalSize[k] -= tl.TL_VobuSector[a] * 2048.0;
    } else {
      dc.DC_StartMarkNo[k] = -1;
      dc.DC_StartVobu[k] = -1;
    }
    if (f == fe) {
      dc.DC_EndMarkNo[k] = b;
      // An entry after b's file holds only the rest of VOBU b, not its NAV pack.
      dc.DC_EndVobu[k] = f == fb ? tl.TL_VobuSector[b] : -1;
      // A segment whose last VOBU is the last of its file runs to the file's end.
      if (f == fb && tl.TL_VobuFileNo[b + 1] == fb)
        dc.DC_TotalSize[k] -= tl.TL_FSize[f] - tl.TL_VobuSector[b + 1] * 2048.0;
    } else {
      dc.DC_EndMarkNo[k] = -1;
      dc.DC_EndVobu[k] = -1;
    }
    dc.DC_ListNum[t] += 1;
  }
  dc.DC_VobuNum[t] += b - a + 1;
}

// Appends checked segments and counts a new title.
void AppendSegments(Session& s, ui::Control& contentsList, const std::vector<Segment>& segments) {
  ContentsTables& dc = s.contents();
  const TimeListBlock& tl = s.timeList();
  for (const Segment& g : segments) AppendSegment(s, g);
  const int t = dc.DC_CurTitle;
  if (t >= dc.DC_TitleNum) {
    // A new title remembers the VTSI it was loaded by, so attributes never set come from it.
    if (dc.DC_AttCheck[t] == 0 && dc.DC_VtsiEnable[t] == 0) {
      const std::string vtsi = TimeListVtsi(tl, tl.TL_VobuFileNo[segments.front().a]);
      if (!vtsi.empty()) SetFieldText(dc.DC_VtsiFName[t], vtsi);
    }
    dc.DC_TitleNum += 1;
  }
  RefreshContentsView(s, contentsList);
}

}  // namespace

EditResult AppendRange(Session& s, ui::Host& host, ui::Control& contentsList, int a, int b) {
  if (s.Busy) return EditResult::kNothing;
  std::vector<Segment> segments = {{a, b, std::nullopt, {}}};
  if (const EditResult checked = CheckSegments(s, host, segments); checked != EditResult::kDone) return checked;
  AppendSegments(s, contentsList, segments);
  return EditResult::kDone;
}

EditResult AppendChosenTitle(Session& s, ui::Host& host, ui::Control& contentsList) {
  if (s.Busy) return EditResult::kNothing;
  if (VobuCount(s) == 0) {
    ui::ShowError(host, kMsgNoInput);
    return EditResult::kNoInput;
  }
  const VtsiTitleChoice& title = s.vtsiTitle;
  if (s.timeList().TL_VtsiRead != 1 || title.title == 0) {
    ui::ShowError(host, kMsgNoChosenTitle);
    return EditResult::kRefused;
  }
  std::vector<PlayRange> ranges;
  if (!TitlePlayRanges(s.timeList(), title, ranges)) {
    ui::ShowError(host, kMsgChosenTitleNotLoaded);
    return EditResult::kRefused;
  }
  // The cells as they play, each chapter at its cell's first VOBU; a cell that follows its
  // predecessor in the same file joins its segment.
  std::vector<Segment> segments;
  for (const PlayRange& r : ranges) {
    const bool joins = !segments.empty() && r.first == segments.back().b + 1 &&
                       s.timeList().TL_VobuFileNo[r.first] == s.timeList().TL_VobuFileNo[segments.back().b];
    if (!joins) segments.push_back({r.first, r.first, std::vector<int>{}, {}});
    Segment& g = segments.back();
    g.b = r.last;
    if (r.chapter || (segments.size() == 1 && g.a == r.first)) g.chapters->push_back(r.first);
  }
  if (const EditResult checked = CheckSegments(s, host, segments); checked != EditResult::kDone) return checked;
  AppendSegments(s, contentsList, segments);
  if (!title.inFileOrder || title.commands) {
    std::string text;
    if (!title.inFileOrder) text = kMsgChosenTitleOrder;
    if (title.commands) text += std::string(text.empty() ? "" : "\n") + kMsgChosenTitleCommands;
    ui::ShowInfo(host, text);
  }
  return EditResult::kDone;
}

EditResult AppendMarkedRange(Session& s, ui::Host& host, ui::Control& contentsList) {
  return AppendRange(s, host, contentsList, s.timeList().TL_StartMark, s.timeList().TL_EndMark);
}

EditResult AppendCell(Session& s, ui::Host& host, const ui::Control& inputList, ui::Control& contentsList) {
  return AppendFlagRun(s, host, inputList, contentsList, kVobuCellStart);
}

EditResult AppendChapter(Session& s, ui::Host& host, const ui::Control& inputList, ui::Control& contentsList) {
  return AppendFlagRun(s, host, inputList, contentsList, kVobuChapterStart);
}

EditResult AppendSelection(Session& s, ui::Host& host, const ui::Control& inputList, ui::Control& contentsList) {
  const int n = VobuCount(s);
  int a = 0, b = n - 1;
  if (!inputList.selected.empty()) {
    const auto [lo, hi] = std::minmax_element(inputList.selected.begin(), inputList.selected.end());
    a = std::clamp(*lo, 0, std::max(n - 1, 0));
    b = std::clamp(*hi, 0, std::max(n - 1, 0));
  }
  return AppendRange(s, host, contentsList, a, b);
}

void PrevTitle(Session& s, ui::Control& contentsList) {
  if (s.Busy) return;
  ContentsTables& dc = s.contents();
  if (dc.DC_CurTitle > 0) dc.DC_CurTitle -= 1;
  RefreshContentsView(s, contentsList);
}

void NextTitle(Session& s, ui::Control& contentsList) {
  if (s.Busy) return;
  ContentsTables& dc = s.contents();
  if (dc.DC_CurTitle < dc.DC_TitleNum && dc.DC_CurTitle < kMaxTitles - 1) {
    dc.DC_CurTitle += 1;
    if (dc.DC_CurTitle == dc.DC_TitleNum && dc.DC_AllSet == 1) CopyTitleAttributes(dc, 0, dc.DC_CurTitle);
  }
  RefreshContentsView(s, contentsList);
}

}  // namespace nemra
