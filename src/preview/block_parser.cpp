#include "preview/block_parser.h"

#include "preview/dct_tables.h"
#include "preview/decode_errors.h"
#include "preview/scan_maps.h"
#include "preview/vlc_tables.h"

namespace nemra {
namespace {

// Keeps a predictor fed by a damaged stream from growing without bound.
constexpr int32_t kDcPredictorLimit = 1 << 16;

int32_t Saturate(int32_t v) { return v < -2048 ? -2048 : (v > 2047 ? 2047 : v); }

// The coefficients after the first of a block, from scan index `index` on, dequantised into out;
// sum is that of the values already there. The sign bit comes from the peek that found the code.
// The short codes (all but those of six leading zeros) are one signed lookup by nine bits; the
// long ones take the two-level lookup and the sign from the same peek.
template <bool kIntra>
int32_t ParseDequantizedCoefficients(BitReader& br, bool tableOne, const DequantParams& p, int index, int32_t sum,
                                     int16_t* out) {
  const DctLookup& table = tableOne ? kDctOneLookup : kDctZeroLookup;
  const DctSignedLeaf* const shortCodes = tableOne ? kDctOneSignedLookup.data() : kDctZeroSignedLookup.data();
  const ScanMaps& maps = p.alternateScan ? kAlternateMaps : kZigzagMaps;
  const int32_t* const weights = p.weights;
  const int32_t qscale = p.quantiserScale;
  for (;;) {
    const uint32_t bits = br.Peek(17);
    int run;
    int32_t level;
    if ((bits >> 11) != 0) [[likely]] {
      const DctSignedLeaf leaf = shortCodes[bits >> 8];
      br.Skip(leaf.length);
      run = leaf.run;
      level = leaf.level;
      if (leaf.run >= kDctEndOfBlock) [[unlikely]] {
        if (leaf.run == kDctEndOfBlock) break;
        if (leaf.run == kDctNoCode) return kErrCoefficientCode;
        run = static_cast<int>(br.Get(6));
        level = static_cast<int32_t>(br.Get(12));
        if (level >= 2048) level -= 4096;
      }
    } else {
      const DctLeaf leaf = table.longCodes[(bits >> 1) & 0x3FF];
      if (leaf.length == 0) return kErrCoefficientCode;
      run = leaf.run;
      level = ((bits >> (16 - leaf.length)) & 1) != 0 ? -leaf.level : leaf.level;
      br.Skip(leaf.length + 1);
    }
    if (index + run > 63) return kErrTooManyCoefficients;
    index += run;
    // Only an escape gives a level of 0; it dequantises to 0 like an uncoded coefficient.
    if (level != 0) {
      const int32_t wq = weights[maps.weight[index]] * qscale;
      const int32_t v = Saturate(kIntra ? (2 * level * wq) / 32 : ((2 * level + (level > 0 ? 1 : -1)) * wq) / 32);
      out[maps.raster[index]] = static_cast<int16_t>(v);
      sum += v;
    }
    ++index;
  }
  if ((sum & 1) == 0) out[63] = static_cast<int16_t>(out[63] + ((out[63] & 1) != 0 ? -1 : 1));
  return 0;
}

}  // namespace

// The size code (at most 10 bits) and the differential (at most 11) come from one peek.
int32_t DcDifferential(BitReader& br, bool chroma) {
  const uint32_t peek = br.Peek(21);
  const VlcLeaf leaf = chroma ? kDcSizeChromaLookup[peek >> 11] : kDcSizeLumaLookup[peek >> 12];
  const int size = leaf.value;
  br.Skip(leaf.length + size);
  if (size == 0) return 0;
  const int32_t bits = static_cast<int32_t>((peek >> (21 - leaf.length - size)) & ((uint32_t{1} << size) - 1));
  const int32_t half = int32_t{1} << (size - 1);
  return bits >= half ? bits : bits - ((int32_t{1} << size) - 1);
}

int32_t ParseDequantizedBlock(BitReader& br, const BlockCoding& coding, const DequantParams& p, int32_t& dcPredictor,
                              int16_t* out) {
  const bool tableOne = coding.intraVlcTable;
  if (coding.intra) {
    int32_t dc = dcPredictor + DcDifferential(br, coding.chroma);
    if (dc > kDcPredictorLimit) dc = kDcPredictorLimit;
    if (dc < -kDcPredictorLimit) dc = -kDcPredictorLimit;
    dcPredictor = dc;
    const int32_t v = Saturate(dc * (8 >> p.intraDcPrecision));
    out[0] = static_cast<int16_t>(v);  // scan index 0 is raster position 0 in both orders
    return ParseDequantizedCoefficients<true>(br, tableOne, p, 1, v, out);
  }
  if (br.Peek(1) == 1) {
    br.Skip(1);
    const int32_t v =
        Saturate(((br.GetFlag() ? -3 : 3) * p.weights[0] * p.quantiserScale) / 32);  // 2 qf + sign, qf = ±1
    out[0] = static_cast<int16_t>(v);
    return ParseDequantizedCoefficients<false>(br, tableOne, p, 1, v, out);
  }
  return ParseDequantizedCoefficients<false>(br, tableOne, p, 0, 0, out);
}

}  // namespace nemra
