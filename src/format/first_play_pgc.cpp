/*
 * Fills in the first-play chain inside a caller's VMGI image; the fields it does not write, such
 * as the post and cell command counts, rely on the caller's zeros.
 */
#include "format/first_play_pgc.h"

#include <cstring>

#include "format/byte_order.h"
#include "format/pgc.h"
#include "format/vmgi_mat.h"

namespace nemra {

void PutFirstPlayPgc(uint8_t* vmgi, const VmCommand& command) {
  uint8_t* pgc = vmgi + kVmgiFirstPlayPgc;
  PutBE32(pgc + kPgcProhibitedOps, kFirstPlayUops);
  PutBE16(pgc + kPgcCommandTableOffset, kVmgPgcCommandTable);
  uint8_t* table = pgc + kVmgPgcCommandTable;
  PutBE16(table + kPgcCmdNrOfPre, 1);
  // Inclusive and counted from the table's start: 8 + 8 - 1 = 15.
  PutBE16(table + kPgcCmdLastByte, static_cast<uint32_t>(kPgcCmdHeaderSize + kVmCommandSize - 1));
  std::memcpy(table + kPgcCmdHeaderSize, command.data(), command.size());
  PutBE32(vmgi + kVmgiMatLastByte, kFirstPlayMatLastByte);
  PutBE32(vmgi + kVmgiFirstPlayPgcStart, kVmgiFirstPlayPgc);
}

}  // namespace nemra
