/*
 * Edits the entry arrays and the per-title slots of the contents tables in place. Entry shifts go
 * through one helper that moves the parallel arrays together, so an index keeps describing one
 * entry. The title copies are nested: MoveTitleSlot adds the counts and chapter table to
 * CopyTitleAttributes, which itself extends ShareTitleAttributes. RemoveTitle combines both kinds,
 * closing the gap in the entries before it moves any slot.
 */
#include "contents/title_slots.h"

#include <algorithm>
#include <cstring>

#include "workspace/contents_tables.h"
#include "workspace/defaults.h"
#include "workspace/title_layout.h"

namespace nemra {
namespace {

// Moves entries [from, from + n) to [to, to + n), overlapping allowed.
void MoveEntries(ContentsTables& dc, int from, int to, int n) {
  // A shift that reaches exactly to the table's end has nothing left to move; a negative n must
  // not get as far as the size_t cast.
  if (n <= 0) return;
  const size_t count = static_cast<size_t>(n);
  // An array that gains a value per entry has to be moved here as well, or its values end up
  // beside other entries' paths.
  std::memmove(dc.DC_SrcFName[to], dc.DC_SrcFName[from], count * sizeof dc.DC_SrcFName[0]);
  std::memmove(&dc.DC_StartMarkNo[to], &dc.DC_StartMarkNo[from], count * sizeof dc.DC_StartMarkNo[0]);
  std::memmove(&dc.DC_EndMarkNo[to], &dc.DC_EndMarkNo[from], count * sizeof dc.DC_EndMarkNo[0]);
  std::memmove(&dc.DC_StartVobu[to], &dc.DC_StartVobu[from], count * sizeof dc.DC_StartVobu[0]);
  std::memmove(&dc.DC_EndVobu[to], &dc.DC_EndVobu[from], count * sizeof dc.DC_EndVobu[0]);
  std::memmove(&dc.DC_TotalSize[to], &dc.DC_TotalSize[from], count * sizeof dc.DC_TotalSize[0]);
}

}  // namespace

void ShiftEntriesUp(ContentsTables& dc, int from, int count) {
  // An impossible request is dropped without a sign to the caller. What stood in the last count
  // slots is overwritten, so the caller checks for room first, as AppendRange does.
  if (from < 0 || count <= 0 || from + count > kListSlots) return;
  MoveEntries(dc, from, from + count, kListSlots - from - count);
}

void ShiftEntriesDown(ContentsTables& dc, int from, int count) {
  if (from < 0 || count <= 0 || from + count > kListSlots) return;
  // With from 3 and count 2, entry 5 lands in slot 3 and entry 6 in slot 4.
  MoveEntries(dc, from + count, from, kListSlots - from - count);
}

void ShareTitleAttributes(ContentsTables& dc, int from, int to) {
  dc.DC_AttCheck[to] = dc.DC_AttCheck[from];
  dc.DC_Aspect[to] = dc.DC_Aspect[from];
  dc.DC_Resolution[to] = dc.DC_Resolution[from];
  std::memcpy(dc.DC_AudioData[to], dc.DC_AudioData[from], sizeof dc.DC_AudioData[0]);
  dc.DC_VtsiEnable[to] = dc.DC_VtsiEnable[from];
  dc.DC_A_Priority[to] = dc.DC_A_Priority[from];
  dc.DC_FreeOp[to] = dc.DC_FreeOp[from];
  dc.DC_SkipIlv[to] = dc.DC_SkipIlv[from];
  dc.DC_VobCellId[to] = dc.DC_VobCellId[from];
  dc.DC_VobuPointer[to] = dc.DC_VobuPointer[from];
  dc.DC_Seamless[to] = dc.DC_Seamless[from];
  std::memcpy(dc.DC_AtrImage[to], dc.DC_AtrImage[from], sizeof dc.DC_AtrImage[0]);
  std::memcpy(dc.DC_VtsiFName[to], dc.DC_VtsiFName[from], sizeof dc.DC_VtsiFName[0]);
}

void CopyTitleAttributes(ContentsTables& dc, int from, int to) {
  // The memcpy calls need two distinct rows, so copying a slot onto itself ends here.
  if (from == to) return;
  ShareTitleAttributes(dc, from, to);
  dc.DC_PrgChainNo[to] = dc.DC_PrgChainNo[from];
  dc.DC_First_A[to] = dc.DC_First_A[from];
  dc.DC_First_C[to] = dc.DC_First_C[from];
  dc.DC_C_Priority[to] = dc.DC_C_Priority[from];
  std::memcpy(dc.DC_A_Use[to], dc.DC_A_Use[from], sizeof dc.DC_A_Use[0]);
  std::memcpy(dc.DC_C_Use[to], dc.DC_C_Use[from], sizeof dc.DC_C_Use[0]);
}

// Copies the slot only: list entries stay where they are, and the source slot keeps its values.
void MoveTitleSlot(ContentsTables& dc, int from, int to) {
  if (from == to) return;
  dc.DC_ListNum[to] = dc.DC_ListNum[from];
  dc.DC_ChapterNum[to] = dc.DC_ChapterNum[from];
  dc.DC_VobuNum[to] = dc.DC_VobuNum[from];
  std::memcpy(dc.DC_ChapterIdxTbl[to], dc.DC_ChapterIdxTbl[from], sizeof dc.DC_ChapterIdxTbl[0]);
  CopyTitleAttributes(dc, from, to);
}

void RemoveTitle(ContentsTables& dc, int t) {
  const int oldTitles = dc.DC_TitleNum;
  // This needs title t's own entry count, which the slot moves below overwrite.
  ShiftEntriesDown(dc, FirstEntryOfTitle(dc, t), dc.DC_ListNum[t]);
  dc.DC_TitleNum = std::max(oldTitles - 1, 0);
  // Ascending order copies each slot before it is overwritten. Removing title 0 of 3 moves 1 to 0
  // and 2 to 1, which frees slot 2.
  for (int u = t + 1; u < oldTitles; ++u) MoveTitleSlot(dc, u, u - 1);

  const int freed = dc.DC_TitleNum;
  if (dc.DC_TitleNum > 0) {
    // The attribute image and VTSI path keep their bytes; everything else starts afresh.
    uint8_t image[kAtrImageSize];
    PathField vtsi;
    std::memcpy(image, dc.DC_AtrImage[freed], sizeof image);
    std::memcpy(vtsi, dc.DC_VtsiFName[freed], sizeof vtsi);
    SetTitleSlotDefaults(dc, freed);
    std::memcpy(dc.DC_AtrImage[freed], image, sizeof image);
    std::memcpy(dc.DC_VtsiFName[freed], vtsi, sizeof vtsi);
  } else {
    // With no title left the slot keeps its attributes. The counts must be zero because
    // AppendRange adds to whatever they hold.
    dc.DC_ListNum[freed] = 0;
    dc.DC_VobuNum[freed] = 0;
    dc.DC_ChapterNum[freed] = 0;
    std::memset(dc.DC_ChapterIdxTbl[freed], 0, sizeof dc.DC_ChapterIdxTbl[freed]);
  }
}

}  // namespace nemra
