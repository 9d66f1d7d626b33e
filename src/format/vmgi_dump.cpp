#include "format/vmgi_dump.h"

#include <cstdio>

#include "format/byte_order.h"
#include "format/dump_text.h"
#include "format/nav_pack.h"
#include "format/pgc.h"
#include "format/vmgi.h"
#include "format/vtsi.h"

namespace nemra {
namespace {

using Dump = DumpText;

void DumpMat(Dump& d) {
  d.Line("VMGI_MAT");
  if (!d.Has(0, kVmgiMatSize)) {
    d.Line("  (shorter than VMGI_MAT)");
    return;
  }
  d.Line("  identifier         %s", d.Text(kVmgiIdentifier, kVmgiIdentifierSize, true).c_str());
  d.Line("  VMG_LAST_SECTOR    %u", d.U32(kVmgiVmgLastSector));
  d.Line("  VMGI_LAST_SECTOR   %u", d.U32(kVmgiVmgiLastSector));
  d.Line("  version            0x%04X", d.U16(kVmgiVersion));
  d.Line("  VMG category       0x%08X  region mask %02X", d.U32(kVmgiCategory), d.U8(kVmgiRegionMask));
  d.Line("  volumes            %u, volume %u, side %u", d.U16(kVmgiNrOfVolumes), d.U16(kVmgiVolumeNr),
         d.U8(kVmgiDiscSide));
  d.Line("  title sets         %u", d.U16(kVmgiNrOfTitleSets));
  d.Line("  provider           %s", d.Text(kVmgiProviderId, kVmgiProviderIdSize, true).c_str());
  d.Line("  VMGI_MAT end byte  0x%08X", d.U32(kVmgiMatLastByte));
  d.Line("  first-play PGC     0x%08X", d.U32(kVmgiFirstPlayPgcStart));
  struct Named {
    const char* name;
    size_t at;
  };
  static const Named kSectors[] = {{"VMGM_VOBS", kVmgiVmgmVobsSector},
                                   {"TT_SRPT", kVmgiTtSrptSector},
                                   {"VMGM_PGCI_UT", kVmgiVmgmPgciUtSector},
                                   {"VMG_PTL_MAIT", kVmgiPtlMaitSector},
                                   {"VMG_VTS_ATRT", kVmgiVtsAtrtSector}};
  for (const Named& s : kSectors) d.Line("  %-18s %u", s.name, d.U32(s.at));
  d.Line("  VMGM_V_ATR         %s", d.Hex(kVmgiVmgmVAtr, 2).c_str());
  d.Line("  VMGM_AST_Ns        %u", d.U16(kVmgiVmgmAstNs));
  d.Line("  VMGM_AST_ATR       %s", d.Hex(kVmgiVmgmAstAtr, 8).c_str());
  d.Line("  VMGM_SPST_Ns       %u", d.U16(kVmgiVmgmSpstNs));
}

// A chain's counts, time, prohibited operations and commands; `indent` leads every line.
void DumpPgc(Dump& d, size_t pgc, const char* indent) {
  if (!d.Has(pgc, kPgcGeneralInfoSize)) {
    d.Line("%s(outside the file)", indent);
    return;
  }
  d.Line("%sprograms %u, cells %u, playback time %s", indent, d.U8(pgc + kPgcNrOfPrograms), d.U8(pgc + kPgcNrOfCells),
         d.Time(pgc + kPgcPlaybackTime).c_str());
  d.Line("%sprohibited user ops 0x%08X", indent, d.U32(pgc + kPgcProhibitedOps));
  const uint32_t tableOffset = d.U16(pgc + kPgcCommandTableOffset);
  if (tableOffset == 0) {
    d.Line("%scommands: none", indent);
    return;
  }
  const size_t table = pgc + tableOffset;
  if (!d.Has(table, kPgcCmdHeaderSize)) {
    d.Line("%scommands: (outside the file)", indent);
    return;
  }
  const uint32_t counts[3] = {d.U16(table + kPgcCmdNrOfPre), d.U16(table + kPgcCmdNrOfPost),
                              d.U16(table + kPgcCmdNrOfCell)};
  d.Line("%scommands: pre %u, post %u, cell %u, end byte %u", indent, counts[0], counts[1], counts[2],
         d.U16(table + kPgcCmdLastByte));
  static const char* const kKinds[3] = {"pre", "post", "cell"};
  size_t at = table + kPgcCmdHeaderSize;
  for (int kind = 0; kind < 3; ++kind) {
    for (uint32_t k = 0; k < counts[kind] && !d.Full(); ++k, at += kVmCommandSize) {
      if (!d.Has(at, kVmCommandSize)) {
        d.Line("%s  %s %u: (outside the file)", indent, kKinds[kind], k + 1);
        return;
      }
      d.Line("%s  %s %u: %s", indent, kKinds[kind], k + 1, d.Hex(at, kVmCommandSize).c_str());
    }
  }
}

void DumpFirstPlay(Dump& d) {
  const uint32_t start = d.U32(kVmgiFirstPlayPgcStart);
  if (start == 0) {
    d.Line("First-play PGC (none)");
    return;
  }
  d.Line("First-play PGC (byte 0x%X)", start);
  DumpPgc(d, start, "  ");
}

// The table's heading; false when it is absent or its header lies outside the file.
bool TableAt(Dump& d, const char* name, size_t sectorField, size_t headerSize, size_t& table) {
  const uint32_t sector = d.U32(sectorField);
  if (sector == 0) {
    d.Line("%s (none)", name);
    return false;
  }
  d.Line("%s (sector %u)", name, sector);
  table = size_t{sector} * kSectorSize;
  if (!d.Has(table, headerSize)) {
    d.Line("  (outside the file)");
    return false;
  }
  return true;
}

void DumpTtSrpt(Dump& d) {
  size_t tt = 0;
  if (!TableAt(d, "TT_SRPT", kVmgiTtSrptSector, kTtSrptHeaderSize, tt)) return;
  const uint32_t titles = d.U16(tt + kTtSrptNrOfSrpts);
  d.Line("  titles %u, end byte %u", titles, d.U32(tt + kTtSrptLastByte));
  for (uint32_t i = 0; i < titles && !d.Full(); ++i) {
    const size_t e = tt + kTtSrptHeaderSize + size_t{i} * kTitleInfoSize;
    if (!d.Has(e, kTitleInfoSize)) {
      d.Line("  title %u: (outside the file)", i + 1);
      return;
    }
    d.Line("  title %u: type 0x%02X, angles %u, PTTs %u, parental 0x%04X, VTS %u title %u, start sector %u", i + 1,
           d.U8(e + kTitlePlaybackType), d.U8(e + kTitleNrOfAngles), d.U16(e + kTitleNrOfPtts),
           d.U16(e + kTitleParentalMask), d.U8(e + kTitleSetNr), d.U8(e + kTitleVtsTtn),
           d.U32(e + kTitleSetStartSector));
  }
}

void DumpPgciUt(Dump& d) {
  size_t ut = 0;
  if (!TableAt(d, "VMGM_PGCI_UT", kVmgiVmgmPgciUtSector, kPgciUtHeaderSize, ut)) return;
  const uint32_t units = d.U16(ut + kPgciUtNrOfLus);
  d.Line("  language units %u, end byte %u", units, d.U32(ut + kPgciUtLastByte));
  for (uint32_t u = 0; u < units && !d.Full(); ++u) {
    const size_t lu = ut + kPgciUtHeaderSize + size_t{u} * kPgciLuSize;
    if (!d.Has(lu, kPgciLuSize)) {
      d.Line("  unit %u: (outside the file)", u + 1);
      return;
    }
    const size_t unit = ut + d.U32(lu + kPgciLuStartByte);
    d.Line("  unit %u: language %s, exists 0x%02X, at %u", u + 1, d.Text(lu + kPgciLuLangCode, 2, true).c_str(),
           d.U8(lu + kPgciLuExists), d.U32(lu + kPgciLuStartByte));
    if (!d.Has(unit, kPgcitHeaderSize)) {
      d.Line("    (outside the file)");
      continue;
    }
    const uint32_t chains = d.U16(unit + kPgcitNrOfPgci);
    d.Line("    PGCs %u, end byte %u", chains, d.U32(unit + kPgcitLastByte));
    for (uint32_t n = 1; n <= chains && !d.Full(); ++n) {
      const size_t srp = unit + PgciSrpPosition(n);
      if (!d.Has(srp, kPgciSrpSize)) {
        d.Line("    PGC %u: (outside the file)", n);
        break;
      }
      d.Line("    PGC %u: category 0x%08X, at %u", n, d.U32(srp + kPgciSrpCategory), d.U32(srp + kPgciSrpPgcStartByte));
      DumpPgc(d, unit + d.U32(srp + kPgciSrpPgcStartByte), "      ");
    }
  }
}

void DumpVtsAtrt(Dump& d) {
  size_t at = 0;
  if (!TableAt(d, "VMG_VTS_ATRT", kVmgiVtsAtrtSector, kVtsAtrtHeaderSize, at)) return;
  const uint32_t sets = d.U16(at + kVtsAtrtNrOfVtss);
  d.Line("  title sets %u, end byte %u", sets, d.U32(at + kVtsAtrtLastByte));
  // Where the copied VTSI fields sit within a record.
  constexpr size_t kCopied = kVtsAttrCopy - kVtsiAttributesStart;
  for (uint32_t i = 0; i < sets && !d.Full(); ++i) {
    const size_t offset = at + kVtsAtrtHeaderSize + size_t{i} * kVtsAtrtOffsetSize;
    if (!d.Has(offset, kVtsAtrtOffsetSize)) {
      d.Line("  title set %u: (outside the file)", i + 1);
      return;
    }
    const size_t record = at + d.U32(offset);
    if (!d.Has(record, kVtsAttrSize)) {
      d.Line("  title set %u at %u: (outside the file)", i + 1, d.U32(offset));
      continue;
    }
    d.Line("  title set %u at %u: end byte 0x%X, category 0x%08X", i + 1, d.U32(offset),
           d.U32(record + kVtsAttrLastByte), d.U32(record + kVtsAttrCategory));
    d.Line("    VTSM_V_ATR %s, VTS_V_ATR %s, VTS_AST_Ns %u, VTS_SPST_Ns %u",
           d.Hex(record + kCopied + kVtsiVtsmVAtr, 2).c_str(), d.Hex(record + kCopied + kVtsiVtsVAtr, 2).c_str(),
           d.U8(record + kCopied + kVtsiVtsAstNs), d.U8(record + kCopied + kVtsiVtsSpstNs));
  }
}

}  // namespace

std::string DumpVmgi(std::span<const uint8_t> bytes) {
  Dump d(bytes);
  DumpMat(d);
  if (d.Has(0, kVmgiMatSize)) {
    DumpFirstPlay(d);
    DumpTtSrpt(d);
    DumpPgciUt(d);
    DumpVtsAtrt(d);
  }
  std::string text = d.Take();
  if (text.size() >= DumpText::kMaxDumpText) text += "(cut)\n";
  return text;
}

}  // namespace nemra
