// How a decode of the preview ended.
#pragma once

namespace nemra {

// Results of a decode.
enum class DecodeResult {
  kFinished,  // with or without a converted picture
  kCannotOpen,
  kSeekFailed,
  kRejected,  // error code 100: a picture of 240 lines or less
  kError,     // ctx.errorCode names it
};

}  // namespace nemra
