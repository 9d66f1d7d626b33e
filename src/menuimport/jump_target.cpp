/*
 * Converts a jump target between three forms: typed text, a signed 16-bit value and the eight
 * bytes of a DVD navigation command. Text that TargetText makes from a value ParseTarget can
 * return reads back as the same value. TargetCommand then turns the value into button bytes, or
 * into nothing when the button keeps its command. No state is kept between calls.
 */
#include "menuimport/jump_target.h"

#include <cstdio>

#include "platform/strings.h"

namespace nemra {

namespace {

// The number behind a code letter.
int64_t NumberAfter(std::string_view text) { return LeadingNumber(text.substr(1)); }

}  // namespace

// The codes are distances below a base: -10003 prints as "A3" and -20000 as "C0". Audio has no
// zero code, so -10000 itself prints as a plain number.
std::string TargetText(int16_t target) {
  char text[16];
  if (target <= kTargetAudioBase - 1 && target >= kTargetAudioBase - 8)
    std::snprintf(text, sizeof text, "A%d", kTargetAudioBase - target);
  else if (target <= kTargetSubpictureBase && target >= kTargetSubpictureBase - 32)
    std::snprintf(text, sizeof text, "C%d", kTargetSubpictureBase - target);
  else if (target == kTargetRestartCell)
    return "N";
  else
    std::snprintf(text, sizeof text, "%d", target);
  return text;
}

int16_t ParseTarget(std::string_view text) {
  if (!text.empty()) {
    const char first = text[0];
    if (first == 'A' || first == 'a') {
      const int64_t n = NumberAfter(text);
      return n >= 1 && n <= 8 ? static_cast<int16_t>(kTargetAudioBase - n) : kTargetNoChange;
    }
    if (first == 'C' || first == 'c') {
      const int64_t n = NumberAfter(text);
      return n >= 0 && n <= 32 ? static_cast<int16_t>(kTargetSubpictureBase - n) : kTargetNoChange;
    }
    if (first == 'N' || first == 'n') return kTargetRestartCell;
  }
  // The limits are checked in 64 bits before narrowing, so 70000 becomes 9999 instead of wrapping
  // to 4464.
  const int64_t n = LeadingNumber(text);
  if (n < kTargetLowestNumber) return kTargetNoChange;
  if (n > kTargetHighest) return kTargetHighest;
  return static_cast<int16_t>(n);
}

std::optional<NavCommand> TargetCommand(int16_t target, bool subMenuForm, bool audioCodes) {
  const auto byte = [](int v) { return static_cast<uint8_t>(v); };
  // 0 and 100 match none of the ranges below and end in nullopt.
  if (target >= 1 && target <= 99) {
    if (subMenuForm) return NavCommand{0x30, 0x05, 0x00, byte(target), 0x00, 0x01, 0x00, 0x00};  // JumpVTS_PTT 1, n
    return NavCommand{0x30, 0x02, 0x00, 0x00, 0x00, byte(target), 0x00, 0x00};                   // JumpTT n
  }
  if (target >= 101 && target <= kTargetHighest) {
    if (subMenuForm) return NavCommand{0x30, 0x06, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00};  // JumpSS VMGM title menu
    // JumpSS to the root menu of title set n mod 100, title n / 100.
    return NavCommand{0x30, 0x06, 0x00, byte(target / 100), byte(target % 100), 0x83, 0x00, 0x00};
  }
  if (target >= kTargetLowestNumber && target <= -1) {
    const int k = -target;  // LinkPGCN k
    // The chain number is split high byte first: -999 gives 03 E7.
    return NavCommand{0x20, 0x04, 0x00, 0x00, 0x00, 0x00, byte(k >> 8), byte(k & 0xFF)};
  }
  if (target == kTargetRestartCell) return NavCommand{0x20, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};  // LinkTopC
  if (!audioCodes) return std::nullopt;
  if (target <= kTargetAudioBase - 1 && target >= kTargetAudioBase - 8) {
    const int n = kTargetAudioBase - target;  // SetSTN audio n - 1, LinkTopC
    // Bit 7 marks the stream as set and the low bits count from 0, so A3 writes 0x82.
    return NavCommand{0x51, 0x01, 0x00, byte(0x80 + n - 1), 0x00, 0x00, 0x00, 0x01};
  }
  if (target <= kTargetSubpictureBase && target >= kTargetSubpictureBase - 32) {
    const int n = kTargetSubpictureBase - target;  // SetSTN sub-picture (C0 = off), LinkTopC
    // Bit 6 turns the display on: C5 writes 0xC4, stream 4 shown.
    return NavCommand{0x51, 0x01, 0x00, 0x00, byte(n == 0 ? 0x80 : 0xBF + n), 0x00, 0x00, 0x01};
  }
  return std::nullopt;
}

std::string CommandText(const uint8_t* c) {
  char text[24];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X %02X%02X%02X%02X", c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
  return text;
}

}  // namespace nemra
