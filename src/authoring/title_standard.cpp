/*
 * Finds out whether a title's video is 625/50 or 525/60 by reading the start of each of its source
 * segments. SurveyTitleStandard walks the title's list entries, EntrySystem scans the first
 * sectors of each for a sequence header, and TvSystemOf classifies what it finds. The first answer
 * becomes the title's system; a later one that differs sets `mixed` and leaves the system as it
 * is.
 */
#include "authoring/title_standard.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "format/nav_pack.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "ui/translate.h"
#include "workspace/path_field.h"

namespace nemra {
namespace {

constexpr size_t kSurveySectors = 512;  // 1 MiB: far more than a VOBU's NAV pack to its first picture
constexpr size_t kChunkSectors = 16;
constexpr uint8_t kFrameRate25 = 3;

// The system of the first sequence header in the entry's first sectors; nullopt when the
// file cannot be read or none is there.
std::optional<TvSystem> EntrySystem(const ContentsTables& dc, int k) {
  const std::string path = FieldText(dc.DC_SrcFName[k]);
  if (!FileExists(path)) return std::nullopt;  // never a FIFO or device whose open could block
  File f = File::Open(path, FileMode::Read);
  if (!f) return std::nullopt;
  const int32_t start = dc.DC_StartVobu[k];
  // -1 means the file's start and needs no seek; anything lower is refused.
  if (start < -1) return std::nullopt;
  if (start >= 0 && !f.Seek(int64_t{start} * static_cast<int64_t>(kSectorSize), 0)) return std::nullopt;
  const double bytes = dc.DC_TotalSize[k];
  // The size is capped at 1 MiB while still a double, so the cast cannot overflow. A partial
  // sector is dropped: 5000 bytes give 2 sectors.
  const size_t entrySectors =
      bytes > 0 ? static_cast<size_t>(std::min(bytes, double{kSurveySectors * kSectorSize}) / kSectorSize) : 0;
  std::vector<uint8_t> buf(kChunkSectors * kSectorSize);
  for (size_t done = 0; done < entrySectors;) {
    const size_t want = std::min(kChunkSectors, entrySectors - done);
    // The division counts whole sectors, so a cut-off last one is not examined.
    const size_t got = f.Read(buf.data(), want * kSectorSize) / kSectorSize;
    for (size_t i = 0; i < got; ++i) {
      const uint8_t* s = buf.data() + i * kSectorSize;
      SequenceHeader seq;
      if (IsPack(s) && FindSequenceHeader(s, kSystemHeaderStart + 4, kSectorSize - 1, seq)) return TvSystemOf(seq);
    }
    if (got < want) break;
    done += got;
  }
  return std::nullopt;
}

}  // namespace

TvSystem TvSystemOf(const SequenceHeader& seq) {
  // One sign is enough: 25 Hz with 480 lines still counts as 625/50.
  const bool pal = seq.frameRateCode == kFrameRate25 || seq.vSize == 576 || seq.vSize == 288;
  return pal ? TvSystem::k625_50 : TvSystem::k525_60;
}

TitleStandard SurveyTitleStandard(const ContentsTables& dc, int t, int firstEntry) {
  TitleStandard st;
  // An invalid title gives the defaults, with `found` false.
  if (t < 0 || t >= kTitleSlots) return st;
  for (int i = 0; i < dc.DC_ListNum[t]; ++i) {
    const int k = firstEntry + i;
    if (k < 0 || k >= kListSlots) break;
    const std::optional<TvSystem> system = EntrySystem(dc, k);
    if (!system) continue;
    if (!st.found) {
      st.system = *system;
      st.found = true;
    } else if (*system != st.system) {
      st.mixed = true;
    }
  }
  return st;
}

std::string MixedStandardsMessage(int t) {
  char text[160];
  std::snprintf(
      text, sizeof text,
      ui::Translate("タイトル%dにNTSCとPALの映像が混在しています.\n映像方式ごとに別のタイトルにしてください."), t + 1);
  return text;
}

}  // namespace nemra
