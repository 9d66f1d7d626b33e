#include "block_parse.h"

#include "preview/dct_tables.h"
#include "preview/decode_errors.h"
#include "preview/vlc_tables.h"

namespace nemra {
namespace {

// Keeps a predictor fed by a damaged stream from growing without bound.
constexpr int32_t kDcPredictorLimit = 1 << 16;

}  // namespace

int32_t ParseBlock(BitReader& br, const BlockCoding& coding, int32_t& dcPredictor, int32_t* scan) {
  int index = 0;
  if (coding.intra) {
    int32_t dc = dcPredictor + DcDifferential(br, coding.chroma);
    if (dc > kDcPredictorLimit) dc = kDcPredictorLimit;
    if (dc < -kDcPredictorLimit) dc = -kDcPredictorLimit;
    dcPredictor = dc;
    scan[0] = dc;
    index = 1;
  } else if (br.Peek(1) == 1) {
    // The first coefficient of a non-intra block: "1s" is run 0, level 1, never end_of_block.
    br.Skip(1);
    scan[0] = br.GetFlag() ? -1 : 1;
    index = 1;
  }
  const DctLookup& table = coding.intraVlcTable ? kDctOneLookup : kDctZeroLookup;
  for (;;) {
    const DctLeaf leaf = LookupDct(table, br.Peek(16));
    if (leaf.length == 0) return kErrCoefficientCode;
    br.Skip(leaf.length);
    if (leaf.run == kDctEndOfBlock) return 0;
    int run;
    int32_t level;
    if (leaf.run == kDctEscape) {
      run = static_cast<int>(br.Get(6));
      level = static_cast<int32_t>(br.Get(12));
      if (level >= 2048) level -= 4096;
    } else {
      run = leaf.run;
      level = br.GetFlag() ? -leaf.level : leaf.level;
    }
    if (index + run > 63) return kErrTooManyCoefficients;
    index += run;
    scan[index++] = level;
  }
}

}  // namespace nemra
