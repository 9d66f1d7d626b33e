/*
 * Writes a title set information file twice in one pass, as text lines and as JSON, both collected
 * in the one DumpText object that is handed to each function. DumpVtsiWithJson dumps VTSI_MAT
 * first, then follows its sector numbers to five tables, provided that the file holds at least one
 * sector. A table dumper asks Present whether there is a table, opens its JSON object, gets the
 * position from TableStart and a limit from TableEnd, and checks its entries against that limit.
 * What lies outside is noted in both outputs and the dump goes on where it can.
 */
#include "format/vtsi_dump.h"

#include <algorithm>
#include <cstdio>

#include "format/byte_order.h"
#include "format/dump_text.h"
#include "format/nav_pack.h"
#include "format/pgc.h"
#include "format/vtsi.h"

namespace nemra {
namespace {

using Dump = DumpText;

// Decodes the two attribute bytes into words, written to the caller's buffer and returned for use
// as a print argument. In the first byte bits 7-6 select the coding, 5-4 the standard and 3-2 the
// aspect ratio. With 0x4C and 0x00 that is 1, 0 and 3, which gives "MPEG-2 525/60 16:9 720x480";
// 0x5C changes the standard to 1 and so the size to 720x576.
const char* VideoDescription(uint8_t first, uint8_t second, char* buf, size_t size) {
  static const char* const kCoding[4] = {"MPEG-1", "MPEG-2", "coding 2", "coding 3"};
  static const char* const kStandard[4] = {"525/60", "625/50", "standard 2", "standard 3"};
  static const char* const kAspect[4] = {"4:3", "aspect 1", "aspect 2", "16:9"};
  static const char* const kSize525[4] = {"720x480", "704x480", "352x480", "352x240"};
  static const char* const kSize625[4] = {"720x576", "704x576", "352x576", "352x288"};
  const unsigned picture = (second & kVAtrPictureSizeMask) >> 3;
  // The same picture size code means different line counts in the two standards. Standard codes 2
  // and 3 are looked up in the 525-line table.
  const bool pal = ((first >> 4) & 3) == 1;
  // The size code can exceed 3 while its tables have four entries, hence the test before indexing.
  // The other three indexes are two bits wide and always fit.
  std::snprintf(buf, size, "%s %s %s %s", kCoding[first >> 6], kStandard[(first >> 4) & 3], kAspect[(first >> 2) & 3],
                picture < 4 ? (pal ? kSize625 : kSize525)[picture] : "size ?");
  return buf;
}

// A video attribute as its two bytes and what they say.
void VideoAttribute(Dump& d, const char* name, size_t at) {
  char video[96];
  const char* text =
      VideoDescription(static_cast<uint8_t>(d.U8(at)), static_cast<uint8_t>(d.U8(at + 1)), video, sizeof video);
  d.Line("  %-18s %s  %s", name, d.Hex(at, 2).c_str(), text);
  const auto o = d.Object(name);
  d.json.String("bytes", d.Hex(at, 2));
  d.json.String("description", text);
}

// A stream attribute table: `count` entries of `size` bytes with their language codes.
void StreamAttributes(Dump& d, const char* name, const char* lineFormat, size_t at, size_t count, size_t size,
                      size_t language) {
  // The caller limits `count` to the streams the table has room for. `lineFormat` must take a
  // size_t and two strings, in that order, because the arguments below are fixed.
  const auto a = d.Array(name);
  for (size_t k = 0; k < count; ++k) {
    const size_t e = at + size * k;
    d.Line(lineFormat, k + 1, d.Hex(e, size).c_str(), d.Text(e + language, 2).c_str());
    const auto o = d.Object();
    d.json.String("bytes", d.Hex(e, size));
    d.json.String("language", d.Text(e + language, 2));
  }
}

void DumpMat(Dump& d) {
  d.Line("VTSI_MAT");
  const auto mat = d.Object("VTSI_MAT");
  // This one check covers the fixed fields read below, which all lie in the first sector.
  // DumpVtsiWithJson repeats the condition before it goes on to the tables.
  if (!d.Has(0, kSectorSize)) {
    d.Line("  (shorter than one sector)");
    d.Outside("shorter than one sector");
    return;
  }
  d.Line("  identifier         %s", d.Text(kVtsiIdentifier, kVtsiIdentifierSize).c_str());
  d.Line("  VTS_LAST_SECTOR    %u", d.U32(kVtsiVtsLastSector));
  d.Line("  VTSI_LAST_SECTOR   %u", d.U32(kVtsiVtsiLastSector));
  d.Line("  version            0x%04X", d.U16(kVtsiVersion));
  d.Line("  VTSI_MAT end byte  0x%08X", d.U32(kVtsiMatLastByte));
  d.json.String("identifier", d.Text(kVtsiIdentifier, kVtsiIdentifierSize));
  d.json.Number("VTS_LAST_SECTOR", d.U32(kVtsiVtsLastSector));
  d.json.Number("VTSI_LAST_SECTOR", d.U32(kVtsiVtsiLastSector));
  d.json.Number("VERN", d.U16(kVtsiVersion));
  d.json.Number("VTSI_MAT_LAST_BYTE", d.U32(kVtsiMatLastByte));
  // These names serve as text labels and as JSON keys, so renaming one changes both outputs. The
  // menu tables VTSM_PGCI_UT, VTSM_C_ADT and VTSM_VOBU_ADMAP appear in the dump by their sector
  // number alone; their contents are not followed.
  static const struct {
    const char* name;
    size_t at;
  } kSectors[] = {
      {"VTSM_VOBS", kVtsiVtsmVobsSector},      {"VTSTT_VOBS", kVtsiVtsttVobsSector},
      {"VTS_PTT_SRPT", kVtsiVtsPttSrptSector}, {"VTS_PGCIT", kVtsiVtsPgcitSector},
      {"VTSM_PGCI_UT", kVtsiVtsmPgciUtSector}, {"VTS_TMAPT", kVtsiVtsTmaptSector},
      {"VTSM_C_ADT", kVtsiVtsmCAdtSector},     {"VTSM_VOBU_ADMAP", kVtsiVtsmVobuAdmapSector},
      {"VTS_C_ADT", kVtsiVtsCAdtSector},       {"VTS_VOBU_ADMAP", kVtsiVtsVobuAdmapSector},
  };
  for (const auto& s : kSectors) {
    d.Line("  %-18s %u", s.name, d.U32(s.at));
    d.json.Number(s.name, d.U32(s.at));
  }
  VideoAttribute(d, "VTSM_V_ATR", kVtsiVtsmVAtr);
  d.Line("  VTSM_AST_Ns        %u", d.U16(kVtsiVtsmAstNs));
  d.Line("  VTSM_SPST_Ns       %u", d.U16(kVtsiVtsmSpstNs));
  d.json.Number("VTSM_AST_Ns", d.U16(kVtsiVtsmAstNs));
  d.json.Number("VTSM_SPST_Ns", d.U16(kVtsiVtsmSpstNs));
  VideoAttribute(d, "VTS_V_ATR", kVtsiVtsVAtr);
  // The count is printed as stored, while the loop over the attributes is limited to
  // kMaxAudioStreams. A file that claims too many streams therefore shows its real number without
  // the dump running on into the fields behind the table.
  const uint32_t audio = d.U16(kVtsiVtsAstNsField);
  d.Line("  VTS_AST_Ns         %u", audio);
  d.json.Number("VTS_AST_Ns", audio);
  StreamAttributes(d, "VTS_AST_ATRT", "  VTS_AST_ATRT %zu     %s  %s", kVtsiVtsAstAtrt,
                   std::min<size_t>(audio, kMaxAudioStreams), kAudioAttrSize, kAudioAttrLanguage);
  const uint32_t subp = d.U16(kVtsiVtsSpstNsField);
  d.Line("  VTS_SPST_Ns        %u", subp);
  d.json.Number("VTS_SPST_Ns", subp);
  // The stream number is padded to two places so that the columns stay aligned from stream 10 on.
  StreamAttributes(d, "VTS_SPST_ATRT", "  VTS_SPST_ATRT %-2zu   %s  %s", kVtsiVtsSpstAtrt,
                   std::min<size_t>(subp, kMaxSubpStreams), kSubpAttrSize, kSubpAttrLanguage);
}

// False, with the table written as none, when VTSI_MAT names no sector for it.
bool Present(Dump& d, const char* name, size_t field) {
  // Call this before opening the table's JSON object: a missing table is written as null under its
  // own name, in the enclosing object. Once the caller has opened an object under that name, it is
  // too late for the null.
  if (d.Has(field, 4) && d.U32(field) != 0) return true;
  d.Line("%s (none)", name);
  d.json.Null(name);
  return false;
}

// The start of a table named in VTSI_MAT, or 0 after saying why there is none to read.
size_t TableStart(Dump& d, const char* name, size_t field, size_t headerBytes) {
  // Writes the sector into the JSON object the caller has just opened. `headerBytes` is what the
  // caller reads straight afterwards, such as the counts and the end byte, so those reads need no
  // check of their own. A result of 0 can stand for failure because sector 0 holds VTSI_MAT, so no
  // table starts there.
  const uint32_t sector = d.Has(field, 4) ? d.U32(field) : 0;
  const size_t at = size_t{sector} * kSectorSize;
  if (sector == 0) {
    d.Line("%s (none)", name);
    return 0;
  }
  d.Line("%s (sector %u)", name, sector);
  d.json.Number("sector", sector);
  if (!d.Has(at, headerBytes)) {
    d.Line("  (outside the file)");
    d.Outside("outside the file");
    return 0;
  }
  return at;
}

// The bytes a table's end byte address says it holds, cut at the end of the file.
size_t TableEnd(Dump& d, size_t at, uint32_t lastByte) {
  // The end byte address is that of the last byte, relative to the table, so one is added to get
  // an exclusive limit. A table at 2048 with end byte 15 ends at 2064; if the file has 2060 bytes,
  // the result is 2060 and a note is written. Since the limit never exceeds the file size, a check
  // against it also keeps reads inside the file.
  const size_t end = at + size_t{lastByte} + 1;
  if (end <= d.size()) return end;
  d.Line("  (the table ends outside the file)");
  d.Outside("the table ends outside the file");
  return d.size();
}

// The table stores no number of parts per title. A title's parts are taken to run up to where the
// next title's begin, and those of the last title up to the end of the table.
void DumpPttSrpt(Dump& d) {
  if (!Present(d, "VTS_PTT_SRPT", kVtsiVtsPttSrptSector)) return;
  const auto table = d.Object("VTS_PTT_SRPT");
  const size_t at = TableStart(d, "VTS_PTT_SRPT", kVtsiVtsPttSrptSector, kPttSrptTitleOffset);
  if (!at) return;
  const uint32_t titles = d.U16(at + kPttSrptNrOfSrpts);
  const uint32_t lastByte = d.U32(at + kPttSrptLastByte);
  d.Line("  titles %u, end byte %u", titles, lastByte);
  d.json.Number("NR_OF_SRPTS", titles);
  d.json.Number("LAST_BYTE", lastByte);
  const size_t end = TableEnd(d, at, lastByte);
  const auto list = d.Array("titles");
  for (size_t i = 0; i < titles; ++i) {
    const auto title = d.Object();
    d.json.Number("title", i + 1);
    const size_t field = at + kPttSrptTitleOffset + kPttSrptOffsetSize * i;
    // Later offsets would lie even further out, so the list stops here. The title's object is
    // already open and takes the note.
    if (field + kPttSrptOffsetSize > end) {
      d.Line("  title %zu: (outside the table)", i + 1);
      d.Outside("outside the table");
      return;
    }
    const size_t first = at + d.U32(field);
    // Example with two titles, offsets 16 and 24 and end byte 27: title 1 has parts at 16 and 20,
    // title 2 has one at 24. The next offset is read only if it lies inside the table itself;
    // otherwise the end of the table is used.
    const size_t next =
        i + 1 < titles && field + 2 * kPttSrptOffsetSize <= end ? at + d.U32(field + kPttSrptOffsetSize) : end;
    d.Line("  title %zu at %u", i + 1, d.U32(field));
    d.json.Number("offset", d.U32(field));
    const auto ptts = d.Array("PTTs");
    // `next` comes from the file and may point past the table or before `first`, so the smaller
    // limit counts, and a backward offset gives an empty list. A remainder shorter than one part
    // is not printed. The test against `first` ends the loop should `p` wrap round.
    for (size_t p = first, s = 1; p + kPttSize <= std::min(next, end) && p >= first; p += kPttSize, ++s) {
      d.Line("    PTT %zu: PGC %u, program %u", s, d.U16(p + kPttPgcn), d.U16(p + kPttPgn));
      const auto ptt = d.Object();
      d.json.Number("PGCN", d.U16(p + kPttPgcn));
      d.json.Number("PGN", d.U16(p + kPttPgn));
    }
  }
}

// `cmd` is a position in the file, and `end` is the limit of the whole VTS_PGCIT. The command
// table's own end byte is printed but does not limit the reading.
void DumpCommands(Dump& d, size_t cmd, size_t end) {
  const auto table = d.Object("PGC_CMDT");
  if (cmd + kPgcCmdHeaderSize > end) {
    d.Line("    commands: (outside the table)");
    d.Outside("outside the table");
    return;
  }
  const uint32_t counts[3] = {d.U16(cmd + kPgcCmdNrOfPre), d.U16(cmd + kPgcCmdNrOfPost), d.U16(cmd + kPgcCmdNrOfCell)};
  d.Line("    commands: pre %u, post %u, cell %u, end byte %u", counts[0], counts[1], counts[2],
         d.U16(cmd + kPgcCmdLastByte));
  d.json.Number("NR_OF_PRE", counts[0]);
  d.json.Number("NR_OF_POST", counts[1]);
  d.json.Number("NR_OF_CELL", counts[2]);
  d.json.Number("LAST_BYTE", d.U16(cmd + kPgcCmdLastByte));
  static const char* const kKind[3] = {"pre", "post", "cell"};
  static const char* const kKey[3] = {"PRE_CMDS", "POST_CMDS", "CELL_CMDS"};
  // The three lists follow each other without gaps, so `p` carries on from one to the next and
  // must not be reset. With 2 pre commands, the first post command lies 2 * kVmCommandSize after
  // the header.
  size_t p = cmd + kPgcCmdHeaderSize;
  for (size_t k = 0; k < 3; ++k) {
    const auto list = d.Array(kKey[k]);
    for (uint32_t i = 0; i < counts[k]; ++i, p += kVmCommandSize) {
      if (p + kVmCommandSize > end) {
        d.Line("      %s %u: (outside the table)", kKind[k], i + 1);
        // The other elements of this array are plain strings, so the note gets an object of its
        // own. Returning skips the remaining lists as well, since they would lie still further
        // out.
        const auto entry = d.Object();
        d.Outside("outside the table");
        return;
      }
      d.Line("      %s %u: %s", kKind[k], i + 1, d.Hex(p, kVmCommandSize).c_str());
      d.json.String(nullptr, d.Hex(p, kVmCommandSize));
    }
  }
}

// A chain does not state its own length, so its parts are checked against the end of the table
// that contains it. The offsets found in the chain count from `pgc`, not from the start of
// VTS_PGCIT.
void DumpChain(Dump& d, size_t pgc, size_t end) {
  const auto chain = d.Object("PGC");
  if (pgc + kPgcGeneralInfoSize > end) {
    d.Line("    (outside the table)");
    d.Outside("outside the table");
    return;
  }
  const uint32_t programs = d.U8(pgc + kPgcNrOfPrograms), cells = d.U8(pgc + kPgcNrOfCells);
  d.Line("    programs %u, cells %u, playback time %s", programs, cells, d.Time(pgc + kPgcPlaybackTime).c_str());
  d.Line("    prohibited operations %08X", d.U32(pgc + kPgcProhibitedOps));
  d.Line("    audio stream control %s", d.Hex(pgc + kPgcAstCtl, kPgcAstCtlSize * kPgcAstCtlCount).c_str());
  d.json.Number("NR_OF_PROGRAMS", programs);
  d.json.Number("NR_OF_CELLS", cells);
  d.json.String("PLAYBACK_TIME", d.Time(pgc + kPgcPlaybackTime));
  d.json.Number("PROHIBITED_OPS", d.U32(pgc + kPgcProhibitedOps));
  d.json.String("AUDIO_CONTROL", d.Hex(pgc + kPgcAstCtl, kPgcAstCtlSize * kPgcAstCtlCount));
  d.json.String("SUBP_CONTROL", d.Hex(pgc + kPgcSpstCtl, kPgcSpstCtlSize * kPgcSpstCtlCount));
  // The text breaks the entries into rows of eight, labelled 1-8, 9-16 and so on, while the JSON
  // has them in one string. A row always reads eight entries, so the count has to be a multiple of
  // eight; the colours below follow the same rule.
  for (size_t row = 0; row < kPgcSpstCtlCount; row += 8)
    d.Line("    sub-picture stream control %2zu-%2zu %s", row + 1, row + 8,
           d.Hex(pgc + kPgcSpstCtl + kPgcSpstCtlSize * row, kPgcSpstCtlSize * 8).c_str());
  d.Line("    next PGC %u, previous PGC %u, go-up PGC %u, playback mode %u, still time %u", d.U16(pgc + kPgcNextPgcn),
         d.U16(pgc + kPgcPrevPgcn), d.U16(pgc + kPgcGoUpPgcn), d.U8(pgc + kPgcPlaybackMode), d.U8(pgc + kPgcStillTime));
  d.json.Number("NEXT_PGC_NR", d.U16(pgc + kPgcNextPgcn));
  d.json.Number("PREV_PGC_NR", d.U16(pgc + kPgcPrevPgcn));
  d.json.Number("GOUP_PGC_NR", d.U16(pgc + kPgcGoUpPgcn));
  d.json.Number("PG_PLAYBACK_MODE", d.U8(pgc + kPgcPlaybackMode));
  d.json.Number("STILL_TIME", d.U8(pgc + kPgcStillTime));
  d.json.String("PALETTE", d.Hex(pgc + kPgcColourTable, kPgcColourSize * kPgcColourCount));
  for (size_t row = 0; row < kPgcColourCount; row += 8)
    d.Line("    colours %2zu-%2zu %s", row + 1, row + 8,
           d.Hex(pgc + kPgcColourTable + kPgcColourSize * row, kPgcColourSize * 8).c_str());
  // An offset of 0 means that the chain lacks that part. It has to be skipped, since adding 0
  // would read the chain's general information as if it were the table.
  const uint32_t cmdOff = d.U16(pgc + kPgcCommandTableOffset), mapOff = d.U16(pgc + kPgcProgramMapOffset);
  const uint32_t playOff = d.U16(pgc + kPgcCellPlaybackOffset), posOff = d.U16(pgc + kPgcCellPositionOffset);
  d.Line("    command table at 0x%04X, program map at 0x%04X, cell playback at 0x%04X, cell position at 0x%04X", cmdOff,
         mapOff, playOff, posOff);
  d.json.Number("COMMAND_TBL_OFFSET", cmdOff);
  d.json.Number("PROGRAM_MAP_OFFSET", mapOff);
  d.json.Number("CELL_PLAYBACK_OFFSET", playOff);
  d.json.Number("CELL_POSITION_OFFSET", posOff);
  if (cmdOff) DumpCommands(d, pgc + cmdOff, end);
  if (mapOff) {
    std::string map;
    char num[8];
    const auto list = d.Array("PROGRAM_MAP");
    // The number of programs sets the length here, so a pad byte after the map is not listed. The
    // map also stops at the end of the table and can then be shorter than the program count.
    for (uint32_t p = 0; p < programs && pgc + mapOff + p < end; ++p) {
      std::snprintf(num, sizeof num, " %u", d.U8(pgc + mapOff + p));
      map += num;
      d.json.Number(nullptr, d.U8(pgc + mapOff + p));
    }
    d.Line("    program map:%s", map.c_str());
  }
  if (playOff) {
    const auto list = d.Array("CELL_PLAYBACK");
    for (uint32_t c = 0; c < cells; ++c) {
      // Opened before the check, so that the note about a missing cell lands in that cell's
      // object. The check leaves the loop with a break instead of a return, because the cell
      // positions below have their own offset and may still be readable.
      const auto cell = d.Object();
      const size_t e = pgc + playOff + kCellPlaybackSize * c;
      if (e + kCellPlaybackSize > end) {
        d.Line("    cell %u: (outside the table)", c + 1);
        d.Outside("outside the table");
        break;
      }
      d.Line("    cell %u: category %s, time %s, first %u, first ILVU end %u, last VOBU %u, last %u", c + 1,
             d.Hex(e + kCellPlaybackCategory, 4).c_str(), d.Time(e + kCellPlaybackTime).c_str(),
             d.U32(e + kCellPlaybackFirstSector), d.U32(e + kCellPlaybackFirstIlvuEnd),
             d.U32(e + kCellPlaybackLastVobuStart), d.U32(e + kCellPlaybackLastSector));
      d.json.String("category", d.Hex(e + kCellPlaybackCategory, 4));
      d.json.String("PLAYBACK_TIME", d.Time(e + kCellPlaybackTime));
      d.json.Number("FIRST_SECTOR", d.U32(e + kCellPlaybackFirstSector));
      d.json.Number("FIRST_ILVU_END_SECTOR", d.U32(e + kCellPlaybackFirstIlvuEnd));
      d.json.Number("LAST_VOBU_START_SECTOR", d.U32(e + kCellPlaybackLastVobuStart));
      d.json.Number("LAST_SECTOR", d.U32(e + kCellPlaybackLastSector));
    }
  }
  if (posOff) {
    const auto list = d.Array("CELL_POSITION");
    for (uint32_t c = 0; c < cells; ++c) {
      const auto cell = d.Object();
      const size_t e = pgc + posOff + kCellPositionSize * c;
      if (e + kCellPositionSize > end) {
        d.Line("    cell position %u: (outside the table)", c + 1);
        d.Outside("outside the table");
        break;
      }
      d.Line("    cell position %u: VOB %u, cell %u", c + 1, d.U16(e + kCellPositionVobId),
             d.U8(e + kCellPositionCellId));
      d.json.Number("VOB_ID_NR", d.U16(e + kCellPositionVobId));
      d.json.Number("CELL_NR", d.U8(e + kCellPositionCellId));
    }
  }
}

// Chains are found through search pointers numbered from 1, and the position of a chain counts
// from the start of the table: offset 16 in a table at 4096 means 4112. Two pointers with the same
// offset print the same chain twice.
void DumpPgcit(Dump& d) {
  if (!Present(d, "VTS_PGCIT", kVtsiVtsPgcitSector)) return;
  const auto table = d.Object("VTS_PGCIT");
  const size_t at = TableStart(d, "VTS_PGCIT", kVtsiVtsPgcitSector, kPgcitHeaderSize);
  if (!at) return;
  const uint32_t chains = d.U16(at + kPgcitNrOfPgci);
  const uint32_t lastByte = d.U32(at + kPgcitLastByte);
  d.Line("  chains %u, end byte %u", chains, lastByte);
  d.json.Number("NR_OF_PGCI_SRP", chains);
  d.json.Number("LAST_BYTE", lastByte);
  const size_t end = TableEnd(d, at, lastByte);
  const auto list = d.Array("PGCI_SRP");
  for (uint32_t n = 1; n <= chains; ++n) {
    const auto entry = d.Object();
    d.json.Number("PGCN", n);
    const size_t srp = at + PgciSrpPosition(n);
    // The pointers lie in a row, so once one is outside, those after it are too and the list ends.
    if (srp + kPgciSrpSize > end) {
      d.Line("  PGC %u: (outside the table)", n);
      d.Outside("outside the table");
      return;
    }
    const uint32_t offset = d.U32(srp + kPgciSrpPgcStartByte);
    d.Line("  PGC %u: category %s, at %u", n, d.Hex(srp + kPgciSrpCategory, 4).c_str(), offset);
    d.json.String("category", d.Hex(srp + kPgciSrpCategory, 4));
    d.json.Number("PGC_START_BYTE", offset);
    // A chain that lies outside is noted in its own object and the loop continues, because the
    // next pointer has an independent offset.
    DumpChain(d, at + offset, end);
  }
}

void DumpTmapt(Dump& d) {
  if (!Present(d, "VTS_TMAPT", kVtsiVtsTmaptSector)) return;
  const auto table = d.Object("VTS_TMAPT");
  const size_t at = TableStart(d, "VTS_TMAPT", kVtsiVtsTmaptSector, kTmaptMapOffset);
  if (!at) return;
  const uint32_t maps = d.U16(at + kTmaptNrOfTmaps);
  const uint32_t lastByte = d.U32(at + kTmaptLastByte);
  d.Line("  maps %u, end byte %u", maps, lastByte);
  d.json.Number("NR_OF_TMAPS", maps);
  d.json.Number("LAST_BYTE", lastByte);
  const size_t end = TableEnd(d, at, lastByte);
  const auto list = d.Array("TMAP");
  for (uint32_t m = 0; m < maps; ++m) {
    const auto one = d.Object();
    const size_t field = at + kTmaptMapOffset + kTmaptOffsetSize * m;
    // The order of the two tests matters: the first makes sure that the offset itself may be read,
    // the second uses it to check the map's four header bytes. If either fails, the map list ends.
    if (field + kTmaptOffsetSize > end || at + d.U32(field) + kTmapEntries > end) {
      d.Line("  map %u: (outside the table)", m + 1);
      d.Outside("outside the table");
      return;
    }
    const size_t map = at + d.U32(field);
    const uint32_t entries = d.U16(map + kTmapNrOfEntries);
    d.Line("  map %u at %u: time unit %u, entries %u", m + 1, d.U32(field), d.U8(map + kTmapTimeUnit), entries);
    d.json.Number("offset", d.U32(field));
    d.json.Number("TMU", d.U8(map + kTmapTimeUnit));
    d.json.Number("NR_OF_ENTRIES", entries);
    const auto list2 = d.Array("MAP_ENT");
    for (uint32_t i = 0; i < entries; ++i) {
      const size_t e = map + kTmapEntries + kTmapEntrySize * i;
      // Leaves this map alone; the next one is found through its own offset and is still tried.
      if (e + kTmapEntrySize > end) {
        d.Line("    %u: (outside the table)", i + 1);
        const auto entry = d.Object();
        d.Outside("outside the table");
        break;
      }
      const uint32_t v = d.U32(e);
      // Bit 31 is a flag and must be removed before the sector is shown: 0x80000064 prints as "100
      // discontinuity".
      d.Line("    %u: %u%s", i + 1, v & ~kTmapDiscontinuity, (v & kTmapDiscontinuity) ? " discontinuity" : "");
      const auto entry = d.Object();
      d.json.Number("sector", v & ~kTmapDiscontinuity);
      d.json.Bool("discontinuity", (v & kTmapDiscontinuity) != 0);
    }
  }
}

// The header counts VOB ids, not entries, and a VOB can have several cells. The number of entries
// therefore follows from the end byte, and the count is printed for information.
void DumpCAdt(Dump& d) {
  if (!Present(d, "VTS_C_ADT", kVtsiVtsCAdtSector)) return;
  const auto table = d.Object("VTS_C_ADT");
  const size_t at = TableStart(d, "VTS_C_ADT", kVtsiVtsCAdtSector, kCAdtHeaderSize);
  if (!at) return;
  const uint32_t lastByte = d.U32(at + kCAdtLastByte);
  d.Line("  VOB ids %u, end byte %u", d.U16(at + kCAdtNrOfVobIds), lastByte);
  d.json.Number("NR_OF_VOB_IDS", d.U16(at + kCAdtNrOfVobIds));
  d.json.Number("LAST_BYTE", lastByte);
  const size_t end = TableEnd(d, at, lastByte);
  const auto list = d.Array("CELL_ADR");
  for (size_t e = at + kCAdtHeaderSize, i = 1; e + kCellAdrSize <= end; e += kCellAdrSize, ++i) {
    d.Line("  %zu: VOB %u, cell %u, sectors %u-%u", i, d.U16(e + kCellAdrVobId), d.U8(e + kCellAdrCellId),
           d.U32(e + kCellAdrStartSector), d.U32(e + kCellAdrLastSector));
    const auto cell = d.Object();
    d.json.Number("VOB_ID", d.U16(e + kCellAdrVobId));
    d.json.Number("CELL_ID", d.U8(e + kCellAdrCellId));
    d.json.Number("START_SECTOR", d.U32(e + kCellAdrStartSector));
    d.json.Number("LAST_SECTOR", d.U32(e + kCellAdrLastSector));
  }
}

void DumpVobuAdmap(Dump& d) {
  if (!Present(d, "VTS_VOBU_ADMAP", kVtsiVtsVobuAdmapSector)) return;
  const auto table = d.Object("VTS_VOBU_ADMAP");
  const size_t at = TableStart(d, "VTS_VOBU_ADMAP", kVtsiVtsVobuAdmapSector, kVobuAdmapHeaderSize);
  if (!at) return;
  const uint32_t lastByte = d.U32(at + kVobuAdmapLastByte);
  d.Line("  end byte %u", lastByte);
  d.json.Number("LAST_BYTE", lastByte);
  const size_t end = TableEnd(d, at, lastByte);
  const auto list = d.Array("VOBU_START_SECTORS");
  // The map has no entry count, so its size decides: end byte 11 means 12 bytes, which leaves two
  // entries of 4 after the header. An incomplete last entry is not printed.
  for (size_t e = at + kVobuAdmapHeaderSize, i = 1; e + kVobuAdmapEntrySize <= end; e += kVobuAdmapEntrySize, ++i) {
    d.Line("  %zu: %u", i, d.U32(e));
    d.json.Number(nullptr, d.U32(e));
  }
}

}  // namespace

IfoDump DumpVtsiWithJson(std::span<const uint8_t> bytes) {
  Dump d(bytes);
  {
    // The enclosing block ends the life of `top`, and with it the outermost JSON object, before
    // the JSON is taken below. Without the block the text would be taken while that object was
    // still open.
    const auto top = d.Object();
    d.json.String("type", "VTSI");
    DumpMat(d);
    // Without a full first sector the sector fields are not to be relied on, so no table is tried
    // and the dump consists of the VTSI_MAT note.
    if (d.Has(0, kSectorSize)) {
      DumpPttSrpt(d);
      DumpPgcit(d);
      DumpTmapt(d);
      DumpCAdt(d);
      DumpVobuAdmap(d);
    }
    // Has to come after the tables, because whether the JSON was cut is not settled until they
    // have been written.
    d.json.Final("cut", d.json.Cut());
  }
  IfoDump dump;
  dump.damaged = d.Damaged();
  dump.text = d.Take();
  dump.json = d.json.Take();
  dump.json += '\n';
  return dump;
}

// Runs the full dump and drops the JSON, so the text is identical to that of DumpVtsiWithJson.
std::string DumpVtsi(std::span<const uint8_t> bytes) { return DumpVtsiWithJson(bytes).text; }

}  // namespace nemra
