// The tables of an information file as the menu import moves them: their start sectors from
// VMGI_MAT or VTSI_MAT and their sizes, which are not stored but derived from the starts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "format/vmgi_mat.h"
#include "format/vtsi_mat.h"

namespace nemra {

// The seven VMGI tables and the eight VTSI tables, in field order.
constexpr std::array<size_t, 7> kVmgiTableFields = {kVmgiTtSrptSector,       kVmgiVmgmPgciUtSector, kVmgiPtlMaitSector,
                                                    kVmgiVtsAtrtSector,      kVmgiTxtdtMgSector,    kVmgiVmgmCAdtSector,
                                                    kVmgiVmgmVobuAdmapSector};
enum VmgiTable { kTtSrptTable = 0, kVmgmPgciUt, kPtlMait, kVtsAtrt, kTxtdtMg, kVmgmCAdt, kVmgmVobuAdmap };

constexpr std::array<size_t, 8> kVtsiTableFields = {
    kVtsiVtsPttSrptSector, kVtsiVtsPgcitSector,      kVtsiVtsmPgciUtSector, kVtsiVtsTmaptSector,
    kVtsiVtsmCAdtSector,   kVtsiVtsmVobuAdmapSector, kVtsiVtsCAdtSector,    kVtsiVtsVobuAdmapSector};
enum VtsiTable {
  kVtsPttSrpt = 0,
  kVtsPgcit,
  kVtsmPgciUt,
  kVtsTmapt,
  kVtsmCAdt,
  kVtsmVobuAdmap,
  kVtsCAdt,
  kVtsVobuAdmap
};

struct IfoTables {
  std::array<uint32_t, 8> start{};  // sectors from the file's start, 0 = none
  std::array<uint32_t, 8> size{};   // sectors
  size_t count = 0;
};

// The tables of an image whose bytes were read whole: a table's size is the distance to the
// next higher table start, or to the end of the image for the highest; a table whose start is
// 0 has size 0. nullopt when a table starts in VMGI_MAT/VTSI_MAT, at or past the image's end,
// or at the same sector as another.
std::optional<IfoTables> ReadIfoTables(std::span<const uint8_t> image, std::span<const size_t> fields);

}  // namespace nemra
