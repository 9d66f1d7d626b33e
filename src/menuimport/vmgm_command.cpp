#include "menuimport/vmgm_command.h"

#include <algorithm>

#include "format/vm_command.h"

namespace nemra {

namespace {

constexpr uint8_t kVmExit = 0x01;
constexpr uint8_t kVmLinkGroup = 0x20;  // first byte of a link (0x20-0x2F)
constexpr uint8_t kVmLinkPttn = 0x05;   // LinkPTTN: a part of the current title, title domain only
constexpr uint8_t kSsDomainMask = 0xC0;
constexpr uint8_t kSsFirstPlay = 0x00;
constexpr uint8_t kSsVmgmMenu = 0x40;
constexpr uint8_t kSsMenuMask = 0x0F;
constexpr uint8_t kTitleMenuId = 2;
constexpr uint8_t kTitleMask = 0x7F;

NavCommand Copy(const uint8_t* command) {
  NavCommand c;
  std::copy(command, command + c.size(), c.begin());
  return c;
}

constexpr NavCommand kNop = {};

NavCommand VmgmJump(const uint8_t* command, int32_t discTitles) {
  const uint8_t kind = command[kVmJumpKind] & 0x0F;
  switch (kind) {
    case kVmExit:
    case kVmJumpTt:
      return Copy(command);
    case kVmJumpVtsTt:
    case kVmJumpVtsPtt: {
      const int32_t title = command[kVmJumpTitle] & kTitleMask;
      if (title < 1 || title > discTitles) return kNop;
      // The condition (compare kind in byte 1, registers in bytes 6-7) stays with the jump.
      NavCommand c = Copy(command);
      c[kVmJumpKind] = static_cast<uint8_t>((c[kVmJumpKind] & 0xF0) | kVmJumpTt);
      c[2] = c[3] = c[4] = 0;
      c[kVmJumpTitle] = static_cast<uint8_t>(title);
      return c;
    }
    case kVmJumpSs: {
      const uint8_t target = command[kVmJumpSsTarget];
      const uint8_t domain = target & kSsDomainMask;
      if (domain == kSsFirstPlay) return Copy(command);
      // The title menu is the one VMGM menu every grafted unit has (its first chain).
      if (domain == kSsVmgmMenu && (target & kSsMenuMask) == kTitleMenuId) return Copy(command);
      return kNop;
    }
    default:
      return kNop;  // CallSS (title domain only) and reserved kinds
  }
}

}  // namespace

NavCommand VmgmFormOf(const uint8_t* command, int32_t discTitles) {
  if (IsVmJump(command[0])) return VmgmJump(command, discTitles);
  if ((command[0] & 0xF0) == kVmLinkGroup && (command[1] & 0x0F) == kVmLinkPttn) return kNop;
  return Copy(command);
}

}  // namespace nemra
