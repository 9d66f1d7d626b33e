// The TV system of a title's video, taken from the first MPEG-2 sequence header of each of
// its segments before anything is written.
#pragma once

#include <cstdint>
#include <string>

#include "format/sequence_header.h"
#include "format/time_code.h"
#include "workspace/contents_tables.h"

namespace nemra {

// 625/50 for 25 Hz or for 576 and 288 lines, 525/60 otherwise.
TvSystem TvSystemOf(const SequenceHeader& seq);

struct TitleStandard {
  TvSystem system = TvSystem::k525_60;  // of the first segment whose video was found
  bool found = false;                   // some segment showed a sequence header
  bool mixed = false;                   // segments of both systems
};

// Looks at the start of each list entry of title t (firstEntry = the index of its first
// entry): from the entry's first sector, up to 1 MiB or the entry's size, for a video pack
// with a sequence header. An entry whose file cannot be read or shows none counts for neither
// system; the VOB writer reports a file it cannot open.
TitleStandard SurveyTitleStandard(const ContentsTables& dc, int t, int firstEntry);

// The message that refuses title t (0-based) for mixing systems.
std::string MixedStandardsMessage(int t);

}  // namespace nemra
