// CHPLIST.TXT in the program folder: chapter times, one "h:m:s" or "h:m:s.f" a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nemra {

inline constexpr char kChapterListFileName[] = "CHPLIST.TXT";
inline constexpr int kMaxChapterListTimes = 256;
// Lines are read in pieces of at most this many characters, line end included; a longer line
// goes on as the next line.
inline constexpr size_t kChapterListLineChars = 254;
// More than this is no chapter list; reading stops there with the message of the line it is in.
inline constexpr size_t kMaxChapterListBytes = size_t{16} << 20;

enum class ChapterListStatus { kOk, kMissing, kBadLine, kTooMany };

struct ChapterList {
  ChapterListStatus status = ChapterListStatus::kOk;
  int line = 0;                // the line of a kBadLine, counted from 1
  std::vector<int32_t> times;  // milliseconds, in file order
};

// One line as read, line end included: spaces removed, the last character dropped (the line
// end, or a real character on a last line without one). nullopt for a line that is then empty;
// else its time in milliseconds, or -1 when it is not valid: exactly two colons, fields of
// decimal digits with an optional sign, h 0-23, m 0-59, s 0-59, the fraction's first three
// digits as milliseconds padded with zeros on the right.
std::optional<int32_t> ParseChapterListLine(std::string_view raw);

// Reads the whole file. A "\r\n" counts as one line end, as text mode reads it.
ChapterList ReadChapterList(const std::string& path);

// The message of a failed read ("" for kOk).
std::string ChapterListMessage(const ChapterList& list);

}  // namespace nemra
