/*
 * Builds a plain-text dump of the project's DVD Contents and program table, and writes it to the
 * program folder only when the marker file lies there. WriteDebugDump tests the marker first, so
 * without it the text is not even built. DebugDumpText goes through the data in passes: global
 * switches, settings per title, list entries, then the program rows of each title. Counts are
 * printed as stored but limited before they are used as loop bounds, so a bad count stays visible
 * in the dump.
 */
#include "authoring/debug_dump.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/fs.h"
#include "platform/text_file.h"
#include "workspace/program_table.h"
#include "workspace/project_block.h"
#include "workspace/session.h"

namespace nemra {
namespace {

// Sizes are stored in bytes and shown in MiB: 1572864 prints as 1.500000.
constexpr double kMiB = 1048576.0;

// Formats one piece into a fixed buffer and appends it to out. vsnprintf returns the length the
// full text would have had, so the length is capped at 511; without that cap a long file name
// would make append read past buf. A negative result adds nothing. The format attribute lets the
// compiler check the arguments against the format string.
__attribute__((format(printf, 2, 3))) void Appendf(std::string& out, const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  if (n > 0) out.append(buf, std::min(static_cast<size_t>(n), sizeof buf - 1));
}

}  // namespace

std::string DebugDumpText(const ProjectBlock& prj, const ProgramTable& prg) {
  const ContentsTables& dc = prj.contents;
  // Limits the index for every per-title table below; a negative count gives no titles.
  const int titles = std::clamp(dc.DC_TitleNum, 0, kMaxTitles);
  std::string out;
  Appendf(out, "ExtendMode=%d\n", prj.ExtendMode);
  Appendf(out, "MV_Free   =%d\n", prj.MV_Free);
  out += "\n";
  Appendf(out, "DC_TitleNum=%d\n", dc.DC_TitleNum);
  out += "\n";

  for (int t = 0; t < titles; ++t) {
    Appendf(out, "DC_ListNum   [%2d]=%5d\n", t, dc.DC_ListNum[t]);
    Appendf(out, "DC_VobuNum   [%2d]=%5d\n", t, dc.DC_VobuNum[t]);
    Appendf(out, "DC_ChapterNum[%2d]=%5d\n", t, dc.DC_ChapterNum[t]);
    Appendf(out, "ChapterNumNew[%2d]=%5d\n", t, prg.ChapterNumNew[t]);
    out += "\n";
    out += "DC_ChapterIdxTbl:\n  ";
    // The unclamped count was printed above; this one only keeps the loop inside the title's row
    // of chapter slots.
    const int chapters = std::clamp(dc.DC_ChapterNum[t], 0, kChapterSlots);
    for (int c = 0; c < chapters; ++c) Appendf(out, "%d ", dc.DC_ChapterIdxTbl[t][c]);
    out += "\n\n";
    Appendf(out, "DC_AttCheck  [%2d]   =%4d\n", t, dc.DC_AttCheck[t]);
    Appendf(out, "DC_Aspect    [%2d]   =%4d\n", t, dc.DC_Aspect[t]);
    Appendf(out, "DC_Resolution[%2d]   =%4d\n", t, dc.DC_Resolution[t]);
    for (int a = 0; a < 3; ++a)
      Appendf(out, "DC_AudioData [%2d][%d]=%04X\n", t, a, static_cast<unsigned>(dc.DC_AudioData[t][a]));
    Appendf(out, "DC_VtsiEnable[%2d]   =%4d\n", t, dc.DC_VtsiEnable[t]);
    // The VTSI file name is shown only for a title whose enable value is exactly 1.
    if (dc.DC_VtsiEnable[t] == 1) Appendf(out, "DC_VtsiFName [%2d]   =%s\n", t, FieldText(dc.DC_VtsiFName[t]).c_str());
    Appendf(out, "DC_PrgChainNo [%2d]  =%4d\n", t, dc.DC_PrgChainNo[t]);
    Appendf(out, "DC_First_A    [%2d]  =%4d\n", t, dc.DC_First_A[t]);
    Appendf(out, "DC_First_C    [%2d]  =%4d\n", t, dc.DC_First_C[t]);
    Appendf(out, "DC_A_Priority [%2d]  =%4d\n", t, dc.DC_A_Priority[t]);
    Appendf(out, "DC_C_Priority [%2d]  =%4d\n", t, dc.DC_C_Priority[t]);
    Appendf(out, "DC_FreeOp     [%2d]  =%4d\n", t, dc.DC_FreeOp[t]);
    Appendf(out, "DC_SkipIlv    [%2d]  =%4d\n", t, dc.DC_SkipIlv[t]);
    Appendf(out, "DC_VobCellId  [%2d]  =%4d\n", t, dc.DC_VobCellId[t]);
    Appendf(out, "DC_VobuPointer[%2d]  =%4d\n", t, dc.DC_VobuPointer[t]);
    Appendf(out, "DC_Seamless   [%2d]  =%4d\n", t, dc.DC_Seamless[t]);
    out += "\n";
    Appendf(out, "DC_A_Use[%2d]=", t);
    for (uint8_t u : dc.DC_A_Use[t]) Appendf(out, "%d ", u);
    out += "\n";
    Appendf(out, "DC_C_Use[%2d]=", t);
    for (uint8_t u : dc.DC_C_Use[t]) Appendf(out, "%d ", u);
    out += "\n\n";
  }

  Appendf(out, "DC_FirstPlayPgc=%2d\n", dc.DC_FirstPlayPgc);
  Appendf(out, "DC_BrokenLink  =%2d\n", dc.DC_BrokenLink);
  Appendf(out, "DC_Region      =%2d\n", dc.DC_Region);
  Appendf(out, "DC_AllSet      =%2d\n", dc.DC_AllSet);
  Appendf(out, "DC_TitleSeries =%2d\n", dc.DC_TitleSeries);
  Appendf(out, "DC_VtsAtr      =%2d\n", dc.DC_VtsAtr);
  out += "\n";

  // The list entries, numbered across the titles as they are stored.
  auto forEachEntry = [&](auto&& entry) {
    // k is not reset between titles, because entries of all titles lie one after another in the
    // same arrays. With 3 entries in title 0 and 2 in title 1, title 1 covers k = 3 and 4. The
    // kListSlots test stops the walk when the stored counts add up to more than the arrays hold. A
    // blank line follows each title, even one without entries.
    int k = 0;
    for (int t = 0; t < titles; ++t) {
      for (int i = 0; i < dc.DC_ListNum[t] && k < kListSlots; ++i, ++k) entry(k);
      out += "\n";
    }
  };
  forEachEntry([&](int k) { Appendf(out, "DC_SrcFName[%2d]=%s\n", k, FieldText(dc.DC_SrcFName[k]).c_str()); });
  forEachEntry([&](int k) {
    Appendf(out, "DC_StartMarkNo[%2d]=%5d\n", k, dc.DC_StartMarkNo[k]);
    Appendf(out, "DC_EndMarkNo  [%2d]=%5d\n", k, dc.DC_EndMarkNo[k]);
    Appendf(out, "DC_StartVobu  [%2d]=%5d\n", k, dc.DC_StartVobu[k]);
    Appendf(out, "DC_EndVobu    [%2d]=%5d\n", k, dc.DC_EndVobu[k]);
    Appendf(out, "DC_TotalSize  [%2d]=%12.6f\n", k, dc.DC_TotalSize[k] / kMiB);
  });

  for (int t = 0; t < titles; ++t) {
    Appendf(out, "PrgNum[%2d] =%d(%XH)\n", t, prg.PrgNum[t], static_cast<unsigned>(prg.PrgNum[t]));
    const uint8_t* tt = prg.TotalTime[t];
    Appendf(out, "Total Time=[%02X %02X %02X %02X]\n", tt[0], tt[1], tt[2], tt[3]);
    Appendf(out, "TotalSize[%2d], VtsInfoBlockLen[%2d] = %12.6f, %2d\n", t, t, prg.TotalSize[t] / kMiB,
            prg.VtsInfoBlockLen[t]);
    out += "\n";
    out += "Time,                    StartIndex, EndIndex, PackEndIndex, PrgTimeReset, PrgChapterFlg:\n";
    // PrgNum was printed raw above; the rows are limited to what the tables can hold.
    const int n = std::clamp(prg.PrgNum[t], 0, kMaxProgramEntries);
    for (int i = 0; i < n; ++i) {
      const int32_t* tm = prg.Time[t][i];
      const uint8_t* tc = prg.TimeCode[t][i];
      Appendf(out, "%02d:%02d:%02d.%03d[%02X %02X %02X %02X], %08X, %08X, %08X, %5d, %12d\n", tm[0], tm[1], tm[2],
              tm[3], tc[0], tc[1], tc[2], tc[3], static_cast<unsigned>(prg.StartIndex[t][i]),
              static_cast<unsigned>(prg.EndIndex[t][i]), static_cast<unsigned>(prg.PackEndIndex[t][i]),
              prg.PrgTimeReset[t][i], prg.PrgChapterFlg[t][i]);
    }
    out += "\n";
  }
  return out;
}

bool WriteDebugDump(Session& session) {
  // A missing marker counts as success, so the caller sees false only when a wanted dump could not
  // be written.
  if (!FileExists(session.programDir + kDebugMarkerName)) return true;
  return WriteWholeFile(session.programDir + kDebugDumpName, DebugDumpText(session.project(), session.programTable()));
}

}  // namespace nemra
