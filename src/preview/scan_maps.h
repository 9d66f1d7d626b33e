// The scan orders turned around: for each scan index, its raster position and the zigzag index
// of that position (the index of its weight), so a block is dequantised in the order it is parsed.
#pragma once

#include <cstdint>

#include "preview/picture_tables.h"

namespace nemra {

struct ScanMaps {
  uint8_t raster[64];
  uint8_t weight[64];
};

namespace scan_detail {

constexpr ScanMaps MakeScanMaps(const uint8_t (&scanOfRaster)[64]) {
  ScanMaps m{};
  for (int p = 0; p < 64; ++p) {
    m.raster[scanOfRaster[p]] = static_cast<uint8_t>(p);
    m.weight[scanOfRaster[p]] = kZigzagScan[p];
  }
  return m;
}

}  // namespace scan_detail

inline constexpr ScanMaps kZigzagMaps = scan_detail::MakeScanMaps(kZigzagScan);
inline constexpr ScanMaps kAlternateMaps = scan_detail::MakeScanMaps(kAlternateScan);

}  // namespace nemra
