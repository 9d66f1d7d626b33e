// Whole-file and first-line access for small text files (options, lists, reports).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nemra {

// The first line without its "\n" (and a "\r" before it), at most maxChars bytes of it; a cut
// never splits a UTF-8 character. nullopt when the file cannot be opened or holds nothing.
std::optional<std::string> ReadFirstLine(const std::string& path, size_t maxChars);

// The whole file; nullopt when it cannot be read or is longer than limit bytes.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit);

// Creates or replaces the file with text.
bool WriteWholeFile(const std::string& path, std::string_view text);

}  // namespace nemra
