// The JSON the structure dumps build beside their text: objects and arrays opened and closed
// in order, each value written once. Like the text it stops growing at a limit, but every
// container it opened is still closed, so what it gives is always a whole JSON value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace nemra {

class DumpJson {
 public:
  static constexpr size_t kMaxDumpJson = size_t{4} << 20;

  // `key` names the value inside an object and is nullptr inside an array.
  void Open(const char* key, char bracket) {
    const bool written = Writable();
    if (written) {
      Prefix(key);
      out_ += bracket;
    }
    open_.push_back({bracket == '{' ? '}' : ']', written, true});
  }
  void Close() {
    if (open_.empty()) return;
    const Level level = open_.back();
    open_.pop_back();
    if (level.written) out_ += level.closer;
  }
  void Number(const char* key, uint64_t value) {
    if (!Writable()) return;
    Prefix(key);
    out_ += std::to_string(value);
  }
  void Bool(const char* key, bool value) {
    if (!Writable()) return;
    Prefix(key);
    out_ += value ? "true" : "false";
  }
  void Null(const char* key) {
    if (!Writable()) return;
    Prefix(key);
    out_ += "null";
  }
  // Text of the dump is printable ASCII already; quotes, backslashes and control bytes are
  // escaped all the same.
  void String(const char* key, std::string_view value) {
    if (!Writable()) return;
    Prefix(key);
    Quote(value);
  }
  // Whether values were left out at the limit.
  bool Cut() const { return cut_; }
  // A field written even past the limit, into the outermost object before it closes.
  void Final(const char* key, bool value) {
    if (open_.size() != 1 || !open_.back().written) return;
    Prefix(key);
    out_ += value ? "true" : "false";
  }
  std::string Take() {
    while (!open_.empty()) Close();
    return std::move(out_);
  }

 private:
  struct Level {
    char closer;
    bool written;
    bool first;
  };

  bool Writable() {
    if (!open_.empty() && !open_.back().written) return false;
    if (out_.size() < kMaxDumpJson) return true;
    cut_ = true;
    return false;
  }
  void Prefix(const char* key) {
    if (!open_.empty()) {
      if (!open_.back().first) out_ += ", ";
      open_.back().first = false;
    }
    if (key != nullptr) {
      Quote(key);
      out_ += ": ";
    }
  }
  void Quote(std::string_view text) {
    out_ += '"';
    for (const char c : text) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        out_ += escaped;
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }

  std::string out_;
  std::vector<Level> open_;
  bool cut_ = false;
};

}  // namespace nemra
