// The input of a load guided by a VTSI: its chapter starts and its title set's VOB files,
// taken together so that a failure leaves the time list block as it was.
#pragma once

#include <cstdint>
#include <string>

namespace nemra {

enum class VtsiInputResult {
  kTaken,
  kCannotOpen,   // VtsiReadMessage(VtsiRead::kCannotOpen)
  kBadFormat,    // VtsiReadMessage(VtsiRead::kBadFormat)
  kNoSuchTitle,  // VtsiReadMessage(VtsiRead::kNoSuchTitle)
  kNoVobs,       // kNoTitleSetVobsMessage
  kPathTooLong,  // a VOB's path does not fit its field: kPathTooLongMessage and the path
};

class Session;
namespace ui {
class Host;
}

// Reads the chapter starts of ifoPath (of every title, or of `title` from 1), reports interleaved cells once
// (information, when ExtendMode is 1), finds the title set's VOB files and stores both in the time list block
// (TL_FName, TL_FileNum, TL_FirstCellSector, TL_CellChapterFlg, TL_ChapterSectorNum,
// TL_ChapterSector) and the title choice (Session::vtsiTitle). The options (TL_VtsiRead, TL_ChapterByCell, TL_FastRead)
// are the caller's. On failure the error has been shown (caption エラー) and nothing is stored.
VtsiInputResult TakeVtsiInput(Session& session, ui::Host& host, const std::string& ifoPath, int32_t title = 0);

// Shown when a path does not fit its 260-byte field; the path follows on the next line.

}  // namespace nemra
