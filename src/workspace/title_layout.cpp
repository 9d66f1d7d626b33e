/*
 * Answers index questions on the contents tables: where a title's entries begin, how many entries,
 * chapters and VOBUs there are, and which entries form a group. A title's position is the sum of
 * the entry counts before it. A group runs from an entry with a start mark to the next one with an
 * end mark, with -1 in between. The lookups expect counts that ContentsCountsValid accepts.
 */
#include "workspace/title_layout.h"

#include <algorithm>

#include "workspace/contents_tables.h"

namespace nemra {

bool ContentsCountsValid(const ContentsTables& dc) {
  if (dc.DC_TitleNum < 0 || dc.DC_TitleNum > kMaxTitles) return false;
  // The current title may be the empty slot after the last one, except with 99 titles, where 98 is
  // the highest index.
  if (dc.DC_CurTitle < 0 || dc.DC_CurTitle > std::min(dc.DC_TitleNum, kMaxTitles - 1)) return false;
  int entries = 0, chapters = 0;
  // The empty slot after the last title is counted too: it must really be empty.
  for (int t = 0; t <= dc.DC_TitleNum; ++t) {
    if (dc.DC_ListNum[t] < 0 || dc.DC_ListNum[t] > kMaxListEntries) return false;
    if (dc.DC_ChapterNum[t] < 0 || dc.DC_ChapterNum[t] > kMaxChaptersPerTitle) return false;
    if (dc.DC_VobuNum[t] < 0 || dc.DC_VobuNum[t] > kMaxTitleVobus) return false;
    entries += dc.DC_ListNum[t];
    chapters += dc.DC_ChapterNum[t];
  }
  if (dc.DC_ListNum[dc.DC_TitleNum] != 0 || dc.DC_ChapterNum[dc.DC_TitleNum] != 0) return false;
  return entries <= kMaxListEntries && chapters <= kMaxChaptersTotal;
}

int FirstEntryOfTitle(const ContentsTables& dc, int t) {
  int k = 0;
  for (int u = 0; u < t && u < kTitleSlots; ++u) k += dc.DC_ListNum[u];
  return k;
}

int TotalEntries(const ContentsTables& dc) { return FirstEntryOfTitle(dc, std::clamp(dc.DC_TitleNum, 0, kTitleSlots)); }

int TotalChapters(const ContentsTables& dc) {
  int sum = 0;
  for (int t = 0; t < dc.DC_TitleNum && t < kTitleSlots; ++t) sum += dc.DC_ChapterNum[t];
  return sum;
}

int32_t GroupsVobuCount(const ContentsTables& dc, int first, int last) {
  int64_t count = 0;
  int64_t groupStart = 0;
  for (int k = std::max(first, 0); k < last && k < kListSlots; ++k) {
    // An entry without a start mark keeps the group's start: start/end pairs 10/-1 and -1/25 add
    // 25 - 10 + 1 = 16, once, at the closing entry.
    if (dc.DC_StartMarkNo[k] >= 0) groupStart = dc.DC_StartMarkNo[k];
    if (dc.DC_EndMarkNo[k] >= 0) count += dc.DC_EndMarkNo[k] - groupStart + 1;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(count, INT32_MIN, INT32_MAX));
}

int32_t VobuOffsetOf(const ContentsTables& dc, int t, int p) {
  // p is an index into the whole entry array, not into the title, and entry p itself is not
  // counted.
  return GroupsVobuCount(dc, FirstEntryOfTitle(dc, t), p);
}

EntryRange SelectedGroup(const ContentsTables& dc, int t, int caretLine) {
  const int base = FirstEntryOfTitle(dc, t);
  const int count = dc.DC_ListNum[t];
  // This equals the result for a one-entry group at base, so the entry count must tell them apart.
  if (count <= 0) return {base, base};
  int s = base + std::clamp(caretLine, 0, count - 1);
  while (s > base && dc.DC_StartMarkNo[s] == -1) --s;
  int g1 = s;
  while (dc.DC_EndMarkNo[g1] == -1 && g1 + 1 < base + count) ++g1;
  return {s, g1};
}

int FirstChapterAtOrAfter(const ContentsTables& dc, int t, int32_t o) {
  // The scan relies on ascending chapter indexes and returns the chapter count when none reaches
  // o.
  int j = 0;
  while (j < dc.DC_ChapterNum[t] && dc.DC_ChapterIdxTbl[t][j] < o) ++j;
  return j;
}

}  // namespace nemra
