#include "format/title_sequencer.h"

#include <cstring>

#include "format/byte_order.h"
#include "format/pgc.h"
#include "format/pgci_ut.h"
#include "format/pgcit.h"
#include "format/vm_command.h"
#include "format/vmgi_mat.h"

namespace nemra {

void PutTitleSequencer(uint8_t* pgc, int titles, const TimeCode& time) {
  std::memcpy(pgc + kPgcPlaybackTime, time.data(), time.size());
  PutBE16(pgc + kPgcCommandTableOffset, kVmgPgcCommandTable);
  uint8_t* table = pgc + kVmgPgcCommandTable;
  const uint32_t pre = 2 * static_cast<uint32_t>(titles);
  PutBE16(table + kPgcCmdNrOfPre, pre);
  PutBE16(table + kPgcCmdNrOfPost, 0);
  PutBE16(table + kPgcCmdNrOfCell, 0);
  PutBE16(table + kPgcCmdLastByte, static_cast<uint32_t>(kPgcCmdHeaderSize + pre * kVmCommandSize - 1));
  uint8_t* cmd = table + kPgcCmdHeaderSize;
  auto put = [&cmd](const VmCommand& c) {
    std::memcpy(cmd, c.data(), c.size());
    cmd += c.size();
  };
  put(kVmGprm0FromTitle);
  for (int n = 1; n < titles; ++n) {
    put(VmSetGprm1(static_cast<uint8_t>(n)));
    put(VmJumpTtIfGprm0IsGprm1(static_cast<uint8_t>(n + 1)));
  }
  put(VmJumpTt(1));
}

void PutSequencerMenuTable(uint8_t* table, int titles, const TimeCode& time) {
  constexpr size_t kLu = kPgciUtHeaderSize;  // the one language unit's search pointer
  constexpr size_t kUnit = 0x10;             // its chain table
  constexpr size_t kChain = 0x20;            // its one chain, the sequencer
  const auto chainBytes = static_cast<uint32_t>(TitleSequencerSize(titles));
  PutBE16(table + kPgciUtNrOfLus, 1);
  PutBE32(table + kPgciUtLastByte, kChain + chainBytes - 1);
  table[kLu + kPgciLuLangCode] = 'j';
  table[kLu + kPgciLuLangCode + 1] = 'a';
  PutBE32(table + kLu + kPgciLuStartByte, kUnit);
  uint8_t* unit = table + kUnit;
  PutBE16(unit + kPgcitNrOfPgci, 1);
  PutBE32(unit + kPgcitLastByte, static_cast<uint32_t>(kChain - kUnit) + chainBytes - 1);
  PutBE32(unit + PgciSrpPosition(1) + kPgciSrpPgcStartByte, kChain - kUnit);
  PutTitleSequencer(table + kChain, titles, time);
}

}  // namespace nemra
