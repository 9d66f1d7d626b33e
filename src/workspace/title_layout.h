// Where a title's entries, groups and chapters lie in the DVD Contents tables.
#pragma once

#include <cstdint>

#include "workspace/contents_tables.h"
#include "workspace/time_list_block.h"

namespace nemra {

// Most VOBUs a title can hold: every entry a whole time list. Keeps the title-relative indexes
// far from overflowing.
constexpr int32_t kMaxTitleVobus = kMaxListEntries * (kVobuSlots - 1);

// A run of list entries [first, last] (global entry indexes).
struct EntryRange {
  int first = 0;
  int last = 0;
  int Count() const { return last - first + 1; }
};

// True when the counts are what the editing operations keep: 0 ... 99 titles, the current title
// within 0 ... min(titles, 98), every title's entries, chapters and VOBUs within their limits
// and the totals too. The operations refuse to act on anything else (a table read from a
// file), so no count can lead them outside the arrays.
bool ContentsCountsValid(const ContentsTables& dc);

// The first entry of title t: the sum of the entry counts of the titles before it.
int FirstEntryOfTitle(const ContentsTables& dc, int t);
// Entries and chapters of all titles (slot DC_TitleNum, the empty title, holds none).
int TotalEntries(const ContentsTables& dc);
int TotalChapters(const ContentsTables& dc);

// VOBUs covered by the groups that end within entries [first, last): a group starts at an entry
// with a start mark and counts up to the end mark of the entry that closes it.
int32_t GroupsVobuCount(const ContentsTables& dc, int first, int last);
// The VOBU offset of entry position p in title t: the VOBUs of the title's groups before p.
int32_t VobuOffsetOf(const ContentsTables& dc, int t, int p);

// The group of title t that holds the caret line of the contents list: back to the entry with a
// start mark, then on to the entry with an end mark while still in the title. For an empty
// title both ends are the title's first entry.
EntryRange SelectedGroup(const ContentsTables& dc, int t, int caretLine);

// The index of the first chapter entry of title t at or after VOBU offset o (or the count).
int FirstChapterAtOrAfter(const ContentsTables& dc, int t, int32_t o);

}  // namespace nemra
