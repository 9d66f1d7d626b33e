// The conversion of a DVD-VR movie recording (*.VRO, *.VRO01 …, or a raw disc image *.I01 …)
// into title VOBs VTS_01_1.VOB, VTS_01_2.VOB … with a NAV pack of its own making at the start of
// every VOBU, a cell at every clock jump and, when asked, a chapter at each of the recorder's
// marks; the time list is filled on the way when the settings ask for it.
#pragma once

#include <cstdint>
#include <string>

#include "dvdvr/chapter_mark_table.h"

namespace nemra {

class Session;
namespace ui {
class Host;
class LongWorkScope;
}  // namespace ui

enum class VroConvertResult {
  kConverted,           // the whole input; Session::BadPackNum counts damaged packs met
  kCannotOpenInput,     // the input cannot be opened, or the cut-out range lies beyond it
  kCannotCreateOutput,  // an output file cannot be created
  kStoppedAtBadPack,    // the user answered No at a damaged pack
  kWriteError,          // an output file could not be written completely
  kCancelled,           // through the progress window (AbortReq)
  kTimeListFull,        // the time list reached 262,144 VOBUs
  kNoVobuStart,         // the input holds no pack with a system header, so no VOBU at all
};

// The message of a result, as the conversion's closing message box shows it (caption "情報"
// for every result): kConverted mentions damaged packs when there were any.
std::string VroConvertMessage(VroConvertResult result, const std::string& input, int32_t badPacks);

// Output file n of a conversion: "VTS_01_%1u.VOB" in outDir (which ends with '/').
std::string VroOutputPath(const std::string& outDir, int fileNumber);

// Runs the whole conversion with the session's settings (ST_VroInput, ST_VroOutput, ST_CutOn/Start/End, ST_Following,
// ST_MakeTimeList, ST_DiscImage, ST_InheritChapters) inside the caller's open progress window. `totalSectors` is the
// input's size in sectors (the progress's 100 %), replaced by the widened range's length with a cut-out. `marks` is
// read only when ST_InheritChapters is 1 (CellCount 0 = none).
//
// Each output file is written to a temporary beside it and renamed when it is complete, so a
// failed or cancelled run leaves the files finished before it and nothing half-written; an empty
// last file is not kept. The caller sets BadPackNum = 0 and AskBadPack = 1 beforehand; the one
// question (at the first damaged pack) has been asked by the time this returns, nothing else is
// shown.
VroConvertResult ConvertVroToVob(Session& session, ui::Host& host, ui::LongWorkScope& work,
                                 const ChapterMarkTable& marks, int64_t totalSectors);

}  // namespace nemra
