// DVD time codes (BCD h, m, s, frames with rate bits) and play times from the SCR.
#pragma once

#include <array>
#include <cstdint>

namespace nemra {

using TimeCode = std::array<uint8_t, 4>;

// Low nibble of hours * 108,000 + BCD minutes * 1,800 + BCD seconds * 30 + BCD frames
// (low six bits of the frame byte; the rate bits are ignored).
int32_t TimeCodeToFrames(const uint8_t* tc);

// The TV system of a title: its time codes count 30 frames a second (rate bits 0xC0) for
// 525/60 and 25 (rate bits 0x40) for 625/50.
enum class TvSystem : uint8_t { k525_60 = 0, k625_50 = 1 };
int FramesPerSecond(TvSystem system);
uint8_t FrameRateBits(TvSystem system);
// The nearest whole frame of a time in 90 kHz ticks; 0 for a negative time.
int64_t TicksToFrames(int64_t ticks, TvSystem system);
// BCD hours, minutes, seconds and frames with the system's rate bits; a count beyond the
// largest time code (99:59:59 and the last frame) gives that one.
TimeCode FrameCountToTimeCode(int64_t frames, TvSystem system);

struct ClockTime {
  uint32_t hours, minutes, seconds, milliseconds;
};
// Hours are not reduced modulo 24.
ClockTime ScrToClock(uint32_t scr);
// The same for a 64-bit tick count (a negative one counts as 0).
ClockTime TicksToClock(int64_t ticks);

}  // namespace nemra
