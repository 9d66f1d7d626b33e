/*
 * Edits and inspects strings byte by byte, without any locale. Functions taking a std::string&
 * change it in place; SkipSpaces returns a view into the caller's text, valid no longer than that
 * text. CharClass has to walk from the start because a second byte can have the same value as a
 * first or single one.
 */
#include "platform/strings.h"

#include <algorithm>

namespace nemra {

namespace {

bool IsWalkLead(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

int CharClass(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  size_t p = 0;
  while (p < i) {
    // Double-byte characters advance by two, so p lands either on i or just past it.
    p += IsWalkLead(static_cast<uint8_t>(s[p])) ? 2 : 1;
  }
  // For bytes 0x83 0x41 and i = 1, p jumps from 0 to 2, past i, so 0x41 is a second byte.
  if (p > i) return 2;
  return IsWalkLead(static_cast<uint8_t>(s[i])) ? 1 : 0;
}

void EnsureTrailingSeparator(std::string& path) {
  if (path.empty() || path.back() != '/') path.push_back('/');
}

std::string ParentFolder(std::string_view path) {
  std::string_view body = path;
  if (!body.empty() && body.back() == '/') body.remove_suffix(1);
  const size_t sep = body.rfind('/');
  if (sep == std::string_view::npos) return std::string(path);
  return std::string(path.substr(0, sep + 1));
}

std::string_view SkipSpaces(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? s.substr(s.size()) : s.substr(first);
}

void TrimTrailing(std::string& s) {
  const size_t last = s.find_last_not_of(' ');
  s.erase(last == std::string::npos ? 0 : last + 1);
}

void Trim(std::string& s) {
  TrimTrailing(s);
  // An all-space string is already empty here; find_first_not_of gives npos and erase(0, npos)
  // removes nothing.
  s.erase(0, s.find_first_not_of(' '));
}

void RemoveSpaces(std::string& s) { s.erase(std::remove(s.begin(), s.end(), ' '), s.end()); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

int64_t LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  // Once value reaches 1000000000, further digits are passed over, which keeps it below
  // 10000000000: "12345678901" gives 1234567890.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < 1000000000) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

}  // namespace nemra
