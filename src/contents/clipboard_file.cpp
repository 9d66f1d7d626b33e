/*
 * Saves a run of list entries with their chapters to a file and loads it back with checks. The
 * file holds three counts, then the entries, then the chapter positions relative to the start of
 * the run. Reading takes two steps on one File: OpenClipboard reads the counts and leaves the
 * position behind them, and ReadClipboardBody continues from there. The clipboard contents may be
 * used only after the second step returns kOk.
 */
#include "contents/clipboard_file.h"

#include <cmath>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "workspace/contents_tables.h"
#include "workspace/session.h"
#include "workspace/time_list_block.h"
#include "workspace/title_layout.h"

namespace nemra {
namespace {

void PutI32(std::string& out, int32_t v) {
  char bytes[4];
  std::memcpy(bytes, &v, sizeof bytes);
  out.append(bytes, sizeof bytes);
}

int32_t GetI32(const char* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A mark number of 0 or more opens or closes a group, -1 leaves it open. Marks (10,-1), (-1,14),
// (3,3) make groups of 5 and 1 VOBUs, so the header must say 6. The list must not be empty, which
// the header check ensures.
bool EntriesFormGroups(const Clipboard& clip) {
  const std::vector<ClipboardEntry>& e = clip.entries;
  if (e.front().startMarkNo < 0 || e.back().endMarkNo < 0) return false;
  int64_t vobus = 0, groupStart = 0;
  for (const ClipboardEntry& entry : e) {
    // The name must end inside its field, or reading it as a C string would run past it.
    if (memchr(entry.srcFName, '\0', kPathFieldSize) == nullptr) return false;
    if (entry.startMarkNo < -1 || entry.endMarkNo < -1) return false;
    if (entry.startMarkNo >= kVobuSlots || entry.endMarkNo >= kVobuSlots) return false;
    if (!std::isfinite(entry.totalSize) || entry.totalSize < 0) return false;
    if (entry.startMarkNo >= 0) groupStart = entry.startMarkNo;
    if (entry.endMarkNo >= 0) {
      if (entry.endMarkNo < groupStart) return false;
      vobus += entry.endMarkNo - groupStart + 1;
    }
  }
  return vobus == clip.header.vobus;
}

// Positions must rise strictly within 0 to vobus - 1; starting from -1 admits 0 and refuses
// negatives, and duplicates fail too.
bool ChaptersWithin(const Clipboard& clip) {
  int64_t previous = -1;
  for (int32_t x : clip.chapters) {
    if (x <= previous || x >= clip.header.vobus) return false;
    previous = x;
  }
  return true;
}

}  // namespace

std::string ClipboardPath(const Session& session) { return session.programDir + kClipboardFileName; }

bool WriteClipboard(const std::string& path, const ContentsTables& dc, int t, int first, int last) {
  // The run covers o up to but not including e. With o = 40 and e = 100, chapter 40 is stored as
  // 0, 99 as 59, and 100 is left out.
  const int32_t o = VobuOffsetOf(dc, t, first);
  const int32_t e = o + GroupsVobuCount(dc, first, last + 1);
  std::vector<int32_t> chapters;
  for (int i = 0; i < dc.DC_ChapterNum[t]; ++i) {
    const int32_t x = dc.DC_ChapterIdxTbl[t][i];
    if (o <= x && x < e) chapters.push_back(x - o);
  }

  std::string bytes;
  PutI32(bytes, last - first + 1);
  PutI32(bytes, static_cast<int32_t>(chapters.size()));
  PutI32(bytes, e - o);
  for (int k = first; k <= last; ++k) {
    ClipboardEntry entry{};
    std::memcpy(entry.srcFName, dc.DC_SrcFName[k], kPathFieldSize);
    entry.startMarkNo = dc.DC_StartMarkNo[k];
    entry.endMarkNo = dc.DC_EndMarkNo[k];
    entry.startVobu = dc.DC_StartVobu[k];
    entry.endVobu = dc.DC_EndVobu[k];
    entry.totalSize = dc.DC_TotalSize[k];
    // The struct is written as raw bytes and read back the same way, so changing its fields or
    // their order changes the file format.
    bytes.append(reinterpret_cast<const char*>(&entry), sizeof entry);
  }
  // Kept in table order; the reader accepts them only if that order is rising.
  for (int32_t x : chapters) PutI32(bytes, x);

  return SaveFileAtomically(path, bytes) == AtomicSaveResult::kOk;
}

ClipboardStatus OpenClipboard(const std::string& path, File& file, ClipboardHeader& header) {
  file = File::Open(path, FileMode::Read);
  if (!file) return ClipboardStatus::kMissing;
  char bytes[kClipboardHeaderSize];
  if (file.Read(bytes, sizeof bytes) != sizeof bytes) return ClipboardStatus::kBad;
  header.entries = GetI32(bytes);
  header.chapters = GetI32(bytes + 4);
  header.vobus = GetI32(bytes + 8);
  // Lower bounds only; the upper limits are tested in ReadClipboardBody.
  if (header.entries < 1 || header.chapters < 0 || header.vobus < 1) return ClipboardStatus::kBad;
  return ClipboardStatus::kOk;
}

ClipboardStatus ReadClipboardBody(File& file, const ClipboardHeader& header, Clipboard& clip) {
  // Tested before the vectors are sized, so a damaged count cannot cause a huge allocation.
  if (header.entries < 1 || header.entries > kMaxListEntries || header.chapters < 0 ||
      header.chapters > kMaxChaptersTotal || header.vobus < 1 || header.vobus > kMaxTitleVobus)
    return ClipboardStatus::kBad;
  clip.header = header;
  clip.entries.assign(static_cast<size_t>(header.entries), ClipboardEntry{});
  clip.chapters.assign(static_cast<size_t>(header.chapters), 0);
  const size_t entryBytes = clip.entries.size() * sizeof(ClipboardEntry);
  const size_t chapterBytes = clip.chapters.size() * sizeof(int32_t);
  if (file.Read(clip.entries.data(), entryBytes) != entryBytes) return ClipboardStatus::kBad;
  if (file.Read(clip.chapters.data(), chapterBytes) != chapterBytes) return ClipboardStatus::kBad;
  // A failure here leaves the rejected data in clip.
  if (!EntriesFormGroups(clip) || !ChaptersWithin(clip)) return ClipboardStatus::kBad;
  return ClipboardStatus::kOk;
}

}  // namespace nemra
