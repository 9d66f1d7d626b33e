// Loading VOB files into the time list.
#pragma once

#include <cstdint>
#include <string>

namespace nemra {

class Session;
namespace ui {
class Host;
}

// Results of scanning one file.
enum class ScanResult : int {
  kComplete = 0,
  kCannotOpen = 1,
  kNoPackHeader = 2,  // or the user stopped at a damaged pack
  kSeekError = 3,     // seek or read error
  kNoNavPack = 4,     // a NAV pack missing where one was expected
  kCancelled = 10,
  kTooManyVobus = 20,
  kNotWholeSectors,  // found before scanning: a size that is not whole 2048-byte sectors
  kFileTooLarge,     // found before scanning: 2 GiB or more
};

// Results of a load; every message has been shown through the host by then.
enum class LoadResult {
  kLoaded,     // the time list is filled (information on interleaving or bad packs shown)
  kNoInput,    // no files, or more than the list holds: "入力データがありません."
  kFailed,     // a file could not be scanned, or held no VOBU: ScanFailureMessage
  kCancelled,  // the progress window was cancelled: no message
};

inline constexpr char kLoadProgressCaption[] = "VOBファイル読み込み中";
inline constexpr char kNoInputMessage[] = "入力データがありません.";
// Shown (caption 情報) when a load meets interleaved packs, or a VTSI-guided load, with
// ExtendMode 1, an interleaved cell.
inline constexpr char kInterleaveMessage[] = "インターリーブを検出しました. \"X\"表示が該当個所です.";

// Loads TL_FName[0 .. TL_FileNum - 1] as the input dialog left them, with the fast scan when
// TL_FastRead is 1. When loaded, the time list block, its lines and the mark and size labels
// are filled; otherwise the time list is empty.
LoadResult LoadInput(Session& session, ui::Host& host);

// The message shown for a failed file scan; empty for kComplete and kCancelled.
std::string ScanFailureMessage(ScanResult result, bool fastScan, const std::string& path);

}  // namespace nemra
