// The title sequencer: a menu program chain without programs or cells that, called at the end
// of a title, plays the next title, and title 1 after the last. Its pre commands: GPRM0 =
// SPRM4; for n = 1 … N − 1 GPRM1 = n, if GPRM0 = GPRM1 then JumpTT n + 1; last JumpTT 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/time_code.h"

namespace nemra {

// Bytes of the chain for `titles` titles: 244 + 16N.
constexpr size_t TitleSequencerSize(int titles) { return 0xF4 + 16 * static_cast<size_t>(titles); }

// Writes the chain at pgc (TitleSequencerSize(titles) bytes, zero-filled by the caller) with
// the playback time `time` (zero frames in the disc's rate). titles is 1 … 99.
void PutTitleSequencer(uint8_t* pgc, int titles, const TimeCode& time);

// Bytes of a menu chain table holding only the sequencer: 276 + 16N, under one sector.
constexpr size_t SequencerMenuTableSize(int titles) { return 0x20 + TitleSequencerSize(titles); }

// Writes a VMGM_PGCI_UT (SequencerMenuTableSize(titles) bytes, zero-filled by the caller) of
// one language unit "ja" whose one chain is the sequencer: unit at 0x10, chain at 0x20.
void PutSequencerMenuTable(uint8_t* table, int titles, const TimeCode& time);

}  // namespace nemra
