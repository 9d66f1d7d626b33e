// The text the structure dumps build: big-endian fields read only where the bytes hold them,
// one formatted line at a time, with the same fields as JSON beside it. A damaged file can
// point many entries at the same table, so the text stops growing at kMaxDumpText.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "format/byte_order.h"
#include "format/dump_json.h"

namespace nemra {

class DumpText {
 public:
  static constexpr size_t kMaxDumpText = size_t{1} << 20;

  explicit DumpText(std::span<const uint8_t> bytes) : b_(bytes) {}

  size_t size() const { return b_.size(); }
  bool Has(size_t at, size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
  uint32_t U8(size_t at) const { return b_[at]; }
  uint32_t U16(size_t at) const { return GetBE16(b_.data() + at); }
  uint32_t U32(size_t at) const { return GetBE32(b_.data() + at); }
  bool Full() const { return out_.size() >= kMaxDumpText; }

  __attribute__((format(printf, 2, 3))) void Line(const char* fmt, ...) {
    if (Full()) return;
    char text[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    out_ += text;
    out_ += '\n';
  }
  // n bytes from `at` as "%02X %02X ...".
  std::string Hex(size_t at, size_t n) const {
    std::string s;
    char two[4];
    for (size_t i = 0; i < n; ++i) {
      std::snprintf(two, sizeof two, "%s%02X", i ? " " : "", b_[at + i]);
      s += two;
    }
    return s;
  }
  // Printable ASCII, other bytes as '.'; with stopAtZero the text ends at the first zero byte.
  std::string Text(size_t at, size_t n, bool stopAtZero = false) const {
    std::string s;
    for (size_t i = 0; i < n && !(stopAtZero && b_[at + i] == 0); ++i)
      s += (b_[at + i] >= 0x20 && b_[at + i] < 0x7F) ? static_cast<char>(b_[at + i]) : '.';
    return s;
  }
  // A BCD time code as hh:mm:ss.ff with the raw frame byte, e.g. "00:00:02.D3".
  std::string Time(size_t at) const {
    char s[16];
    std::snprintf(s, sizeof s, "%02X:%02X:%02X.%02X", b_[at], b_[at + 1], b_[at + 2], b_[at + 3]);
    return s;
  }
  std::string Take() { return std::move(out_); }

  // A JSON object or array that closes when the scope ends, on every return.
  class [[nodiscard]] Scope {
   public:
    Scope(DumpJson& json, const char* key, char bracket) : json_(json) { json_.Open(key, bracket); }
    ~Scope() { json_.Close(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    DumpJson& json_;
  };
  Scope Object(const char* key = nullptr) { return Scope(json, key, '{'); }
  Scope Array(const char* key = nullptr) { return Scope(json, key, '['); }
  // A part the file's own offsets or counts place outside its bytes: the JSON object it
  // belongs to says so, and the dump as a whole counts as damaged.
  void Outside(const char* where) {
    outside_ = true;
    json.String("error", where);
  }
  bool Damaged() const { return outside_; }

  DumpJson json;

 private:
  bool outside_ = false;
  std::span<const uint8_t> b_;
  std::string out_;
};

}  // namespace nemra
