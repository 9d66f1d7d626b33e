#include "preview/block_transform.h"

#include "preview/picture_tables.h"

namespace nemra {
namespace {

// round(4096 * sqrt(2) * cos(k * pi / 16))
constexpr int32_t kC1 = 5681;
constexpr int32_t kC2 = 5352;
constexpr int32_t kC3 = 4816;
constexpr int32_t kC5 = 3218;
constexpr int32_t kC6 = 2217;
constexpr int32_t kC7 = 1130;

int32_t Saturate(int32_t v) { return v < -2048 ? -2048 : (v > 2047 ? 2047 : v); }

// One 8-point pass over v[0], v[stride], … v[7 * stride].
void Idct8(int32_t* v, int stride, int32_t round, int shift) {
  const int32_t x0 = v[0], x1 = v[stride], x2 = v[2 * stride], x3 = v[3 * stride];
  const int32_t x4 = v[4 * stride], x5 = v[5 * stride], x6 = v[6 * stride], x7 = v[7 * stride];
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

}  // namespace

void DequantizeBlock(const int32_t* scan, const DequantParams& p, int32_t* out) {
  const uint8_t* order = p.alternateScan ? kAlternateScan : kZigzagScan;
  int32_t sum = 0;
  for (int pos = 0; pos < 64; ++pos) {
    const int32_t qf = scan[order[pos]];
    const int32_t w = p.weights[kZigzagScan[pos]];
    int32_t v;
    if (p.intra) {
      v = pos == 0 ? qf * (8 >> p.intraDcPrecision) : (2 * qf * w * p.quantiserScale) / 32;
    } else {
      const int32_t sign = qf > 0 ? 1 : (qf < 0 ? -1 : 0);
      v = ((2 * qf + sign) * w * p.quantiserScale) / 32;
    }
    out[pos] = Saturate(v);
    sum += out[pos];
  }
  if ((sum & 1) == 0) out[63] += (out[63] & 1) != 0 ? -1 : 1;
}

void InverseDct(int32_t* block) {
  for (int col = 0; col < 8; ++col) Idct8(block + col, 8, 2048, 12);
  for (int row = 0; row < 8; ++row) Idct8(block + 8 * row, 1, 16384, 15);
}

}  // namespace nemra
