// The recording a conversion reads: the files of its input file set as one stream of sectors
// from a starting sector on, with the cut-out widened to whole VOBUs; from a raw disc image
// only the sectors that are MPEG packs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file.h"
#include "preview/input_file_set.h"

namespace nemra {

// A cut-out range of sectors over the input file set, both ends included.
struct SectorRange {
  int64_t first = 0;
  int64_t last = 0;
  int64_t Length() const { return last - first + 1; }
};

// The range start … end (either order) widened to whole VOBUs: the start moves to the first
// VOBU start at or after it, the end to the sector before the first VOBU start after it (or as
// far as 16 MiB were read). nullopt when the start lies at or beyond the set's end or no VOBU
// starts within 16 MiB of it. `buffer` holds `capacity` bytes of scratch.
std::optional<SectorRange> WidenCutOut(const InputFileSet& set, int64_t start, int64_t end, uint8_t* buffer,
                                       size_t capacity);

class VroInput {
 public:
  VroInput(const InputFileSet& set, bool discImage) : set_(set), discImage_(discImage) {}

  // Opens the set at its sector `first`; false when the file cannot be opened or reached.
  bool OpenAt(int64_t first);
  // Reads no more than `sectors` sectors of the set (the cut-out's length); none by default.
  void LimitTo(int64_t sectors) { limit_ = sectors; }

  // Reads whole sectors into dst until `want` bytes (a multiple of 2048) are there, the limit is
  // reached or the set ends, going on into the set's next files. Of a disc image only the pack
  // sectors are kept (the others count in dropped()). A read error counts as the end. Returns
  // the bytes kept.
  size_t Read(uint8_t* dst, size_t want);
  bool AtEnd() const { return end_; }

  int64_t sectorsRead() const { return sectorsRead_; }  // raw sectors read over the set
  int64_t dropped() const { return dropped_; }          // non-pack sectors of a disc image
  const std::string& path() const { return set_.paths[fileIndex_]; }

 private:
  bool OpenFile(int index);
  // One read from the current file of up to `bytes`; whole sectors only.
  size_t ReadRaw(uint8_t* dst, size_t bytes);

  const InputFileSet& set_;
  bool discImage_;
  File in_;
  int fileIndex_ = 0;
  int64_t limit_ = -1;
  int64_t sectorsRead_ = 0;
  int64_t dropped_ = 0;
  bool end_ = false;
};

}  // namespace nemra
