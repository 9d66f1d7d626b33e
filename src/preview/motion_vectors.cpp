#include "preview/motion_vectors.h"

#include "preview/decode_errors.h"
#include "preview/vlc_tables.h"

namespace nemra {
namespace {

constexpr int kFramePicture = 3;

// dmvector: 0 is 0, 10 is +1, 11 is -1.
int32_t ReadDmvector(BitReader& br) {
  if (!br.GetFlag()) return 0;
  return br.GetFlag() ? -1 : 1;
}

// One component t of vector r of direction s; false on an undecodable motion_code.
bool ReadComponent(BitReader& br, const PictureState& pic, MacroblockState& mb, int r, int s, int t) {
  const VlcLeaf code = kMotionCodeLookup[br.Peek(11)];
  if (code.length == 0) return false;
  br.Skip(code.length);
  // f_code is 1 … 15 here; a forbidden 0 has set its error code and is read as 1.
  const int32_t fCode = pic.fCode[s][t] < 1 ? 1 : pic.fCode[s][t];
  const int rSize = fCode - 1;
  const int32_t motionCode = code.value;
  int32_t residual = 0;
  if (rSize > 0 && motionCode != 0) residual = static_cast<int32_t>(br.Get(rSize));
  if (mb.dualPrime) mb.dmvector[t] = ReadDmvector(br);

  const int32_t f = int32_t{1} << rSize;
  int32_t delta = motionCode;
  if (f != 1 && motionCode != 0) {
    const int32_t magnitude = ((motionCode < 0 ? -motionCode : motionCode) - 1) * f + residual + 1;
    delta = motionCode < 0 ? -magnitude : magnitude;
  }
  // A field vector of a frame picture predicts its vertical component in field lines.
  const bool halved = mb.fieldFormat && t == 1 && pic.pictureStructure == kFramePicture;
  const int32_t prediction = halved ? mb.pmv[r][s][t] >> 1 : mb.pmv[r][s][t];
  int32_t vector = prediction + delta;
  const int32_t low = -16 * f, high = 16 * f - 1, range = 32 * f;
  if (vector < low) vector += range;
  if (vector > high) vector -= range;
  mb.vector[r][s][t] = vector;
  mb.pmv[r][s][t] = halved ? vector * 2 : vector;
  return true;
}

bool ReadVector(BitReader& br, const PictureState& pic, MacroblockState& mb, int r, int s) {
  return ReadComponent(br, pic, mb, r, s, 0) && ReadComponent(br, pic, mb, r, s, 1);
}

}  // namespace

void SetMotionShape(MacroblockState& mb, bool framePicture, int32_t motionType) {
  mb.motionType = motionType;
  mb.dualPrime = motionType == 3;
  if (framePicture) {
    // 1 field (two field vectors), 2 frame, 3 dual prime.
    mb.motionVectorCount = motionType == 1 ? 2 : 1;
    mb.fieldFormat = motionType == 1 || motionType == 3;
  } else {
    // 1 field, 2 16 x 8 (two vectors), 3 dual prime; every vector is a field vector.
    mb.motionVectorCount = motionType == 2 ? 2 : 1;
    mb.fieldFormat = true;
  }
}

int32_t ReadMotionVectors(BitReader& br, const PictureState& pic, MacroblockState& mb, int s) {
  if (mb.motionVectorCount == 1) {
    mb.fieldSelect[0][s] = (mb.fieldFormat && !mb.dualPrime) ? static_cast<int32_t>(br.Get(1)) : 0;
    if (!ReadVector(br, pic, mb, 0, s)) return kErrMotionCode;
    // One vector stands for both, so a field-format macroblock behind it starts its second
    // vector from the first.
    mb.pmv[1][s][0] = mb.pmv[0][s][0];
    mb.pmv[1][s][1] = mb.pmv[0][s][1];
  } else {
    mb.fieldSelect[0][s] = static_cast<int32_t>(br.Get(1));
    if (!ReadVector(br, pic, mb, 0, s)) return kErrMotionCode;
    mb.fieldSelect[1][s] = static_cast<int32_t>(br.Get(1));
    if (!ReadVector(br, pic, mb, 1, s)) return kErrMotionCode;
  }
  return 0;
}

void ResetMotionPredictors(MacroblockState& mb) {
  for (auto& r : mb.pmv) {
    for (auto& s : r) s[0] = s[1] = 0;
  }
}

}  // namespace nemra
