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
  kNoPackHeader = 2,   // or the user stopped at a damaged pack
  kSeekError = 3,      // seek or read error
  kNoNavPack = 4,      // a NAV pack missing where one was expected
  kCancelled = 10,
  kTooManyVobus = 20,
};

inline constexpr char kLoadProgressCaption[] = "VOBファイル読み込み中";

// Loads TL_FName[0 .. TL_FileNum - 1] as the input dialog left them, with the fast scan when
// TL_FastRead is 1. On success the time list block, its lines and the mark and size labels are
// filled; on failure the message has been shown and the time list is empty. Returns success.
bool LoadInput(Session& session, ui::Host& host);

// The message shown for a failed file scan; empty for a cancel.
std::string ScanFailureMessage(ScanResult result, bool fastScan, const std::string& path);

}  // namespace nemra
