// The project block: the whole persisted workspace as one byte image (stored raw in *.prj).
#pragma once

#include <cstddef>
#include <cstdint>

#include "workspace/contents_tables.h"
#include "workspace/menu_import_state.h"
#include "workspace/path_field.h"
#include "workspace/settings_record.h"
#include "workspace/time_list_block.h"

namespace nemra {

#pragma pack(push, 1)
struct ProjectBlock {
  int32_t reserved0;
  SettingsRecord settings;
  char reserved1[260];  // no reader or writer
  int32_t reserved2;
  int32_t ExtendMode;  // start-up switch "-E"
  int32_t MV_Free;     // start-up switch "-M"
  TimeListBlock timeList;
  ContentsTables contents;
  MenuImportState menuImport;
  PathField PrjFName;       // last project opened or saved
  PathField TimFName;       // last time list opened or saved
  int32_t ChapterInterval;  // seconds, fixed-interval chapter tool
  int32_t IlvFound;         // the last load met interleaved VOBUs
  int32_t reserved3;
};
#pragma pack(pop)

static_assert(sizeof(ProjectBlock) == 2351488);
static_assert(offsetof(ProjectBlock, settings) == 4);
static_assert(offsetof(ProjectBlock, reserved1) == 1356);
static_assert(offsetof(ProjectBlock, reserved2) == 1616);
static_assert(offsetof(ProjectBlock, ExtendMode) == 1620);
static_assert(offsetof(ProjectBlock, MV_Free) == 1624);
static_assert(offsetof(ProjectBlock, timeList) == 1628);
static_assert(offsetof(ProjectBlock, contents) == kContentsInProject);
static_assert(offsetof(ProjectBlock, menuImport) == 2270080);
static_assert(offsetof(ProjectBlock, PrjFName) == 2350956);
static_assert(offsetof(ProjectBlock, TimFName) == 2351216);
static_assert(offsetof(ProjectBlock, ChapterInterval) == 2351476);
static_assert(offsetof(ProjectBlock, IlvFound) == 2351480);
static_assert(offsetof(ProjectBlock, reserved3) == 2351484);

}  // namespace nemra
