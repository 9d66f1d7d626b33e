// How a range playback ended.
#pragma once

#include <string>

namespace nemra {

enum class PlaybackResult : int {
  kPlayed = 0,   // copied whole; the player was asked to start
  kIgnored = 1,  // Busy, or nothing to play: no message
  kNoInput = 2,  // "入力データがありません."
  kNoSelection = 3,
  kEndOfInput = 4,  // "≫" past the last VOBU
  kBadSize = 5,     // negative, above 1 GiB, or not computable from the time list
  kCannotOpen = 6,
  kSeekError = 7,
  kCannotCreate = 8,
  kWriteError = 9,
};

struct PlaybackOutcome {
  PlaybackResult result = PlaybackResult::kIgnored;
  std::string workFile;        // the file written, also when the copy failed part way
  bool playerStarted = false;  // only ever true with kPlayed
};

}  // namespace nemra
