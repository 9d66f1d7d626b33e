// The video manager information of the disc, VIDEO_TS.IFO and its identical backup
// VIDEO_TS.BUP, built after every title set was written: the title list with the title sets'
// start sectors, the optional first-play chain, the title sequencer the titles' post commands
// call, and the title sets' attributes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/time_code.h"

namespace nemra {

class Session;
struct ContentsTables;
struct ProgramTable;

constexpr size_t kVmgiImageSize = 102400;  // 50 sectors: enough for 99 title sets' attributes
inline constexpr char kVmgiProviderText[] = "NEMRAWARE/KORVEN";

enum class VmgiResult {
  kOk = 0,
  kFileError = 1,  // a title set's VTSI cannot be read, VIDEO_TS.IFO or .BUP cannot be written,
                   // or the title count is outside 1-99
};

// The VMGI's length in sectors for the disc settings in dc.
uint32_t VmgiSectors(const ContentsTables& dc);

// Builds the image (VmgiSectors(dc) sectors) from DC_TitleNum, the disc settings and the
// program table's ChapterNumNew, TotalSize and VtsInfoBlockLen. The attribute records get their
// headers; their VTSI bytes are left zero. `system` is the disc's TV system (its first title's):
// the standard of the menu attributes and the frame rate of the sequencer's time. False when
// DC_TitleNum is outside 1-99.
bool BuildVmgiImage(const ContentsTables& dc, const ProgramTable& prg, std::vector<uint8_t>& image,
                    TvSystem system = TvSystem::k525_60);

// Builds the image, copies bytes 0x100-0x3FF of every outDir + "VTS_nn_0.IFO" into the
// attribute table when DC_VtsAtr is 1, and writes outDir + "VIDEO_TS.IFO", then VIDEO_TS.BUP.
// outDir ends with '/'. A VTSI shorter than 0x400 bytes leaves the rest of its record zero.
VmgiResult WriteVmgi(Session& session, const std::string& outDir);

// The disc image driver's call, into the session's authoring state's OutDir.
VmgiResult WriteVmgi(Session& session);

}  // namespace nemra
