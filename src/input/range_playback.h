// Playing a range of the time list: the packs of VOBUs [first, end) are copied from the input
// files into a work file and the external player is started on it. The commands take the input
// list (114) whose caret and selection they read; "≫" also sets them.
#pragma once

#include <cstdint>

#include "input/playback_files.h"
#include "input/playback_result.h"

namespace nemra {

class Session;
struct TimeListBlock;
namespace ui {
class Host;
struct Control;
}  // namespace ui

inline constexpr int64_t kMaxPlayRangeBytes = int64_t{1} << 30;
// From this size on a copy takes more than one pass of the I/O buffer and shows its progress.
inline constexpr int64_t kPlayProgressFromSectors = 8193;

// Where the bytes of VOBUs [first, end) lie: from startByte of firstFile up to endByte of
// lastFile (exclusive). An end at or past the last VOBU is cut to the end of the last file.
struct TimeListSpan {
  int32_t end = 0;  // the exclusive end VOBU after the cut
  int32_t firstFile = 0;
  int64_t startByte = 0;
  int32_t lastFile = 0;
  int64_t endByte = 0;
  // Bytes to copy: within one file end - start, across files the rest of the first, the files
  // between and the start of the last. Negative when the time list cannot give a size (files
  // out of order or out of range, sizes that are no byte counts).
  int64_t size = -1;
};
TimeListSpan MeasureTimeListRange(const TimeListBlock& tl, int32_t first, int32_t end);

// How a copy is run and what it says about a refused size.
enum class RangeCopyMode {
  kCommand,    // "ｶｰｿﾙ位置再生", "≫": Busy, progress from 8193 sectors on
  kSelection,  // "A-B間": the same, with the selection's own message for a size above 1 GiB
  kOneVobu,    // the double click: no Busy, progress window or cursor
};

// Copies VOBUs [first, end) into the first name of `to` that can be created (steps after the
// range is known: size check, Busy, open, seek, copy). On success the resume position becomes
// the cut end. Failures have shown their message. The player is not started here.
PlaybackOutcome CopyTimeListRange(Session& session, ui::Host& host, int32_t first, int32_t end, const WorkFilePair& to,
                                  RangeCopyMode mode);

// Button 102 "ｶｰｿﾙ位置再生": play-length VOBUs from the caret line.
PlaybackOutcome PlayFromCaret(Session& session, ui::Host& host, const ui::Control& inputList);
// Button 125 "≫": play-length VOBUs from the resume position; those lines are selected, the
// first at the top with the caret on it.
PlaybackOutcome PlayOn(Session& session, ui::Host& host, ui::Control& inputList);
// Button 134 "A-B間": the first to the last selected line.
PlaybackOutcome PlaySelection(Session& session, ui::Host& host, const ui::Control& inputList);
// Double click on a line of list 114: the one VOBU of the caret line.
PlaybackOutcome PlayLine(Session& session, ui::Host& host, const ui::Control& inputList);

}  // namespace nemra
