// VR_MANGR.IFO images laid out as recorders write them: RTR_VMGI with its table addresses, the
// movie and still AV file tables, and ORG_PGCI with program records, cell pointers and cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/byte_order.h"
#include "format/vr_mangr.h"

namespace nemra {

struct VrMarkShape {
  uint32_t time = 0;
  bool typeB = false;  // with the 128-byte text
};

struct VrCellShape {
  uint32_t start = 0;
  uint32_t end = 0;
  std::vector<VrMarkShape> marks;
  bool still = false;
  uint16_t vob = 1;
};

struct VrManagerShape {
  std::vector<VrCellShape> cells;
  int programs = 1;
  // Bytes of the still-picture table (S_AVFIT) before ORG_PGCI; 8 = an empty one.
  uint32_t stillTableLen = 8;
  // When false, 0x130 holds 0, as on managers found only by the search from 0x104.
  bool orgPgciAddress = true;
  // Sectors of filler between the still table and ORG_PGCI (found by the search at T + 2048 k).
  int tableSectorsLater = 0;
  char versionDigit = '2';
};

inline std::vector<uint8_t> BuildVrManager(const VrManagerShape& shape) {
  constexpr uint32_t kMAvfit = 0x200;
  constexpr uint32_t kSAvfit = 0x300;
  const uint32_t table = kSAvfit + shape.stillTableLen + 2048u * uint32_t(shape.tableSectorsLater);
  std::vector<uint8_t> b(table, 0);
  std::copy(kVrManagerId, kVrManagerId + kVrManagerIdLen, b.begin());
  b[kVrManagerIdLen] = uint8_t(shape.versionDigit);
  PutBE32(&b[kVmgiMAvfitSa], kMAvfit);
  PutBE32(&b[kVmgiSAvfitSa], kSAvfit);
  PutBE32(&b[kVmgiOrgPgciSa], shape.orgPgciAddress ? table : 0);
  // A movie AV file table header with one VOB; a still table with its count when not empty.
  PutBE16(&b[kMAvfit], 1);
  if (shape.stillTableLen > 8) PutBE16(&b[kSAvfit], 1);

  std::vector<uint8_t> t(kPgciPrograms + shape.programs * kPgiLen + shape.cells.size() * kCellPointerLen, 0);
  PutBE16(&t[kPgciProgramCount], uint16_t(shape.programs));
  PutBE16(&t[kPgciCellCount], uint16_t(shape.cells.size()));
  for (int k = 0; k < shape.programs; ++k)
    PutBE16(&t[kPgciPrograms + k * kPgiLen + kPgiCellCount],
            uint16_t(k == 0 ? shape.cells.size() - (shape.programs - 1) : 1));
  const size_t pointers = kPgciPrograms + shape.programs * kPgiLen;
  for (size_t i = 0; i < shape.cells.size(); ++i) {
    const VrCellShape& c = shape.cells[i];
    PutBE32(&t[pointers + i * kCellPointerLen], uint32_t(t.size()));
    std::vector<uint8_t> cell(c.still ? 12 : kMovieCellHeadLen, 0);
    cell[kCiType] = c.still ? 0x20 : 0x00;
    PutBE16(&cell[kCiVobNumber], c.vob);
    if (!c.still) {
      PutBE16(&cell[kCiEntryCount], uint16_t(c.marks.size()));
      PutBE32(&cell[kCiStartPtm], c.start);
      PutBE32(&cell[kCiEndPtm], c.end);
      for (const VrMarkShape& m : c.marks) {
        std::vector<uint8_t> e(m.typeB ? kEpiLenB : kEpiLenA, m.typeB ? 'T' : 0);
        e[kEpiType] = m.typeB ? 0x40 : 0x00;
        PutBE32(&e[kEpiPtm], m.time);
        e[kEpiPtm + 4] = e[kEpiPtm + 5] = 0;
        cell.insert(cell.end(), e.begin(), e.end());
      }
    } else {
      PutBE16(&cell[kCiEntryCount], 0x4321);  // a still cell's own fields, no mark count
      PutBE32(&cell[kCiStartPtm], 0x55555555);
    }
    t.insert(t.end(), cell.begin(), cell.end());
  }
  b.insert(b.end(), t.begin(), t.end());
  b.resize((b.size() + 2047) / 2048 * 2048, 0);
  return b;
}

inline std::string ToString(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace nemra
