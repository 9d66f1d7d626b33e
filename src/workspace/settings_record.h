// The settings record: folders, player, playback/preview and conversion options.
// Stored raw in the history file (offset 20) and in the project block (offset 4).
#pragma once

#include <cstddef>
#include <cstdint>

#include "workspace/path_field.h"

namespace nemra {

#pragma pack(push, 1)
struct SettingsRecord {
  int32_t reserved0;
  int32_t ST_IsoImage;  // 1 = disc image creation also writes an ISO image beside the folder
  PathField ST_InputDir;
  PathField ST_OutputDir;
  PathField ST_Player;
  int32_t ST_PlayTime;  // index 0..21 into the options dialog's play-time list
  int32_t ST_MpgWork;   // 1 = work files TMP1.MPG/TMP2.MPG
  int32_t ST_Preview;   // 1 = preview window on
  PathField ST_VroInput;
  PathField ST_VroOutput;
  int32_t ST_CutOn;
  int32_t ST_CutStart;  // sector over the input file set
  int32_t ST_CutEnd;
  int32_t ST_Following;
  int32_t ST_MakeTimeList;
  int32_t ST_DiscImage;
  int32_t ST_InheritChapters;
  int32_t reserved2;
};
#pragma pack(pop)

static_assert(sizeof(SettingsRecord) == 1352);
static_assert(offsetof(SettingsRecord, ST_IsoImage) == 4);  // zero in every older file: off
static_assert(offsetof(SettingsRecord, ST_InputDir) == 8);
static_assert(offsetof(SettingsRecord, ST_OutputDir) == 268);
static_assert(offsetof(SettingsRecord, ST_Player) == 528);
static_assert(offsetof(SettingsRecord, ST_PlayTime) == 788);
static_assert(offsetof(SettingsRecord, ST_MpgWork) == 792);
static_assert(offsetof(SettingsRecord, ST_Preview) == 796);
static_assert(offsetof(SettingsRecord, ST_VroInput) == 800);
static_assert(offsetof(SettingsRecord, ST_VroOutput) == 1060);
static_assert(offsetof(SettingsRecord, ST_CutOn) == 1320);
static_assert(offsetof(SettingsRecord, ST_CutStart) == 1324);
static_assert(offsetof(SettingsRecord, ST_CutEnd) == 1328);
static_assert(offsetof(SettingsRecord, ST_Following) == 1332);
static_assert(offsetof(SettingsRecord, ST_MakeTimeList) == 1336);
static_assert(offsetof(SettingsRecord, ST_DiscImage) == 1340);
static_assert(offsetof(SettingsRecord, ST_InheritChapters) == 1344);
static_assert(offsetof(SettingsRecord, reserved2) == 1348);

}  // namespace nemra
