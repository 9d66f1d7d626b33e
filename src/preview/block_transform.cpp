#include "preview/block_transform.h"

#include <cstring>

#include "preview/idct_lanes.h"
#include "preview/simd_avx2.h"
#include "preview/simd_level.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nemra {
namespace {

using idct_lanes::kC1;
using idct_lanes::kC2;
using idct_lanes::kC3;
using idct_lanes::kC5;
using idct_lanes::kC6;
using idct_lanes::kC7;

// One 8-point pass over v[0], v[stride], … v[7 * stride]. With kUpperZero the caller knows that
// x4 … x7 are 0, and their terms (products with 0) are left out; the result is the same.
template <bool kUpperZero>
inline void Idct8(int32_t* v, int stride, int32_t round, int shift) {
  const int32_t x0 = v[0], x1 = v[stride], x2 = v[2 * stride], x3 = v[3 * stride];
  const int32_t x4 = kUpperZero ? 0 : v[4 * stride], x5 = kUpperZero ? 0 : v[5 * stride];
  const int32_t x6 = kUpperZero ? 0 : v[6 * stride], x7 = kUpperZero ? 0 : v[7 * stride];
  const int32_t a = 4096 * x0 + round;
  const int32_t b = 4096 * x4;
  const int32_t e0 = a + b + kC2 * x2 + kC6 * x6;
  const int32_t e1 = a - b + kC6 * x2 - kC2 * x6;
  const int32_t e2 = a - b - kC6 * x2 + kC2 * x6;
  const int32_t e3 = a + b - kC2 * x2 - kC6 * x6;
  const int32_t o0 = kC1 * x1 + kC3 * x3 + kC5 * x5 + kC7 * x7;
  const int32_t o1 = kC3 * x1 - kC7 * x3 - kC1 * x5 - kC5 * x7;
  const int32_t o2 = kC5 * x1 - kC1 * x3 + kC7 * x5 + kC3 * x7;
  const int32_t o3 = kC7 * x1 - kC5 * x3 + kC3 * x5 - kC1 * x7;
  v[0] = (e0 + o0) >> shift;
  v[7 * stride] = (e0 - o0) >> shift;
  v[stride] = (e1 + o1) >> shift;
  v[6 * stride] = (e1 - o1) >> shift;
  v[2 * stride] = (e2 + o2) >> shift;
  v[5 * stride] = (e2 - o2) >> shift;
  v[3 * stride] = (e3 + o3) >> shift;
  v[4 * stride] = (e3 - o3) >> shift;
}

// The 8-point pass of a vector whose only inputs are x0 and x7, given a = 4096 x0 + round: the
// even terms are all a, the odd ones c7, -c5, c3, -c1 times x7.
inline void Idct8FirstAndLast(int32_t a, int32_t x7, int shift, int32_t* v) {
  v[0] = (a + kC7 * x7) >> shift;
  v[7] = (a - kC7 * x7) >> shift;
  v[1] = (a - kC5 * x7) >> shift;
  v[6] = (a + kC5 * x7) >> shift;
  v[2] = (a + kC3 * x7) >> shift;
  v[5] = (a - kC3 * x7) >> shift;
  v[3] = (a - kC1 * x7) >> shift;
  v[4] = (a + kC1 * x7) >> shift;
}

// The transform of a block whose only values are at 0 and 63. The column pass leaves x0 in
// every row of column 0 ((4096 x0 + 2048) >> 12 is x0), 0 in columns 1 … 6, and the pass of
// value 63 alone in column 7; each row then has its x0 and x7 only.
template <typename T>
void InverseDctFirstAndLast(T* block) {
  const int32_t dc = block[0];
  int32_t last[8];
  Idct8FirstAndLast(2048, block[63], 12, last);
  for (int row = 0; row < 8; ++row) {
    int32_t v[8];
    Idct8FirstAndLast(4096 * dc + 16384, last[row], 15, v);
    for (int k = 0; k < 8; ++k) block[8 * row + k] = static_cast<T>(v[k]);
  }
}

#if defined(__SSE2__)
using idct_lanes::Ops128;

// What decides a 16-bit block's path: mismatch control leaves a flat block with its DC and
// value 63 (±1) only; rows 4 … 7 all 0 leave their terms out of the column pass; columns 4 … 7
// all 0 stay 0 through it, and then their terms are left out of the row pass.
struct BlockShape {
  bool firstAndLast;
  bool upperRowsZero;
  bool upperColumnsZero;
};

// The shape from the positions that may be nonzero. Where a bit is set for a 0 the shape is that
// of a fuller block, whose path gives the same integers.
BlockShape ShapeOfWritten(uint64_t written) {
  return BlockShape{(written & ~((uint64_t{1} << 63) | 1)) == 0, (written >> 32) == 0,
                    (written & 0xF0F0F0F0F0F0F0F0) == 0};
}

BlockShape ShapeOf(const __m128i* rows) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i upperRows = _mm_or_si128(_mm_or_si128(rows[4], rows[5]), _mm_or_si128(rows[6], rows[7]));
  const __m128i inner =
      _mm_or_si128(_mm_or_si128(_mm_or_si128(rows[1], rows[2]), _mm_or_si128(rows[3], upperRows)), rows[0]);
  const __m128i notFirst = _mm_set_epi16(-1, -1, -1, -1, -1, -1, -1, 0);
  const __m128i notLast = _mm_set_epi16(0, -1, -1, -1, -1, -1, -1, -1);
  __m128i middle = _mm_or_si128(_mm_and_si128(rows[0], notFirst), _mm_and_si128(rows[7], notLast));
  for (int v = 1; v < 7; ++v) middle = _mm_or_si128(middle, rows[v]);
  return BlockShape{_mm_movemask_epi8(_mm_cmpeq_epi16(middle, zero)) == 0xFFFF,
                    _mm_movemask_epi8(_mm_cmpeq_epi16(upperRows, zero)) == 0xFFFF,
                    // Bytes 8 … 15 of every row hold columns 4 … 7.
                    (_mm_movemask_epi8(_mm_cmpeq_epi16(inner, zero)) & 0xFF00) == 0xFF00};
}

inline void Transpose8(const __m128i* r, __m128i* t) {
  const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
  const __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
  const __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
  const __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
  const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
  const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
  const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
  const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
  t[0] = _mm_unpacklo_epi64(b0, b4);
  t[1] = _mm_unpackhi_epi64(b0, b4);
  t[2] = _mm_unpacklo_epi64(b1, b5);
  t[3] = _mm_unpackhi_epi64(b1, b5);
  t[4] = _mm_unpacklo_epi64(b2, b6);
  t[5] = _mm_unpackhi_epi64(b2, b6);
  t[6] = _mm_unpacklo_epi64(b3, b7);
  t[7] = _mm_unpackhi_epi64(b3, b7);
}

// The whole transform when every input is within -2048 … 2047; false (block untouched) otherwise.
bool InverseDctLanes(int32_t* block) {
  __m128i rows[8];
  __m128i outside = _mm_setzero_si128();
  const __m128i bias = _mm_set1_epi32(2048);
  const __m128i limit = _mm_set1_epi32(~4095);
  for (int v = 0; v < 8; ++v) {
    __m128i lo, hi;
    std::memcpy(&lo, block + 8 * v, sizeof lo);
    std::memcpy(&hi, block + 8 * v + 4, sizeof hi);
    // x + 2048 outside 0 … 4095 sets a bit above the low twelve.
    outside =
        _mm_or_si128(outside, _mm_and_si128(_mm_or_si128(_mm_add_epi32(lo, bias), _mm_add_epi32(hi, bias)), limit));
    rows[v] = _mm_packs_epi32(lo, hi);
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(outside, _mm_setzero_si128())) != 0xFFFF) return false;
  if (ShapeOf(rows).firstAndLast) {
    InverseDctFirstAndLast(block);
    return true;
  }
  __m128i columns[8], transposed[8], rowsOut[8], result[8];
  idct_lanes::Pass<Ops128, 12, false>(rows, columns, 2048);
  Transpose8(columns, transposed);
  idct_lanes::Pass<Ops128, 15, false>(transposed, rowsOut, 16384);
  Transpose8(rowsOut, result);
  for (int v = 0; v < 8; ++v) {
    // Widen with sign: each 16-bit value into the upper half of a 32-bit lane, shifted down.
    const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(result[v], result[v]), 16);
    const __m128i hi = _mm_srai_epi32(_mm_unpackhi_epi16(result[v], result[v]), 16);
    std::memcpy(block + 8 * v, &lo, sizeof lo);
    std::memcpy(block + 8 * v + 4, &hi, sizeof hi);
  }
  return true;
}

// InverseDctFirstAndLast a row at a time: output k of a row is (4096 x0 + 16384 + f[k] x7) >> 15,
// f being the factors of x7 in Idct8FirstAndLast, each product formed by pmaddwd with 0 beside it.
void InverseDctFirstAndLastLanes(int16_t* block) {
  int32_t last[8];
  Idct8FirstAndLast(2048, block[63], 12, last);  // within ±2,840: 16 bits
  const __m128i factorsLow = _mm_set_epi16(0, -kC1, 0, kC3, 0, -kC5, 0, kC7);
  const __m128i factorsHigh = _mm_set_epi16(0, -kC7, 0, kC5, 0, -kC3, 0, kC1);
  const __m128i a = _mm_set1_epi32(4096 * block[0] + 16384);
  __m128i rows[8];
  for (int row = 0; row < 8; ++row) {
    const __m128i x7 = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint16_t>(last[row])));
    const __m128i low = _mm_srai_epi32(_mm_add_epi32(a, _mm_madd_epi16(x7, factorsLow)), 15);
    const __m128i high = _mm_srai_epi32(_mm_add_epi32(a, _mm_madd_epi16(x7, factorsHigh)), 15);
    rows[row] = _mm_packs_epi32(low, high);
  }
  std::memcpy(block, rows, sizeof rows);
}

// The transform of a 16-bit block within -2048 … 2047 and of that shape, loaded and stored as
// it is.
void InverseDctLanes16(int16_t* block, const BlockShape& shape) {
  if (shape.firstAndLast) {
    InverseDctFirstAndLastLanes(block);
    return;
  }
  __m128i rows[8], result[8];
  std::memcpy(rows, block, sizeof rows);
  idct_lanes::Transform<Ops128>(rows, result, shape.upperRowsZero, shape.upperColumnsZero);
  std::memcpy(block, result, sizeof result);
}

// Two blocks; with AVX2 both at once unless one of them takes the DC-and-value-63 path.
void InverseDctPairLanes(int16_t* a, const BlockShape& shapeA, int16_t* b, const BlockShape& shapeB) {
#if defined(NEMRA_PREVIEW_X86_LEVELS)
  if (ActiveSimd() == SimdLevel::kAvx2 && !shapeA.firstAndLast && !shapeB.firstAndLast) {
    InverseDctPairAvx2(a, b, shapeA.upperRowsZero && shapeB.upperRowsZero,
                       shapeA.upperColumnsZero && shapeB.upperColumnsZero);
    return;
  }
#endif
  InverseDctLanes16(a, shapeA);
  InverseDctLanes16(b, shapeB);
}
#endif

void InverseDctScalar(int32_t* block) {
  // Most blocks of a picture have a few low-frequency coefficients. A column (or row) whose
  // x1 … x7 are 0 transforms to x0 scaled once: (4096 x0 + r) >> s for all eight outputs, which
  // for the column pass is x0 itself. Columns that are all 0 stay 0, so the row pass knows which
  // of its inputs are 0 from the columns it saw.
  unsigned codedColumns = 0;
  for (int col = 0; col < 8; ++col) {
    int32_t* v = block + col;
    const int32_t upper = v[32] | v[40] | v[48] | v[56];
    if ((v[8] | v[16] | v[24] | upper) == 0) {
      const int32_t x0 = v[0];  // (4096 x0 + 2048) >> 12
      if (x0 != 0) codedColumns |= 1u << col;
      for (int k = 1; k < 8; ++k) v[8 * k] = x0;
    } else if (upper == 0) {
      codedColumns |= 1u << col;
      Idct8<true>(v, 8, 2048, 12);
    } else {
      codedColumns |= 1u << col;
      Idct8<false>(v, 8, 2048, 12);
    }
  }
  if ((codedColumns & ~1u) == 0) {
    for (int row = 0; row < 8; ++row) {
      int32_t* v = block + 8 * row;
      const int32_t y = (4096 * v[0] + 16384) >> 15;
      for (int k = 0; k < 8; ++k) v[k] = y;
    }
  } else if ((codedColumns & 0xF0u) == 0) {
    for (int row = 0; row < 8; ++row) Idct8<true>(block + 8 * row, 1, 16384, 15);
  } else {
    for (int row = 0; row < 8; ++row) Idct8<false>(block + 8 * row, 1, 16384, 15);
  }
}

void InverseDctScalar16(int16_t* block) {
  int32_t wide[64];
  for (int i = 0; i < 64; ++i) wide[i] = block[i];
  InverseDctScalar(wide);
  for (int i = 0; i < 64; ++i) block[i] = static_cast<int16_t>(wide[i]);
}

}  // namespace

void InverseDct(int32_t* block) {
#if defined(__SSE2__)
  if (ActiveSimd() != SimdLevel::kPortable && InverseDctLanes(block)) return;
#endif
  InverseDctScalar(block);
}

void InverseDct(int16_t* block) {
#if defined(__SSE2__)
  if (ActiveSimd() != SimdLevel::kPortable) {
    __m128i rows[8];
    std::memcpy(rows, block, sizeof rows);
    InverseDctLanes16(block, ShapeOf(rows));
    return;
  }
#endif
  InverseDctScalar16(block);
}

void InverseDct(int16_t* block, uint64_t written) {
#if defined(__SSE2__)
  if (ActiveSimd() != SimdLevel::kPortable) {
    InverseDctLanes16(block, ShapeOfWritten(written));
    return;
  }
#endif
  (void)written;
  InverseDctScalar16(block);
}

void InverseDctPair(int16_t* a, uint64_t writtenA, int16_t* b, uint64_t writtenB) {
#if defined(__SSE2__)
  if (ActiveSimd() != SimdLevel::kPortable) {
    InverseDctPairLanes(a, ShapeOfWritten(writtenA), b, ShapeOfWritten(writtenB));
    return;
  }
#endif
  (void)writtenA;
  (void)writtenB;
  InverseDctScalar16(a);
  InverseDctScalar16(b);
}

}  // namespace nemra
