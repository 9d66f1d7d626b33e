/*
 * Turns the bytes of a video manager IFO into text and JSON side by side in one pass. The fixed
 * header comes first, because the first-play chain and the tables are found through fields inside
 * it. One dump object is passed by reference through the functions and gathers the text, the JSON
 * and the damage flag. Its getters do not check bounds, so a range is tested with Has before
 * anything in it is read; a range that fails becomes an error entry, and the dump goes on where it
 * still can. The loops over file counts also stop once the text is full.
 */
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
  // Opened before the size check so that the error lands inside this object; the scope closes it
  // on the early return too.
  const auto mat = d.Object("VMGI_MAT");
  // This one check covers the fixed-offset reads below, which have no checks of their own.
  if (!d.Has(0, kVmgiMatSize)) {
    d.Line("  (shorter than VMGI_MAT)");
    d.Outside("shorter than VMGI_MAT");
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
  d.json.String("identifier", d.Text(kVmgiIdentifier, kVmgiIdentifierSize, true));
  d.json.Number("VMG_LAST_SECTOR", d.U32(kVmgiVmgLastSector));
  d.json.Number("VMGI_LAST_SECTOR", d.U32(kVmgiVmgiLastSector));
  d.json.Number("VERN", d.U16(kVmgiVersion));
  d.json.Number("VMG_CATEGORY", d.U32(kVmgiCategory));
  d.json.Number("REGION_MASK", d.U8(kVmgiRegionMask));
  d.json.Number("VMG_NR_OF_VOLUMES", d.U16(kVmgiNrOfVolumes));
  d.json.Number("VMG_THIS_VOLUME_NR", d.U16(kVmgiVolumeNr));
  d.json.Number("DISC_SIDE", d.U8(kVmgiDiscSide));
  d.json.Number("VMG_NR_OF_TITLE_SETS", d.U16(kVmgiNrOfTitleSets));
  d.json.String("PROVIDER_IDENTIFIER", d.Text(kVmgiProviderId, kVmgiProviderIdSize, true));
  d.json.Number("VMGI_LAST_BYTE", d.U32(kVmgiMatLastByte));
  d.json.Number("FIRST_PLAY_PGC", d.U32(kVmgiFirstPlayPgcStart));
  struct Named {
    const char* name;
    size_t at;
  };
  static const Named kSectors[] = {{"VMGM_VOBS", kVmgiVmgmVobsSector},
                                   {"TT_SRPT", kVmgiTtSrptSector},
                                   {"VMGM_PGCI_UT", kVmgiVmgmPgciUtSector},
                                   {"VMG_PTL_MAIT", kVmgiPtlMaitSector},
                                   {"VMG_VTS_ATRT", kVmgiVtsAtrtSector}};
  // Sector numbers are shown as stored, 0 included; the table functions later take 0 to mean that
  // the table is absent.
  for (const Named& s : kSectors) {
    d.Line("  %-18s %u", s.name, d.U32(s.at));
    d.json.Number(s.name, d.U32(s.at));
  }
  d.Line("  VMGM_V_ATR         %s", d.Hex(kVmgiVmgmVAtr, 2).c_str());
  d.Line("  VMGM_AST_Ns        %u", d.U16(kVmgiVmgmAstNs));
  d.Line("  VMGM_AST_ATR       %s", d.Hex(kVmgiVmgmAstAtr, 8).c_str());
  d.Line("  VMGM_SPST_Ns       %u", d.U16(kVmgiVmgmSpstNs));
  d.json.String("VMGM_V_ATR", d.Hex(kVmgiVmgmVAtr, 2));
  d.json.Number("VMGM_AST_Ns", d.U16(kVmgiVmgmAstNs));
  d.json.String("VMGM_AST_ATR", d.Hex(kVmgiVmgmAstAtr, 8));
  d.json.Number("VMGM_SPST_Ns", d.U16(kVmgiVmgmSpstNs));
}

// A chain's counts, time, prohibited operations and commands; `indent` leads every line.
void DumpPgc(Dump& d, size_t pgc, const char* indent) {
  // The object has a key, so the caller must have an object open at this point, not an array.
  const auto chain = d.Object("PGC");
  // The 236 bytes reach past the last general information field, so the reads up to the command
  // table offset need no further check.
  if (!d.Has(pgc, kPgcGeneralInfoSize)) {
    d.Line("%s(outside the file)", indent);
    d.Outside("outside the file");
    return;
  }
  d.Line("%sprograms %u, cells %u, playback time %s", indent, d.U8(pgc + kPgcNrOfPrograms), d.U8(pgc + kPgcNrOfCells),
         d.Time(pgc + kPgcPlaybackTime).c_str());
  d.Line("%sprohibited user ops 0x%08X", indent, d.U32(pgc + kPgcProhibitedOps));
  d.json.Number("NR_OF_PROGRAMS", d.U8(pgc + kPgcNrOfPrograms));
  d.json.Number("NR_OF_CELLS", d.U8(pgc + kPgcNrOfCells));
  d.json.String("PLAYBACK_TIME", d.Time(pgc + kPgcPlaybackTime));
  d.json.Number("PROHIBITED_OPS", d.U32(pgc + kPgcProhibitedOps));
  // The offset counts from the chain's start. Zero means there is no command table, which JSON
  // shows as null, distinct from a table whose three counts are zero.
  const uint32_t tableOffset = d.U16(pgc + kPgcCommandTableOffset);
  if (tableOffset == 0) {
    d.Line("%scommands: none", indent);
    d.json.Null("PGC_CMDT");
    return;
  }
  // From here on an error belongs to the command table's object, while the chain's fields written
  // above stay valid beside it.
  const auto commands = d.Object("PGC_CMDT");
  const size_t table = pgc + tableOffset;
  if (!d.Has(table, kPgcCmdHeaderSize)) {
    d.Line("%scommands: (outside the file)", indent);
    d.Outside("outside the file");
    return;
  }
  const uint32_t counts[3] = {d.U16(table + kPgcCmdNrOfPre), d.U16(table + kPgcCmdNrOfPost),
                              d.U16(table + kPgcCmdNrOfCell)};
  d.Line("%scommands: pre %u, post %u, cell %u, end byte %u", indent, counts[0], counts[1], counts[2],
         d.U16(table + kPgcCmdLastByte));
  d.json.Number("NR_OF_PRE", counts[0]);
  d.json.Number("NR_OF_POST", counts[1]);
  d.json.Number("NR_OF_CELL", counts[2]);
  d.json.Number("LAST_BYTE", d.U16(table + kPgcCmdLastByte));
  static const char* const kKinds[3] = {"pre", "post", "cell"};
  static const char* const kKeys[3] = {"PRE_CMDS", "POST_CMDS", "CELL_CMDS"};
  // The three lists lie back to back, so this position is not reset between kinds. With the table
  // at 0x4EC, two pre commands sit at 0x4F4 and 0x4FC, and the first post command follows at
  // 0x504.
  size_t at = table + kPgcCmdHeaderSize;
  for (int kind = 0; kind < 3; ++kind) {
    const auto list = d.Array(kKeys[kind]);
    // The counts come from the file and can each be as high as 65535, so the loop also ends when
    // the text is full, and each command is checked on its own.
    for (uint32_t k = 0; k < counts[kind] && !d.Full(); ++k, at += kVmCommandSize) {
      if (!d.Has(at, kVmCommandSize)) {
        d.Line("%s  %s %u: (outside the file)", indent, kKinds[kind], k + 1);
        // The failed command becomes an object among the strings of the list, which gives the
        // error a place to stand.
        const auto entry = d.Object();
        d.Outside("outside the file");
        // Later commands of this and the following kinds lie further on and would fail as well, so
        // the whole chain ends here. The open scopes close from the inside out.
        return;
      }
      d.Line("%s  %s %u: %s", indent, kKinds[kind], k + 1, d.Hex(at, kVmCommandSize).c_str());
      d.json.String(nullptr, d.Hex(at, kVmCommandSize));
    }
  }
}

// Reads VMGI_MAT without a check, so the caller must have made sure that the header is complete.
void DumpFirstPlay(Dump& d) {
  // This field is a byte position in the file, unlike the table fields, which hold sector numbers.
  const uint32_t start = d.U32(kVmgiFirstPlayPgcStart);
  if (start == 0) {
    d.Line("First-play PGC (none)");
    d.json.Null("FP_PGC");
    return;
  }
  d.Line("First-play PGC (byte 0x%X)", start);
  const auto fp = d.Object("FP_PGC");
  d.json.Number("byte", start);
  DumpPgc(d, start, "  ");
}

// False, with the table written as none, when VMGI_MAT names no sector for it.
bool Present(Dump& d, const char* name, size_t sectorField) {
  // Callers ask this before they open the table's object, so an absent table becomes a null under
  // its own name instead of an empty object.
  if (d.U32(sectorField) != 0) return true;
  d.Line("%s (none)", name);
  d.json.Null(name);
  return false;
}

// The table's heading; false when it is absent or its header lies outside the file.
bool TableAt(Dump& d, const char* name, size_t sectorField, size_t headerSize, size_t& table) {
  const uint32_t sector = d.U32(sectorField);
  if (sector == 0) {
    d.Line("%s (none)", name);
    return false;
  }
  d.Line("%s (sector %u)", name, sector);
  d.json.Number("sector", sector);
  // Widened before multiplying: sector 0x200000 times 2048 is 2^32, which would wrap to 0 in 32
  // bits and point back at the header.
  table = size_t{sector} * kSectorSize;
  // The position is already stored when this fails, so callers may use it only after a true
  // result.
  if (!d.Has(table, headerSize)) {
    d.Line("  (outside the file)");
    d.Outside("outside the file");
    return false;
  }
  return true;
}

void DumpTtSrpt(Dump& d) {
  if (!Present(d, "TT_SRPT", kVmgiTtSrptSector)) return;
  // Opened between the two calls: the sector number and a possible error from TableAt go into this
  // object.
  const auto object = d.Object("TT_SRPT");
  size_t tt = 0;
  if (!TableAt(d, "TT_SRPT", kVmgiTtSrptSector, kTtSrptHeaderSize, tt)) return;
  const uint32_t titles = d.U16(tt + kTtSrptNrOfSrpts);
  d.Line("  titles %u, end byte %u", titles, d.U32(tt + kTtSrptLastByte));
  d.json.Number("NR_OF_SRPTS", titles);
  d.json.Number("LAST_BYTE", d.U32(tt + kTtSrptLastByte));
  const auto list = d.Array("TITLE_INFO");
  for (uint32_t i = 0; i < titles && !d.Full(); ++i) {
    // Opened and numbered before the bounds check, so a title that lies outside the file still
    // shows which one it was.
    const auto title = d.Object();
    d.json.Number("title", i + 1);
    // Entries follow the 8-byte header at 12 bytes each, so the third title starts 8 + 2 * 12 = 32
    // bytes into the table.
    const size_t e = tt + kTtSrptHeaderSize + size_t{i} * kTitleInfoSize;
    if (!d.Has(e, kTitleInfoSize)) {
      d.Line("  title %u: (outside the file)", i + 1);
      d.Outside("outside the file");
      // The entries are contiguous, so once one is outside, the ones after it are too.
      return;
    }
    d.json.Number("PB_TY", d.U8(e + kTitlePlaybackType));
    d.json.Number("NR_OF_ANGLES", d.U8(e + kTitleNrOfAngles));
    d.json.Number("NR_OF_PTTS", d.U16(e + kTitleNrOfPtts));
    d.json.Number("PARENTAL_ID", d.U16(e + kTitleParentalMask));
    d.json.Number("TITLE_SET_NR", d.U8(e + kTitleSetNr));
    d.json.Number("VTS_TTN", d.U8(e + kTitleVtsTtn));
    d.json.Number("TITLE_SET_SECTOR", d.U32(e + kTitleSetStartSector));
    d.Line("  title %u: type 0x%02X, angles %u, PTTs %u, parental 0x%04X, VTS %u title %u, start sector %u", i + 1,
           d.U8(e + kTitlePlaybackType), d.U8(e + kTitleNrOfAngles), d.U16(e + kTitleNrOfPtts),
           d.U16(e + kTitleParentalMask), d.U8(e + kTitleSetNr), d.U8(e + kTitleVtsTtn),
           d.U32(e + kTitleSetStartSector));
  }
}

void DumpPgciUt(Dump& d) {
  if (!Present(d, "VMGM_PGCI_UT", kVmgiVmgmPgciUtSector)) return;
  const auto object = d.Object("VMGM_PGCI_UT");
  size_t ut = 0;
  if (!TableAt(d, "VMGM_PGCI_UT", kVmgiVmgmPgciUtSector, kPgciUtHeaderSize, ut)) return;
  const uint32_t units = d.U16(ut + kPgciUtNrOfLus);
  d.Line("  language units %u, end byte %u", units, d.U32(ut + kPgciUtLastByte));
  d.json.Number("NR_OF_LUS", units);
  d.json.Number("LAST_BYTE", d.U32(ut + kPgciUtLastByte));
  const auto list = d.Array("PGCI_LU");
  for (uint32_t u = 0; u < units && !d.Full(); ++u) {
    const auto one = d.Object();
    // The search pointers are contiguous, but the units they point to can lie anywhere, which is
    // why the two range checks below end differently.
    const size_t lu = ut + kPgciUtHeaderSize + size_t{u} * kPgciLuSize;
    if (!d.Has(lu, kPgciLuSize)) {
      d.Line("  unit %u: (outside the file)", u + 1);
      d.Outside("outside the file");
      return;
    }
    // The offset counts from the start of the whole table, not from this search pointer.
    const size_t unit = ut + d.U32(lu + kPgciLuStartByte);
    d.Line("  unit %u: language %s, exists 0x%02X, at %u", u + 1, d.Text(lu + kPgciLuLangCode, 2, true).c_str(),
           d.U8(lu + kPgciLuExists), d.U32(lu + kPgciLuStartByte));
    d.json.String("LANG_CODE", d.Text(lu + kPgciLuLangCode, 2, true));
    d.json.Number("EXISTS", d.U8(lu + kPgciLuExists));
    d.json.Number("LANG_START_BYTE", d.U32(lu + kPgciLuStartByte));
    if (!d.Has(unit, kPgcitHeaderSize)) {
      d.Line("    (outside the file)");
      d.Outside("outside the file");
      // Only this unit is lost; the next search pointer has its own offset and may lead to a unit
      // inside the file.
      continue;
    }
    const uint32_t chains = d.U16(unit + kPgcitNrOfPgci);
    d.Line("    PGCs %u, end byte %u", chains, d.U32(unit + kPgcitLastByte));
    d.json.Number("NR_OF_PGCI_SRP", chains);
    d.json.Number("LAST_BYTE", d.U32(unit + kPgcitLastByte));
    const auto srps = d.Array("PGCI_SRP");
    // Counts from 1 because PgciSrpPosition subtracts one: chain 1 has its pointer at byte 8 of
    // the unit, chain 3 at byte 24.
    for (uint32_t n = 1; n <= chains && !d.Full(); ++n) {
      const auto entry = d.Object();
      d.json.Number("PGCN", n);
      const size_t srp = unit + PgciSrpPosition(n);
      if (!d.Has(srp, kPgciSrpSize)) {
        d.Line("    PGC %u: (outside the file)", n);
        d.Outside("outside the file");
        // Ends this unit's list only, so the remaining language units are still dumped.
        break;
      }
      d.Line("    PGC %u: category 0x%08X, at %u", n, d.U32(srp + kPgciSrpCategory), d.U32(srp + kPgciSrpPgcStartByte));
      d.json.Number("category", d.U32(srp + kPgciSrpCategory));
      d.json.Number("PGC_START_BYTE", d.U32(srp + kPgciSrpPgcStartByte));
      // Chain offsets count from the language unit, not from the table around it. Several pointers
      // may name the same chain, which is then written out again for each, up to the text limit.
      DumpPgc(d, unit + d.U32(srp + kPgciSrpPgcStartByte), "      ");
    }
  }
}

void DumpVtsAtrt(Dump& d) {
  if (!Present(d, "VMG_VTS_ATRT", kVmgiVtsAtrtSector)) return;
  const auto object = d.Object("VMG_VTS_ATRT");
  size_t at = 0;
  if (!TableAt(d, "VMG_VTS_ATRT", kVmgiVtsAtrtSector, kVtsAtrtHeaderSize, at)) return;
  const uint32_t sets = d.U16(at + kVtsAtrtNrOfVtss);
  d.Line("  title sets %u, end byte %u", sets, d.U32(at + kVtsAtrtLastByte));
  d.json.Number("NR_OF_VTSS", sets);
  d.json.Number("LAST_BYTE", d.U32(at + kVtsAtrtLastByte));
  const auto list = d.Array("VTS_ATTRIBUTES");
  // Where the copied VTSI fields sit within a record.
  constexpr size_t kCopied = kVtsAttrCopy - kVtsiAttributesStart;
  // The table holds an offset for each title set, and the record itself is found through it, so
  // the offset and the record are checked separately.
  for (uint32_t i = 0; i < sets && !d.Full(); ++i) {
    const auto one = d.Object();
    d.json.Number("VTSN", i + 1);
    const size_t offset = at + kVtsAtrtHeaderSize + size_t{i} * kVtsAtrtOffsetSize;
    if (!d.Has(offset, kVtsAtrtOffsetSize)) {
      d.Line("  title set %u: (outside the file)", i + 1);
      d.Outside("outside the file");
      return;
    }
    const size_t record = at + d.U32(offset);
    d.json.Number("offset", d.U32(offset));
    if (!d.Has(record, kVtsAttrSize)) {
      d.Line("  title set %u at %u: (outside the file)", i + 1, d.U32(offset));
      d.Outside("outside the file");
      // A record outside the file says nothing about the others, whose offsets are independent; an
      // offset outside ends the list above.
      continue;
    }
    d.json.Number("LAST_BYTE", d.U32(record + kVtsAttrLastByte));
    d.json.Number("VTS_CAT", d.U32(record + kVtsAttrCategory));
    // Adding kCopied turns a position in a VTSI into one in the record. If the copy starts at a
    // lower offset than the original, the unsigned difference wraps and this sum wraps back to the
    // right place.
    d.json.String("VTSM_V_ATR", d.Hex(record + kCopied + kVtsiVtsmVAtr, 2));
    d.json.String("VTS_V_ATR", d.Hex(record + kCopied + kVtsiVtsVAtr, 2));
    d.json.Number("VTS_AST_Ns", d.U8(record + kCopied + kVtsiVtsAstNs));
    d.json.Number("VTS_SPST_Ns", d.U8(record + kCopied + kVtsiVtsSpstNs));
    d.Line("  title set %u at %u: end byte 0x%X, category 0x%08X", i + 1, d.U32(offset),
           d.U32(record + kVtsAttrLastByte), d.U32(record + kVtsAttrCategory));
    d.Line("    VTSM_V_ATR %s, VTS_V_ATR %s, VTS_AST_Ns %u, VTS_SPST_Ns %u",
           d.Hex(record + kCopied + kVtsiVtsmVAtr, 2).c_str(), d.Hex(record + kCopied + kVtsiVtsVAtr, 2).c_str(),
           d.U8(record + kCopied + kVtsiVtsAstNs), d.U8(record + kCopied + kVtsiVtsSpstNs));
  }
}

}  // namespace

IfoDump DumpVmgiWithJson(std::span<const uint8_t> bytes) {
  // Keeps only a view of the bytes, so they must stay valid until the dump is finished.
  Dump d(bytes);
  {
    const auto top = d.Object();
    d.json.String("type", "VMGI");
    DumpMat(d);
    // Repeats the test made in DumpMat, which returns nothing. The functions below read their
    // start fields from the header unchecked and must not run on a shorter file.
    if (d.Has(0, kVmgiMatSize)) {
      DumpFirstPlay(d);
      DumpTtSrpt(d);
      DumpPgciUt(d);
      DumpVtsAtrt(d);
    }
    // Has to come while the outermost object is the only one open, since Final writes nothing at
    // another depth. Text and JSON have separate limits, so either one can set it.
    d.json.Final("cut", d.Full() || d.json.Cut());  // the loops stop with the text
  }
  IfoDump dump;
  dump.damaged = d.Damaged();
  dump.text = d.Take();
  // The last line may carry the text past the limit, hence the comparison with >=. The mark is
  // appended directly because Line adds nothing once the text is full.
  if (dump.text.size() >= DumpText::kMaxDumpText) dump.text += "(cut)\n";
  dump.json = d.json.Take();
  dump.json += '\n';
  return dump;
}

// Builds the JSON as well and drops it, so the text is the same from both functions.
std::string DumpVmgi(std::span<const uint8_t> bytes) { return DumpVmgiWithJson(bytes).text; }

}  // namespace nemra
