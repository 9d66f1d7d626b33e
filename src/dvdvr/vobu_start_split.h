// Recordings whose VOBUs begin with a pack that carries a system header and then audio or
// video directly: the NAV pack a title VOB needs gets a sector of its own in front of the data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

// Whether a VOBU-start pack (pack header, system header) carries an audio, video or private
// stream 1 packet right after its system header, so its data has to move out of the way of a
// NAV pack. False for the recorder's own real-time data packet (private stream 2).
bool CarriesDataAfterSystemHeader(const uint8_t* sector);

// Whether such a pack can be split: the packet lies wholly within the sector with a length of
// 1 to 2048 and room in the header for the stuffing that replaces the system header.
bool CanSplitVobuStart(const uint8_t* sector);

// Splits the VOBU start `in` into `navSlot` (its pack and system header, the rest zero: the NAV
// pack is built there later) and `dataPack` (the same pack without the system header, whose
// bytes become stuffing in the packet's header, with its clock 170 ticks later). `in` may be
// either output.
void SplitVobuStart(const uint8_t* in, uint8_t* navSlot, uint8_t* dataPack);

// Copies `sectors` sectors from `in` to `out`, splitting every VOBU start that can be split into
// two sectors. `out` may lie before `in` in the same buffer as long as it is at least `sectors`
// sectors before it (so the output, at most twice as long, never overtakes the input). Returns
// the sectors written.
size_t SplitVobuStarts(uint8_t* out, const uint8_t* in, size_t sectors);

}  // namespace nemra
