/*
 * Reads a title set's VTSI and derives from it the chapter sectors, cell flags and play order that
 * guide a load, or a text dump of the same tables. Read fills the session's I/O buffer and locates
 * the chains and titles in it; the later steps work on offsets into that buffer, so it must not be
 * reused before they finish. ReadVtsiChapters then takes either all chapters or one title, and
 * StoreVtsiChapters copies the result to the time list. FindTitleSetVobs works from the file name
 * alone and looks up the matching VOBs on disk.
 */
#include "input/vtsi_chapters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "format/pgc.h"
#include "format/vtsi.h"
#include "format/vtsi_chains.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "workspace/session.h"

namespace nemra {
namespace {

// A VTSI as read: its bytes in the I/O buffer, its chains and its titles.
struct ReadVtsi {
  // Points into the session's buffer and owns nothing; another read into that buffer makes the
  // chain offsets below meaningless.
  const uint8_t* d = nullptr;
  size_t size = 0;
  uint64_t pgcit = 0;
  std::vector<PgcLocation> chains;
  // Titles and the chain numbers in their parts count from 1, these vectors from 0, hence the many
  // "- 1" below.
  std::vector<std::vector<PttEntry>> titles;  // empty without VTS_PTT_SRPT
};

}  // namespace

VtsiRead ReadVtsiFile(Session& s, const std::string& path, size_t& size) {
  File f = File::Open(path, FileMode::Read);
  if (!f) return VtsiRead::kCannotOpen;
  uint8_t* buffer = s.ioBuffer();
  size = f.Read(buffer, kSectorSize);
  if (f.Failed()) return VtsiRead::kCannotOpen;
  // A file shorter than one sector is no open failure: it returns with its small size, and the
  // caller has to judge the format.
  if (size < kSectorSize) return VtsiRead::kOk;
  // Computed in 64 bits, since a last sector of 0xFFFFFFFF would wrap to 0 in 32.
  const uint64_t last = (uint64_t{GetBE32(buffer + kVtsiVtsiLastSector)} + 1) * kSectorSize;
  // With 2048-byte sectors a last sector of 15 asks for 32,768 bytes and is raised to 65,536; one
  // of 99 asks for 204,800, if the buffer has that room.
  const size_t want = static_cast<size_t>(std::min<uint64_t>(std::max<uint64_t>(kVtsiReadLimit, last), kIoBufferSize));
  // Continues behind the first sector, which is already in the buffer.
  size += f.Read(buffer + size, want - size);
  return f.Failed() ? VtsiRead::kCannotOpen : VtsiRead::kOk;
}

namespace {

VtsiRead Read(Session& s, const std::string& path, ReadVtsi& v) {
  if (VtsiRead r = ReadVtsiFile(s, path, v.size); r != VtsiRead::kOk) return r;
  v.d = s.ioBuffer();
  // The chains come first because the titles are located against them. Later code indexes the
  // chains by part number without a check, so it depends on both calls having accepted the file.
  if (!LocateVtsiChains(v.d, v.size, v.pgcit, v.chains) || !LocateVtsiTitles(v.d, v.size, v.chains, v.titles))
    return VtsiRead::kBadFormat;
  return VtsiRead::kOk;
}

int32_t FirstSector(const ReadVtsi& v, const PgcLocation& c, size_t cell) {
  return static_cast<int32_t>(CellPlaybackField(v.d, c, cell, kCellPlaybackFirstSector));
}

// The entry cell of a part, 0 when the program map names no cell of the chain.
size_t PartCell(const ReadVtsi& v, const PttEntry& part) {
  const PgcLocation& c = v.chains[part.chain - 1];
  const size_t e = ProgramEntryCell(v.d, c, part.program);
  // A cell number beyond the chain becomes 0, so callers have a single value to test for.
  return e <= c.cells ? e : 0;
}

void AddChapter(VtsiChapters& out, int32_t sector) {
  // Chapters beyond the limit are dropped silently and the load goes on with the first ones.
  if (out.chapterSectorNum < kMaxChapterSectors) out.chapterSector[out.chapterSectorNum++] = sector;
}

// Every title's parts, or every chain's programs without VTS_PTT_SRPT; flags by the cell count
// running over all chains.
void TakeAllChapters(const ReadVtsi& v, VtsiChapters& out) {
  // Running totals give each chain its first slot: chains of 5 and 3 cells yield 0, 5, 8, so cell
  // 2 of the second chain gets slot 5 + 2 - 1 = 6.
  std::vector<uint64_t> cellsBefore(v.chains.size() + 1, 0);
  for (size_t n = 0; n < v.chains.size(); ++n) cellsBefore[n + 1] = cellsBefore[n] + v.chains[n].cells;
  const auto flag = [&](size_t chain, size_t e) {
    const uint64_t at = cellsBefore[chain] + e - 1;
    // Tests the room left in the sector list too, so that a chapter dropped there gets no flag
    // either. For that reason flag must be called before AddChapter.
    if (at < kCellChapterSlots && out.chapterSectorNum < kMaxChapterSectors) out.cellChapterFlg[at] = 1;
  };
  if (v.titles.empty()) {
    for (size_t n = 0; n < v.chains.size(); ++n) {
      const PgcLocation& c = v.chains[n];
      // The program map holds one byte per program, its entry cell, and ends where the cell
      // playback table starts.
      for (uint64_t p = c.programMap; p < c.cellPlayback; ++p) {
        const size_t e = v.d[p];
        // 0 is the pad byte; a cell the chain does not have has no start to take.
        if (e == 0 || e > c.cells) continue;
        flag(n, e);
        AddChapter(out, FirstSector(v, c, e));
      }
    }
    return;
  }
  for (const auto& parts : v.titles) {
    for (const PttEntry& part : parts) {
      const size_t e = PartCell(v, part);
      if (e == 0) continue;
      flag(part.chain - 1, e);
      // A part shared by two titles is added twice; the binary search in the loader is not
      // disturbed by duplicates.
      AddChapter(out, FirstSector(v, v.chains[part.chain - 1], e));
    }
  }
}

// The chains a title plays: those its parts name, in the order they first name them.
std::vector<size_t> TitleChains(const std::vector<PttEntry>& parts) {
  std::vector<size_t> chains;
  // Parts in chains 3, 3, 1, 3 give 3, 1: a chain returned to later is not listed again.
  for (const PttEntry& part : parts)
    if (std::find(chains.begin(), chains.end(), part.chain) == chains.end()) chains.push_back(part.chain);
  return chains;
}

// One title: its chains, each played whole; chapters at its parts; flags by the title's own
// cells in file order.
bool TakeTitle(const ReadVtsi& v, size_t title, VtsiChapters& out) {
  const auto& parts = v.titles[title - 1];
  VtsiTitleChoice& choice = out.choice;
  const std::vector<size_t> chains = TitleChains(parts);
  std::vector<size_t> chainStart;  // index in playOrder of each chain's first cell
  for (size_t chain : chains) {
    const PgcLocation& c = v.chains[chain - 1];
    // Taken before the chain's cells are appended, so it is the index its first cell will get.
    chainStart.push_back(choice.playOrder.size());
    choice.commands = choice.commands || c.commands;
    for (size_t e = 1; e <= c.cells; ++e) {
      choice.playOrder.push_back({FirstSector(v, c, e),
                                  static_cast<int32_t>(CellPlaybackField(v.d, c, e, kCellPlaybackLastVobuStart)),
                                  static_cast<int32_t>(CellPlaybackField(v.d, c, e, kCellPlaybackLastSector)), false});
    }
  }
  // Chains without cells leave nothing to play; returning here also keeps front() below valid.
  if (choice.playOrder.empty()) return false;
  for (const PttEntry& part : parts) {
    const size_t e = PartCell(v, part);
    if (e == 0) continue;
    // The search cannot miss, because the chains were collected from these same parts.
    const size_t k = std::find(chains.begin(), chains.end(), part.chain) - chains.begin();
    // With chains of 5 and 3 cells the starts are 0 and 5, so cell 2 of the second chain is entry
    // 5 + 2 - 1 = 6.
    VtsiPlayCell& cell = choice.playOrder[chainStart[k] + e - 1];
    cell.chapter = true;
    AddChapter(out, cell.firstSector);
  }
  for (const VtsiPlayCell& cell : choice.playOrder) choice.cellSectors.push_back(cell.firstSector);
  std::sort(choice.cellSectors.begin(), choice.cellSectors.end());
  // A cell played by two chains is counted once, as the loader meets its sector once in the files.
  // unique removes neighbours only and so needs the sort.
  choice.cellSectors.erase(std::unique(choice.cellSectors.begin(), choice.cellSectors.end()), choice.cellSectors.end());
  // The lowest sector, which need not be the cell played first; AddVobu starts counting cells from
  // it.
  out.firstCellSector = choice.cellSectors.front();
  const int32_t* chapters = out.chapterSector;
  // Slot k belongs to the cell AddVobu numbers k + 1, since it counts the same sorted sectors.
  // Play order would put the flags on the wrong cells.
  for (size_t k = 0; k < choice.cellSectors.size() && k < kCellChapterSlots; ++k)
    if (std::find(chapters, chapters + out.chapterSectorNum, choice.cellSectors[k]) != chapters + out.chapterSectorNum)
      out.cellChapterFlg[k] = 1;
  for (size_t i = 1; i < choice.playOrder.size(); ++i)
    if (int64_t{choice.playOrder[i].firstSector} != int64_t{choice.playOrder[i - 1].lastSector} + 1)
      choice.inFileOrder = false;
  return true;
}

// The folder part of a path, with its trailing '/' ("" for a bare name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // Keeping the slash lets the caller cut the file name off by length and join a new name without
  // a separator.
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
    case VtsiRead::kNoSuchTitle:
      return kVtsiNoSuchTitleMessage;
  }
  return {};
}

VtsiRead ReadVtsiChapters(Session& session, const std::string& ifoPath, VtsiChapters& chapters, int32_t title) {
  ReadVtsi v;
  if (VtsiRead r = Read(session, ifoPath, v); r != VtsiRead::kOk) return r;
  VtsiChapters out;
  out.choice.titleCount = static_cast<int32_t>(v.titles.size());
  // Looks at all chains even when one title is chosen, so the flag speaks for the whole title set.
  for (const PgcLocation& c : v.chains)
    for (size_t e = 1; e <= c.cells; ++e)
      if (CellPlaybackField(v.d, c, e, kCellPlaybackFirstIlvuEnd) != 0) out.interleaved = true;
  if (title == 0) {
    // Skips leading chains without cells; if no chain has one, the first sector stays 0.
    const auto first = std::find_if(v.chains.begin(), v.chains.end(), [](const PgcLocation& c) { return c.cells > 0; });
    if (first != v.chains.end()) out.firstCellSector = FirstSector(v, *first, 1);
    TakeAllChapters(v, out);
  } else {
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (title < 0 || static_cast<size_t>(title) > v.titles.size()) return VtsiRead::kNoSuchTitle;
    out.choice.title = title;
    if (!TakeTitle(v, static_cast<size_t>(title), out)) return VtsiRead::kBadFormat;
  }
  // Results are built in a local and handed over here, so a failure leaves the caller's old values
  // untouched.
  chapters = std::move(out);
  return VtsiRead::kOk;
}

void StoreVtsiChapters(const VtsiChapters& chapters, TimeListBlock& tl) {
  tl.TL_FirstCellSector = chapters.firstCellSector;
  tl.TL_ChapterSectorNum = chapters.chapterSectorNum;
  // Copies whole arrays, not just the filled part, so entries of an earlier VTSI are overwritten
  // with zeros. Both sides must keep the same slot count and element type.
  std::memcpy(tl.TL_ChapterSector, chapters.chapterSector, sizeof tl.TL_ChapterSector);
  std::memcpy(tl.TL_CellChapterFlg, chapters.cellChapterFlg, sizeof tl.TL_CellChapterFlg);
}

std::vector<std::string> FindTitleSetVobs(const std::string& ifoPath) {
  std::vector<std::string> found;
  const std::string folder = FolderOf(ifoPath);
  const std::string name = ifoPath.substr(folder.size());
  // The fixed length makes the substr below safe to index: "VTS_01_0.IFO" gives the prefix
  // "VTS_01_".
  if (name.size() != 12 || !MatchMask(name, "VTS_??_0.IFO")) return found;
  const std::string prefix = "VTS_" + name.substr(4, 2) + "_";
  // Adds the file when it exists and reports whether it did; each loop below stops at the first
  // gap in the numbers.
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
  // The two-digit spelling is tried when "_1.VOB" is missing, so the two kinds are never mixed
  // among the first nine.
  if (found.empty()) {
    for (unsigned i = 1; i <= 9; ++i) {
      std::snprintf(number, sizeof number, "%02u", i);
      if (!take(prefix + number + ".VOB")) break;
    }
  }
  // Nine files mean the loop above ran to its end without a gap; both spellings go on alike from
  // 10.
  if (found.size() == 9) {
    for (unsigned i = 10; i <= 99; ++i) {
      std::snprintf(number, sizeof number, "%02u", i);
      if (!take(prefix + number + ".VOB")) break;
    }
  }
  return found;
}

namespace {

// "VOBU n" as the time list numbers it, from VTS_VOBU_ADMAP; "?" when the map lacks the sector.
std::string VobuNumber(const std::vector<uint32_t>& admap, uint32_t sector) {
  const auto at = std::lower_bound(admap.begin(), admap.end(), sector);
  // lower_bound needs the sorted map and gives the next larger entry on a miss. In a map of 0,
  // 120, 260, sector 120 is VOBU 2 and sector 121 gives "?".
  if (at == admap.end() || *at != sector) return "?";
  return std::to_string(at - admap.begin() + 1);
}

std::string ChainsText(const ReadVtsi& v) {
  std::vector<uint32_t> admap = VobuAdmapSectors(v.d, v.size);
  // Sorted for the binary search in VobuNumber, whose result is a position in sector order.
  std::sort(admap.begin(), admap.end());
  std::string text;
  char line[160];
  std::snprintf(line, sizeof line, "VTS_PGCIT at byte %llu: %zu program chain%s\n",
                static_cast<unsigned long long>(v.pgcit), v.chains.size(), v.chains.size() == 1 ? "" : "s");
  text += line;
  for (size_t n = 0; n < v.chains.size(); ++n) {
    const PgcLocation& c = v.chains[n];
    if (c.cells == 0 && c.programs == 0) {
      std::snprintf(line, sizeof line, "chain %zu: command-only (no programs, no cells)\n", n + 1);
      text += line;
      continue;
    }
    std::snprintf(line, sizeof line, "chain %zu: %zu cells%s\n  program map:", n + 1, c.cells,
                  c.commands ? ", with commands" : "");
    text += line;
    for (uint64_t p = c.programMap; p < c.cellPlayback; ++p) {
      if (v.d[p] == 0) continue;
      std::snprintf(line, sizeof line, v.d[p] > c.cells ? " %u(no such cell)" : " %u", unsigned{v.d[p]});
      text += line;
    }
    text += "\n";
    for (size_t e = 1; e <= c.cells; ++e) {
      const uint32_t first = CellPlaybackField(v.d, c, e, kCellPlaybackFirstSector);
      // The map lists VOBU starts, so the cell's last VOBU is looked up by its start and not by
      // the cell's last sector.
      const uint32_t lastVobu = CellPlaybackField(v.d, c, e, kCellPlaybackLastVobuStart);
      std::snprintf(line, sizeof line, "  cell %zu: sectors %u-%u, VOBUs %s-%s, first ILVU end %u\n", e, first,
                    CellPlaybackField(v.d, c, e, kCellPlaybackLastSector), VobuNumber(admap, first).c_str(),
                    VobuNumber(admap, lastVobu).c_str(), CellPlaybackField(v.d, c, e, kCellPlaybackFirstIlvuEnd));
      text += line;
    }
  }
  // Tells a VTSI without the table apart from one whose table is there, which gets the title count
  // below.
  if (GetBE32(v.d + kVtsiVtsPttSrptSector) == 0) return text + "no VTS_PTT_SRPT\n";
  std::snprintf(line, sizeof line, "VTS_PTT_SRPT: %zu title%s\n", v.titles.size(), v.titles.size() == 1 ? "" : "s");
  text += line;
  for (size_t t = 0; t < v.titles.size(); ++t) {
    const std::vector<size_t> chains = TitleChains(v.titles[t]);
    text += "title " + std::to_string(t + 1) + ": chain" + (chains.size() == 1 ? "" : "s");
    for (size_t chain : chains) text += " " + std::to_string(chain);
    text += "\n";
    for (size_t k = 0; k < v.titles[t].size(); ++k) {
      const PttEntry& part = v.titles[t][k];
      const size_t e = PartCell(v, part);
      if (e == 0) {
        std::snprintf(line, sizeof line, "  chapter %zu: chain %u program %u, no such cell\n", k + 1,
                      unsigned{part.chain}, unsigned{part.program});
      } else {
        const uint32_t first = CellPlaybackField(v.d, v.chains[part.chain - 1], e, kCellPlaybackFirstSector);
        std::snprintf(line, sizeof line, "  chapter %zu: chain %u program %u, cell %zu, sector %u, VOBU %s\n", k + 1,
                      unsigned{part.chain}, unsigned{part.program}, e, first, VobuNumber(admap, first).c_str());
      }
      text += line;
    }
    // The title's cells as VOBU ranges in play order, as --range takes them.
    text += "  ranges:";
    // Each chain is written whole, in the order the title first names it, matching the play order
    // TakeTitle builds.
    for (size_t chain : chains) {
      const PgcLocation& c = v.chains[chain - 1];
      for (size_t e = 1; e <= c.cells; ++e)
        text += " " + VobuNumber(admap, CellPlaybackField(v.d, c, e, kCellPlaybackFirstSector)) + "-" +
                VobuNumber(admap, CellPlaybackField(v.d, c, e, kCellPlaybackLastVobuStart));
    }
    text += "\n";
  }
  return text;
}

}  // namespace

VtsiRead DumpVtsiChains(Session& session, const std::string& ifoPath, std::string& text) {
  ReadVtsi v;
  if (VtsiRead r = Read(session, ifoPath, v); r != VtsiRead::kOk) return r;
  text = ChainsText(v);
  return VtsiRead::kOk;
}

}  // namespace nemra
