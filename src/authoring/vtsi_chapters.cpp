/*
 * Reads the program chains of a VTSI and turns them into chapter start sectors and per-cell
 * chapter flags, or into a text dump, and finds the VOB files that go with an IFO path. Both
 * readers take the same two steps: the file goes into the session's I/O buffer, then the chains
 * are located and bounds-checked there. The functions that extract cells and program maps rely on
 * that check and test no sizes themselves. The chain views hold offsets into the shared buffer, so
 * they are good only until it is filled again.
 */
#include "authoring/vtsi_chapters.h"

#include <cstdio>
#include <cstring>

#include "authoring/pgc.h"
#include "authoring/vtsi.h"
#include "input/byte_order.h"
#include "input/nav_pack.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr size_t kPgcitMinBytes = 16;  // the header and the first search pointer

// One program chain whose tables were found inside the bytes read. Positions are bytes from
// the start of the VTSI.
struct ChainView {
  uint64_t start = 0;
  size_t cells = 0;
  uint64_t programMap = 0;  // the program map and its pad byte run up to the cell playback
  uint64_t cellPlayback = 0;
};

// Leaves at most kVtsiReadLimit bytes in the shared buffer and their number in size. A longer file
// is not an error here; a chain that reaches past the cut fails the bounds checks in LocateChains.
VtsiRead ReadIntoBuffer(Session& s, const std::string& path, size_t& size) {
  File f = File::Open(path, FileMode::Read);
  if (!f) return VtsiRead::kCannotOpen;
  size = f.Read(s.ioBuffer(), kVtsiReadLimit);
  return f.Failed() ? VtsiRead::kCannotOpen : VtsiRead::kOk;
}

// Finds every chain and checks that all it refers to lies within the bytes read.
VtsiRead LocateChains(const uint8_t* d, size_t size, uint64_t& pgcit, std::vector<ChainView>& chains) {
  // The size test must come first: 0x0CC + 4 = 208 bytes cover both the sector field and the 12
  // identifier bytes that are compared.
  if (size < kVtsiVtsPgcitSector + 4 || std::memcmp(d + kVtsiIdentifier, kVtsiIdentifierText, kVtsiIdentifierSize) != 0)
    return VtsiRead::kBadFormat;
  // Multiplied in 64 bits, because a large sector number times the sector size would wrap in 32
  // bits and could then pass the size test.
  pgcit = uint64_t{GetBE32(d + kVtsiVtsPgcitSector)} * kSectorSize;
  if (pgcit + kPgcitMinBytes > size) return VtsiRead::kBadFormat;
  // A count of 0 is accepted and gives an empty list of chains.
  const size_t count = GetBE16(d + pgcit + kPgcitNrOfPgci);
  chains.clear();
  chains.reserve(count);
  for (size_t n = 1; n <= count; ++n) {
    const uint64_t srp = pgcit + PgciSrpPosition(n);
    if (srp + kPgciSrpSize > size) return VtsiRead::kBadFormat;
    ChainView c;
    c.start = pgcit + GetBE32(d + srp + kPgciSrpPgcStartByte);
    if (c.start + kPgcGeneralInfoSize > size) return VtsiRead::kBadFormat;
    const uint8_t* pgc = d + c.start;
    c.cells = pgc[kPgcNrOfCells];
    const uint32_t programMap = GetBE16(pgc + kPgcProgramMapOffset);
    const uint32_t cellPlayback = GetBE16(pgc + kPgcCellPlaybackOffset);
    const uint32_t cellPosition = GetBE16(pgc + kPgcCellPositionOffset);
    // The map must have at least one byte before the cell playback table. Its end needs no test of
    // its own: it stops where that table begins, and the table is checked against size below.
    if (programMap >= cellPlayback) return VtsiRead::kBadFormat;
    c.programMap = c.start + programMap;
    c.cellPlayback = c.start + cellPlayback;
    if (c.cellPlayback + c.cells * kCellPlaybackSize > size) return VtsiRead::kBadFormat;
    if (c.start + cellPosition + c.cells * kCellPositionSize > size) return VtsiRead::kBadFormat;
    chains.push_back(c);
  }
  return VtsiRead::kOk;
}

uint32_t CellField(const uint8_t* d, const ChainView& c, size_t cell, size_t field) {
  return GetBE32(d + c.cellPlayback + (cell - 1) * kCellPlaybackSize + field);
}

// Program maps count cells within their own chain, while the chapter flags number the cells of all
// chains in one run; cellsBefore converts between the two.
void TakeChapters(const uint8_t* d, const std::vector<ChainView>& chains, VtsiChapters& out) {
  out = VtsiChapters{};
  uint64_t cellsBefore = 0;  // cells of all earlier chains
  for (size_t n = 0; n < chains.size(); ++n) {
    const ChainView& c = chains[n];
    for (size_t e = 1; e <= c.cells; ++e)
      if (CellField(d, c, e, kCellPlaybackFirstIlvuEnd) != 0) out.interleaved = true;
    if (n == 0 && c.cells > 0) out.firstCellSector = static_cast<int32_t>(CellField(d, c, 1, kCellPlaybackFirstSector));
    // Once the sector list is full the walk ends, so further programs set no flag either. The
    // interleave test above still looks at the cells of every chain.
    for (uint64_t p = c.programMap; p < c.cellPlayback && out.chapterSectorNum < kMaxChapterSectors; ++p) {
      const size_t e = d[p];
      // 0 is the pad byte; a cell the chain does not have has no start to take.
      if (e == 0 || e > c.cells) continue;
      out.chapterSector[out.chapterSectorNum++] = static_cast<int32_t>(CellField(d, c, e, kCellPlaybackFirstSector));
      // With 4 cells in the first chain, a map entry 2 in the second chain sets flag 4 + 2 - 1 =
      // 5.
      const uint64_t flag = cellsBefore + e - 1;
      if (flag < kCellChapterSlots) out.cellChapterFlg[flag] = 1;
    }
    cellsBefore += c.cells;
  }
}

std::string DumpChains(const uint8_t* d, uint64_t pgcit, const std::vector<ChainView>& chains) {
  std::string text;
  char line[96];
  std::snprintf(line, sizeof line, "VTS_PGCIT at byte %llu: %zu program chain%s\n",
                static_cast<unsigned long long>(pgcit), chains.size(), chains.size() == 1 ? "" : "s");
  text += line;
  for (size_t n = 0; n < chains.size(); ++n) {
    const ChainView& c = chains[n];
    std::snprintf(line, sizeof line, "chain %zu: %zu cells\n  program map:", n + 1, c.cells);
    text += line;
    for (uint64_t p = c.programMap; p < c.cellPlayback; ++p) {
      if (d[p] == 0) continue;
      std::snprintf(line, sizeof line, d[p] > c.cells ? " %u(no such cell)" : " %u", unsigned{d[p]});
      text += line;
    }
    text += "\n  first sectors:";
    // Appended straight to the string, since a chain can have up to 255 cells and their numbers
    // would not fit in the line buffer.
    for (size_t e = 1; e <= c.cells; ++e) text += " " + std::to_string(CellField(d, c, e, kCellPlaybackFirstSector));
    text += "\n  first ILVU ends:";
    for (size_t e = 1; e <= c.cells; ++e) text += " " + std::to_string(CellField(d, c, e, kCellPlaybackFirstIlvuEnd));
    text += "\n";
  }
  return text;
}

// The folder part of a path, with its trailing '/' ("" for a bare name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

const char* VtsiReadMessage(VtsiRead result) {
  switch (result) {
    case VtsiRead::kOk:
      return "";
    case VtsiRead::kCannotOpen:
      return kVtsiCannotOpenMessage;
    case VtsiRead::kBadFormat:
      return kVtsiBadFormatMessage;
  }
  return "";
}

// Fills chapters only on kOk; after a failed read or check the caller's old contents are
// untouched.
VtsiRead ReadVtsiChapters(Session& session, const std::string& ifoPath, VtsiChapters& chapters) {
  size_t size = 0;
  if (VtsiRead r = ReadIntoBuffer(session, ifoPath, size); r != VtsiRead::kOk) return r;
  uint64_t pgcit = 0;
  std::vector<ChainView> chains;
  if (VtsiRead r = LocateChains(session.ioBuffer(), size, pgcit, chains); r != VtsiRead::kOk) return r;
  TakeChapters(session.ioBuffer(), chains, chapters);
  return VtsiRead::kOk;
}

// Copies both arrays at their full length, so no entry of an earlier title set stays behind beyond
// the current count.
void StoreVtsiChapters(const VtsiChapters& chapters, TimeListBlock& tl) {
  tl.TL_FirstCellSector = chapters.firstCellSector;
  tl.TL_ChapterSectorNum = chapters.chapterSectorNum;
  std::memcpy(tl.TL_ChapterSector, chapters.chapterSector, sizeof tl.TL_ChapterSector);
  std::memcpy(tl.TL_CellChapterFlg, chapters.cellChapterFlg, sizeof tl.TL_CellChapterFlg);
}

std::vector<std::string> FindTitleSetVobs(const std::string& ifoPath) {
  std::vector<std::string> found;
  const std::string folder = FolderOf(ifoPath);
  const std::string name = ifoPath.substr(folder.size());
  if (name.size() != 12 || !MatchMask(name, "VTS_??_0.IFO")) return found;
  const std::string prefix = "VTS_" + name.substr(4, 2) + "_";
  auto take = [&](const std::string& vob) {
    const auto path = ResolveNoCase(folder.empty() ? std::string(".") : folder, vob);
    if (!path || !FileExists(*path)) return false;
    found.push_back(*path);
    return true;
  };
  char number[8];
  for (unsigned i = 1; i <= 9; ++i) {
    std::snprintf(number, sizeof number, "%u", i);
    if (!take(prefix + number + ".VOB")) break;
  }
  // The two-digit form, such as VTS_01_01.VOB, is tried only when the one-digit form found
  // nothing, so the two are not mixed for numbers 1 to 9.
  if (found.empty()) {
    for (unsigned i = 1; i <= 9; ++i) {
      std::snprintf(number, sizeof number, "%02u", i);
      if (!take(prefix + number + ".VOB")) break;
    }
  }
  // Numbers from 10 up continue a complete run of nine, whichever form that run had.
  if (found.size() == 9) {
    for (unsigned i = 10; i <= 99; ++i) {
      std::snprintf(number, sizeof number, "%02u", i);
      if (!take(prefix + number + ".VOB")) break;
    }
  }
  return found;
}

VtsiRead DumpVtsiChains(Session& session, const std::string& ifoPath, std::string& text) {
  size_t size = 0;
  if (VtsiRead r = ReadIntoBuffer(session, ifoPath, size); r != VtsiRead::kOk) return r;
  uint64_t pgcit = 0;
  std::vector<ChainView> chains;
  if (VtsiRead r = LocateChains(session.ioBuffer(), size, pgcit, chains); r != VtsiRead::kOk) return r;
  text = DumpChains(session.ioBuffer(), pgcit, chains);
  return VtsiRead::kOk;
}

}  // namespace nemra
