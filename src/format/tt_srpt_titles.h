// The titles of a video manager, read from the TT_SRPT of its VIDEO_TS.IFO.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace nemra {

// One TT_SRPT entry.
struct TitleSearchEntry {
  int angles = 0;
  int chapters = 0;    // parts of title
  int titleSet = 0;    // VTS number
  int titleInSet = 0;  // title number within the title set
};

// Takes the entries of the TT_SRPT in the sector after VMGI_MAT from the first bytes of a
// VMGI. False, with `titles` unchanged, when fewer than 4096 bytes were read, the identifier is
// not a VMGI's, there is no title, or the titles run past the table's own length or the bytes.
bool ReadTtSrptTitles(std::span<const uint8_t> bytes, std::vector<TitleSearchEntry>& titles);

}  // namespace nemra
