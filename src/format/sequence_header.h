// The MPEG-2 video sequence header fields the authoring and its attributes need: picture size,
// display aspect and frame rate, read from the first sequence header of a video pack.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

constexpr uint32_t kSequenceHeaderCode = 0x000001B3;
constexpr size_t kSequenceHeaderBytes = 8;  // start code, sizes, aspect and frame rate

// aspect_ratio_information values.
constexpr uint8_t kSeqAspectSquare = 1;
constexpr uint8_t kSeqAspect43 = 2;
constexpr uint8_t kSeqAspect169 = 3;
constexpr uint8_t kSeqAspect221 = 4;

struct SequenceHeader {
  uint32_t hSize = 0;         // horizontal_size_value, pixels
  uint32_t vSize = 0;         // vertical_size_value, lines
  uint8_t aspect = 0;         // aspect_ratio_information (4 bits)
  uint8_t frameRateCode = 0;  // frame_rate_code (4 bits): 3 = 25 Hz, 4 = 29.97 Hz, ...
};

// Reads the header whose start code begins at p; `avail` bytes may be read from p.
bool ParseSequenceHeader(const uint8_t* p, size_t avail, SequenceHeader& out);

// Searches a 2048-byte sector that is a video pack (stream E0) for a sequence header start
// code at byte positions first..last (inclusive, clamped to the sector) and reads the first one.
bool FindSequenceHeader(const uint8_t* sector, size_t first, size_t last, SequenceHeader& out);

}  // namespace nemra
