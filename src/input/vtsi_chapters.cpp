/*
 * Reads the start of a VTSI into the session's I/O buffer, locates its program chains and takes
 * chapter starts from them or prints them as text. The located chains are offsets into that
 * buffer, so they must be used before it is filled again. Results gather in a VtsiChapters and
 * reach the time list block only through StoreVtsiChapters. The search for VOB files needs just
 * the path of the VTSI and its folder, not its contents.
 */
#include "input/vtsi_chapters.h"

#include <cstdio>
#include <cstring>

#include "format/pgc.h"
#include "format/vtsi_chains.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "workspace/session.h"

namespace nemra {
namespace {

VtsiRead ReadIntoBuffer(Session& s, const std::string& path, size_t& size) {
  File f = File::Open(path, FileMode::Read);
  if (!f) return VtsiRead::kCannotOpen;
  // A file shorter than the limit is no failure here; the size read goes on to LocateVtsiChains as
  // its bound.
  size = f.Read(s.ioBuffer(), kVtsiReadLimit);
  return f.Failed() ? VtsiRead::kCannotOpen : VtsiRead::kOk;
}

void TakeChapters(const uint8_t* d, const std::vector<PgcLocation>& chains, VtsiChapters& out) {
  out = VtsiChapters{};
  uint64_t cellsBefore = 0;  // cells of all earlier chains
  for (size_t n = 0; n < chains.size(); ++n) {
    const PgcLocation& c = chains[n];
    for (size_t e = 1; e <= c.cells; ++e)
      if (CellPlaybackField(d, c, e, kCellPlaybackFirstIlvuEnd) != 0) out.interleaved = true;
    // Only chain 1 sets this; when it has no cell the value stays 0.
    if (n == 0 && c.cells > 0)
      out.firstCellSector = static_cast<int32_t>(CellPlaybackField(d, c, 1, kCellPlaybackFirstSector));
    // The program map is read up to the cell playback table. A full sector table ends the loop,
    // and with it the flags of later entries and chains.
    for (uint64_t p = c.programMap; p < c.cellPlayback && out.chapterSectorNum < kMaxChapterSectors; ++p) {
      const size_t e = d[p];
      // 0 is the pad byte; a cell the chain does not have has no start to take.
      if (e == 0 || e > c.cells) continue;
      out.chapterSector[out.chapterSectorNum++] =
          static_cast<int32_t>(CellPlaybackField(d, c, e, kCellPlaybackFirstSector));
      // The index runs over all chains: after a chain of 5 cells, cell 2 of the next gives 5 + 2 -
      // 1 = 6, the flag AddVobu tests at its seventh counted cell.
      const uint64_t flag = cellsBefore + e - 1;
      if (flag < kCellChapterSlots) out.cellChapterFlg[flag] = 1;
    }
    cellsBefore += c.cells;
  }
}

// The folder part of a path, with its trailing '/' ("" for a bare name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string VtsiReadMessage(VtsiRead result) {
  switch (result) {
    case VtsiRead::kOk:
      break;
    case VtsiRead::kCannotOpen:
      return kVtsiCannotOpenMessage;
    case VtsiRead::kBadFormat:
      return kVtsiBadFormatMessage;
  }
  return {};
}

VtsiRead ReadVtsiChapters(Session& session, const std::string& ifoPath, VtsiChapters& chapters) {
  size_t size = 0;
  if (VtsiRead r = ReadIntoBuffer(session, ifoPath, size); r != VtsiRead::kOk) return r;
  uint64_t pgcit = 0;
  std::vector<PgcLocation> chains;
  if (!LocateVtsiChains(session.ioBuffer(), size, pgcit, chains)) return VtsiRead::kBadFormat;
  TakeChapters(session.ioBuffer(), chains, chapters);
  return VtsiRead::kOk;
}

void StoreVtsiChapters(const VtsiChapters& chapters, TimeListBlock& tl) {
  tl.TL_FirstCellSector = chapters.firstCellSector;
  tl.TL_ChapterSectorNum = chapters.chapterSectorNum;
  // The whole table is copied, so zeros past the count overwrite entries of an earlier load.
  std::memcpy(tl.TL_ChapterSector, chapters.chapterSector, sizeof tl.TL_ChapterSector);
  std::memcpy(tl.TL_CellChapterFlg, chapters.cellChapterFlg, sizeof tl.TL_CellChapterFlg);
}

std::vector<std::string> FindTitleSetVobs(const std::string& ifoPath) {
  std::vector<std::string> found;
  const std::string folder = FolderOf(ifoPath);
  const std::string name = ifoPath.substr(folder.size());
  if (name.size() != 12 || !MatchMask(name, "VTS_??_0.IFO")) return found;
  // VTS_03_0.IFO gives VTS_03_; the length check above keeps the two characters in range.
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
  // Two-digit names are tried only when VTS_dd_1.VOB is missing, so the two forms do not mix below
  // ten.
  if (found.empty()) {
    for (unsigned i = 1; i <= 9; ++i) {
      std::snprintf(number, sizeof number, "%02u", i);
      if (!take(prefix + number + ".VOB")) break;
    }
  }
  // Nine files mean there was no gap so far, so number 10 may follow.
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
  std::vector<PgcLocation> chains;
  if (!LocateVtsiChains(session.ioBuffer(), size, pgcit, chains)) return VtsiRead::kBadFormat;
  text = VtsiChainsText(session.ioBuffer(), pgcit, chains);
  return VtsiRead::kOk;
}

}  // namespace nemra
