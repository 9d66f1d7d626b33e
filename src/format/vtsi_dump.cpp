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

const char* VideoDescription(uint8_t first, uint8_t second, char* buf, size_t size) {
  static const char* const kCoding[4] = {"MPEG-1", "MPEG-2", "coding 2", "coding 3"};
  static const char* const kStandard[4] = {"525/60", "625/50", "standard 2", "standard 3"};
  static const char* const kAspect[4] = {"4:3", "aspect 1", "aspect 2", "16:9"};
  static const char* const kSize525[4] = {"720x480", "704x480", "352x480", "352x240"};
  static const char* const kSize625[4] = {"720x576", "704x576", "352x576", "352x288"};
  const unsigned picture = (second & kVAtrPictureSizeMask) >> 3;
  const bool pal = ((first >> 4) & 3) == 1;
  std::snprintf(buf, size, "%s %s %s %s", kCoding[first >> 6], kStandard[(first >> 4) & 3], kAspect[(first >> 2) & 3],
                picture < 4 ? (pal ? kSize625 : kSize525)[picture] : "size ?");
  return buf;
}

void DumpMat(Dump& d) {
  d.Line("VTSI_MAT");
  if (!d.Has(0, kSectorSize)) {
    d.Line("  (shorter than one sector)");
    return;
  }
  d.Line("  identifier         %s", d.Text(kVtsiIdentifier, kVtsiIdentifierSize).c_str());
  d.Line("  VTS_LAST_SECTOR    %u", d.U32(kVtsiVtsLastSector));
  d.Line("  VTSI_LAST_SECTOR   %u", d.U32(kVtsiVtsiLastSector));
  d.Line("  version            0x%04X", d.U16(kVtsiVersion));
  d.Line("  VTSI_MAT end byte  0x%08X", d.U32(kVtsiMatLastByte));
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
  for (const auto& s : kSectors) d.Line("  %-18s %u", s.name, d.U32(s.at));
  char video[96];
  d.Line("  VTSM_V_ATR         %s  %s", d.Hex(kVtsiVtsmVAtr, 2).c_str(),
         VideoDescription(static_cast<uint8_t>(d.U8(kVtsiVtsmVAtr)), static_cast<uint8_t>(d.U8(kVtsiVtsmVAtr + 1)),
                          video, sizeof video));
  d.Line("  VTSM_AST_Ns        %u", d.U16(kVtsiVtsmAstNs));
  d.Line("  VTSM_SPST_Ns       %u", d.U16(kVtsiVtsmSpstNs));
  d.Line("  VTS_V_ATR          %s  %s", d.Hex(kVtsiVtsVAtr, 2).c_str(),
         VideoDescription(static_cast<uint8_t>(d.U8(kVtsiVtsVAtr)), static_cast<uint8_t>(d.U8(kVtsiVtsVAtr + 1)), video,
                          sizeof video));
  const uint32_t audio = d.U16(kVtsiVtsAstNsField);
  d.Line("  VTS_AST_Ns         %u", audio);
  for (size_t k = 0; k < std::min<size_t>(audio, kMaxAudioStreams); ++k) {
    const size_t at = kVtsiVtsAstAtrt + kAudioAttrSize * k;
    d.Line("  VTS_AST_ATRT %zu     %s  %s", k + 1, d.Hex(at, kAudioAttrSize).c_str(),
           d.Text(at + kAudioAttrLanguage, 2).c_str());
  }
  const uint32_t subp = d.U16(kVtsiVtsSpstNsField);
  d.Line("  VTS_SPST_Ns        %u", subp);
  for (size_t j = 0; j < std::min<size_t>(subp, kMaxSubpStreams); ++j) {
    const size_t at = kVtsiVtsSpstAtrt + kSubpAttrSize * j;
    d.Line("  VTS_SPST_ATRT %-2zu   %s  %s", j + 1, d.Hex(at, kSubpAttrSize).c_str(),
           d.Text(at + kSubpAttrLanguage, 2).c_str());
  }
}

// The start of a table named in VTSI_MAT, or 0 after saying why there is none to read.
size_t TableStart(Dump& d, const char* name, size_t field, size_t headerBytes) {
  const uint32_t sector = d.Has(field, 4) ? d.U32(field) : 0;
  const size_t at = size_t{sector} * kSectorSize;
  if (sector == 0) {
    d.Line("%s (none)", name);
    return 0;
  }
  d.Line("%s (sector %u)", name, sector);
  if (!d.Has(at, headerBytes)) {
    d.Line("  (outside the file)");
    return 0;
  }
  return at;
}

// The bytes a table's end byte address says it holds, cut at the end of the file.
size_t TableEnd(Dump& d, size_t at, uint32_t lastByte) {
  const size_t end = at + size_t{lastByte} + 1;
  if (end <= d.size()) return end;
  d.Line("  (the table ends outside the file)");
  return d.size();
}

void DumpPttSrpt(Dump& d) {
  const size_t at = TableStart(d, "VTS_PTT_SRPT", kVtsiVtsPttSrptSector, kPttSrptTitleOffset);
  if (!at) return;
  const uint32_t titles = d.U16(at + kPttSrptNrOfSrpts);
  const uint32_t lastByte = d.U32(at + kPttSrptLastByte);
  d.Line("  titles %u, end byte %u", titles, lastByte);
  const size_t end = TableEnd(d, at, lastByte);
  for (size_t i = 0; i < titles; ++i) {
    const size_t field = at + kPttSrptTitleOffset + kPttSrptOffsetSize * i;
    if (field + kPttSrptOffsetSize > end) {
      d.Line("  title %zu: (outside the table)", i + 1);
      return;
    }
    const size_t first = at + d.U32(field);
    const size_t next =
        i + 1 < titles && field + 2 * kPttSrptOffsetSize <= end ? at + d.U32(field + kPttSrptOffsetSize) : end;
    d.Line("  title %zu at %u", i + 1, d.U32(field));
    for (size_t p = first, s = 1; p + kPttSize <= std::min(next, end) && p >= first; p += kPttSize, ++s)
      d.Line("    PTT %zu: PGC %u, program %u", s, d.U16(p + kPttPgcn), d.U16(p + kPttPgn));
  }
}

void DumpCommands(Dump& d, size_t cmd, size_t end) {
  if (cmd + kPgcCmdHeaderSize > end) {
    d.Line("    commands: (outside the table)");
    return;
  }
  const uint32_t counts[3] = {d.U16(cmd + kPgcCmdNrOfPre), d.U16(cmd + kPgcCmdNrOfPost), d.U16(cmd + kPgcCmdNrOfCell)};
  d.Line("    commands: pre %u, post %u, cell %u, end byte %u", counts[0], counts[1], counts[2],
         d.U16(cmd + kPgcCmdLastByte));
  static const char* const kKind[3] = {"pre", "post", "cell"};
  size_t p = cmd + kPgcCmdHeaderSize;
  for (size_t k = 0; k < 3; ++k)
    for (uint32_t i = 0; i < counts[k]; ++i, p += kVmCommandSize) {
      if (p + kVmCommandSize > end) {
        d.Line("      %s %u: (outside the table)", kKind[k], i + 1);
        return;
      }
      d.Line("      %s %u: %s", kKind[k], i + 1, d.Hex(p, kVmCommandSize).c_str());
    }
}

void DumpChain(Dump& d, size_t pgc, size_t end) {
  if (pgc + kPgcGeneralInfoSize > end) {
    d.Line("    (outside the table)");
    return;
  }
  const uint32_t programs = d.U8(pgc + kPgcNrOfPrograms), cells = d.U8(pgc + kPgcNrOfCells);
  d.Line("    programs %u, cells %u, playback time %s", programs, cells, d.Time(pgc + kPgcPlaybackTime).c_str());
  d.Line("    prohibited operations %08X", d.U32(pgc + kPgcProhibitedOps));
  d.Line("    audio stream control %s", d.Hex(pgc + kPgcAstCtl, kPgcAstCtlSize * kPgcAstCtlCount).c_str());
  for (size_t row = 0; row < kPgcSpstCtlCount; row += 8)
    d.Line("    sub-picture stream control %2zu-%2zu %s", row + 1, row + 8,
           d.Hex(pgc + kPgcSpstCtl + kPgcSpstCtlSize * row, kPgcSpstCtlSize * 8).c_str());
  d.Line("    next PGC %u, previous PGC %u, go-up PGC %u, playback mode %u, still time %u", d.U16(pgc + kPgcNextPgcn),
         d.U16(pgc + kPgcPrevPgcn), d.U16(pgc + kPgcGoUpPgcn), d.U8(pgc + kPgcPlaybackMode), d.U8(pgc + kPgcStillTime));
  for (size_t row = 0; row < kPgcColourCount; row += 8)
    d.Line("    colours %2zu-%2zu %s", row + 1, row + 8,
           d.Hex(pgc + kPgcColourTable + kPgcColourSize * row, kPgcColourSize * 8).c_str());
  const uint32_t cmdOff = d.U16(pgc + kPgcCommandTableOffset), mapOff = d.U16(pgc + kPgcProgramMapOffset);
  const uint32_t playOff = d.U16(pgc + kPgcCellPlaybackOffset), posOff = d.U16(pgc + kPgcCellPositionOffset);
  d.Line("    command table at 0x%04X, program map at 0x%04X, cell playback at 0x%04X, cell position at 0x%04X", cmdOff,
         mapOff, playOff, posOff);
  if (cmdOff) DumpCommands(d, pgc + cmdOff, end);
  if (mapOff) {
    std::string map;
    char num[8];
    for (uint32_t p = 0; p < programs && pgc + mapOff + p < end; ++p) {
      std::snprintf(num, sizeof num, " %u", d.U8(pgc + mapOff + p));
      map += num;
    }
    d.Line("    program map:%s", map.c_str());
  }
  for (uint32_t c = 0; playOff && c < cells; ++c) {
    const size_t e = pgc + playOff + kCellPlaybackSize * c;
    if (e + kCellPlaybackSize > end) {
      d.Line("    cell %u: (outside the table)", c + 1);
      break;
    }
    d.Line("    cell %u: category %s, time %s, first %u, first ILVU end %u, last VOBU %u, last %u", c + 1,
           d.Hex(e + kCellPlaybackCategory, 4).c_str(), d.Time(e + kCellPlaybackTime).c_str(),
           d.U32(e + kCellPlaybackFirstSector), d.U32(e + kCellPlaybackFirstIlvuEnd),
           d.U32(e + kCellPlaybackLastVobuStart), d.U32(e + kCellPlaybackLastSector));
  }
  for (uint32_t c = 0; posOff && c < cells; ++c) {
    const size_t e = pgc + posOff + kCellPositionSize * c;
    if (e + kCellPositionSize > end) {
      d.Line("    cell position %u: (outside the table)", c + 1);
      break;
    }
    d.Line("    cell position %u: VOB %u, cell %u", c + 1, d.U16(e + kCellPositionVobId),
           d.U8(e + kCellPositionCellId));
  }
}

void DumpPgcit(Dump& d) {
  const size_t at = TableStart(d, "VTS_PGCIT", kVtsiVtsPgcitSector, kPgcitHeaderSize);
  if (!at) return;
  const uint32_t chains = d.U16(at + kPgcitNrOfPgci);
  const uint32_t lastByte = d.U32(at + kPgcitLastByte);
  d.Line("  chains %u, end byte %u", chains, lastByte);
  const size_t end = TableEnd(d, at, lastByte);
  for (uint32_t n = 1; n <= chains; ++n) {
    const size_t srp = at + PgciSrpPosition(n);
    if (srp + kPgciSrpSize > end) {
      d.Line("  PGC %u: (outside the table)", n);
      return;
    }
    const uint32_t offset = d.U32(srp + kPgciSrpPgcStartByte);
    d.Line("  PGC %u: category %s, at %u", n, d.Hex(srp + kPgciSrpCategory, 4).c_str(), offset);
    DumpChain(d, at + offset, end);
  }
}

void DumpTmapt(Dump& d) {
  const size_t at = TableStart(d, "VTS_TMAPT", kVtsiVtsTmaptSector, kTmaptMapOffset);
  if (!at) return;
  const uint32_t maps = d.U16(at + kTmaptNrOfTmaps);
  const uint32_t lastByte = d.U32(at + kTmaptLastByte);
  d.Line("  maps %u, end byte %u", maps, lastByte);
  const size_t end = TableEnd(d, at, lastByte);
  for (uint32_t m = 0; m < maps; ++m) {
    const size_t field = at + kTmaptMapOffset + kTmaptOffsetSize * m;
    if (field + kTmaptOffsetSize > end || at + d.U32(field) + kTmapEntries > end) {
      d.Line("  map %u: (outside the table)", m + 1);
      return;
    }
    const size_t map = at + d.U32(field);
    const uint32_t entries = d.U16(map + kTmapNrOfEntries);
    d.Line("  map %u at %u: time unit %u, entries %u", m + 1, d.U32(field), d.U8(map + kTmapTimeUnit), entries);
    for (uint32_t i = 0; i < entries; ++i) {
      const size_t e = map + kTmapEntries + kTmapEntrySize * i;
      if (e + kTmapEntrySize > end) {
        d.Line("    %u: (outside the table)", i + 1);
        break;
      }
      const uint32_t v = d.U32(e);
      d.Line("    %u: %u%s", i + 1, v & ~kTmapDiscontinuity, (v & kTmapDiscontinuity) ? " discontinuity" : "");
    }
  }
}

void DumpCAdt(Dump& d) {
  const size_t at = TableStart(d, "VTS_C_ADT", kVtsiVtsCAdtSector, kCAdtHeaderSize);
  if (!at) return;
  const uint32_t lastByte = d.U32(at + kCAdtLastByte);
  d.Line("  VOB ids %u, end byte %u", d.U16(at + kCAdtNrOfVobIds), lastByte);
  const size_t end = TableEnd(d, at, lastByte);
  for (size_t e = at + kCAdtHeaderSize, i = 1; e + kCellAdrSize <= end; e += kCellAdrSize, ++i)
    d.Line("  %zu: VOB %u, cell %u, sectors %u-%u", i, d.U16(e + kCellAdrVobId), d.U8(e + kCellAdrCellId),
           d.U32(e + kCellAdrStartSector), d.U32(e + kCellAdrLastSector));
}

void DumpVobuAdmap(Dump& d) {
  const size_t at = TableStart(d, "VTS_VOBU_ADMAP", kVtsiVtsVobuAdmapSector, kVobuAdmapHeaderSize);
  if (!at) return;
  const uint32_t lastByte = d.U32(at + kVobuAdmapLastByte);
  d.Line("  end byte %u", lastByte);
  const size_t end = TableEnd(d, at, lastByte);
  for (size_t e = at + kVobuAdmapHeaderSize, i = 1; e + kVobuAdmapEntrySize <= end; e += kVobuAdmapEntrySize, ++i)
    d.Line("  %zu: %u", i, d.U32(e));
}

}  // namespace

std::string DumpVtsi(std::span<const uint8_t> bytes) {
  Dump d(bytes);
  DumpMat(d);
  if (!d.Has(0, kSectorSize)) return d.Take();
  DumpPttSrpt(d);
  DumpPgcit(d);
  DumpTmapt(d);
  DumpCAdt(d);
  DumpVobuAdmap(d);
  return d.Take();
}

}  // namespace nemra
