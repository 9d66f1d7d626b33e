/*
 * Converts between BCD time codes, frame counts and 90 kHz ticks with integer arithmetic, limiting
 * large values before they are narrowed.
 */
#include "format/time_code.h"

#include <algorithm>

namespace nemra {
namespace {

int FromBcd(uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }
uint8_t ToBcd(int v) { return static_cast<uint8_t>((v / 10) * 16 + v % 10); }

}  // namespace

// Weighs a second as 30 frames whatever the rate bits say: 01 02 03 C4 gives 108000 + 3600 + 90 +
// 4 = 111694.
int32_t TimeCodeToFrames(const uint8_t* tc) {
  return (tc[0] & 0x0F) * 108000 + FromBcd(tc[1]) * 1800 + FromBcd(tc[2]) * 30 + FromBcd(tc[3] & 0x3F);
}

int FramesPerSecond(TvSystem system) { return system == TvSystem::k625_50 ? 25 : 30; }

uint8_t FrameRateBits(TvSystem system) { return system == TvSystem::k625_50 ? 0x40 : 0xC0; }

int64_t TicksToFrames(int64_t ticks, TvSystem system) {
  if (ticks <= 0) return 0;
  // Far beyond any time code; keeps the product below the 64-bit range.
  constexpr int64_t kTicksCap = int64_t{1} << 50;
  // Half the divisor is added to round to nearest: 5400 ticks at 25 frames a second are 1.5 frames
  // and give 2.
  return (std::min(ticks, kTicksCap) * FramesPerSecond(system) + 45000) / 90000;
}

TimeCode FrameCountToTimeCode(int64_t frames, TvSystem system) {
  const int64_t fps = FramesPerSecond(system);
  // At 25 frames a second this is 359999 * 25 + 24 = 8999999, so hours stay within two BCD digits.
  const int64_t last = (99 * 3600 + 59 * 60 + 59) * fps + fps - 1;
  const int64_t n = std::clamp<int64_t>(frames, 0, last);
  const int64_t seconds = n / fps;
  return {ToBcd(static_cast<int>(seconds / 3600)), ToBcd(static_cast<int>(seconds / 60 % 60)),
          ToBcd(static_cast<int>(seconds % 60)),
          static_cast<uint8_t>(ToBcd(static_cast<int>(n % fps)) | FrameRateBits(system))};
}

ClockTime ScrToClock(uint32_t scr) {
  return {scr / 324000000u, scr / 5400000u % 60u, scr / 90000u % 60u, scr / 90u % 1000u};
}

ClockTime TicksToClock(int64_t ticks) {
  const uint64_t t = ticks > 0 ? static_cast<uint64_t>(ticks) : 0;
  // Limited before the cast, because a 64-bit tick count can hold more hours than 32 bits can.
  const uint64_t hours = std::min<uint64_t>(t / 324000000u, UINT32_MAX);
  return {static_cast<uint32_t>(hours), static_cast<uint32_t>(t / 5400000u % 60u),
          static_cast<uint32_t>(t / 90000u % 60u), static_cast<uint32_t>(t / 90u % 1000u)};
}

}  // namespace nemra
