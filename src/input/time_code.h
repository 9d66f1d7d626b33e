// DVD time codes (BCD h, m, s, frames with rate bits) and play times from the SCR.
#pragma once

#include <array>
#include <cstdint>

namespace nemra {

using TimeCode = std::array<uint8_t, 4>;

// Low nibble of hours * 108,000 + BCD minutes * 1,800 + BCD seconds * 30 + BCD frames
// (low six bits of the frame byte; the rate bits are ignored).
int32_t TimeCodeToFrames(const uint8_t* tc);
// Hours as a binary byte, the rest BCD at 30 frames per second, 0xC0 added to the frame byte.
TimeCode FramesToTimeCode(int32_t frames);
TimeCode HmsfToTimeCode(int hours, int minutes, int seconds, int frames);

struct ClockTime {
  uint32_t hours, minutes, seconds, milliseconds;
};
// Hours are not reduced modulo 24.
ClockTime ScrToClock(uint32_t scr);

}  // namespace nemra
