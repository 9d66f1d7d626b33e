// Chapter and cell starts of a title set, read from its VTS_xx_0.IFO for a load guided by the
// VTSI, and the title set's VOB files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workspace/time_list_block.h"
#include "workspace/vtsi_title_choice.h"

namespace nemra {

class Session;

// The VTSI is read up to its VTSI_LAST_SECTOR, at least this many bytes (as far as the file
// goes) and at most the I/O buffer; every table used must lie within what was read.
constexpr size_t kVtsiReadLimit = 65536;

enum class VtsiRead {
  kOk,
  kCannotOpen,
  kBadFormat,
  kNoSuchTitle,  // the chosen title is not one of the set's
};

inline constexpr char kVtsiCannotOpenMessage[] = "VTSIファイルが開けません.";
inline constexpr char kVtsiBadFormatMessage[] = "VTSIファイルの形式が異常です.";
inline constexpr char kNoTitleSetVobsMessage[] = "VTSIファイルに対応するVOBファイルが見つかりません.";
inline constexpr char kVtsiNoSuchTitleMessage[] = "指定したタイトルはVTSIにありません.";

// Reads the VTSI at `path` into the session's I/O buffer, up to its VTSI_LAST_SECTOR: at least
// kVtsiReadLimit bytes, at most the buffer, as far as the file goes. kOk or kCannotOpen.
VtsiRead ReadVtsiFile(Session& session, const std::string& path, size_t& size);

// The message for a failed read; empty for kOk.
std::string VtsiReadMessage(VtsiRead result);

// What a VTSI gives the loader, in the form of the time list block's fields.
struct VtsiChapters {
  int32_t firstCellSector = 0;                      // first VOBU of the first cell counted
  int32_t chapterSectorNum = 0;                     // at most kMaxChapterSectors
  int32_t chapterSector[kChapterSectorSlots] = {};  // chapter starts, title by title
  uint8_t cellChapterFlg[kCellChapterSlots] = {};   // by the cell count
  bool interleaved = false;                         // some cell has a first ILVU end sector
  VtsiTitleChoice choice;                           // the chosen title, or the title count only
};

// Reads the VTSI into the session's I/O buffer and takes the chapter starts from it: the parts
// of every title of VTS_PTT_SRPT (the program maps of every chain when it has none), counting
// cells over all chains; or, with `title` (from 1), that title's parts, counting its own cells
// in file order. Command-only chains are skipped. Every offset and count is checked against the
// bytes read; a program map entry naming a cell its chain does not have gives no chapter.
// `chapters` is filled only on kOk.
VtsiRead ReadVtsiChapters(Session& session, const std::string& ifoPath, VtsiChapters& chapters, int32_t title = 0);

// Copies the result into TL_FirstCellSector, TL_CellChapterFlg, TL_ChapterSectorNum and
// TL_ChapterSector.
void StoreVtsiChapters(const VtsiChapters& chapters, TimeListBlock& tl);

// The VOB files of the title set of ifoPath (a VTS_dd_0.IFO): VTS_dd_1.VOB, _2, ... while each
// exists, else VTS_dd_01.VOB, _02, ... while each exists; after nine of either kind,
// VTS_dd_10.VOB ... VTS_dd_99.VOB while each exists. Names are matched without regard to ASCII
// case. Empty when there is none or ifoPath is not named like a VTSI.
std::vector<std::string> FindTitleSetVobs(const std::string& ifoPath);

// Text of the program chains and titles of a VTSI, read and checked as ReadVtsiChapters does:
// per chain its cells with their first and last sectors and VOBU numbers (counted from 1 over
// VTS_VOBU_ADMAP, as the time list counts VOBUs), its program map; per title its chapters with
// chain, program, cell, sector and VOBU number. `text` is set only on kOk.
VtsiRead DumpVtsiChains(Session& session, const std::string& ifoPath, std::string& text);

}  // namespace nemra
