#include "workspace/defaults.h"

#include <cstring>

#include "workspace/session.h"

namespace nemra {

void SetTitleSlotDefaults(ContentsTables& dc, int t) {
  dc.DC_ListNum[t] = 0;
  dc.DC_VobuNum[t] = 0;
  dc.DC_ChapterNum[t] = 0;
  std::memset(dc.DC_ChapterIdxTbl[t], 0, sizeof dc.DC_ChapterIdxTbl[t]);
  dc.DC_AttCheck[t] = 0;
  dc.DC_Aspect[t] = 0;
  dc.DC_VtsiEnable[t] = 0;
  dc.DC_First_A[t] = 0;
  dc.DC_First_C[t] = 0;
  dc.DC_A_Priority[t] = 0;
  dc.DC_C_Priority[t] = 0;
  dc.DC_SkipIlv[t] = 0;
  dc.DC_Seamless[t] = 0;
  dc.DC_Resolution[t] = 2;
  // Bit 7 enables a stream: 0x90 is coding 1 enabled, 0x10 the same coding disabled, so one stream
  // starts on.
  dc.DC_AudioData[t][0] = 0x90;
  dc.DC_AudioData[t][1] = 0x10;
  dc.DC_AudioData[t][2] = 0x10;
  dc.DC_PrgChainNo[t] = 1;
  dc.DC_FreeOp[t] = 1;
  dc.DC_VobuPointer[t] = 1;
  dc.DC_VobCellId[t] = 4;
  std::memset(dc.DC_A_Use[t], 1, sizeof dc.DC_A_Use[t]);
  std::memset(dc.DC_C_Use[t], 1, sizeof dc.DC_C_Use[t]);
  std::memset(dc.DC_AtrImage[t], 0, sizeof dc.DC_AtrImage[t]);
  std::memset(dc.DC_VtsiFName[t], 0, sizeof dc.DC_VtsiFName[t]);
}

void SetMenuImportDefaults(MenuImportState& state) {
  std::memset(&state, 0, sizeof state);
  state.MI_FollowMain = 1;
  state.MI_Overwrite = 1;
}

void SetWorkspaceDefaults(Session& s) {
  TimeListBlock& tl = s.timeList();
  tl.TL_VtsiRead = 0;
  tl.TL_ChapterByCell = 0;
  tl.TL_FastRead = 1;
  tl.TL_VobuNum = 0;
  tl.TL_StartMark = 0;
  tl.TL_EndMark = 0;

  ContentsTables& dc = s.contents();
  dc.DC_CurTitle = 0;
  dc.DC_TitleNum = 0;
  for (int t = 0; t < kTitleSlots; ++t) SetTitleSlotDefaults(dc, t);
  dc.DC_FirstPlayPgc = 1;
  dc.DC_BrokenLink = 0;
  dc.DC_Region = 0;
  dc.DC_AllSet = 0;
  dc.DC_TitleSeries = 0;
  dc.DC_VtsAtr = 1;

  SetMenuImportDefaults(s.project().menuImport);

  s.project().ChapterInterval = 180;
  s.project().IlvFound = 0;
  s.Busy = 0;
  s.AbortReq = 0;
}

}  // namespace nemra
