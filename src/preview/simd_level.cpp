#include "preview/simd_level.h"

#include <algorithm>

namespace nemra {
namespace {

SimdLevel Detect() {
#if defined(__SSE2__) && defined(__x86_64__) && defined(NEMRA_PREVIEW_X86_LEVELS)
  __builtin_cpu_init();
  // The library checks that the system saves the 256-bit registers as well.
  if (__builtin_cpu_supports("avx2")) return SimdLevel::kAvx2;
  if (__builtin_cpu_supports("ssse3")) return SimdLevel::kSsse3;
#endif
#if defined(__SSE2__)
  return SimdLevel::kSse2;
#else
  return SimdLevel::kPortable;
#endif
}

const SimdLevel kSupported = Detect();
SimdLevel active = kSupported;

}  // namespace

SimdLevel SupportedSimd() { return kSupported; }

SimdLevel ActiveSimd() { return active; }

SimdLevel UseSimd(SimdLevel level) {
  active = std::min(level, kSupported);
  return active;
}

}  // namespace nemra
