// DSI VOBU search information (VOBU_SRI) of a NAV pack: 42 big-endian 32-bit pointers from
// this VOBU to others of its cell. Offsets are bytes from the start of the 2048-byte pack.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

constexpr size_t kSriFwdiVideo = 0x4F1;  // next VOBU holding video; the table's first entry
constexpr size_t kSriEntries = 42;       // of 4 bytes each
constexpr size_t kSriFwdiNext = 0x541;   // next VOBU
constexpr size_t kSriBwdiPrev = 0x545;   // previous VOBU
constexpr size_t kSriBwdiVideo = 0x595;  // previous VOBU holding video
constexpr int kSriIntervals = 19;        // timed search intervals per direction

// Forward intervals are stored longest first: interval 18 (120 s) at 0x4F5, interval 0 (0.5 s)
// at 0x53D. Backward intervals shortest first: interval 0 at 0x549, interval 18 at 0x591.
constexpr size_t SriForwardInterval(int i) { return 0x4F5 + 4 * static_cast<size_t>(18 - i); }
constexpr size_t SriBackwardInterval(int i) { return 0x549 + 4 * static_cast<size_t>(i); }
static_assert(SriForwardInterval(0) + 4 == kSriFwdiNext);
static_assert(SriBackwardInterval(18) + 4 == kSriBwdiVideo);
static_assert(kSriBwdiVideo + 4 == kSriFwdiVideo + 4 * kSriEntries);

// Interval lengths in 90 kHz ticks: 0.5 s to 7.5 s in steps of 0.5 s, then 10, 30, 60, 120 s.
constexpr int32_t kSriIntervalTicks[kSriIntervals] = {45000,  90000,  135000,  180000,  225000,  270000, 315000,
                                                      360000, 405000, 450000,  495000,  540000,  585000, 630000,
                                                      675000, 900000, 2700000, 5400000, 10800000};

// Entry bits: the distance in sectors between the two NAV packs sits in bits 29-0.
constexpr uint32_t kSriTargetExists = 0x80000000;  // bit 31
constexpr uint32_t kSriVobusBetween = 0x40000000;  // bit 30: VOBUs lie between reference and target
constexpr uint32_t kSriDistanceMask = 0x3FFFFFFF;
constexpr uint32_t kSriNoTarget = 0x3FFFFFFF;        // nothing in this direction
constexpr uint32_t kSriNoTargetBeyond = 0x7FFFFFFF;  // nothing, but VOBUs were passed on the way
constexpr uint32_t kSriNoVideo = 0xBFFFFFFF;         // no video VOBU in this direction

}  // namespace nemra
