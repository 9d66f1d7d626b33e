// Chapter and cell starts of a title set, read from its VTS_xx_0.IFO for a load guided by the
// VTSI, and the title set's VOB files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workspace/time_list_block.h"

namespace nemra {

class Session;

// The VTSI is read up to this many bytes; every table used must lie within them.
constexpr size_t kVtsiReadLimit = 65536;

enum class VtsiRead {
  kOk,
  kCannotOpen,
  kBadFormat,
};

inline constexpr char kVtsiCannotOpenMessage[] = "VTSIファイルが開けません.";
inline constexpr char kVtsiBadFormatMessage[] = "VTSIファイルの形式が異常です.";
inline constexpr char kNoTitleSetVobsMessage[] = "VTSIファイルに対応するVOBファイルが見つかりません.";

// The message for a failed read; empty for kOk.
std::string VtsiReadMessage(VtsiRead result);

// What a VTSI gives the loader, in the form of the time list block's fields.
struct VtsiChapters {
  int32_t firstCellSector = 0;                      // first VOBU of chain 1's first cell
  int32_t chapterSectorNum = 0;                     // at most kMaxChapterSectors
  int32_t chapterSector[kChapterSectorSlots] = {};  // program starts, chain by chain
  uint8_t cellChapterFlg[kCellChapterSlots] = {};   // by the cell count running over all chains
  bool interleaved = false;                         // some cell has a first ILVU end sector
};

// Reads up to kVtsiReadLimit bytes of the VTSI into the session's I/O buffer and takes the
// chapter starts of every program chain from it. Every offset and count is checked against
// the bytes read; a program map entry naming a cell its chain does not have gives no chapter.
// `chapters` is filled only on kOk.
VtsiRead ReadVtsiChapters(Session& session, const std::string& ifoPath, VtsiChapters& chapters);

// Copies the result into TL_FirstCellSector, TL_CellChapterFlg, TL_ChapterSectorNum and
// TL_ChapterSector.
void StoreVtsiChapters(const VtsiChapters& chapters, TimeListBlock& tl);

// The VOB files of the title set of ifoPath (a VTS_dd_0.IFO): VTS_dd_1.VOB, _2, ... while each
// exists, else VTS_dd_01.VOB, _02, ... while each exists; after nine of either kind,
// VTS_dd_10.VOB ... VTS_dd_99.VOB while each exists. Names are matched without regard to ASCII
// case. Empty when there is none or ifoPath is not named like a VTSI.
std::vector<std::string> FindTitleSetVobs(const std::string& ifoPath);

// Text of the program chains of a VTSI (chain n: cells, program map, first sectors, first
// ILVU ends), read and checked as ReadVtsiChapters does; `text` is set only on kOk.
VtsiRead DumpVtsiChains(Session& session, const std::string& ifoPath, std::string& text);

}  // namespace nemra
