// Where the attributes of a title never set come from: the title set information it was loaded
// by, or the streams of its first VOBUs.
//
// The title set information a title was loaded by. A title appended from a time list that was
// loaded by a VTSI keeps that VTSI's path in DC_VtsiFName, so a title whose attributes are never
// set can take them from its source as the attribute dialog's VTSI choice would.
#pragma once

#include <cstddef>
#include <string>

#include "workspace/contents_tables.h"
#include "workspace/time_list_block.h"

namespace nemra {

class Session;
struct StreamSet;

// The VTS_nn_0.IFO of the title set that file f of the time list belongs to, when the time list
// was loaded by a VTSI (TL_VtsiRead 1) and that file is still there; "" otherwise.
std::string TimeListVtsi(const TimeListBlock& tl, int f);

// The source VTSI of title t: its DC_VtsiFName, for a title whose attributes were never set
// (DC_AttCheck 0, DC_VtsiEnable 0), while it names the title set and folder of the title's
// first source file; "" otherwise.
std::string SourceVtsiOf(const ContentsTables& dc, int t);

// Reads the source VTSI of title t with chain DC_PrgChainNo[t] and copies its attribute image
// into `image`; false (nothing shown) when there is none or it cannot be read.
bool TakeSourceVtsiAttributes(Session& session, int t, uint8_t (&image)[kAtrImageSize]);

// The streams of a title's first VOBUs: up to kTitleStartScanBytes from the start of its first
// entry. False when the title has no entry or its source cannot be read.
constexpr size_t kTitleStartScanBytes = size_t{4} << 20;
bool ScanTitleStart(const ContentsTables& dc, int t, StreamSet& streams);

}  // namespace nemra
