// Which vector instructions the preview decoder's fast paths use. Every level gives the same
// samples; the default is the widest that both the build and the CPU have, found once. Tests and
// the benchmark's checksum run lower it to pin each level against the others.
#pragma once

namespace nemra {

enum class SimdLevel {
  kPortable,  // plain C++
  kSse2,      // 128-bit paths (every x86-64 CPU)
  kSsse3,     // 128-bit byte shuffles besides, chosen at run time
  kAvx2,      // 256-bit paths, chosen at run time
};

// The widest level this build and this CPU support.
SimdLevel SupportedSimd();

// The level in use.
SimdLevel ActiveSimd();

// Uses `level`, or the supported one when it is wider; returns the level now in use.
SimdLevel UseSimd(SimdLevel level);

}  // namespace nemra
