// Button commands of a title set's menus that become the video manager's menus: a player
// refuses (or worse) a command that is not allowed in the domain it runs in, so each command
// is written in a form the VMGM allows, or as a NOP.
#pragma once

#include <cstdint>

#include "menuimport/jump_target.h"

namespace nemra {

// The VMGM form of title-set menu command `command` on a disc of `discTitles` titles:
// - allowed there as it is (links within the menus, JumpTT, Exit, JumpSS to first play or to
//   the title menu, set and compare commands): unchanged;
// - JumpVTS_TT k, JumpVTS_PTT k, p: JumpTT k with the same condition, k taken as the disc's
//   title k (as the jump table's targets take it); the VMGM has no jump to a part, so a part
//   jump starts the title;
// - anything else (a title k the disc lacks, LinkPTTN, CallSS, JumpSS to a title set's menu,
//   to another VMGM menu or to a VMGM chain the source disc meant, reserved kinds): a NOP.
NavCommand VmgmFormOf(const uint8_t* command, int32_t discTitles);

}  // namespace nemra
