// The input of a load guided by a VTSI: its chapter starts and its title set's VOB files,
// taken together so that a failure leaves the time list block as it was.
#pragma once

#include <string>

namespace nemra {

enum class VtsiInputResult {
  kTaken,
  kCannotOpen,   // VtsiReadMessage(VtsiRead::kCannotOpen)
  kBadFormat,    // VtsiReadMessage(VtsiRead::kBadFormat)
  kNoVobs,       // kNoTitleSetVobsMessage
  kPathTooLong,  // a VOB's path does not fit its field: kPathTooLongMessage and the path
};

class Session;
namespace ui {
class Host;
}

// Reads the chapter starts of ifoPath, reports interleaved cells once (information, when
// ExtendMode is 1), finds the title set's VOB files and stores both in the time list block
// (TL_FName, TL_FileNum, TL_FirstCellSector, TL_CellChapterFlg, TL_ChapterSectorNum,
// TL_ChapterSector). The options (TL_VtsiRead, TL_ChapterByCell, TL_FastRead) are the
// caller's. On failure the error has been shown (caption エラー) and nothing is stored.
VtsiInputResult TakeVtsiInput(Session& session, ui::Host& host, const std::string& ifoPath);

// Shown when a path does not fit its 260-byte field; the path follows on the next line.

}  // namespace nemra
