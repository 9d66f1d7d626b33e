/*
 * Converts between BCD time codes, frame counts at 30 per second and 90 kHz SCR values by plain
 * arithmetic, without range checks.
 */
#include "input/time_code.h"

namespace nemra {
namespace {

int FromBcd(uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }
// 59 becomes 5 * 16 + 9 = 0x59; values must lie in 0 to 99.
uint8_t ToBcd(int v) { return static_cast<uint8_t>((v / 10) * 16 + v % 10); }

}  // namespace

int32_t TimeCodeToFrames(const uint8_t* tc) {
  // The bytes 01 02 03 C4 give 108000 + 3600 + 90 + 4 = 111694.
  return (tc[0] & 0x0F) * 108000 + FromBcd(tc[1]) * 1800 + FromBcd(tc[2]) * 30 + FromBcd(tc[3] & 0x3F);
}

TimeCode FramesToTimeCode(int32_t n) {
  return {static_cast<uint8_t>(n / 108000), ToBcd(n / 1800 % 60), ToBcd(n / 30 % 60),
          static_cast<uint8_t>(ToBcd(n % 30) + 0xC0)};
}

TimeCode HmsfToTimeCode(int hours, int minutes, int seconds, int frames) {
  return {ToBcd(hours), ToBcd(minutes), ToBcd(seconds), static_cast<uint8_t>(ToBcd(frames) + 0xC0)};
}

ClockTime ScrToClock(uint32_t scr) {
  // A 32-bit SCR runs out after about 13.25 hours, so hours stay at 13 or below.
  return {scr / 324000000u, scr / 5400000u % 60u, scr / 90000u % 60u, scr / 90u % 1000u};
}

}  // namespace nemra
