/*
 * Builds new VTSI and VMGI images in a caller's buffer from images already in memory. Each builder
 * reads the table positions and sizes, picks which side supplies each table, lays the tables out
 * without gaps after sector 0, copies them and then rewrites the sector pointers. The settings of
 * the import state, such as key locks and first play, are applied once the tables are in their new
 * places. Sizes are checked against the buffer before it is written, and the output must not
 * overlap the inputs because it is zeroed first.
 */
#include "menuimport/menu_images.h"

#include <algorithm>
#include <cstring>

#include "format/byte_order.h"
#include "format/tt_srpt.h"
#include "format/vmgi_mat.h"
#include "format/vtsi_mat.h"
#include "menuimport/ifo_tables.h"
#include "menuimport/menu_import.h"
#include "workspace/menu_import_state.h"

namespace nemra {
namespace {

constexpr size_t kSector = 2048;
constexpr int kMaxTitles = 99;

size_t Bytes(uint32_t sectors) { return size_t{sectors} * kSector; }

bool IsVtsiMenuTable(size_t table) { return table == kVtsmPgciUt || table == kVtsmCAdt || table == kVtsmVobuAdmap; }

// Starts and sizes are in sectors. Both ranges must already be known to fit, as nothing is checked
// here; an absent table has size 0 and is skipped.
void CopyTable(std::span<const uint8_t> from, uint32_t fromStart, std::span<uint8_t> to, uint32_t toStart,
               uint32_t sectors) {
  if (sectors != 0) std::memcpy(to.data() + Bytes(toStart), from.data() + Bytes(fromStart), Bytes(sectors));
}

// The menu attributes of a title set without menus: 4:3 MPEG-2 video in the titles' TV system
// and one sub-picture stream.
void ResetMenuAttributes(uint8_t* vtsi) {
  // The 625-line bit comes from the titles' own video attributes, so the menu attributes name the
  // same TV system.
  const uint8_t system = vtsi[kVtsiVtsVAtr] & kVAtr625;
  std::memset(vtsi + kVtsiAttributesStart, 0, kMenuAttributesSize);
  vtsi[kVtsiVtsmVAtr] = static_cast<uint8_t>(kVAtr43 | system);
  // The stream count is a big-endian 16-bit field, so its low byte is the second one.
  vtsi[kVtsiVtsmSpstNs + 1] = 1;
}

// The eight tables laid out from sector 1 in field order: the sizes of `sizes`, none where
// a size is 0. Returns the sector after the last.
uint32_t LayOut(const std::array<uint32_t, 8>& sizes, std::array<uint32_t, 8>& starts) {
  // Sector 0 holds the fixed header, so tables begin at 1. Sizes 2, 0, 3 and then zeros give
  // starts 1, 0, 3 and a return value of 6; a start of 0 marks a table as absent.
  uint32_t next = 1;
  for (size_t k = 0; k < kVtsiTableFields.size(); ++k) {
    starts[k] = sizes[k] > 0 ? next : 0;
    next += sizes[k];
  }
  return next;
}

}  // namespace

std::optional<uint32_t> BuildVtsiWithoutMenus(std::span<const uint8_t> in, std::span<uint8_t> out,
                                              uint32_t titleVobSectors, const MenuImportState& state) {
  const std::optional<IfoTables> t = ReadIfoTables(in, kVtsiTableFields);
  // A title set needs its program chains and its VOBU address map to play, so an image lacking
  // either is refused before `out` is touched.
  if (!t || t->size[kVtsPgcit] == 0 || t->size[kVtsVobuAdmap] == 0) return std::nullopt;
  std::array<uint32_t, 8> sizes = t->size;
  for (size_t k = 0; k < sizes.size(); ++k)
    if (IsVtsiMenuTable(k)) sizes[k] = 0;
  std::array<uint32_t, 8> starts{};
  const uint32_t l = LayOut(sizes, starts);
  if (Bytes(l) > out.size()) return std::nullopt;
  std::memset(out.data(), 0, Bytes(l));
  // The header sector is taken whole and patched afterwards, which keeps every field not set
  // below.
  std::memcpy(out.data(), in.data(), kSector);
  for (size_t k = 0; k < sizes.size(); ++k) CopyTable(in, t->start[k], out, starts[k], sizes[k]);
  uint8_t* v = out.data();
  for (size_t k = 0; k < kVtsiTableFields.size(); ++k) PutBE32(v + kVtsiTableFields[k], starts[k]);
  // The set consists of the IFO, the VOBs and the BUP, a second copy of the IFO, hence twice l.
  // With l = 10 and 1000 VOB sectors the last sector is 10 + 1000 + 10 - 1 = 1019.
  PutBE32(v + kVtsiVtsLastSector, titleVobSectors + 2 * l - 1);
  PutBE32(v + kVtsiVtsiLastSector, l - 1);
  PutBE32(v + kVtsiVtsmVobsSector, 0);
  // Without a menu VOB the title VOBs follow the IFO directly, at sector l.
  PutBE32(v + kVtsiVtsttVobsSector, l);
  SetMenuKeyLocks(out.first(Bytes(l)), false, state);
  ResetMenuAttributes(v);
  return l;
}

VtsiGraft BuildVtsiWithMenus(std::span<const uint8_t> outVtsi, std::span<const uint8_t> menuVtsi,
                             std::span<uint8_t> out, uint32_t menuVobSectors, uint32_t titleVobSectors,
                             const MenuImportState& state) {
  VtsiGraft g;
  const std::optional<IfoTables> own = ReadIfoTables(outVtsi, kVtsiTableFields);
  // The output's own image is tested first, so when both sides are bad the fault names the output.
  if (!own || own->size[kVtsPgcit] == 0 || own->size[kVtsVobuAdmap] == 0) {
    g.fault = ImageFault::kOutput;
    return g;
  }
  const std::optional<IfoTables> menu = ReadIfoTables(menuVtsi, kVtsiTableFields);
  if (!menu) {
    g.fault = ImageFault::kSource;
    return g;
  }
  std::array<uint32_t, 8> sizes{};
  // Menu tables come from the menu side, everything else from the output. A menu table missing on
  // the menu side becomes size 0, even if the output had one.
  for (size_t k = 0; k < sizes.size(); ++k) sizes[k] = IsVtsiMenuTable(k) ? menu->size[k] : own->size[k];
  std::array<uint32_t, 8> starts{};
  const uint32_t l = LayOut(sizes, starts);
  if (Bytes(l) > out.size()) {
    g.fault = ImageFault::kSource;
    return g;
  }
  std::memset(out.data(), 0, Bytes(l));
  std::memcpy(out.data(), outVtsi.data(), kSector);
  for (size_t k = sizes.size(); k-- > 0;) {
    if (IsVtsiMenuTable(k))
      CopyTable(menuVtsi, menu->start[k], out, starts[k], sizes[k]);
    else
      CopyTable(outVtsi, own->start[k], out, starts[k], sizes[k]);
  }
  uint8_t* v = out.data();
  for (size_t k = 0; k < kVtsiTableFields.size(); ++k) PutBE32(v + kVtsiTableFields[k], starts[k]);
  // The menu VOB now lies between the IFO and the title VOBs, so it counts in the set's length and
  // shifts the title VOBs. With l = 10 and 300 menu sectors the menus start at 10 and the titles
  // at 310.
  PutBE32(v + kVtsiVtsLastSector, titleVobSectors + menuVobSectors + 2 * l - 1);
  PutBE32(v + kVtsiVtsiLastSector, l - 1);
  PutBE32(v + kVtsiVtsmVobsSector, l);
  PutBE32(v + kVtsiVtsttVobsSector, l + menuVobSectors);
  const std::span<uint8_t> image = out.first(Bytes(l));
  SetMenuKeyLocks(image, true, state);
  // A start of 0 would point at the header sector, so the flags are cleared only when a menu PGC
  // table exists.
  if (starts[kVtsmPgciUt] != 0)
    ClearMenuFlags(image.subspan(Bytes(starts[kVtsmPgciUt]), Bytes(sizes[kVtsmPgciUt])), state);
  // The menu VOB comes from the menu side, so its video, audio and sub-picture attributes have to
  // come from there as well.
  std::memcpy(v + kVtsiAttributesStart, menuVtsi.data() + kVtsiAttributesStart, kMenuAttributesSize);
  g.sectors = l;
  return g;
}

std::optional<int> VmgiTitleCount(std::span<const uint8_t> vmgi) {
  // Two sectors are required before the count in sector 1 is read. The second check makes sure
  // that the last title entry lies inside the image, so callers can index entries by this count.
  if (vmgi.size() < 2 * kSector || GetBE32(vmgi.data() + kVmgiTtSrptSector) != 1) return std::nullopt;
  const int n = static_cast<int>(GetBE16(vmgi.data() + kTtSrpt + kTtSrptNrOfSrpts));
  if (n < 1 || n > kMaxTitles || kTtSrpt + kTtSrptHeaderSize + static_cast<size_t>(n) * kTitleInfoSize > vmgi.size())
    return std::nullopt;
  return n;
}

VmgiGraft BuildGraftedVmgi(const VmgiGraftInput& in, std::span<uint8_t> out, const MenuImportState& state) {
  VmgiGraft g;
  // The fault is set ahead of each group of checks, so a plain return names the right side. It
  // turns to kNone only at the very end.
  g.fault = ImageFault::kOutput;
  const std::optional<IfoTables> own = ReadIfoTables(in.outVmgi, kVmgiTableFields);
  const std::optional<int> titles = VmgiTitleCount(in.outVmgi);
  if (!own || !titles) return g;
  g.fault = ImageFault::kSource;
  const std::optional<IfoTables> src =
      in.sourceIsVtsi ? ReadIfoTables(in.source, kVtsiTableFields) : ReadIfoTables(in.source, kVmgiTableFields);
  if (!src) return g;
  // The two kinds of IFO list their tables in different orders, so the same three menu tables are
  // found under different indexes.
  const size_t pgciUt = in.sourceIsVtsi ? size_t{kVtsmPgciUt} : size_t{kVmgmPgciUt};
  const size_t cAdt = in.sourceIsVtsi ? size_t{kVtsmCAdt} : size_t{kVmgmCAdt};
  const size_t vobuAdmap = in.sourceIsVtsi ? size_t{kVtsmVobuAdmap} : size_t{kVmgmVobuAdmap};

  const int n = *titles;
  const uint32_t sT = own->size[kTtSrptTable];
  const uint32_t sA = own->size[kVtsAtrt];
  const uint32_t sC = src->size[cAdt];
  const uint32_t sV = src->size[vobuAdmap];
  const uint32_t p = src->start[pgciUt];
  std::span<const uint8_t> table;
  // A source without a menu PGC table still gets one sector, in which NewTitleMenuUnits builds a
  // table from nothing.
  uint32_t e = 1;
  if (p != 0) {
    table = in.source.subspan(Bytes(p), Bytes(src->size[pgciUt]));
    const std::optional<uint32_t> grown = GrownMenuTableSectors(table, n);
    if (!grown || *grown == 0) return g;
    e = *grown;
  }
  // Summed in 64 bits because the sizes come from the images and could overflow 32. With sT = 1, e
  // = 3 and sA = sC = sV = 1, f is 8: TT_SRPT at 1, the menu PGC table at 2, VTS_ATRT at 5, the
  // cell table at 6 and the VOBU map at 7.
  const uint64_t f = uint64_t{1} + sT + e + sA + sC + sV;
  if (f * kSector > out.size()) return g;
  const auto fs = static_cast<uint32_t>(f);

  uint8_t* v = out.data();
  std::memset(v, 0, Bytes(fs));
  std::memcpy(v, in.outVmgi.data(), kSector);
  // Sector 1 can be fixed here because VmgiTitleCount accepts an image only with TT_SRPT there.
  CopyTable(in.outVmgi, 1, out, 1, sT);
  const uint32_t atrt = 1 + sT + e;
  CopyTable(in.outVmgi, own->start[kVtsAtrt], out, atrt, sA);
  PutBE32(v + kVmgiVmgLastSector, in.menuVobSectors + 2 * fs - 1);
  PutBE32(v + kVmgiVmgiLastSector, fs - 1);
  PutBE32(v + kVmgiVmgmVobsSector, in.menuVob ? fs : 0);
  PutBE32(v + kVmgiVmgmPgciUtSector, 1 + sT);
  // The parental and text data tables are not carried over, so their pointers are cleared; the old
  // ones would point into other tables.
  PutBE32(v + kVmgiPtlMaitSector, 0);
  PutBE32(v + kVmgiVtsAtrtSector, sA > 0 ? atrt : 0);
  PutBE32(v + kVmgiTxtdtMgSector, 0);
  PutBE32(v + kVmgiVmgmCAdtSector, sC > 0 ? atrt + sA : 0);
  PutBE32(v + kVmgiVmgmVobuAdmapSector, sV > 0 ? atrt + sA + sC : 0);

  const std::span<uint8_t> newTable = out.subspan(Bytes(1 + sT), Bytes(e));
  if (p == 0) {
    NewTitleMenuUnits(newTable, n, g.numbers);
  } else {
    // The new table may have more sectors than the source had. Only the source's bytes are copied
    // and `copied` tells AddTitleSequencer where they end; the rest is still zero.
    const size_t copied = std::min(table.size(), newTable.size());
    std::memcpy(newTable.data(), table.data(), copied);
    if (in.sourceIsVtsi) MoveMenuChainsIntoVmgm(newTable.first(copied), n);
    // On failure `out` is already partly written, and the fault still says kSource.
    if (!AddTitleSequencer(newTable, copied, n, state, g.numbers)) return g;
  }
  CopyTable(in.source, src->start[cAdt], out, atrt + sA, sC);
  CopyTable(in.source, src->start[vobuAdmap], out, atrt + sA + sC, sV);

  // The menu attributes sit at the same offset in a VTSI and a VMGI, so one offset serves both
  // kinds of source.
  std::memcpy(v + kVmgiMenuAttributes, in.source.data() + kVmgiMenuAttributes, kMenuAttributesSize);
  // A source without menus may have no attributes at all; these two lines then supply a video
  // format and one sub-picture stream.
  if (v[kVmgiVmgmVAtr] == 0) v[kVmgiVmgmVAtr] = kVAtr43;
  if (GetBE16(v + kVmgiVmgmSpstNs) == 0) PutBE16(v + kVmgiVmgmSpstNs, 1);

  const std::span<uint8_t> image = out.first(Bytes(fs));
  WriteFirstPlay(image, in.menuVmgi, state);
  RetargetFirstTitle(image, state, static_cast<MenuImportMode>(state.MI_Mode) == MenuImportMode::kTitleAndSubMenu);
  g.fault = ImageFault::kNone;
  g.sectors = fs;
  g.titles = n;
  return g;
}

bool SetTitleSetStarts(std::span<uint8_t> vmgi, uint32_t first, std::span<const uint64_t> sectors) {
  const std::optional<int> n = VmgiTitleCount(vmgi);
  if (!n) return false;
  // Kept in 64 bits and clamped when stored. With first = 500 and sizes 1000 and 200, the starts
  // are 500, 1500 and 1700. An entry beyond `sectors` adds nothing, so the one after it gets the
  // same start.
  uint64_t start = first;
  for (int j = 0; j < *n; ++j) {
    uint8_t* entry = vmgi.data() + kTtSrpt + kTtSrptHeaderSize + static_cast<size_t>(j) * kTitleInfoSize;
    PutBE32(entry + kTitleSetStartSector, static_cast<uint32_t>(std::min<uint64_t>(start, UINT32_MAX)));
    if (static_cast<size_t>(j) < sectors.size()) start += sectors[static_cast<size_t>(j)];
  }
  return true;
}

}  // namespace nemra
