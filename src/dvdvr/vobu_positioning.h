// The sector range picker's positioning steps: each reads a window of sectors of the decoder's
// input file set, chooses a VOBU start (a NAV pack) in it and leaves the packs from there on in
// the decoder's pack buffer, so that the decode of the VOBU's picture reads on behind them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

struct DecoderContext;

enum class PositionResult {
  kOk,
  kCannotRead,  // a file of the set cannot be opened, or the step starts behind the set
  kNoNavPack,   // the window holds no VOBU start
};

// Where a step left off.
struct PanePosition {
  int32_t sector = 0;        // global sector of the chosen VOBU start
  int32_t nextFile = 0;      // the file and sector behind the handed-over packs
  int64_t nextSector = 0;    // (sector within nextFile)
  size_t handoverBytes = 0;  // the packs from `sector` on, at the front of the pack buffer
};

// Sectors the window of a step reaches.
constexpr int32_t kAtOrAfterWindow = 1024;  // from g - 512 on: 2 MiB
constexpr int32_t kStepWindow = 512;

// The first VOBU start at or after global sector g, in the 1024 sectors from max(0, g - 512);
// when there is none, the last one before g; when the window holds none at all, the window's
// first sector with every sector read.
PositionResult PositionAtOrAfter(DecoderContext& ctx, int32_t g, PanePosition& out);
// The last VOBU start among the up to 512 sectors in front of g.
PositionResult PositionPrevious(DecoderContext& ctx, int32_t g, PanePosition& out);
// The first VOBU start among the 512 sectors behind g.
PositionResult PositionNext(DecoderContext& ctx, int32_t g, PanePosition& out);

}  // namespace nemra
