// Path and string helpers. Paths are UTF-8 with '/' separators; no byte of a multi-byte UTF-8
// character is ever '/', so the separator tests need no character walk. The lead-byte helpers
// are for the places that really handle Shift-JIS text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nemra {

// Shift-JIS first byte of a double-byte character: 0x81-0x9F, 0xE0-0xFC.
bool IsLeadByte(uint8_t b);
// Walks s from its start: 1 when byte i begins a double-byte character, 2 when it is the second
// byte of one, 0 for a single-byte character or past the end. The walk takes 0x80-0x9F and
// 0xE0-0xFC as first bytes.
int CharClass(std::string_view s, size_t i);

// "" becomes "/"; otherwise '/' is appended unless the path already ends in one.
void EnsureTrailingSeparator(std::string& path);
// The folder above: the text up to and including the separator before the last name, where a
// trailing separator does not start a name ("/a/b/" and "/a/b" give "/a/"). A path without
// such a separator ("/", "name") comes back unchanged.
std::string ParentFolder(std::string_view path);

// Only the space character ' ' counts as a space here.
std::string_view SkipSpaces(std::string_view s);
void TrimTrailing(std::string& s);
void Trim(std::string& s);
void RemoveSpaces(std::string& s);

// Equal when ASCII letters are compared without regard to case; other bytes must match.
bool EqualsNoCase(std::string_view a, std::string_view b);

// The number the way atoi reads it: leading spaces and tabs, a sign, the digits up to the first
// other character; 0 without digits. Values far out of range saturate instead of overflowing.
int64_t LeadingNumber(std::string_view text);

}  // namespace nemra
