// Writing MPEG-2 video elementary streams bit by bit for the decoder's tests: a 720 x 480
// sequence, I-picture headers and slices of one colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nemra::testing {

class BitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) PutBit((value >> i) & 1);
  }
  void PutBits(const char* s) {
    for (; *s != '\0'; ++s) {
      if (*s == '0' || *s == '1') PutBit(*s == '1' ? 1u : 0u);
    }
  }
  void StartCode(uint8_t code) {
    while (n_ % 8 != 0) PutBit(0);
    Put(0x000001, 24);
    Put(code, 8);
  }
  std::vector<uint8_t> Bytes() {
    while (n_ % 8 != 0) PutBit(0);
    return bytes_;
  }

 private:
  void PutBit(uint32_t b) {
    if (n_ % 8 == 0) bytes_.push_back(0);
    if (b != 0) bytes_.back() = static_cast<uint8_t>(bytes_.back() | (0x80 >> (n_ % 8)));
    ++n_;
  }
  std::vector<uint8_t> bytes_;
  size_t n_ = 0;
};

inline void SequenceHeader(BitWriter& w, uint32_t width, uint32_t height, uint32_t chromaFormat = 1) {
  w.StartCode(0xB3);
  w.Put(width, 12);
  w.Put(height, 12);
  w.Put(2, 4);  // 4:3
  w.Put(4, 4);  // 29.97
  w.Put(20000, 18);
  w.Put(1, 1);
  w.Put(112, 10);
  w.Put(0, 3);  // constrained, no matrices
  w.StartCode(0xB5);
  w.Put(1, 4);  // sequence extension
  w.Put(0x48, 8);
  w.Put(1, 1);  // progressive_sequence
  w.Put(chromaFormat, 2);
  w.Put(0, 4);
  w.Put(0, 12);
  w.Put(1, 1);
  w.Put(0, 8);
  w.Put(0, 1);
  w.Put(0, 7);
}

inline void IPictureHeaders(BitWriter& w, bool concealment = false) {
  w.StartCode(0x00);
  w.Put(0, 10);
  w.Put(1, 3);  // I
  w.Put(0xFFFF, 16);
  w.Put(0, 1);  // no extra_information_picture
  w.StartCode(0xB5);
  w.Put(8, 4);  // picture coding extension
  w.Put(0xFFFF, 16);
  w.Put(0, 2);  // intra_dc_precision 0
  w.Put(3, 2);  // frame picture
  w.Put(0, 1);
  w.Put(1, 1);  // frame_pred_frame_dct
  w.Put(concealment ? 1 : 0, 1);
  w.Put(0, 4);  // q_scale_type, intra_vlc_format, alternate_scan, repeat_first_field
  w.Put(1, 1);  // chroma_420_type
  w.Put(1, 1);  // progressive_frame
  w.Put(0, 1);
}

// One slice of intra macroblocks covering the whole 720 x 480 picture in a single colour:
// Y 76, Cb 85, Cr 255, the DC differentials of the first macroblock carrying it.
// With concealment vectors, each macroblock carries the vector (motion code +1 with its 14-bit
// residual under f_code 15, then 0) and the marker bit.
inline void UniformSlice(BitWriter& w, int macroblocks, bool concealment = false) {
  w.StartCode(0x01);
  w.Put(8, 5);  // quantiser_scale_code
  w.Put(0, 1);  // no intra_slice_flag
  for (int mb = 0; mb < macroblocks; ++mb) {
    w.PutBits("1 1");  // increment 1, intra
    if (concealment) w.PutBits("010 00000000000000  1  1");
    if (mb == 0) {
      w.PutBits("11110 001011 10");  // luma size 6, 76 - 128 = -52, end of block
    } else {
      w.PutBits("100 10");
    }
    for (int b = 1; b < 4; ++b) w.PutBits("100 10");
    w.PutBits(mb == 0 ? "111110 010100 10" : "00 10");    // Cb: size 6, 85 - 128 = -43
    w.PutBits(mb == 0 ? "1111110 1111111 10" : "00 10");  // Cr: size 7, 255 - 128 = 127
  }
}

}  // namespace nemra::testing
