/*
 * Checks the two steps that lead from a duration to a stored time code: 90 kHz ticks are rounded
 * to a frame count, and the count is split into BCD hours, minutes, seconds and frames. Each step
 * is driven by a table of exact values, with the limits at both ends. The second table also feeds
 * codes back through the reverse conversion.
 */
#include "format/time_code.h"

#include <gtest/gtest.h>

#include <vector>

namespace nemra {
namespace {

using Tc = std::vector<uint8_t>;

// Frames are counted at a nominal 30 or 25 per second, so one lasts 3000 or 3600 ticks, and half a
// frame rounds up: 1500 gives 1, 1499 gives 0. For 121 * 45045 ticks that is 1816.8, hence 1817;
// dividing by the true picture length of 3003 would give 1815.
TEST(TimeCodeTest, TicksCountAsTheNearestFrameOfTheTvSystem) {
  struct Case {
    int64_t ticks;
    TvSystem system;
    int64_t frames;
  };
  constexpr TvSystem kNtsc = TvSystem::k525_60, kPal = TvSystem::k625_50;
  const Case cases[] = {
      {45045, kNtsc, 15},  // 15 pictures of 29.97 Hz: 15 frames, not 16
      {3003, kNtsc, 1},
      {1499, kNtsc, 0},
      {1500, kNtsc, 1},
      {0, kNtsc, 0},
      {-45045, kNtsc, 0},
      {43200, kPal, 12},
      {3600, kPal, 1},
      {1799, kPal, 0},
      {1800, kPal, 1},
      {121 * 45045, kNtsc, 1817},                                           // 121 VOBUs of 15 pictures: 60.56 s
      {int64_t{1} << 62, kPal, ((int64_t{1} << 50) * 25 + 45000) / 90000},  // capped, never overflowing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TicksToFrames(c.ticks, c.system), c.frames) << c.ticks << " ticks, system " << static_cast<int>(c.system);
  }
}

// The rate bits share the last byte with the BCD frame number: frame 29 is 0x29 | 0xC0 = 0xE9, and
// frame 24 is 0x24 | 0x40 = 0x64. Negative counts become time zero.
TEST(TimeCodeTest, FrameCountsBecomeBcdWithTheRateBitsOfTheirSystem) {
  struct Case {
    int64_t frames;
    TvSystem system;
    Tc code;
  };
  const Case cases[] = {
      {0, TvSystem::k525_60, {0x00, 0x00, 0x00, 0xC0}},
      {29, TvSystem::k525_60, {0x00, 0x00, 0x00, 0xE9}},
      {30, TvSystem::k525_60, {0x00, 0x00, 0x01, 0xC0}},
      {108000 + 23 * 1800 + 45 * 30 + 9, TvSystem::k525_60, {0x01, 0x23, 0x45, 0xC9}},
      {0, TvSystem::k625_50, {0x00, 0x00, 0x00, 0x40}},
      {24, TvSystem::k625_50, {0x00, 0x00, 0x00, 0x64}},
      {25, TvSystem::k625_50, {0x00, 0x00, 0x01, 0x40}},
      {12 * 90000 + 34 * 1500 + 56 * 25 + 7, TvSystem::k625_50, {0x12, 0x34, 0x56, 0x47}},
      // Beyond 99:59:59 and the last frame: that time code, never a byte that is no BCD.
      {100 * 108000, TvSystem::k525_60, {0x99, 0x59, 0x59, 0xE9}},
      {int64_t{1} << 60, TvSystem::k625_50, {0x99, 0x59, 0x59, 0x64}},
      {-5, TvSystem::k625_50, {0x00, 0x00, 0x00, 0x40}},
  };
  for (const Case& c : cases) {
    const TimeCode tc = FrameCountToTimeCode(c.frames, c.system);
    EXPECT_EQ(Tc(tc.begin(), tc.end()), c.code) << c.frames << " frames";
    // Clamped and negative counts are left out, since their codes no longer hold the count they
    // came from.
    if (c.frames >= 0 && c.frames < 100 * 108000 && c.system == TvSystem::k525_60) {
      EXPECT_EQ(TimeCodeToFrames(tc.data()), c.frames) << "reads back";
    }
  }
}

}  // namespace
}  // namespace nemra
