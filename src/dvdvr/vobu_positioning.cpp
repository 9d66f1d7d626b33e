#include "dvdvr/vobu_positioning.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "format/nav_pack.h"
#include "platform/file.h"
#include "preview/decoder_context.h"

namespace nemra {
namespace {

static_assert(kAtOrAfterWindow * kSectorSize <= kEsBufferSize, "the window is read into the stream buffer");
static_assert(kAtOrAfterWindow * kSectorSize <= kPackBufferSize, "a whole window can be handed over");

struct SetPlace {
  int32_t file = 0;
  int64_t sector = 0;
};

// Global sector g as a file of the set and a sector in it; behind the last file's end it stays
// in the last file.
SetPlace Locate(const InputFileSet& set, int64_t g) {
  SetPlace place;
  while (place.file < set.fileCount - 1 && g >= set.fileSectors[place.file]) {
    g -= set.fileSectors[place.file];
    ++place.file;
  }
  place.sector = g;
  return place;
}

// Reads up to count sectors from global sector start on into dst, on through the files of the
// set; fewer only at the set's end. A file shorter than the size the set counted for it (rounded
// up, or shrunk since) reads as zeros, so that positions keep counting as the set counts them.
// Nothing when a file cannot be opened.
std::optional<int32_t> ReadSectors(const InputFileSet& set, int64_t start, int32_t count, uint8_t* dst) {
  SetPlace place = Locate(set, start);
  int32_t got = 0;
  for (; got < count && place.file < set.fileCount; ++place.file, place.sector = 0) {
    const int64_t left = set.fileSectors[place.file] - place.sector;
    if (left <= 0) continue;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(count - got, left));
    File file = File::Open(set.paths[place.file], FileMode::Read);
    if (!file) return std::nullopt;
    uint8_t* to = dst + static_cast<size_t>(got) * kSectorSize;
    const size_t want = static_cast<size_t>(n) * kSectorSize;
    const size_t read = file.ReadAt(place.sector * static_cast<int64_t>(kSectorSize), to, want);
    std::memset(to + read, 0, want - read);
    got += n;
  }
  return got;
}

const uint8_t* SectorAt(const uint8_t* window, int32_t index) {
  return window + static_cast<size_t>(index) * kSectorSize;
}

// The step's choice: sector `chosen` of the window of `read` sectors that starts at global
// sector `start`; the packs from it to the window's end go to the pack buffer.
PositionResult HandOver(DecoderContext& ctx, int64_t start, int32_t chosen, int32_t read, PanePosition& out) {
  const size_t bytes = static_cast<size_t>(read - chosen) * kSectorSize;
  std::memcpy(ctx.packs.get(), SectorAt(ctx.es.get(), chosen), bytes);
  const SetPlace behind = Locate(ctx.fileSet, start + read);
  out.sector = static_cast<int32_t>(start + chosen);
  out.nextFile = behind.file;
  out.nextSector = behind.sector;
  out.handoverBytes = bytes;
  return PositionResult::kOk;
}

int32_t FirstNavPack(const uint8_t* window, int32_t from, int32_t to) {
  for (int32_t i = from; i < to; ++i)
    if (IsNavPack(SectorAt(window, i))) return i;
  return -1;
}

int32_t LastNavPack(const uint8_t* window, int32_t from, int32_t to) {
  for (int32_t i = to - 1; i >= from; --i)
    if (IsNavPack(SectorAt(window, i))) return i;
  return -1;
}

}  // namespace

PositionResult PositionAtOrAfter(DecoderContext& ctx, int32_t g, PanePosition& out) {
  const int64_t start = std::max(0, g - kAtOrAfterWindow / 2);
  const std::optional<int32_t> read = ReadSectors(ctx.fileSet, start, kAtOrAfterWindow, ctx.es.get());
  if (!read) return PositionResult::kCannotRead;
  const int32_t at = static_cast<int32_t>(std::clamp<int64_t>(g - start, 0, *read));
  int32_t chosen = FirstNavPack(ctx.es.get(), at, *read);
  if (chosen < 0) chosen = LastNavPack(ctx.es.get(), 0, at);
  return HandOver(ctx, start, std::max(chosen, 0), *read, out);
}

PositionResult PositionPrevious(DecoderContext& ctx, int32_t g, PanePosition& out) {
  const int64_t start = std::max(0, g - kStepWindow);
  const int32_t count = static_cast<int32_t>(g - start);
  const std::optional<int32_t> read = ReadSectors(ctx.fileSet, start, count, ctx.es.get());
  if (!read) return PositionResult::kCannotRead;
  const int32_t chosen = LastNavPack(ctx.es.get(), 0, *read);
  if (chosen < 0) return PositionResult::kNoNavPack;
  return HandOver(ctx, start, chosen, *read, out);
}

PositionResult PositionNext(DecoderContext& ctx, int32_t g, PanePosition& out) {
  const int64_t start = int64_t{g} + 1;
  if (g < 0 || start >= ctx.fileSet.totalSectors) return PositionResult::kCannotRead;
  const std::optional<int32_t> read = ReadSectors(ctx.fileSet, start, kStepWindow, ctx.es.get());
  if (!read) return PositionResult::kCannotRead;
  const int32_t chosen = FirstNavPack(ctx.es.get(), 0, *read);
  if (chosen < 0) return PositionResult::kNoNavPack;
  return HandOver(ctx, start, chosen, *read, out);
}

}  // namespace nemra
