// The two filters the title VOB writer runs over its buffer before writing: dropping the
// interleaved units of other angles, and thinning unwanted audio and sub-picture packs. Both
// compact the buffer in place and keep the order of what they keep.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemra {

struct AuthoringState;

struct InterleaveFilter {
  bool skipping = false;
  uint32_t lastStartScr = 0x7FFFFFFF;  // SCR of the last kept unit start
};

// Filters sectors [from, count) of buf (sectors before `from` were examined by an earlier
// call) and returns the new sector count. Chapter marks of dropped VOBUs are removed from
// au.ChapterMap so later marks stay with their VOBUs; au.PackTotal loses every dropped sector.
size_t RunInterleaveFilter(InterleaveFilter& f, uint8_t* buf, size_t from, size_t count, AuthoringState& au);

struct ThinningFilter {
  long navPos = -1;            // sector index in the buffer of the NAV pack placed last
  uint32_t srcSinceNav = 0;    // source sectors since that NAV pack
  uint32_t refEa[3] = {};      // its VOBU_1STREF_EA .. VOBU_3RDREF_EA as read
  uint32_t refDrops[3] = {};   // dropped packs inside each reference
  int32_t dropsBeforeNav = 0;  // dropped in this buffer before that NAV pack
  int32_t dropsSinceNav = 0;
  uint32_t srcEa = 0;     // its VOBU_EA as read
  bool cutShort = false;  // the data ended before the last VOBU closed did, by its VOBU_EA
};

struct ThinningResult {
  size_t processed = 0;  // sectors ready to be written, from the buffer's start
  size_t held = 0;       // sectors after them held back for the next buffer
};

// Thins sectors [from, count) (sectors before `from` are a held-back VOBU already thinned).
// With moreToRead the last VOBU is held back so its VOBU_EA can be set once its end is known;
// the caller moves it to the buffer's start. Reduces au.PackTotal by the dropped packs.
// Without moreToRead the last VOBU is closed at the end of the data, and f.cutShort tells
// whether that data ended before the VOBU did.
ThinningResult RunThinningFilter(ThinningFilter& f, uint8_t* buf, size_t from, size_t count, bool moreToRead,
                                 AuthoringState& au);

}  // namespace nemra
