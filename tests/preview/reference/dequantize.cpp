#include "dequantize.h"

#include <cstring>

#include "preview/scan_maps.h"

namespace nemra {

void DequantizeBlock(const int32_t* scan, const DequantParams& p, int32_t* out) {
  const ScanMaps& maps = p.alternateScan ? kAlternateMaps : kZigzagMaps;
  std::memset(out, 0, 64 * sizeof(int32_t));
  int32_t sum = 0;
  for (int s = 0; s < 64; ++s) {
    const int32_t qf = scan[s];
    if (qf == 0) continue;  // dequantises to 0: its sign is 0
    const int32_t w = p.weights[maps.weight[s]];
    int32_t v;
    if (p.intra) {
      // Scan index 0 is raster position 0, the DC, in both scan orders.
      v = s == 0 ? qf * (8 >> p.intraDcPrecision) : (2 * qf * w * p.quantiserScale) / 32;
    } else {
      const int32_t sign = qf > 0 ? 1 : -1;
      v = ((2 * qf + sign) * w * p.quantiserScale) / 32;
    }
    v = v < -2048 ? -2048 : (v > 2047 ? 2047 : v);
    out[maps.raster[s]] = v;
    sum += v;
  }
  if ((sum & 1) == 0) out[63] += (out[63] & 1) != 0 ? -1 : 1;
}

}  // namespace nemra
