// Moving list entries and whole title slots of the DVD Contents tables.
#pragma once

namespace nemra {

struct ContentsTables;

// Entries from..(511 - count) move up by count (all five entry fields); from..from+count-1 keep
// their old values until overwritten.
void ShiftEntriesUp(ContentsTables& dc, int from, int count);
// Entries from+count..511 move down to from; the last count slots keep their old values.
void ShiftEntriesDown(ContentsTables& dc, int from, int count);

// The attributes a title slot carries, from DC_AttCheck through DC_VtsiFName; the set that
// "全ﾀｲﾄﾙ共通" shares.
void CopyTitleAttributes(ContentsTables& dc, int from, int to);
// The attributes "全ﾀｲﾄﾙ共通" hands on when the attribute dialog is confirmed: narrower than
// CopyTitleAttributes, the chain number, the stream limits, the sub-picture priority and the
// stream marks stay with each title.
void ShareTitleAttributes(ContentsTables& dc, int from, int to);
// Every per-title field: entry, chapter and VOBU counts, the chapter table and the attributes.
void MoveTitleSlot(ContentsTables& dc, int from, int to);

// Removes title t: its entries go, the titles after it move down, and the freed slot is
// emptied (its attributes back to the start-up values, except the attribute image and the VTSI
// path, while a title remains). DC_CurTitle stays.
void RemoveTitle(ContentsTables& dc, int t);

}  // namespace nemra
