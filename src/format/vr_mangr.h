// The DVD-VR manager file VR_MANGR.IFO (RTR_VMGI), as far as the chapter marks and the list of
// recordings need it: named offsets, all multi-byte fields big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

// RTR_VMGI_MAT, from the start of the file.
constexpr char kVrManagerId[] = "DVD_RTR_VMG";  // 11 bytes compared; the 12th is a version digit
constexpr size_t kVrManagerIdLen = 11;
constexpr size_t kVmgiMAvfitSa = 0x100;   // 4: byte address of the movie AV file table
constexpr size_t kVmgiSAvfitSa = 0x104;   // 4: byte address of the still AV file table
constexpr size_t kVmgiOrgPgciSa = 0x130;  // 4: byte address of ORG_PGCI, the program table
constexpr size_t kVmgiMatLen = 0x134;     // the header up to and including ORG_PGCI_SA

// ORG_PGCI, from its start: the counts, the program records, the cell pointers (byte offsets
// from the ORG_PGCI start), then the cells.
constexpr size_t kPgciProgramCount = 0;  // 2
constexpr size_t kPgciCellCount = 2;     // 2
constexpr size_t kPgciPrograms = 4;      // kPgiLen bytes per program
constexpr size_t kPgiLen = 142;
constexpr size_t kPgiCellCount = 2;  // 2: cells of the program, in table order
constexpr size_t kCellPointerLen = 4;

// A cell (M_CI for a movie, S_CI for a still), at its pointer.
constexpr size_t kCiType = 0;          // 1: top three bits, 0 = movie cell
constexpr size_t kCiVobNumber = 2;     // 2: the VOB (M_VOBI / S_VOGI search pointer) from 1
constexpr size_t kCiEntryCount = 4;    // 2: entry points (chapter marks) of a movie cell
constexpr size_t kCiStartPtm = 6;      // 6: C_V_S_PTM; its first 4 bytes are 90 kHz ticks
constexpr size_t kCiEndPtm = 12;       // 6: C_V_E_PTM
constexpr size_t kCiEntryPoints = 18;  // the entry points follow
constexpr size_t kMovieCellHeadLen = 18;
constexpr uint8_t kCiTypeMask = 0xE0;

// An entry point: a type byte and a 6-byte time; type B adds a 128-byte text.
constexpr size_t kEpiType = 0;
constexpr size_t kEpiPtm = 1;
constexpr size_t kEpiLenA = 7;
constexpr size_t kEpiLenB = 135;
constexpr uint8_t kEpiTypeMask = 0xC0;
constexpr uint8_t kEpiTypeB = 0x40;

// Ranges the reader accepts.
constexpr int kVrMaxCells = 256;
constexpr int kVrMaxPrograms = 256;
constexpr int kVrMaxEntryPoints = 256;
constexpr uint32_t kVrMaxOffset = 0x100000;  // cell addresses lie within the first MiB

}  // namespace nemra
