#include "preview/block_transform.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nemra {
namespace {

// round(4096 * sqrt(2) * cos(k * pi / 16))
constexpr int32_t kC1 = 5681;
constexpr int32_t kC2 = 5352;
constexpr int32_t kC3 = 4816;
constexpr int32_t kC5 = 3218;
constexpr int32_t kC6 = 2217;
constexpr int32_t kC7 = 1130;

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
// The same transform eight lanes at a time. Inputs of -2048 … 2047 (all that dequantisation
// gives) leave the column pass within ±15,304 and the row pass within ±14,300, so every
// intermediate fits 16 bits and every product and sum is formed exactly in 32 bits by pmaddwd,
// which multiplies 16-bit pairs and adds them: the results are those of the scalar pass.

inline __m128i Pair(int32_t even, int32_t odd) {
  return _mm_set_epi16(static_cast<short>(odd), static_cast<short>(even), static_cast<short>(odd),
                       static_cast<short>(even), static_cast<short>(odd), static_cast<short>(even),
                       static_cast<short>(odd), static_cast<short>(even));
}

// One 8-point pass over x[0 … 7], each vector holding one input index for eight lanes. With
// kUpperZero the caller knows that x[4] … x[7] are 0 (they are not read) and their products are
// left out; the sums are the same.
template <int kShift, bool kUpperZero = false>
inline void Idct8Lanes(const __m128i* x, __m128i* y, int32_t round) {
  const __m128i r = _mm_set1_epi32(round);
  __m128i out[2][8];
  for (int half = 0; half < 2; ++half) {
    const auto pairs = [half](__m128i a, __m128i b) {
      return half == 0 ? _mm_unpacklo_epi16(a, b) : _mm_unpackhi_epi16(a, b);
    };
    __m128i e0, e1, e2, e3, o0, o1, o2, o3;
    const __m128i x13 = pairs(x[1], x[3]);
    if constexpr (kUpperZero) {
      const __m128i x02 = pairs(x[0], x[2]);
      e0 = _mm_add_epi32(_mm_madd_epi16(x02, Pair(4096, kC2)), r);   // A + c2 x2
      e1 = _mm_add_epi32(_mm_madd_epi16(x02, Pair(4096, kC6)), r);   // A + c6 x2
      e2 = _mm_add_epi32(_mm_madd_epi16(x02, Pair(4096, -kC6)), r);  // A - c6 x2
      e3 = _mm_add_epi32(_mm_madd_epi16(x02, Pair(4096, -kC2)), r);  // A - c2 x2
      o0 = _mm_madd_epi16(x13, Pair(kC1, kC3));
      o1 = _mm_madd_epi16(x13, Pair(kC3, -kC7));
      o2 = _mm_madd_epi16(x13, Pair(kC5, -kC1));
      o3 = _mm_madd_epi16(x13, Pair(kC7, -kC5));
    } else {
      const __m128i x04 = pairs(x[0], x[4]), x26 = pairs(x[2], x[6]), x57 = pairs(x[5], x[7]);
      const __m128i apb = _mm_add_epi32(_mm_madd_epi16(x04, Pair(4096, 4096)), r);   // A + B
      const __m128i amb = _mm_add_epi32(_mm_madd_epi16(x04, Pair(4096, -4096)), r);  // A - B
      const __m128i t26 = _mm_madd_epi16(x26, Pair(kC2, kC6));                       // c2 x2 + c6 x6
      const __m128i u26 = _mm_madd_epi16(x26, Pair(kC6, -kC2));                      // c6 x2 - c2 x6
      e0 = _mm_add_epi32(apb, t26);
      e3 = _mm_sub_epi32(apb, t26);
      e1 = _mm_add_epi32(amb, u26);
      e2 = _mm_sub_epi32(amb, u26);
      o0 = _mm_add_epi32(_mm_madd_epi16(x13, Pair(kC1, kC3)), _mm_madd_epi16(x57, Pair(kC5, kC7)));
      o1 = _mm_add_epi32(_mm_madd_epi16(x13, Pair(kC3, -kC7)), _mm_madd_epi16(x57, Pair(-kC1, -kC5)));
      o2 = _mm_add_epi32(_mm_madd_epi16(x13, Pair(kC5, -kC1)), _mm_madd_epi16(x57, Pair(kC7, kC3)));
      o3 = _mm_add_epi32(_mm_madd_epi16(x13, Pair(kC7, -kC5)), _mm_madd_epi16(x57, Pair(kC3, -kC1)));
    }
    out[half][0] = _mm_srai_epi32(_mm_add_epi32(e0, o0), kShift);
    out[half][7] = _mm_srai_epi32(_mm_sub_epi32(e0, o0), kShift);
    out[half][1] = _mm_srai_epi32(_mm_add_epi32(e1, o1), kShift);
    out[half][6] = _mm_srai_epi32(_mm_sub_epi32(e1, o1), kShift);
    out[half][2] = _mm_srai_epi32(_mm_add_epi32(e2, o2), kShift);
    out[half][5] = _mm_srai_epi32(_mm_sub_epi32(e2, o2), kShift);
    out[half][3] = _mm_srai_epi32(_mm_add_epi32(e3, o3), kShift);
    out[half][4] = _mm_srai_epi32(_mm_sub_epi32(e3, o3), kShift);
  }
  for (int k = 0; k < 8; ++k) y[k] = _mm_packs_epi32(out[0][k], out[1][k]);  // in range: exact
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

// Four (even, odd) pairs of 16-bit factors, the first in the lowest 32 bits.
inline __m128i Pairs(int32_t e0, int32_t o0, int32_t e1, int32_t o1, int32_t e2, int32_t o2, int32_t e3, int32_t o3) {
  return _mm_set_epi16(static_cast<short>(o3), static_cast<short>(e3), static_cast<short>(o2), static_cast<short>(e2),
                       static_cast<short>(o1), static_cast<short>(e1), static_cast<short>(o0), static_cast<short>(e0));
}

// The row pass of Idct8Lanes<15> over one row as it lies, without a transpose: the row's input
// pairs (x0, x2), (x1, x3), (x4, x6), (x5, x7), each spread over four lanes, meet pmaddwd with
// the factors of the four even and the four odd sums, which are the same integers as in
// Idct8Lanes. With kUpperZero, x4 … x7 are 0 and their products are left out.
template <bool kUpperZero>
inline __m128i RowIdct8(__m128i row) {
  const __m128i r = _mm_set1_epi32(16384);
  // Words 0 2 1 3 | 4 6 5 7: the 32-bit lanes are then (x0, x2), (x1, x3), (x4, x6), (x5, x7).
  const __m128i p = _mm_shufflehi_epi16(_mm_shufflelo_epi16(row, 0xD8), 0xD8);
  __m128i even =
      _mm_add_epi32(_mm_madd_epi16(_mm_shuffle_epi32(p, 0x00), Pairs(4096, kC2, 4096, kC6, 4096, -kC6, 4096, -kC2)), r);
  __m128i odd = _mm_madd_epi16(_mm_shuffle_epi32(p, 0x55), Pairs(kC1, kC3, kC3, -kC7, kC5, -kC1, kC7, -kC5));
  if constexpr (!kUpperZero) {
    even = _mm_add_epi32(
        even, _mm_madd_epi16(_mm_shuffle_epi32(p, 0xAA), Pairs(4096, kC6, -4096, -kC2, -4096, kC2, 4096, -kC6)));
    odd = _mm_add_epi32(odd,
                        _mm_madd_epi16(_mm_shuffle_epi32(p, 0xFF), Pairs(kC5, kC7, -kC1, -kC5, kC7, kC3, kC3, -kC1)));
  }
  const __m128i low = _mm_srai_epi32(_mm_add_epi32(even, odd), 15);                            // y0 … y3
  const __m128i high = _mm_shuffle_epi32(_mm_srai_epi32(_mm_sub_epi32(even, odd), 15), 0x1B);  // y4 … y7
  return _mm_packs_epi32(low, high);                                                           // in range: exact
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
  // Mismatch control leaves a flat block with its DC and value 63 (±1) only.
  const __m128i zero = _mm_setzero_si128();
  const __m128i notFirst = _mm_set_epi16(-1, -1, -1, -1, -1, -1, -1, 0);
  const __m128i notLast = _mm_set_epi16(0, -1, -1, -1, -1, -1, -1, -1);
  __m128i inner = _mm_or_si128(_mm_and_si128(rows[0], notFirst), _mm_and_si128(rows[7], notLast));
  for (int v = 1; v < 7; ++v) inner = _mm_or_si128(inner, rows[v]);
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(inner, zero)) == 0xFFFF) {
    InverseDctFirstAndLast(block);
    return true;
  }
  __m128i columns[8], transposed[8], rowsOut[8], result[8];
  Idct8Lanes<12>(rows, columns, 2048);
  Transpose8(columns, transposed);
  Idct8Lanes<15>(transposed, rowsOut, 16384);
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

// The transform of a 16-bit block within -2048 … 2047, loaded and stored as it is. Rows 4 … 7
// all 0 leave their terms out of the column pass; columns 4 … 7 all 0 stay 0 through it, and
// then their terms are left out of the row pass.
void InverseDctLanes16(int16_t* block) {
  __m128i rows[8];
  std::memcpy(rows, block, sizeof rows);
  const __m128i zero = _mm_setzero_si128();
  const __m128i upperRows = _mm_or_si128(_mm_or_si128(rows[4], rows[5]), _mm_or_si128(rows[6], rows[7]));
  const __m128i inner =
      _mm_or_si128(_mm_or_si128(_mm_or_si128(rows[1], rows[2]), _mm_or_si128(rows[3], upperRows)), rows[0]);
  // Mismatch control leaves a flat block with its DC and value 63 (±1) only.
  const __m128i notFirst = _mm_set_epi16(-1, -1, -1, -1, -1, -1, -1, 0);
  const __m128i notLast = _mm_set_epi16(0, -1, -1, -1, -1, -1, -1, -1);
  __m128i middle = _mm_or_si128(_mm_and_si128(rows[0], notFirst), _mm_and_si128(rows[7], notLast));
  for (int v = 1; v < 7; ++v) middle = _mm_or_si128(middle, rows[v]);
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(middle, zero)) == 0xFFFF) {
    InverseDctFirstAndLastLanes(block);
    return;
  }
  // Bytes 8 … 15 of every row hold columns 4 … 7.
  const bool upperColumnsZero = (_mm_movemask_epi8(_mm_cmpeq_epi16(inner, zero)) & 0xFF00) == 0xFF00;
  __m128i columns[8], result[8];
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(upperRows, zero)) == 0xFFFF) {
    Idct8Lanes<12, true>(rows, columns, 2048);
  } else {
    Idct8Lanes<12>(rows, columns, 2048);
  }
  if (upperColumnsZero) {
    for (int v = 0; v < 8; ++v) result[v] = RowIdct8<true>(columns[v]);
  } else {
    for (int v = 0; v < 8; ++v) result[v] = RowIdct8<false>(columns[v]);
  }
  std::memcpy(block, result, sizeof result);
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

}  // namespace

void InverseDct(int32_t* block) {
#if defined(__SSE2__)
  if (InverseDctLanes(block)) return;
#endif
  InverseDctScalar(block);
}

void InverseDct(int16_t* block) {
#if defined(__SSE2__)
  InverseDctLanes16(block);
#else
  int32_t wide[64];
  for (int i = 0; i < 64; ++i) wide[i] = block[i];
  InverseDctScalar(wide);
  for (int i = 0; i < 64; ++i) block[i] = static_cast<int16_t>(wide[i]);
#endif
}

}  // namespace nemra
