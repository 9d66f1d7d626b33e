// Nemra.CLP in the program folder: segment groups and their chapter starts cut or copied from
// a title, kept between runs. Little-endian: n, m, v (i32 each), n entries of 288 bytes, then
// m chapter starts as i32 VOBU indexes relative to the first VOBU of the copied groups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workspace/path_field.h"

namespace nemra {

class File;
class Session;
struct ContentsTables;

inline constexpr char kClipboardFileName[] = "Nemra.CLP";

// One entry as stored: the entry fields in their natural alignment, so 4 zero bytes stand
// between the last sector and the size.
struct ClipboardEntry {
  PathField srcFName;
  int32_t startMarkNo;
  int32_t endMarkNo;
  int32_t startVobu;
  int32_t endVobu;
  int32_t padding;
  double totalSize;
};
static_assert(sizeof(ClipboardEntry) == 288);
static_assert(offsetof(ClipboardEntry, startMarkNo) == 260);
static_assert(offsetof(ClipboardEntry, endVobu) == 272);
static_assert(offsetof(ClipboardEntry, totalSize) == 280);

inline constexpr size_t kClipboardHeaderSize = 12;

struct ClipboardHeader {
  int32_t entries = 0;   // n
  int32_t chapters = 0;  // m
  int32_t vobus = 0;     // v
};

struct Clipboard {
  ClipboardHeader header;
  std::vector<ClipboardEntry> entries;
  std::vector<int32_t> chapters;
};

enum class ClipboardStatus { kOk, kMissing, kBad };

std::string ClipboardPath(const Session& session);

// Writes entries [first, last] of title t with the title's chapter starts that fall in their
// VOBUs, as a new file renamed over the old one. False when it cannot be created or written;
// the old clipboard is then as it was.
bool WriteClipboard(const std::string& path, const ContentsTables& dc, int t, int first, int last);

// Opens the file and reads its counts. kMissing when it cannot be opened; kBad when the counts
// are short or negative or there are no entries.
ClipboardStatus OpenClipboard(const std::string& path, File& file, ClipboardHeader& header);
// Reads the entries and chapter starts the counts promise; called once the limits have bounded
// the counts. kBad for counts beyond the tables and unless every byte is there and the content
// is a list of groups: paths terminated, the first entry with a start, the last with an end,
// sizes finite, the VOBU count matching the groups, chapter starts increasing within it.
ClipboardStatus ReadClipboardBody(File& file, const ClipboardHeader& header, Clipboard& clip);

}  // namespace nemra
