#include "platform/text_file.h"

#include <algorithm>
#include <limits>

#include "platform/file.h"

namespace nemra {

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Longest prefix of at most n bytes that ends on a UTF-8 character boundary.
size_t Utf8Cut(std::string_view s, size_t n) {
  if (n >= s.size()) return s.size();
  size_t cut = n;
  // A character is at most four bytes; look back no further, so stray bytes still cut at n.
  for (size_t back = 0; back < 3 && cut > 0 && IsUtf8Continuation(s[cut]); ++back) --cut;
  return IsUtf8Continuation(s[cut]) ? n : cut;
}

}  // namespace

std::optional<std::string> ReadFirstLine(const std::string& path, size_t maxChars) {
  File f = File::Open(path, FileMode::Read);
  if (!f) return std::nullopt;
  // maxChars of text plus "\r\n" is all that can matter; a huge one-line file is not read.
  const size_t window = maxChars > std::numeric_limits<size_t>::max() - 2 ? maxChars : maxChars + 2;
  std::string text;
  char chunk[4096];
  while (text.size() < window && text.find('\n') == std::string::npos) {
    const size_t want = std::min(sizeof chunk, window - text.size());
    const size_t got = f.Read(chunk, want);
    text.append(chunk, got);
    if (got < want) break;
  }
  if (text.empty()) return std::nullopt;
  const size_t nl = text.find('\n');
  if (nl != std::string::npos) {
    text.resize(nl);
    if (!text.empty() && text.back() == '\r') text.pop_back();
  }
  text.resize(Utf8Cut(text, maxChars));
  return text;
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit) {
  File f = File::Open(path, FileMode::Read);
  if (!f) return std::nullopt;
  std::string text;
  // Sizes of special files (/proc) read as 0, so the size is only a hint for the first block.
  const std::optional<int64_t> size = f.Size();
  size_t block = 64 * 1024;
  if (size && *size > 0 && static_cast<uint64_t>(*size) <= limit) block = static_cast<size_t>(*size) + 1;
  for (;;) {
    const size_t room = limit - std::min(limit, text.size());
    // One byte beyond the limit tells a file that is too long from one that just fits.
    const size_t want = std::min(block, room == std::numeric_limits<size_t>::max() ? room : room + 1);
    const size_t old = text.size();
    text.resize(old + want);
    const size_t got = f.Read(text.data() + old, want);
    text.resize(old + got);
    if (f.Failed() || text.size() > limit) return std::nullopt;
    if (got < want) return text;
    block = 64 * 1024;
  }
}

bool WriteWholeFile(const std::string& path, std::string_view text) {
  File f = File::Open(path, FileMode::Write);
  return f && f.Write(text.data(), text.size());
}

}  // namespace nemra
