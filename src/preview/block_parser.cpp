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
// long ones take the two-level lookup and the sign from the same peek, and an escape (6 + 18
// bits) fits the same peek too. The position lives in registers for the whole block.
template <bool kIntra>
int32_t ParseDequantizedCoefficients(LocalBits& bits, bool tableOne, const DequantParams& p, int index, int32_t sum,
                                     int16_t* out, uint64_t& written) {
  const DctLookup& table = tableOne ? kDctOneLookup : kDctZeroLookup;
  const DctSignedLeaf* const shortCodes = tableOne ? kDctOneSignedLookup.data() : kDctZeroSignedLookup.data();
  const ScanMaps& maps = p.alternateScan ? kAlternateMaps : kZigzagMaps;
  const int32_t* const weights = p.weights;
  const int32_t qscale = p.quantiserScale;
  for (;;) {
    bits.Fill();
    const uint64_t peek = bits.Bits();
    int run;
    int32_t level;
    if ((peek >> 58) != 0) [[likely]] {
      const DctSignedLeaf leaf = shortCodes[peek >> 55];
      run = leaf.run;
      level = leaf.level;
      if (leaf.run >= kDctEndOfBlock) [[unlikely]] {
        if (leaf.run == kDctNoCode) return kErrCoefficientCode;
        if (leaf.run == kDctEndOfBlock) {
          bits.Skip(leaf.length);
          break;
        }
        run = static_cast<int>((peek >> 52) & 63);
        level = static_cast<int32_t>((peek >> 40) & 0xFFF);
        if (level >= 2048) level -= 4096;
        bits.Skip(leaf.length + 6 + 12);
      } else {
        bits.Skip(leaf.length);
      }
    } else {
      const DctLeaf leaf = table.longCodes[(peek >> 48) & 0x3FF];
      if (leaf.length == 0) return kErrCoefficientCode;
      run = leaf.run;
      level = ((peek >> (63 - leaf.length)) & 1) != 0 ? -leaf.level : leaf.level;
      bits.Skip(leaf.length + 1);
    }
    if (index + run > 63) return kErrTooManyCoefficients;
    index += run;
    // Only an escape gives a level of 0; it dequantises to 0 like an uncoded coefficient.
    if (level != 0) {
      const int32_t wq = weights[maps.weight[index]] * qscale;
      const int32_t v = Saturate(kIntra ? (2 * level * wq) / 32 : ((2 * level + (level > 0 ? 1 : -1)) * wq) / 32);
      const int raster = maps.raster[index];
      out[raster] = static_cast<int16_t>(v);
      written |= uint64_t{1} << raster;
      sum += v;
    }
    ++index;
  }
  if ((sum & 1) == 0) out[63] = static_cast<int16_t>(out[63] + ((out[63] & 1) != 0 ? -1 : 1));
  written = (written & ~(uint64_t{1} << 63)) | (uint64_t{out[63] != 0} << 63);
  return 0;
}

// The size code (at most 10 bits) and the differential (at most 11) come from one peek.
int32_t DcDifferential(LocalBits& bits, bool chroma) {
  const uint32_t peek = static_cast<uint32_t>(bits.Bits() >> (64 - 21));
  const VlcLeaf leaf = chroma ? kDcSizeChromaLookup[peek >> 11] : kDcSizeLumaLookup[peek >> 12];
  const int size = leaf.value;
  bits.Skip(leaf.length + size);
  if (size == 0) return 0;
  const int32_t value = static_cast<int32_t>((peek >> (21 - leaf.length - size)) & ((uint32_t{1} << size) - 1));
  const int32_t half = int32_t{1} << (size - 1);
  return value >= half ? value : value - ((int32_t{1} << size) - 1);
}

int32_t ParseBlockBits(LocalBits& bits, const BlockCoding& coding, const DequantParams& p, int32_t& dcPredictor,
                       int16_t* out, uint64_t& written) {
  const bool tableOne = coding.intraVlcTable;
  if (coding.intra) {
    int32_t dc = dcPredictor + DcDifferential(bits, coding.chroma);
    if (dc > kDcPredictorLimit) dc = kDcPredictorLimit;
    if (dc < -kDcPredictorLimit) dc = -kDcPredictorLimit;
    dcPredictor = dc;
    const int32_t v = Saturate(dc * (8 >> p.intraDcPrecision));
    out[0] = static_cast<int16_t>(v);  // scan index 0 is raster position 0 in both orders
    written = 1;
    return ParseDequantizedCoefficients<true>(bits, tableOne, p, 1, v, out, written);
  }
  const uint64_t peek = bits.Bits();
  if ((peek >> 63) == 1) {
    bits.Skip(2);
    const int32_t v =
        Saturate(((((peek >> 62) & 1) != 0 ? -3 : 3) * p.weights[0] * p.quantiserScale) / 32);  // 2 qf + sign, qf = ±1
    out[0] = static_cast<int16_t>(v);
    written = 1;
    return ParseDequantizedCoefficients<false>(bits, tableOne, p, 1, v, out, written);
  }
  written = 0;
  return ParseDequantizedCoefficients<false>(bits, tableOne, p, 0, 0, out, written);
}

}  // namespace

int32_t DcDifferential(BitReader& br, bool chroma) {
  LocalBits bits(br);
  const int32_t differential = DcDifferential(bits, chroma);
  bits.Commit();
  return differential;
}

int32_t ParseDequantizedBlock(BitReader& br, const BlockCoding& coding, const DequantParams& p, int32_t& dcPredictor,
                              int16_t* out, uint64_t& written) {
  LocalBits bits(br);
  const int32_t result = ParseBlockBits(bits, coding, p, dcPredictor, out, written);
  bits.Commit();
  return result;
}

}  // namespace nemra
