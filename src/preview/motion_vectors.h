// The motion vectors of a macroblock: its motion type, the codes of each vector and their
// reconstruction from the predictors PMV.
#pragma once

#include <cstdint>

#include "preview/bit_reader.h"
#include "preview/decoder_context.h"

namespace nemra {

// Sets motionVectorCount, fieldFormat and dualPrime from motionType, which is frame_motion_type
// in a frame picture and field_motion_type in a field picture. The reserved type 0 is read as
// one vector in the picture's own format.
void SetMotionShape(MacroblockState& mb, bool framePicture, int32_t motionType);

// Reads motion_vectors(s) (s = 0 forward, 1 backward) and reconstructs mb.vector[r][s] for
// each vector, updating mb.pmv. Returns 0 or kErrMotionCode.
int32_t ReadMotionVectors(BitReader& br, const PictureState& pic, MacroblockState& mb, int s);

// The predictors of every direction become 0.
void ResetMotionPredictors(MacroblockState& mb);

}  // namespace nemra
